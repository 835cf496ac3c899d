#include <ui/import/tune_files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>
#include <array>
#include <cerrno>
#include <cstddef>
#include <new>
#include <span>
#include <utility>

namespace tecloria {

OpenedTuneFile OpenTuneFile(const QString& path) {
    OpenedTuneFile opened;
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    auto failure = [&opened, &name](const QString& why) {
        opened.problem = QStringLiteral("No se puede abrir «%1»: %2").arg(name, why);
        opened.tune = {};
        return std::move(opened);
    };
    constexpr auto kMax = static_cast<qint64>(ringtone::kMaxTuneFileBytes);
    const QString tooLarge = QStringLiteral("mide más de 16 MB, más que cualquier melodía");

    // Opened without waiting, so that a pipe (or a file of the system's that waits for what it
    // gives) cannot hold the window; what it is is asked of the file opened, not of its name.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        switch (errno) {
            case ENOENT:
            case ENOTDIR:
                return failure(QStringLiteral("no existe"));
            case EACCES:
            case EPERM:
                return failure(QStringLiteral("no hay permiso para leerlo"));
            default:
                return failure(QStringLiteral("no se ha podido abrir"));
        }
    }
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat facts {};
    if (::fstat(fd, &facts) != 0) return failure(QStringLiteral("no se ha podido abrir"));
    if (S_ISDIR(facts.st_mode)) return failure(QStringLiteral("es una carpeta"));
    if (!S_ISREG(facts.st_mode)) {
        return failure(
            QStringLiteral("no es un archivo corriente (es un dispositivo, una tubería "
                           "o un socket)"));
    }
    if (facts.st_size > kMax) return failure(tooLarge);

    try {
        // Read to its end, not to the size it said: a file may grow meanwhile, and some (those of
        // the system's own folders) say nothing of their size.
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(facts.st_size));
        std::array<char, 64 * 1024> chunk{};
        while (bytes.size() <= kMax) {
            const ssize_t read = ::read(fd, chunk.data(), chunk.size());
            if (read < 0 && errno == EINTR) continue;
            if (read < 0) return failure(QStringLiteral("no se ha podido leer"));
            if (read == 0) break;
            bytes.append(chunk.data(), static_cast<qsizetype>(read));
        }
        if (bytes.size() > kMax) return failure(tooLarge);
        opened.tune = ringtone::ReadTuneFile(std::as_bytes(
            std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    } catch (const std::bad_alloc&) {
        return failure(QStringLiteral("no hay memoria para leerlo"));
    }
    return opened;
}

QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) return url.toLocalFile();
    }
    return {};
}

}  // namespace tecloria
