// The windows read in full at the font in use: every label as large as its text, no control
// over another, the two text boxes showing their four lines. The test runs at the toolkit's
// default font and at larger application fonts; ctest runs it again at 144 and 192 dpi.

#include <ui/about/about_box.h>
#include <ui/guide/guide_window.h>
#include <ui/import/import_dialog.h>
#include <ui/main_window.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>
#include <memory>
#include <vector>

#include "midi_bytes.h"
#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

const QString kLongHome =
    QStringLiteral("https://www.tecloria.example.org/descargas/melodias/ayuda/index.html");
const QString kLongSupport = QStringLiteral("soporte.tecnico.de.melodias@tecloria.example.org");

QString Where(const QWidget* control, const QString& what) {
    return control->objectName() + QStringLiteral(": ") + what;
}

// The room a label's text needs at the label's font, wrapped at the label's width where it wraps.
// A label with a buddy shows its "&" as the underline of the access key, which takes no room.
QSize TextSize(const QLabel* label) {
    if (label->textFormat() == Qt::RichText) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap()) document.setTextWidth(label->contentsRect().width());
        return document.size().toSize();
    }
    const QFontMetrics metrics = label->fontMetrics();
    const int mnemonic = label->buddy() != nullptr ? Qt::TextShowMnemonic : 0;
    if (!label->wordWrap()) return metrics.size(mnemonic, label->text());
    const QRect room(0, 0, label->contentsRect().width(), std::numeric_limits<int>::max() / 2);
    return metrics
        .boundingRect(room, Qt::TextWordWrap | mnemonic | label->alignment(), label->text())
        .size();
}

// Every label with a text shows it whole, and the picture its whole picture; a label the window
// hides for now (the import's voice list, before a MIDI file is open) shows nothing.
void CheckLabelsHoldTheirText(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window)) continue;
        const QSize room = label->contentsRect().size();
        const QSize needed = label->text().isEmpty()
                                 ? label->pixmap().deviceIndependentSize().toSize()
                                 : TextSize(label);
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                 qPrintable(Where(label, QStringLiteral("needs %1x%2, has %3x%4")
                                             .arg(needed.width())
                                             .arg(needed.height())
                                             .arg(room.width())
                                             .arg(room.height()))));
    }
}

// The controls a window places itself: named, and not the toolkit's own parts of a control.
QList<QWidget*> PlacedChildren(const QWidget* parent) {
    QList<QWidget*> children;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = child->objectName();
        if (child->isWindow() || name.isEmpty() || name.startsWith(QStringLiteral("qt_"))) continue;
        if (!child->isVisibleTo(parent)) continue;  // not shown, so not placed
        children << child;
    }
    return children;
}

// No control lies over another one of the same container, and each lies inside its container;
// `outside` names the one control placed beyond its container's edge on purpose.
void CheckNothingOverlaps(const QWidget* parent, const QString& outside = QString()) {
    const QList<QWidget*> children = PlacedChildren(parent);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget* one = children[i];
        if (one->objectName() != outside) {
            QVERIFY2(parent->rect().contains(one->geometry()),
                     qPrintable(Where(one, QStringLiteral("outside ") + parent->objectName())));
        }
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            QVERIFY2(!one->geometry().intersects(children[j]->geometry()),
                     qPrintable(Where(one, QStringLiteral("over ") + children[j]->objectName())));
        }
        CheckNothingOverlaps(one, outside);
        if (QTest::currentTestFailed()) return;
    }
}

bool AtDefaultFontAt96Dpi(qreal pointSize) {
    return pointSize == 0 && QGuiApplication::primaryScreen()->logicalDotsPerInchY() == 96;
}

// Every menu's title lies whole within the bar (none goes behind its "»") and as tall as a line.
void CheckEveryMenuShows(const QMenuBar* bar, const QString& when) {
    for (QAction* menu : bar->actions()) {
        const QString name = menu->objectName() + when;
        const QRect place = bar->actionGeometry(menu);
        QVERIFY2(!place.isEmpty() && bar->rect().contains(place), qPrintable(name));
        QVERIFY2(place.height() >= bar->fontMetrics().height(), qPrintable(name));
    }
}

}  // namespace

class FontSizesTest : public QObject {
    Q_OBJECT

private:
    QFont defaultFont_;
    RecordingLauncher launcher_;

    // A point size of 0 keeps the toolkit's default font.
    void useFont(qreal pointSize) {
        QFont font = defaultFont_;
        if (pointSize > 0) font.setPointSizeF(pointSize);
        QApplication::setFont(font);
    }

    static void addFontRows() {
        QTest::addColumn<qreal>("pointSize");
        QTest::newRow("default font") << qreal(0);
        QTest::newRow("14 pt") << qreal(14);
        QTest::newRow("20 pt") << qreal(20);
    }

private slots:
    void initTestCase() { defaultFont_ = QApplication::font(); }
    void cleanup() { QApplication::setFont(defaultFont_); }

    void mainWindowReadsInFull_data() { addFontRows(); }
    void mainWindowReadsInFull() {
        QFETCH(qreal, pointSize);
        useFont(pointSize);
        frmmain window(launcher_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        CheckLabelsHoldTheirText(window);
        CheckNothingOverlaps(&window, QStringLiteral("List1"));
        if (QTest::currentTestFailed()) return;
        for (const char* name : {"Frame1", "Frame2"}) {
            const auto* frame = Control<QGroupBox>(window, QString::fromLatin1(name));
            const QFontMetrics metrics = frame->fontMetrics();
            QVERIFY2(metrics.horizontalAdvance(frame->title()) < frame->width(), name);
            const QWidget* box = PlacedChildren(frame).value(0);
            QVERIFY2(box != nullptr && box->y() >= metrics.height(), name);
        }
        const QMenuBar* bar = window.menuBar();
        CheckEveryMenuShows(bar, QString());
        if (QTest::currentTestFailed()) return;
        // A window manager at a fractional scale can give the window a pixel less than it asked
        // for: every menu still shows.
        window.resize(window.width() - 1, window.height());
        QTRY_COMPARE(bar->width(), window.width());
        CheckEveryMenuShows(bar, QStringLiteral(" a pixel narrower"));
    }

    // Each box shows four whole lines at the font in use; at the default font at 96 dpi the
    // boxes keep their planned heights (1005 and 1095 twips), which hold just those four.
    void textBoxesShowFourLines_data() {
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("plannedHeight");  // in pixels, at 96 dpi
        for (const qreal size : {qreal(0), qreal(14), qreal(20)}) {
            const QString font =
                size == 0 ? QStringLiteral("default font") : QStringLiteral("%1 pt").arg(size);
            QTest::addRow("Text1, %s", qPrintable(font)) << size << "Text1" << 67;
            QTest::addRow("Text2, %s", qPrintable(font)) << size << "Text2" << 73;
        }
    }
    void textBoxesShowFourLines() {
        QFETCH(qreal, pointSize);
        QFETCH(QString, box);
        QFETCH(int, plannedHeight);
        useFont(pointSize);
        frmmain window(launcher_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* text = Control<QPlainTextEdit>(window, box);
        text->setPlainText(QStringLiteral("8c1\n8d1\n8e1\n8f1"));
        QTextCursor end(text->document());
        end.movePosition(QTextCursor::End);
        QCOMPARE(text->verticalScrollBar()->value(), 0);
        QVERIFY2(text->cursorRect(end).bottom() < text->viewport()->height(),
                 qPrintable(QStringLiteral("the fourth line ends at %1 in a view %2 high")
                                .arg(text->cursorRect(end).bottom())
                                .arg(text->viewport()->height())));
        if (AtDefaultFontAt96Dpi(pointSize)) {
            QCOMPARE(text->height(), plannedHeight);
            // The planned height has no room for a fifth line.
            text->setPlainText(QStringLiteral("8c1\n8d1\n8e1\n8f1\n8g1"));
            QTextCursor fifth(text->document());
            fifth.movePosition(QTextCursor::End);
            QCOMPARE(text->verticalScrollBar()->value(), 0);
            QVERIFY(text->cursorRect(fifth).bottom() >= text->viewport()->height());
        }
    }

    // The key guide on a tune with remarks, at a long press and with the sound check box shown.
    void guideReadsInFull_data() { addFontRows(); }
    void guideReadsInFull() {
        QFETCH(qreal, pointSize);
        useFont(pointSize);
        frmmain window(launcher_);
        window.show();
        SetText(window, "Text1", QStringLiteral("8c1 16.#f2 8#e2 c 8c18d1 4-"));
        Item(window, QStringLiteral("mnutoolsguide"))->trigger();
        frmGuide* guide = window.guide();
        QVERIFY(guide != nullptr);
        guide->setSoundAvailable(true);
        guide->showStep(1);
        QVERIFY(QTest::qWaitForWindowExposed(guide));
        QApplication::processEvents();

        // At a font too large for the screen the guide scrolls; its controls keep their sizes.
        CheckLabelsHoldTheirText(*guide);
        CheckNothingOverlaps(Control(*guide, "content"));
        if (QTest::currentTestFailed()) return;
        const QWidget* keypad = Control(*guide, "picKeypad");
        QVERIFY(keypad->sizeHint().width() <= keypad->width());
        QVERIFY(keypad->sizeHint().height() <= keypad->height());
        for (const char* name : {"cmdPrevious", "cmdNext"}) {
            const auto* button = Control<QPushButton>(*guide, QString::fromLatin1(name));
            QVERIFY2(button->sizeHint().width() <= button->width(), name);
        }
    }

    // A step's title grows with the tune's length and with a long rest token; it still reads in
    // full, also on a guide opened first on a short tune and then refreshed.
    void guideStepTitleReadsInFullOnLongTunes_data() {
        QTest::addColumn<QString>("melody");
        QTest::addColumn<int>("step");
        QStringList thousand;
        for (int i = 0; i < 1000; ++i) thousand << QStringLiteral("16.#f2");
        QTest::newRow("1000 dotted sharp notes") << thousand.join(u' ') << 999;
        QTest::newRow("a long rest token")
            << QStringLiteral("8c1 16-mmmmmmmmmmmmmmmmmmmmmmmmmmmmmm") << 1;
    }
    void guideStepTitleReadsInFullOnLongTunes() {
        QFETCH(QString, melody);
        QFETCH(int, step);
        frmmain window(launcher_);
        window.show();
        SetText(window, "Text1", QStringLiteral("8c1"));
        Item(window, QStringLiteral("mnutoolsguide"))->trigger();
        frmGuide* guide = window.guide();
        QVERIFY(guide != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(guide));
        SetText(window, "Text1", melody);
        Item(window, QStringLiteral("mnutoolsguide"))->trigger();
        guide->showStep(static_cast<std::size_t>(step));
        QApplication::processEvents();
        const auto* title = Control<QLabel>(*guide, "lblStep");
        // On one line, or wrapped between its words where the guide is short of room.
        const QSize needed = TextSize(title);
        const QSize room = title->contentsRect().size();
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                                .arg(title->text())
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height())));
        // The guide shows it without scrolling sideways, as far as the screen allows.
        const QRect screen = guide->screen()->availableGeometry();
        if (guide->sizeHint().width() <= screen.width()) {
            QVERIFY(guide->width() >= guide->sizeHint().width());
        }
    }

    void aboutBoxReadsInFull_data() {
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("support");
        const QString home = QStringLiteral("https://tecloria.example.org/");
        const QString support = QStringLiteral("soporte@tecloria.example.org");
        QTest::newRow("default font") << qreal(0) << home << support;
        QTest::newRow("14 pt") << qreal(14) << home << support;
        QTest::newRow("20 pt") << qreal(20) << home << support;
        QTest::newRow("short addresses, 20 pt") << qreal(20) << "t.example"
                                                << "s@t.example";
        QTest::newRow("long addresses, default font") << qreal(0) << kLongHome << kLongSupport;
        QTest::newRow("long addresses, 20 pt") << qreal(20) << kLongHome << kLongSupport;
    }
    void aboutBoxReadsInFull() {
        QFETCH(qreal, pointSize);
        QFETCH(QString, home);
        QFETCH(QString, support);
        useFont(pointSize);
        frmAbout box(launcher_, home, support);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        CheckLabelsHoldTheirText(box);
        CheckNothingOverlaps(&box);
        if (QTest::currentTestFailed()) return;
        const auto* accept = Control<QPushButton>(box, "cmdOK");
        QVERIFY(accept->sizeHint().width() <= accept->width());
        QVERIFY(accept->sizeHint().height() <= accept->height());

        // Label3's one line sits directly above the links, the rule below the links and the
        // button below the rule.
        const QRect label3 = Control(box, "Label3")->geometry();
        const QRect home1 = Control(box, "Label1")->geometry();
        const QRect mail = Control(box, "Label4")->geometry();
        const QRect rule = Control(box, "Image1")->geometry();
        QVERIFY(label3.bottom() < home1.top());
        QVERIFY(home1.top() - label3.bottom() < label3.height());
        QVERIFY(std::max(home1.bottom(), mail.bottom()) < rule.top());
        QVERIFY(rule.bottom() < accept->y());
    }

    // With its hint, with a reading full of remarks and with a MIDI file's voices alike.
    void importDialogReadsInFull_data() {
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("midi");
        const QString tune = QStringLiteral("Himno:d=4,o=6,b=120:f#,x,c9,64g,a");
        for (const qreal size : {qreal(0), qreal(14), qreal(20)}) {
            const QString font =
                size == 0 ? QStringLiteral("default font") : QStringLiteral("%1 pt").arg(size);
            QTest::addRow("empty, %s", qPrintable(font)) << size << QString() << false;
            QTest::addRow("a tune, %s", qPrintable(font)) << size << tune << false;
            QTest::addRow("a MIDI file, %s", qPrintable(font)) << size << QString() << true;
        }
        QTest::newRow("a long name, 20 pt")
            << qreal(20)
            << QStringLiteral(
                   "Un nombre de tono larguísimo que no cabe en una sola línea de la "
                   "ventana ni a la letra más pequeña:d=4:c")
            << false;
    }
    void importDialogReadsInFull() {
        QFETCH(qreal, pointSize);
        QFETCH(QString, clipboard);
        QFETCH(bool, midi);
        useFont(pointSize);
        QApplication::clipboard()->setText(clipboard);
        frmImport dialog;
        QTemporaryDir folder;
        if (midi) {
            // Five voices with long names, a chord accompaniment among them.
            std::vector<Track> tracks;
            const char* names[] = {"Melodía principal de la canción", "Acompañamiento de piano",
                                   "Bajo eléctrico", "Cuerdas", "Batería"};
            for (int t = 0; t < 5; ++t) {
                std::vector<BeatNote> notes;
                for (int i = 0; i < 16; ++i) {
                    notes.push_back({i * 0.5, 0.5, 60 + 12 * (t % 2) + i % 7, t == 4 ? 9 : t});
                    if (t == 1) notes.push_back({i * 0.5, 0.5, 64 + i % 5, t});
                }
                tracks.push_back(TrackOfNotes(notes, 480, 0, names[t]));
            }
            const Bytes bytes = MidiFileOf(1, 480, tracks);
            QFile file(folder.filePath(QStringLiteral("canción con un nombre bastante largo.mid")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size()));
            file.close();
            dialog.openFile(file.fileName());
            QVERIFY(Control(dialog, "lstVoices")->isVisibleTo(&dialog));
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CheckLabelsHoldTheirText(dialog);
        CheckNothingOverlaps(&dialog);
        for (const char* name : {"cmdOK", "cmdCancel"}) {
            const auto* button = Control<QPushButton>(dialog, QString::fromLatin1(name));
            QVERIFY2(button->sizeHint().width() <= button->width(), name);
            QVERIFY2(button->sizeHint().height() <= button->height(), name);
        }
    }
};

QTEST_MAIN(FontSizesTest)
#include "font_sizes_test.moc"
