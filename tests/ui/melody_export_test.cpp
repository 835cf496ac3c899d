// "E&xportar..." and "Imp&rimir hoja de teclas...": the four files as they are written and read
// back, every way writing can fail leaving the file that was there whole, the export dialog
// answered as a user would (its types, the extension following the type, its question before
// replacing a file, a failure said over it), and the sheet printed through the print preview and
// the print dialog to a PDF file with no printer at hand.

#include <composer/composer.h>
#include <sheet/key_sheet.h>
#include <sound/wav_file.h>
#include <ui/export/export_dialog.h>
#include <ui/export/key_sheet_document.h>
#include <ui/export/melody_exporter.h>
#include <ui/export/melody_files.h>
#include <ui/export/print_module.h>
#include <ui/main_window.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "export_test_support.h"
#include "pdf_text.h"
#include "sound_measure.h"
#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool Write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

std::uint32_t Field(const QByteArray& file, qsizetype at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(file[at + i]);
    }
    return value;
}

// What the files of a folder are called, to see that no temporary file is left behind.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// What a message box over the export dialog said, and whether it stood over the dialog.
struct SeenBox {
    QString text;
    bool overDialog = false;
};

// Answers the dialogs that open while it lives: `onDialog` gets the export dialog (or the print
// dialog, or the preview) each time it is up and not being answered already, with the number of
// visits before; a message box is answered with `answers`' next button (Ok when none is
// left), and recorded.
class DialogAnswers {
public:
    using OnDialog = std::function<void(QDialog& dialog, int visit)>;

    explicit DialogAnswers(OnDialog onDialog, QList<QMessageBox::StandardButton> answers = {})
        : onDialog_(std::move(onDialog)), answers_(std::move(answers)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
        timer_.start();
    }

    const QList<SeenBox>& boxes() const { return boxes_; }
    int visits() const { return visits_; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes_.append(
                {box->text(), qobject_cast<ExportDialog*>(box->parentWidget()) != nullptr});
            const QMessageBox::StandardButton answer =
                answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
            if (QAbstractButton* button = box->button(answer)) {
                button->click();
            } else {
                box->reject();
            }
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr || busy_.contains(dialog)) return;
        busy_.append(dialog);
        const int visit = visits_++;
        // Answered from a timer of its own: what the answer opens (a message box, the print
        // dialog) runs an event loop of its own, in which the polling timer must go on firing, and
        // a timer does not fire again while its own handler runs.
        QTimer::singleShot(0, dialog, [this, dialog, visit] {
            onDialog_(*dialog, visit);
            busy_.removeOne(dialog);
        });
    }

    OnDialog onDialog_;
    QList<QMessageBox::StandardButton> answers_;
    QList<SeenBox> boxes_;
    QList<QDialog*> busy_;
    int visits_ = 0;
    QTimer timer_;
};

QLineEdit* NameBox(QDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types the file's whole path into the export dialog's name box and accepts it, as pressing Enter
// does.
void SaveAs(QDialog& dialog, const QString& path) {
    QLineEdit* name = NameBox(dialog);
    QVERIFY(name != nullptr);
    name->setText(path);
    dialog.accept();
}

// Chooses the next type in the dialog's list of types with the keyboard, as a user does.
void NextType(QDialog& dialog) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types != nullptr);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
}

}  // namespace

class MelodyExportTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    conversion::ConversionResult result_ = Converted(MelodyOf(62));
    QString melodyText_ = MelodyOf(62);

    QString path(const QString& name) const { return folder_.filePath(name); }

    bool exportWith(DialogAnswers::OnDialog onDialog, QList<QMessageBox::StandardButton> answers,
                    QList<SeenBox>* boxes = nullptr, const QString& tuneName = QString()) {
        DialogAnswers answer(std::move(onDialog), std::move(answers));
        const bool written =
            MelodyExporter::exportMelody(nullptr, result_, melodyText_, 125, tuneName, 44100);
        if (boxes != nullptr) *boxes = answer.boxes();
        return written;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        PrintModule::setPath(QStringLiteral(TECLORIA_PRINT_MODULE));
    }

    void cleanup() {
        QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        for (const QString& name : FilesIn(folder_.path())) {
            const QString file = path(name);
            QFile::setPermissions(
                file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            if (QFileInfo(file).isDir()) {
                QDir(file).removeRecursively();
            } else {
                QFile::remove(file);
            }
        }
    }

    // ---- The files ----

    // What the phone will play: the first 50 symbols of the 62, at the tempo, at the rate given.
    void theSoundIsWhatThePhoneWillPlay() {
        const std::vector<composer::Symbol> symbols = PhoneSymbols(result_);
        QCOMPARE(symbols.size(), composer::kCapacity);
        const std::vector<composer::Symbol> all = composer::ReplayKeys(result_.keys);
        QCOMPARE(all.size(), 62u);
        QVERIFY(std::equal(symbols.begin(), symbols.end(), all.begin()));

        const QString file = path(QStringLiteral("tono.wav"));
        QCOMPARE(SaveSound(file, symbols, 100, 44100), QString());
        const QByteArray wav = Contents(file);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(Field(wav, 20, 2), 1u);  // PCM
        QCOMPARE(Field(wav, 22, 2), 1u);  // mono
        QCOMPARE(Field(wav, 24, 4), 44100u);
        QCOMPARE(Field(wav, 34, 2), 16u);
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));

        double seconds = 0;
        for (const composer::Symbol& symbol : symbols) seconds += composer::SecondsOf(symbol, 100);
        const auto samples = static_cast<std::uint32_t>(std::llround(seconds * 44100));
        QCOMPARE(Field(wav, 40, 4), 2 * samples);
        QCOMPARE(wav.size(), static_cast<qsizetype>(sound::kWavHeaderBytes + 2 * samples));
        QCOMPARE(Field(wav, 4, 4), static_cast<std::uint32_t>(wav.size() - 8));

        // The first note (the melody starts with one), measured past its fade in.
        std::vector<std::int16_t> first(4410);
        for (std::size_t i = 0; i < first.size(); ++i) {
            first[i] = static_cast<std::int16_t>(
                Field(wav, static_cast<qsizetype>(44 + 2 * (i + 220)), 2));
        }
        QVERIFY(!symbols.front().rest);
        const double expected = composer::FrequencyOf(symbols.front());
        QVERIFY(std::abs(MeasuredHertz(first, 44100) - expected) < expected * 0.01);
    }

    // The whole melody, also beyond what the phone keeps, exactly as the copy puts it on the
    // clipboard.
    void theRtttlIsTheWholeMelodyAsTheCopyGivesIt() {
        RecordingLauncher launcher;
        const std::unique_ptr<frmmain> window = ShowWindow(launcher);
        QVERIFY(window != nullptr);
        SetText(*window, "Text1", melodyText_);
        window->setTempo(160);
        Item(*window, QStringLiteral("mnueditcopyrtttl"))->trigger();
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(RtttlText(result_, 160), copied);
        QCOMPARE(copied.section(u':', 2).count(u','), 61);  // 62 notes and rests

        const QString file = path(QStringLiteral("tono.rtttl"));
        QCOMPARE(SaveText(file, RtttlText(result_, 160)), QString());
        QCOMPARE(Contents(file), copied.toUtf8());
    }

    void theMelodyInUtf8WithThePlatformsLineBreaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("one line") << QStringLiteral("8#f2 4.e2 16-") << QByteArray("8#f2 4.e2 16-");
        QTest::newRow("every kind of line break")
            << QStringLiteral("8c1 \r\n8d1\u2029 4e1\u2028 16-\r 8g1\n")
            << QByteArray("8c1 \n8d1\n 4e1\n 16-\n 8g1\n");
        QTest::newRow("accents") << QStringLiteral("Canción: 4é1 «8c1»")
                                 << QByteArray(
                                        "Canci\xc3\xb3n: 4\xc3\xa9"
                                        "1 \xc2\xab"
                                        "8c1\xc2\xbb");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void theMelodyInUtf8WithThePlatformsLineBreaks() {
        QFETCH(QString, text);
        QFETCH(QByteArray, file);
        const QString target = path(QStringLiteral("melodía.txt"));
        QCOMPARE(SaveText(target, text), QString());
        QCOMPARE(Contents(target), file);
    }

    // Every way a write fails says why, and leaves the file that was there, and nothing else.
    void aFailedWriteLeavesTheFileThatWasThereWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("error");
        const QString stays =
            QStringLiteral(" El archivo que ya había con ese nombre queda como estaba.");
        QTest::newRow("a folder of that name")
            << "folder" << false
            << QStringLiteral("No se pudo guardar «hoja.pdf»: ya hay una carpeta con ese nombre.");
        QTest::newRow("no such folder")
            << "missing" << false
            << QStringLiteral("No se pudo guardar «hoja.pdf»: la carpeta «%1/no-hay» no existe.");
        QTest::newRow("a folder without permission")
            << "read-only" << false
            << QStringLiteral(
                   "No se pudo guardar «hoja.pdf»: no hay permiso para escribir en la "
                   "carpeta «%1/solo-lectura».");
        QTest::newRow("a taken name in a folder without permission")
            << "read-only" << true
            << QStringLiteral(
                   "No se pudo guardar «hoja.pdf»: no hay permiso para escribir en la "
                   "carpeta «%1/solo-lectura».") +
                   stays;
        QTest::newRow("a taken name and a full disk")
            << "full" << true
            << QStringLiteral(
                   "No se pudo guardar «hoja.pdf»: no se pudo escribir entero (¿está "
                   "lleno el disco?).") +
                   stays;
        QTest::newRow("a taken name and a write that stops half way")
            << "half" << true
            << QStringLiteral(
                   "No se pudo guardar «hoja.pdf»: no se pudo escribir entero (¿está "
                   "lleno el disco?).") +
                   stays;
    }

    void aFailedWriteLeavesTheFileThatWasThereWhole() {
        QFETCH(QString, kind);
        QFETCH(bool, existing);
        QFETCH(QString, error);
        const QByteArray before("la hoja de ayer, que no se debe perder");
        QString place = folder_.path();
        if (kind == u"missing") place = path(QStringLiteral("no-hay"));
        if (kind == u"read-only") {
            place = path(QStringLiteral("solo-lectura"));
            QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("solo-lectura")));
        }
        const QString target = QDir(place).filePath(QStringLiteral("hoja.pdf"));
        if (kind == u"folder") QVERIFY(QDir(place).mkdir(QStringLiteral("hoja.pdf")));
        if (existing) QVERIFY(Write(target, before));
        if (kind == u"read-only") {
            QVERIFY(QFile::setPermissions(place, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QStringList filesBefore = FilesIn(place);

        const KeySheetDocument document(sheet::MakeKeySheet(result_, 125, U""));
        QString said;
        if (kind == u"full") {
            // The sheet of 62 rows is more than 10 kB.
            const FullDisk full(10'000);
            said = SaveKeySheet(target, document);
        } else if (kind == u"half") {
            said = SaveFile(target, [](QIODevice& file) {
                file.write("%PDF-1.4 and then nothing more");
                return false;
            });
        } else {
            const KeepingToPermissions permissions;
            said = SaveKeySheet(target, document);
        }
        QCOMPARE(said, error.contains(u'%') ? error.arg(folder_.path()) : error);
        if (existing) QCOMPARE(Contents(target), before);
        if (kind == u"folder") QVERIFY(QFileInfo(target).isDir());
        if (!existing && kind != u"folder") QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(FilesIn(place), filesBefore);
    }

    // ---- The export dialog ----

    void theDialogOffersTheFourTypesAndTheExtensionFollowsTheTypeChosen() {
        QStringList filters;
        QStringList names;
        QStringList suffixes;
        bool ownDialog = false;
        const bool written = exportWith(
            [&](QDialog& dialog, int) {
                auto& files = static_cast<ExportDialog&>(dialog);
                filters = files.nameFilters();
                ownDialog = files.testOption(QFileDialog::DontUseNativeDialog);
                QLineEdit* name = NameBox(dialog);
                QVERIFY(name != nullptr);
                for (int i = 0; i < 4; ++i) {
                    names << name->text();
                    suffixes << files.defaultSuffix();
                    if (i < 3) NextType(dialog);
                }
                // A name typed without an extension gets the type's.
                name->setText(QStringLiteral("sin extensión"));
                files.setDirectory(folder_.path());
                dialog.accept();
            },
            {}, nullptr, QStringLiteral("Cumple/2: «fiesta»"));
        QVERIFY(written);
        QCOMPARE(filters, ExportDialog::typeFilters());
        QCOMPARE(filters, (QStringList{"Hoja de teclas (*.pdf)", "Sonido del teléfono (*.wav)",
                                       "Tono RTTTL (*.rtttl)", "Melodía (*.txt)"}));
        QVERIFY(ownDialog);
        // The tune's name without the characters a file name cannot hold.
        QCOMPARE(names, (QStringList{"Cumple_2_ «fiesta».pdf", "Cumple_2_ «fiesta».wav",
                                     "Cumple_2_ «fiesta».rtttl", "Cumple_2_ «fiesta».txt"}));
        QCOMPARE(suffixes, (QStringList{"pdf", "wav", "rtttl", "txt"}));
        QCOMPARE(Contents(path(QStringLiteral("sin extensión.txt"))), melodyText_.toUtf8());
    }

    // Each type from the dialog, in a run of the program that keeps the folder and the type last
    // written for the next export.
    void eachTypeIsWrittenAndTheNextExportStartsWhereTheLastEnded() {
        const QString names[] = {QStringLiteral("a.pdf"), QStringLiteral("b.wav"),
                                 QStringLiteral("c.rtttl"), QStringLiteral("d.txt")};
        for (int type = 0; type < 4; ++type) {
            QString startFolder;
            QString startFilter;
            const bool written = exportWith(
                [&](QDialog& dialog, int) {
                    auto& files = static_cast<ExportDialog&>(dialog);
                    startFolder = files.directory().absolutePath();
                    startFilter = files.selectedNameFilter();
                    files.setType(static_cast<ExportType>(type));
                    SaveAs(dialog, path(names[type]));
                },
                {});
            QVERIFY(written);
            if (type > 0) {
                QCOMPARE(startFolder, QDir(folder_.path()).absolutePath());
                QCOMPARE(startFilter, ExportDialog::typeFilters()[type - 1]);
            }
        }
        QVERIFY(Contents(path(names[0])).startsWith("%PDF-"));
        QCOMPARE(RowsFromPdf(path(names[0])), 50);
        const QByteArray wav = Contents(path(names[1]));
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(Field(wav, 24, 4), 44100u);
        QCOMPARE(Contents(path(names[2])), RtttlText(result_, 125).toUtf8());
        QCOMPARE(Contents(path(names[3])), melodyText_.toUtf8());
    }

    // Of a tune longer than the phone keeps, the sheet ends at the memory's end, unless the user
    // asks for the whole melody; the next export in the run starts with the choice last made.
    // Of a tune the phone keeps whole there is nothing to choose.
    void theWholeMelodyGoesOnTheSheetOnlyWhenAskedFor() {
        struct Seen {
            bool visible = false;
            bool enabledForSheet = false;
            bool enabledForSound = true;
            bool checked = false;
            QString text;
        };
        const auto exportSheet = [&](const QString& name, bool whole, Seen* seen) {
            return exportWith(
                [&](QDialog& dialog, int) {
                    auto& files = static_cast<ExportDialog&>(dialog);
                    auto* choice = dialog.findChild<QCheckBox*>(QStringLiteral("chkWholeMelody"));
                    QVERIFY(choice != nullptr);
                    seen->visible = choice->isVisibleTo(&dialog);
                    seen->checked = choice->isChecked();
                    seen->text = choice->text();
                    files.setType(ExportType::Sound);
                    seen->enabledForSound = choice->isEnabled();
                    files.setType(ExportType::KeySheet);
                    seen->enabledForSheet = choice->isEnabled();
                    if (seen->visible) choice->setChecked(whole);
                    SaveAs(dialog, path(name));
                },
                {});
        };
        Seen first;
        QVERIFY(exportSheet(QStringLiteral("corta.pdf"), false, &first));
        QVERIFY(first.visible);
        QCOMPARE(first.text, QStringLiteral("&Toda la melodía en la hoja de teclas"));
        QVERIFY(!first.checked);
        QVERIFY(first.enabledForSheet);
        QVERIFY(!first.enabledForSound);
        QCOMPARE(RowsFromPdf(path(QStringLiteral("corta.pdf"))), 50);

        Seen second;
        QVERIFY(exportSheet(QStringLiteral("entera.pdf"), true, &second));
        QVERIFY(!second.checked);
        QCOMPARE(RowsFromPdf(path(QStringLiteral("entera.pdf"))), 62);
        Seen third;
        QVERIFY(exportSheet(QStringLiteral("otra.pdf"), false, &third));
        QVERIFY(third.checked);
        QCOMPARE(RowsFromPdf(path(QStringLiteral("otra.pdf"))), 50);

        // A tune the phone keeps whole: no choice, the whole sheet.
        result_ = Converted(MelodyOf(50));
        const auto restore = qScopeGuard([this] { result_ = Converted(MelodyOf(62)); });
        Seen fits;
        QVERIFY(exportSheet(QStringLiteral("cabe.pdf"), true, &fits));
        QVERIFY(!fits.visible);
        QCOMPARE(RowsOfPdf(path(QStringLiteral("cabe.pdf"))), 50);
    }

    // The dialog's own question comes first; "No" leaves the file and the dialog open.
    void anExistingFileIsReplacedOnlyAfterTheDialogsQuestion() {
        const QString target = path(QStringLiteral("existente.txt"));
        QVERIFY(Write(target, "antes"));
        int visitsWithFileKept = 0;
        QList<SeenBox> boxes;
        const bool written = exportWith(
            [&](QDialog& dialog, int visit) {
                if (visit == 1 && Contents(target) == "antes") ++visitsWithFileKept;
                static_cast<ExportDialog&>(dialog).setType(ExportType::Melody);
                SaveAs(dialog, target);
            },
            {QMessageBox::No, QMessageBox::Yes}, &boxes);
        QVERIFY(written);
        QCOMPARE(visitsWithFileKept, 1);
        QCOMPARE(boxes.size(), 2);
        for (const SeenBox& box : boxes) {
            QVERIFY(box.text.contains(QStringLiteral("existente.txt")));
            QVERIFY(box.overDialog);
        }
        QCOMPARE(Contents(target), melodyText_.toUtf8());
    }

    // A full disk: the message says so over the dialog, the file stays, and the dialog stays open
    // for another name, which is then written.
    void aFailureIsSaidOverTheDialogWhichStaysOpen() {
        const QString taken = path(QStringLiteral("tono.wav"));
        const QString other = path(QStringLiteral("otro.wav"));
        QVERIFY(Write(taken, "el tono de ayer"));
        QList<SeenBox> boxes;
        QStringList filesWhileOpen;
        const bool written = exportWith(
            [&](QDialog& dialog, int visit) {
                static_cast<ExportDialog&>(dialog).setType(ExportType::Sound);
                if (visit == 0) {
                    const FullDisk full(20'000);  // the sound of 50 symbols is far more
                    SaveAs(dialog, taken);
                } else {
                    filesWhileOpen = FilesIn(folder_.path());
                    SaveAs(dialog, other);
                }
            },
            {QMessageBox::Yes, QMessageBox::Ok}, &boxes);
        QVERIFY(written);
        QCOMPARE(boxes.size(), 2);  // the question, then the failure
        QCOMPARE(boxes[1].text,
                 QStringLiteral("No se pudo guardar «tono.wav»: no se pudo escribir entero (¿está "
                                "lleno el disco?). El archivo que ya había con ese nombre queda "
                                "como estaba."));
        QVERIFY(boxes[1].overDialog);
        QCOMPARE(Contents(taken), QByteArray("el tono de ayer"));
        QCOMPARE(filesWhileOpen, QStringList{"tono.wav"});
        QVERIFY(Contents(other).startsWith("RIFF"));
    }

    void nothingOpensForAFailedConversion() {
        const conversion::ConversionResult failed = conversion::ConvertMelody(U"8c1 8h1");
        QVERIFY(failed.failed);
        DialogAnswers answer([](QDialog& dialog, int) { dialog.reject(); });
        QVERIFY(!MelodyExporter::exportMelody(nullptr, failed, QStringLiteral("8c1 8h1"), 125, {},
                                              48000));
        QVERIFY(!MelodyExporter::printSheet(nullptr, failed, 125, {}));
        QCOMPARE(answer.visits(), 0);
    }

    // From the main window's menu: "E&xportar..." and "Imp&rimir hoja de teclas..." convert as
    // "&Convertir" does, with its message for a melody it cannot read and nothing opened then;
    // a melody that converts is written by the type chosen, the name of an imported tune on its
    // sheet.
    void theMenuItemsConvertAsConvertirDoes() {
        tecloria::testing::RecordingLauncher launcher;
        std::unique_ptr<frmmain> window = ShowWindow(launcher);
        QVERIFY(window != nullptr);
        SetText(*window, "Text1", QStringLiteral("8c1  8h1"));
        for (const char* item : {"mnufileexport", "mnufileprint"}) {
            ModalWatcher watcher;  // answers the message, and would reject any dialog
            Item(*window, QString::fromLatin1(item))->trigger();
            QCOMPARE(watcher.dialogs(), 0);
            QCOMPARE(watcher.messages().size(), 1);
            QCOMPARE(watcher.messages().front().text, kRecognitionMessage);
            QCOMPARE(TextOf(*window, "Text1"), QStringLiteral("8c1 8h1"));
            QCOMPARE(TextOf(*window, "Text2"), QString());
        }

        SetText(*window, "Text1", QStringLiteral("  8c1 4- 8#d2"));
        const QString file = path(QStringLiteral("desde el menu.txt"));
        {
            DialogAnswers answer([&](QDialog& dialog, int) {
                auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QVERIFY(types != nullptr);
                types->setCurrentIndex(types->count() - 1);  // Melodía (*.txt)
                SaveAs(dialog, file);
            });
            Item(*window, QStringLiteral("mnufileexport"))->trigger();
            QCOMPARE(TextOf(*window, "Text2"), QStringLiteral("1 8 0 9 2 * # "));
            QCOMPARE(Contents(file), QByteArray("8c1 4- 8#d2"));
        }

        int previews = 0;
        DialogAnswers preview([&](QDialog& dialog, int) {
            if (dialog.findChild<QPrintPreviewWidget*>() != nullptr) ++previews;
            dialog.reject();
        });
        Item(*window, QStringLiteral("mnufileprint"))->trigger();
        QCOMPARE(previews, 1);
    }

    // ---- Printing ----

    // The preview shows the sheet's pages; closing it prints nothing.
    void thePreviewShowsTheSheet() {
        int pages = 0;
        QString title;
        DialogAnswers answer([&](QDialog& dialog, int) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(preview != nullptr);
            QTRY_VERIFY(preview->pageCount() > 0);
            pages = preview->pageCount();
            title = dialog.windowTitle();
            dialog.reject();
        });
        QVERIFY(!MelodyExporter::printSheet(nullptr, result_, 125, QStringLiteral("Cumple")));
        QCOMPARE(pages, 2);  // the fifty rows the phone keeps, of the tune's 62
        QCOMPARE(title, QStringLiteral("Imprimir hoja de teclas"));
    }

    // With no printer at hand, the print dialog still offers printing to a PDF file: choosing the
    // preview's print button and then the dialog's print writes the sheet there.
    void printsToAPdfFileThroughThePrintDialogWithoutAPrinter() {
        if (!QPrinterInfo::availablePrinters().isEmpty()) {
            QSKIP("a printer is at hand: the test is for a machine without any");
        }
        const QString target = path(QStringLiteral("impresa.pdf"));
        QStringList printers;
        QString suggested;
        const bool printed = [&] {
            DialogAnswers answer([&](QDialog& dialog, int) {
                if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
                    auto* list = print->findChild<QComboBox*>(QStringLiteral("printers"));
                    QVERIFY(list != nullptr);
                    for (int i = 0; i < list->count(); ++i) printers << list->itemText(i);
                    auto* name = print->findChild<QLineEdit*>(QStringLiteral("filename"));
                    QVERIFY(name != nullptr);
                    suggested = name->text();
                    name->setText(target);
                    print->accept();
                    return;
                }
                const QString printText =
                    QCoreApplication::translate("QPrintPreviewDialog", "Print");
                for (QAction* action : dialog.findChildren<QAction*>()) {
                    if (action->text() == printText) {
                        action->trigger();
                        return;
                    }
                }
                QFAIL("the preview has no print button");
            });
            return MelodyExporter::printSheet(nullptr, result_, 125, QStringLiteral("Cumple"));
        }();
        QVERIFY(printed);
        QCOMPARE(printers.size(), 1);
        QVERIFY(printers.front().contains(QStringLiteral("PDF")));
        QVERIFY(suggested.endsWith(QStringLiteral("/Cumple.pdf")));
        QCOMPARE(RowsFromPdf(target), 50);
    }

    // A print to a PDF file that cannot be written leaves the file that was there whole and says
    // so over the preview.
    void aFailedPrintToAFileLeavesTheFileThatWasThere() {
        if (!QPrinterInfo::availablePrinters().isEmpty()) {
            QSKIP("a printer is at hand: the test is for a machine without any");
        }
        const QString place = path(QStringLiteral("solo-lectura"));
        QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("solo-lectura")));
        const QString target = QDir(place).filePath(QStringLiteral("impresa.pdf"));
        QVERIFY(Write(target, "la hoja de ayer"));
        QVERIFY(QFile::setPermissions(place, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QList<SeenBox> boxes;
        const bool printed = [&] {
            DialogAnswers answer(
                [&](QDialog& dialog, int) {
                    if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
                        print->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(target);
                        print->accept();
                        return;
                    }
                    const QString printText =
                        QCoreApplication::translate("QPrintPreviewDialog", "Print");
                    for (QAction* action : dialog.findChildren<QAction*>()) {
                        if (action->text() == printText) action->trigger();
                    }
                },
                {QMessageBox::Yes, QMessageBox::Ok});
            const KeepingToPermissions permissions;
            const bool done = MelodyExporter::printSheet(nullptr, result_, 125, {});
            boxes = answer.boxes();
            return done;
        }();
        QVERIFY(!printed);
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.back().text,
                 QStringLiteral("No se pudo guardar «impresa.pdf»: no hay permiso para escribir en "
                                "la carpeta «%1». El archivo que ya había con ese nombre queda "
                                "como estaba.")
                     .arg(place));
        QCOMPARE(Contents(target), QByteArray("la hoja de ayer"));
        QCOMPARE(FilesIn(place), QStringList{"impresa.pdf"});
    }

private:
    static int RowsOfPdf(const QString& file) {
        return static_cast<int>(RowsOf(PdfPages(file)).size());
    }

    // The number of rows a PDF's text shows, or -1 when it lacks the line after the 50th.
    static int RowsFromPdf(const QString& file) {
        const QStringList pages = PdfPages(file);
        const bool cut =
            Flat(pages.join(u' ')).contains(QStringLiteral("Aquí se acaba la memoria"));
        return cut ? static_cast<int>(RowsOf(pages).size()) : -1;
    }
};

QTEST_MAIN(MelodyExportTest)
#include "melody_export_test.moc"
