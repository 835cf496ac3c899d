/*
 * Turns a melody into file contents and writes them so that a target is replaced only by a
 * complete file. The savers for the sheet, the sound and the text each wrap their writing in a
 * callback for SaveFile, the one place that opens, commits or cancels the QSaveFile. A callback
 * reports failure by returning false or throwing, and SaveFile makes the user's sentence of it.
 * RtttlText and PhoneSymbols only prepare contents and touch no file.
 */
#include <ringtone/ringtone.h>
#include <sound/melody_renderer.h>
#include <sound/sounding_tokens.h>
#include <sound/wav_file.h>
#include <ui/export/key_sheet_document.h>
#include <ui/export/melody_files.h>

#include <QByteArray>
#include <QFileInfo>
#include <QIODevice>
#include <QPageLayout>
#include <QPageRanges>
#include <QPdfWriter>
#include <QSaveFile>
#include <cerrno>
#include <exception>
#include <optional>
#include <string_view>

namespace tecloria {

namespace {

#ifdef Q_OS_WIN
constexpr QLatin1StringView kLineBreak("\r\n");
#else
constexpr QLatin1StringView kLineBreak("\n");
#endif

// QIODevice::write() may take fewer bytes than offered, so the rest is offered again. A result of
// 0 counts as failure, or the loop might never end. With size 0 nothing is written and the result
// is true, so an empty text gives an empty file.
bool WriteAll(QIODevice& device, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// Both PDF savers end here, so exported sheets and those printed to a file carry the same title
// and creator, set before painting starts the document.
bool PaintSheet(QPdfWriter& writer, const KeySheetDocument& document) {
    writer.setTitle(QString::fromStdString(document.sheet().name) +
                    QStringLiteral(" · hoja de teclas"));
    writer.setCreator(QStringLiteral("Tecloria"));
    return document.paint(writer);
}

}  // namespace

QString RtttlText(const conversion::ConversionResult& result, int tempo) {
    const ringtone::Reading entered = ringtone::ReadKeyCode(result.keys);
    return QString::fromStdU32String(ringtone::WriteRtttl(entered.symbols, U"Tecloria", tempo));
}

std::vector<composer::Symbol> PhoneSymbols(const conversion::ConversionResult& result) {
    // Only the keys up to the first symbol the phone does not keep are replayed.
    std::u32string_view keys = result.keys;
    // The offset found serves as a length: with 5, keys 0 to 4 are replayed. Without a value the
    // view stays on all the keys. It is only a view into `result.keys`, so nothing is copied.
    if (const std::optional<std::size_t> leftOut = sound::KeysLeftOutFrom(result.tokenKeys)) {
        keys = keys.substr(0, *leftOut);
    }
    std::vector<composer::Symbol> symbols = composer::ReplayKeys(keys);
    // A second bound, on symbols instead of keys; a shorter melody keeps its length.
    if (symbols.size() > composer::kCapacity) symbols.resize(composer::kCapacity);
    return symbols;
}

QString SaveFailureText(const QString& path, const QString& why) {
    const QFileInfo target(path);
    // The two-argument arg() fills both places in one pass, so a file name that itself contains
    // "%2" is not taken for a placeholder.
    QString text = QStringLiteral("No se pudo guardar «%1»: %2").arg(target.fileName(), why);
    if (target.exists() && !target.isDir()) {
        text += QStringLiteral(" El archivo que ya había con ese nombre queda como estaba.");
    }
    return text;
}

// The checks before opening exist to name a precise reason. The empty text of success is returned
// only after commit() has given the temporary file the target's name.
QString SaveFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    const QFileInfo target(path);
    auto failure = [&path](const QString& why) { return SaveFailureText(path, why); };

    if (target.isDir()) return failure(QStringLiteral("ya hay una carpeta con ese nombre."));
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir()) {
        return failure(QStringLiteral("la carpeta «%1» no existe.").arg(folder.absoluteFilePath()));
    }
    QSaveFile file(target.absoluteFilePath());
    // Cleared so that a value left by an earlier call is not read as the reason for this failure.
    // If open() fails without setting it, the default sentence is used.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const QString place = folder.absoluteFilePath();
        switch (errno) {
            case EACCES:
            case EPERM:
                return failure(
                    QStringLiteral("no hay permiso para escribir en la carpeta «%1».").arg(place));
            case EROFS:
                return failure(QStringLiteral("la carpeta «%1» es de solo lectura.").arg(place));
            case ENOSPC:
            case EDQUOT:
                return failure(QStringLiteral("el disco está lleno."));
            case ENAMETOOLONG:
                return failure(QStringLiteral("el nombre es demasiado largo."));
            default:
                return failure(
                    QStringLiteral("no se pudo crear un archivo en la carpeta «%1».").arg(place));
        }
    }
    bool written = false;
    // Contents are produced while the file is open, so running out of memory there, for instance,
    // must become a message and not leave this function as an exception.
    try {
        written = write(file);
    } catch (const std::exception&) {
        file.cancelWriting();
        return failure(QStringLiteral("no se pudo preparar su contenido."));
    }
    // The order matters: commit() is reached only when the callback succeeded and the device holds
    // no error, which also catches a failed write that the callback did not report.
    if (!written || file.error() != QFileDevice::NoError || !file.commit()) {
        file.cancelWriting();
        return failure(QStringLiteral("no se pudo escribir entero (¿está lleno el disco?)."));
    }
    return {};
}

QString SaveKeySheet(const QString& path, const KeySheetDocument& document) {
    return SaveFile(path, [&document](QIODevice& file) {
        // Local to the callback, so that the writer is finished with the device before SaveFile
        // commits it.
        QPdfWriter writer(&file);
        document.setUpDevice(writer);
        return PaintSheet(writer, document);
    });
}

QString SaveKeySheet(const QString& path, const KeySheetDocument& document,
                     const QPageLayout& layout, const QPageRanges& ranges) {
    return SaveFile(path, [&](QIODevice& file) {
        QPdfWriter writer(&file);
        // The caller's layout stands here where the plain export calls document.setUpDevice().
        writer.setPageLayout(layout);
        writer.setPageRanges(ranges);
        return PaintSheet(writer, document);
    });
}

QString SaveSound(const QString& path, std::span<const composer::Symbol> symbols, int tempo,
                  int sampleRate) {
    return SaveFile(path, [&](QIODevice& file) {
        // Built inside the callback, so that a std::exception thrown while rendering is caught by
        // SaveFile. The sound goes to the file in the pieces WriteWav hands over.
        sound::MelodyRenderer renderer(symbols, tempo, sampleRate);
        return sound::WriteWav(renderer, [&file](std::span<const std::uint8_t> bytes) {
            return WriteAll(file, reinterpret_cast<const char*>(bytes.data()),
                            static_cast<qint64>(bytes.size()));
        });
    });
}

QString SaveText(const QString& path, const QString& text) {
    QString lines = text;
    // Pairs go first: replacing a lone "\r" before them would turn "a\r\nb" into "a\n\nb", with a
    // line too many.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar other :
         {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
        lines.replace(other, QLatin1Char('\n'));
    }
    // Done last, when "\n" is the only break left, so that each one becomes exactly one platform
    // break.
    if (kLineBreak != QLatin1StringView("\n")) lines.replace(QLatin1Char('\n'), kLineBreak);
    const QByteArray utf8 = lines.toUtf8();
    return SaveFile(
        path, [&utf8](QIODevice& file) { return WriteAll(file, utf8.constData(), utf8.size()); });
}

}  // namespace tecloria
