// "&Guía paso a paso...": the key guide opened from the main window, followed key by key with
// the buttons and the keys, and the marks it leaves in the main window's boxes.

#include <ui/guide/guide_keypad.h>
#include <ui/guide/guide_window.h>
#include <ui/main_window.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <vector>

#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

// The text each extra selection of a box covers.
QStringList MarkedIn(const frmmain& window, const char* box) {
    // Marks come back in the order the box holds them, so a comparison with a QStringList checks
    // number, order and text at once. A box without marks gives an empty list.
    QStringList marked;
    for (const QTextEdit::ExtraSelection& mark :
         Control<QPlainTextEdit>(window, box)->extraSelections()) {
        marked << mark.cursor.selectedText();
    }
    return marked;
}

// The accessible names that changed, in order, while accessibility is on.
std::vector<std::pair<QObject*, QString>> g_nameChanges;

// installUpdateHandler takes a plain function pointer, so this cannot be a capturing lambda and
// its results go to a global. The name is copied when the event arrives; reading it after the test
// would give just the last one. An object that is not a widget is recorded with an empty name.
void RecordNameChange(QAccessibleEvent* event) {
    if (event->type() == QAccessible::NameChanged) {
        QObject* object = event->object();
        auto* widget = qobject_cast<QWidget*>(object);
        g_nameChanges.emplace_back(object, widget ? widget->accessibleName() : QString());
    }
}

}  // namespace

class GuideWindowTest : public MainWindowTestBase {
    Q_OBJECT

private:
    // Triggering the menu action runs the command before trigger() returns, so the guide can be
    // fetched at once. If a guide is already open, the reference is to that same window. The
    // melody must convert: with no guide there is nothing to return, and qFatal ends the whole
    // run, since QVERIFY's bare return does not fit a function with a result.
    frmGuide& openGuide(const QString& melody) {
        SetText(window(), "Text1", melody);
        Item(window(), QStringLiteral("mnutoolsguide"))->trigger();
        frmGuide* guide = window().guide();
        if (guide == nullptr) qFatal("no guide opened");
        return *guide;
    }

    static QString LabelText(const frmGuide& guide, const char* name) {
        return Control<QLabel>(guide, name)->text();
    }

private slots:
    // Qt Test finds init() and cleanup() by name and runs them around every test function, and
    // around every data row of the data-driven ones.
    void init() {
        window_ = ShowWindow(launcher_);
        QVERIFY(window_ != nullptr);
    }

    void cleanup() { window_.reset(); }

    void theItemEndsTheToolsMenuAfterASeparator() {
        auto* tools = Control<QMenu>(window(), "mnutools");
        const QList<QAction*> items = tools->actions();
        // Checked first because the index size() - 2 and the calls to front() and back() below
        // need the items to exist.
        QVERIFY(items.size() >= 3);
        QCOMPARE(items.front()->objectName(), QStringLiteral("mnutoolsconvert"));
        QVERIFY(items[items.size() - 2]->isSeparator());
        QCOMPARE(items.back()->objectName(), QStringLiteral("mnutoolsguide"));
        QCOMPARE(items.back()->text(), QStringLiteral("&Guía paso a paso..."));
        QVERIFY(items.back()->shortcut().isEmpty());
    }

    void opensBesideTheMainWindowAfterConvertingAsConvertDoes() {
        // Room on the right of the main window.
        const QRect available = window().screen()->availableGeometry();
        // Standing 10 pixels from the top left corner leaves the free space on the right, which is
        // what makes the last two geometry checks predictable.
        window().move(available.topLeft() + QPoint(10, 10));
        QVERIFY(window().guide() == nullptr);

        ModalWatcher watcher;
        frmGuide& guide = openGuide(QStringLiteral("  8c1   4-\n 8#d2  "));
        // No modal message may appear: extra spaces and the line break in the melody are not
        // errors, they are just normalised.
        QVERIFY(watcher.messages().isEmpty());
        // What Convertir does: the normalised melody, the keys, the tokens.
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 4- 8#d2"));
        // Lengths carry over from note to note. 8c1 needs one 8 to go from 4 to 8, the rest one 9
        // to go from 8 back to 4, and 8#d2 no length key at all, because the rest's 4 does not
        // carry over to the next note.
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 0 9 2 * # "));
        QCOMPARE(TokensOf(window()), (QStringList{"8c1", "4-", "8#d2"}));

        QVERIFY(QTest::qWaitForWindowExposed(&guide));
        QCOMPARE(guide.objectName(), QStringLiteral("frmGuide"));
        QCOMPARE(guide.windowTitle(), QStringLiteral("Guía de teclas"));
        QVERIFY(guide.isWindow());
        QCOMPARE(guide.windowModality(), Qt::NonModal);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // QRect::right() is the last column inside the rectangle, so a left edge greater than it
        // means the guide starts beyond the main window's frame.
        QVERIFY(guide.frameGeometry().left() > window().frameGeometry().right());
        QVERIFY(!guide.frameGeometry().intersects(window().frameGeometry()));
    }

    // Wherever the main window stands and whatever the font, the guide never covers it, and both
    // stay on the screen: the guide goes on a side with room, the main window moves over to make
    // room, or the guide takes the room there is and scrolls. (The screens this runs on differ:
    // the offscreen one is 800 x 600, the X servers 1280 x 1024 and 1024 x 600.)
    void neverCoversTheMainWindow_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("where");
        // Four font sizes by five places give 20 rows, each with its own window. The place is
        // matched by substring in the test, so "bottom right" moves the window along both axes.
        for (const int points : {9, 12, 16, 20}) {
            for (const char* where : {"centre", "left", "right", "top", "bottom right"}) {
                QTest::addRow("%d pt, %s", points, where) << points << QString::fromLatin1(where);
            }
        }
    }

    void neverCoversTheMainWindow() {
        QFETCH(int, points);
        QFETCH(QString, where);
        // The font has to be set before the window is made, so the window from init() is replaced
        // below. The object is named to keep it alive until the test ends, which covers the guide
        // as well.
        const AtFontSize font(points);
        window_ = ShowWindow(launcher_);  // made at this font
        QVERIFY(window_ != nullptr);

        const QRect available = window().screen()->availableGeometry();
        const QSize size = window().frameGeometry().size();
        // Start from the centre; each word found in the place then overrides one coordinate, so
        // "left" keeps the vertical centring.
        QPoint at = available.center() - QPoint(size.width() / 2, size.height() / 2);
        if (where.contains(QLatin1String("left"))) at.setX(available.left());
        // The + 1 makes up for right() being the last column inside. On a screen of columns 0 to
        // 799, a frame 300 wide goes to 799 + 1 - 300 = 500 and ends exactly at 799.
        if (where.contains(QLatin1String("right"))) at.setX(available.right() + 1 - size.width());
        if (where.contains(QLatin1String("top"))) at.setY(available.top());
        if (where.contains(QLatin1String("bottom"))) {
            at.setY(available.bottom() + 1 - size.height());
        }
        window().move(at);
        // A window system may carry out a move later, so this waits for it. The guide chooses its
        // place from where the main window stands, which must be settled by then.
        QTRY_COMPARE(window().frameGeometry().topLeft(), at);

        frmGuide& guide = openGuide(QStringLiteral("8c1 4- 8#d2 4.e2 16.#f3 32-"));
        QVERIFY(QTest::qWaitForWindowExposed(&guide));
        QTest::qWait(50);  // the window system's own moves, if any
        // Read again rather than taken from the position and size above, because opening the guide
        // may have moved the main window.
        const QRect main = window().frameGeometry();
        const QRect beside = guide.frameGeometry();
        QVERIFY2(!main.intersects(beside),
                 qPrintable(QStringLiteral("main %1,%2 %3x%4, guide %5,%6 %7x%8")
                                .arg(main.x())
                                .arg(main.y())
                                .arg(main.width())
                                .arg(main.height())
                                .arg(beside.x())
                                .arg(beside.y())
                                .arg(beside.width())
                                .arg(beside.height())));
        QVERIFY(available.contains(main));
        QVERIFY(available.contains(beside));
        // The marks it exists to show are in view.
        QCOMPARE(MarkedIn(window(), "Text1"), QStringList{"8c1"});
    }

    // What is needed while entering keys, the step, the keypad and "Siguiente >", shows without
    // scrolling also where the guide gets little room beside the main window (its run on a
    // netbook's 1024 x 600 at 144 dpi, scaled by 1.5: 683 x 400 points), the guide still off the
    // main window. Also with remarks above the keypad and at the longest step title of a tune
    // the phone holds.
    void showsTheStepTheKeypadAndNextWithoutScrolling_data() {
        QTest::addColumn<QString>("melody");
        QTest::addColumn<int>("step");
        QStringList fifty;
        for (int i = 0; i < 50; ++i) fifty << QStringLiteral("16.#f2");
        QTest::newRow("no remarks") << QStringLiteral("8e2 8#d2 8e2 8b1 8d2 8c2 4a1") << 0;
        QTest::newRow("remarks") << QStringLiteral("8c1 16.#f2 8#e2 c 8c18d1 4-") << 1;
        QTest::newRow("fifty dotted sharp notes, the last") << fifty.join(u' ') << 49;
    }
    void showsTheStepTheKeypadAndNextWithoutScrolling() {
        QFETCH(QString, melody);
        QFETCH(int, step);
        frmGuide& guide = openGuide(melody);
        guide.showStep(static_cast<std::size_t>(step));
        QVERIFY(QTest::qWaitForWindowExposed(&guide));
        QTest::qWait(50);  // the window system's own moves, if any
        QApplication::processEvents();
        QVERIFY(!guide.frameGeometry().intersects(window().frameGeometry()));
        QVERIFY(guide.screen()->availableGeometry().contains(guide.frameGeometry()));

        const auto* scroll = Control<QScrollArea>(guide, "scroll");
        QCOMPARE(scroll->horizontalScrollBar()->value(), 0);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        const QWidget* viewport = scroll->viewport();
        for (const char* name : {"fraStep", "picKeypad", "cmdNext"}) {
            const QWidget* control = Control(guide, QString::fromLatin1(name));
            const QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
            QVERIFY2(viewport->rect().contains(shown),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, the guide shows %6x%7")
                                    .arg(QString::fromLatin1(name))
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(viewport->width())
                                    .arg(viewport->height())));
        }
        // The step's title reads in full, wrapped or not.
        const auto* title = Control<QLabel>(guide, "lblStep");
        const QRect room(QPoint(), title->contentsRect().size());
        const QSize needed =
            title->fontMetrics()
                .boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, title->text())
                .size();
        QVERIFY(needed.width() <= room.width() && needed.height() <= room.height());
    }

    void stepsForwardAndBackByButtonAndByKey() {
        frmGuide& guide = openGuide(QStringLiteral("8c1 4- 16.#d2"));
        // The user's caret and selection in the melody box stay where they were.
        auto* text1 = Control<QPlainTextEdit>(window(), "Text1");
        QTextCursor caret(text1->document());
        caret.setPosition(1);
        caret.setPosition(3, QTextCursor::KeepAnchor);
        text1->setTextCursor(caret);
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 0 9 (2) 8 * # "));

        struct Expected {
            char key;  // 0: none left to press
            bool longPress;
            const char* step;
            const char* token;
            const char* keys;
        };
        const Expected positions[] = {
            {'1', false, "Nota 1 de 3: 8c1", "8c1", "1 8"},
            {'8', false, "Nota 1 de 3: 8c1", "8c1", "1 8"},
            {'0', false, "Silencio 2 de 3: 4-", "4-", "0 9"},
            {'9', false, "Silencio 2 de 3: 4-", "4-", "0 9"},
            {'2', true, "Nota 3 de 3: 16.#d2", "16.#d2", "(2) 8 * #"},
            {'8', false, "Nota 3 de 3: 16.#d2", "16.#d2", "(2) 8 * #"},
            {'*', false, "Nota 3 de 3: 16.#d2", "16.#d2", "(2) 8 * #"},
            {'#', false, "Nota 3 de 3: 16.#d2", "16.#d2", "(2) 8 * #"},
            {0, false, "Nota 3 de 3: 16.#d2", "16.#d2", "(2) 8 * #"},
        };
        auto* keypad = Control<GuideKeypad>(guide, "picKeypad");
        auto* progress = Control<QProgressBar>(guide, "prgTune");
        const auto check = [&](std::size_t position) {
            const Expected& e = positions[position];
            QCOMPARE(guide.position(), position);
            QCOMPARE(keypad->currentKey(), static_cast<char32_t>(e.key));
            QCOMPARE(keypad->currentIsLongPress(), e.longPress);
            QCOMPARE(LabelText(guide, "lblStep"), QString::fromUtf8(e.step));
            QCOMPARE(progress->value(), static_cast<int>(position));
            QCOMPARE(MarkedIn(window(), "Text1"), QStringList{e.token});
            QCOMPARE(MarkedIn(window(), "Text2"), QStringList{e.keys});
        };
        QCOMPARE(progress->maximum(), 8);
        check(0);

        auto* next = Control<QPushButton>(guide, "cmdNext");
        auto* previous = Control<QPushButton>(guide, "cmdPrevious");
        QVERIFY(!previous->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        check(1);
        // The click leaves the focus where the keys work.
        QCOMPARE(guide.focusWidget(), keypad);
        const Qt::Key forward[] = {Qt::Key_Right, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,
                                   Qt::Key_Right, Qt::Key_Right, Qt::Key_Right};
        std::size_t position = 1;
        for (const Qt::Key key : forward) {
            QTest::keyClick(keypad, key);
            check(++position);
        }
        QVERIFY(!next->isEnabled());
        QTest::keyClick(keypad, Qt::Key_Right);  // nothing after the end
        check(8);
        QCOMPARE(LabelText(guide, "lblPress"),
                 QStringLiteral("Listo: toda la melodía está introducida."));

        QTest::keyClick(keypad, Qt::Key_Left);
        check(7);
        QTest::keyClick(keypad, Qt::Key_Backspace);
        check(6);
        QTest::mouseClick(previous, Qt::LeftButton);
        check(5);
        QTest::keyClick(keypad, Qt::Key_Home);
        check(0);
        QTest::keyClick(keypad, Qt::Key_Left);  // nothing before the start
        check(0);
        QTest::keyClick(keypad, Qt::Key_End);
        check(8);

        // The step in words, with its keys and the phone's display.
        guide.setPosition(5);
        QCOMPARE(LabelText(guide, "lblPress"), QStringLiteral("Ahora: pulse la 8 (más corta)."));
        QCOMPARE(LabelText(guide, "lblDisplay"),
                 QStringLiteral("En la pantalla, al terminar el paso: 16.#d2"));
        QCOMPARE(Control<QLabel>(guide, "lblKeys")->accessibleName(),
                 QStringLiteral(
                     "Teclas de este paso: mantener pulsada la 2 (re con puntillo), 8 (más corta), "
                     "* (octava), # (sostenido); ahora la tecla 2 de 4"));
        guide.setPosition(4);
        QCOMPARE(keypad->accessibleName(),
                 QStringLiteral("Teclado: mantenga pulsada la 2 (re con puntillo)"));

        // Nothing of the main window changed but the marks.
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 4- 16.#d2"));
        QCOMPARE(text1->textCursor().anchor(), 1);
        QCOMPARE(text1->textCursor().position(), 3);
    }

    void choosingARemarkShowsItsStep() {
        frmGuide& guide = openGuide(QStringLiteral("8c1 8#e2 c 4d1"));
        QCOMPARE(LabelText(guide, "lblCounts"),
                 QStringLiteral("3 notas y silencios, 9 pulsaciones. Se tarda alrededor de 4 s en "
                                "introducirla, contando 0,4 s por pulsación y 1 s por pulsación "
                                "larga."));
        QCOMPARE(LabelText(guide, "lblRemarks"),
                 QStringLiteral("&Observaciones (2); elija una para ver su paso:"));
        auto* remarks = Control<QListView>(guide, "lstRemarks");
        QCOMPARE(remarks->accessibleName(), QStringLiteral("Observaciones"));
        QCOMPARE(remarks->model()->rowCount(), 2);
        QCOMPARE(remarks->model()->data(remarks->model()->index(1, 0)).toString(),
                 QStringLiteral("«c» (antes de la nota 3) es demasiado corto y no introduce "
                                "nada: una nota lleva duración, letra de la nota y octava (8c1); "
                                "un silencio, duración y guion (8-)."));
        // The ignored "c" leads to the note after it.
        remarks->setCurrentIndex(remarks->model()->index(1, 0));
        QCOMPARE(guide.currentStep(), 2u);
        QCOMPARE(guide.position(), guide.steps().step(2).firstPress);
        QCOMPARE(LabelText(guide, "lblStep"), QStringLiteral("Nota 3 de 3: 4d1"));
        QCOMPARE(MarkedIn(window(), "Text1"), QStringList{"4d1"});
        remarks->setCurrentIndex(remarks->model()->index(0, 0));
        QCOMPARE(LabelText(guide, "lblStep"), QStringLiteral("Nota 2 de 3: 8#e2"));
        // Enter on a remark goes on to the keys of its step.
        guide.next();
        remarks->setFocus();
        QTest::keyClick(remarks, Qt::Key_Return);
        QCOMPARE(LabelText(guide, "lblStep"), QStringLiteral("Nota 2 de 3: 8#e2"));
        QCOMPARE(guide.position(), guide.steps().step(1).firstPress);
        QCOMPARE(guide.focusWidget(), Control<GuideKeypad>(guide, "picKeypad"));
    }

    // The remark list is as tall as the remarks it holds, up to three of them: no empty rows.
    void theRemarkListHoldsWhatItShows_data() {
        QTest::addColumn<QString>("melody");
        QTest::addColumn<int>("remarks");
        // Here each sharp e or b brings one remark, and 8c1 brings none.
        QTest::addRow("one") << QStringLiteral("8c1 8#e1") << 1;
        QTest::addRow("two") << QStringLiteral("8#e1 8#b1") << 2;
        QTest::addRow("four") << QStringLiteral("8#e1 8#b1 8#e2 8#b2") << 4;
    }

    void theRemarkListHoldsWhatItShows() {
        QFETCH(QString, melody);
        QFETCH(int, remarks);
        frmGuide& guide = openGuide(melody);
        auto* list = Control<QListView>(guide, "lstRemarks");
        QCOMPARE(list->model()->rowCount(), remarks);
        const int line = list->fontMetrics().lineSpacing();
        // The frame is taken off both edges, leaving the height for the rows themselves.
        const int inside = list->height() - 2 * list->frameWidth();
        // Allows two text lines for each remark, for at most three remarks, and less than one line
        // to spare. With 16 pixel lines, one remark needs 32 to 47 pixels; four remarks count as
        // three and need 96 to 111.
        QVERIFY2(inside >= 2 * line * std::min(remarks, 3) &&
                     inside < 2 * line * std::min(remarks, 3) + line,
                 qPrintable(QStringLiteral("%1 px inside for %2 remarks of %3 px lines")
                                .arg(inside)
                                .arg(remarks)
                                .arg(line)));
    }

    // A tune longer than the phone holds: the guide counts, times and steps through the fifty it
    // keeps, and ends after the 50th step saying how much of it was entered.
    void aLongTuneIsGuidedAsFarAsThePhoneKeepsIt() {
        // 1 8 for the first note, then one key for each note or rest.
        QStringList tokens;
        for (int i = 0; i < 63; ++i) tokens << (i % 2 == 0 ? QStringLiteral("8c1") : "8-");
        tokens << QStringLiteral("8#e1");  // no remark on what the phone does not keep
        frmGuide& guide = openGuide(tokens.join(QLatin1Char(' ')));
        const guide::GuideSteps& steps = guide.steps();
        QCOMPARE(LabelText(guide, "lblCounts"),
                 QStringLiteral("50 de 64 notas y silencios, 51 pulsaciones. Se tarda alrededor "
                                "de 20 s en introducir las 50, contando 0,4 s por pulsación y 1 s "
                                "por pulsación larga; el resto, 14, no cabe en el teléfono."));
        QCOMPARE(Control<QListView>(guide, "lstRemarks")->model()->rowCount(), 1);
        auto* bar = Control<QProgressBar>(guide, "prgTune");
        QCOMPARE(bar->maximum(), static_cast<int>(steps.keptPressCount()));
        QCOMPARE(bar->text(), QStringLiteral("0 de 51 pulsaciones"));
        QCOMPARE(LabelText(guide, "lblStep"), QStringLiteral("Nota 1 de 50: 8c1"));

        auto* keypad = Control<GuideKeypad>(guide, "picKeypad");
        QTest::keyClick(keypad, Qt::Key_End);
        QCOMPARE(guide.position(), steps.keptPressCount());
        QCOMPARE(guide.currentStep(), 49u);
        QCOMPARE(LabelText(guide, "lblStep"), QStringLiteral("Silencio 50 de 50: 8-"));
        QCOMPARE(LabelText(guide, "lblPress"),
                 QStringLiteral("Listo: se han introducido las 50 primeras de 64 notas y "
                                "silencios."));
        QVERIFY(!Control<QPushButton>(guide, "cmdNext")->isEnabled());
        QTest::keyClick(keypad, Qt::Key_Right);
        QCOMPARE(guide.position(), steps.keptPressCount());
        // Stepping back from the end goes to the 50th step's last key; never to the 51st.
        QTest::keyClick(keypad, Qt::Key_Left);
        QCOMPARE(guide.currentStep(), 49u);
        QVERIFY(LabelText(guide, "lblPress").startsWith(QStringLiteral("Ahora: pulse la")));
        // The remark on the cut shows where the phone stops.
        guide.first();
        auto* remarks = Control<QListView>(guide, "lstRemarks");
        remarks->setCurrentIndex(remarks->model()->index(0, 0));
        QCOMPARE(guide.position(), steps.keptPressCount());
        QVERIFY(!LabelText(guide, "lblDisplay").contains(QStringLiteral("Nada")));
    }

    void theCommandAgainRefreshesTheGuide() {
        frmGuide& guide = openGuide(QStringLiteral("8c1 8d1"));
        guide.next();
        guide.next();
        // The keys are 1 8 for the first note and 2 for the second, so two presses lead to the
        // second step, with its key still to press.
        QCOMPARE(guide.currentStep(), 1u);

        // Convertir alone leaves the guide with its melody; the marks go with the changed text.
        SetText(window(), "Text1", QStringLiteral("4e1 4f1 4g1"));
        Item(window(), QStringLiteral("mnutoolsconvert"))->trigger();
        // The guide works on its own steps, so the main window's new melody does not reach it.
        // Moving back below must not mark anything either, as its old tokens no longer match the
        // text.
        QCOMPARE(guide.steps().size(), 2u);
        QCOMPARE(guide.position(), 2u);
        guide.previous();
        QVERIFY(MarkedIn(window(), "Text1").isEmpty());
        QVERIFY(MarkedIn(window(), "Text2").isEmpty());

        // The command again takes the new melody, from its first key, in the same window.
        Item(window(), QStringLiteral("mnutoolsguide"))->trigger();
        // The address is compared: the command must reuse the open window, so references to it
        // stay valid.
        QCOMPARE(window().guide(), &guide);
        QCOMPARE(guide.steps().size(), 3u);
        QCOMPARE(LabelText(guide, "lblRemarks"),
                 QStringLiteral("Sin observaciones: el teléfono guardará la melodía tal como está "
                                "escrita."));
        QCOMPARE(guide.position(), 0u);
        QCOMPARE(LabelText(guide, "lblStep"), QStringLiteral("Nota 1 de 3: 4e1"));
        QCOMPARE(MarkedIn(window(), "Text1"), QStringList{"4e1"});
        // Length 4 and octave 1 are where the entry starts, so 4e1 takes its note key and nothing
        // more.
        QCOMPARE(MarkedIn(window(), "Text2"), QStringList{"3"});
    }

    void aFailingConversionOpensNoGuide() {
        QStringList keysWhileShown;
        // The keys have to be read while the message is up, because they are cleared once it
        // closes. By then 8c1 has given "1 8" and the failing 8c4 its note key, hence "1 8 1 ".
        // The watcher must exist before the command is triggered, since the message is modal.
        ModalWatcher watcher([&](QWidget*) { keysWhileShown << TextOf(window(), "Text2"); });
        SetText(window(), "Text1", QStringLiteral("8c1 8c4"));
        Item(window(), QStringLiteral("mnutoolsguide"))->trigger();
        QCOMPARE(watcher.messages().size(), 1);
        QCOMPARE(watcher.messages()[0].text, kRecognitionMessage);
        QCOMPARE(keysWhileShown, QStringList{"1 8 1 "});
        QVERIFY(TextOf(window(), "Text2").isEmpty());
        QVERIFY(window().guide() == nullptr);
        // The failing token is selected, as Convertir leaves it.
        QCOMPARE(Control<QPlainTextEdit>(window(), "Text1")->textCursor().selectedText(),
                 QStringLiteral("8c4"));

        // An open guide keeps the melody it has.
        frmGuide& guide = openGuide(QStringLiteral("4c1"));
        SetText(window(), "Text1", QStringLiteral("8h1"));
        Item(window(), QStringLiteral("mnutoolsguide"))->trigger();
        // The same watcher counts on: one message from the first failure, none from opening the
        // guide with 4c1, one from 8h1.
        QCOMPARE(watcher.messages().size(), 2);
        QCOMPARE(guide.steps().size(), 1u);
        QCOMPARE(LabelText(guide, "lblStep"), QStringLiteral("Nota 1 de 1: 4c1"));
    }

    void closingTheGuideLeavesTheMainWindowAsItWas() {
        frmGuide& guide = openGuide(QStringLiteral("8c1 4-"));
        guide.next();
        QCOMPARE(MarkedIn(window(), "Text1"), QStringList{"8c1"});
        QTest::keyClick(Control<GuideKeypad>(guide, "picKeypad"), Qt::Key_Escape);
        // The guide is still read after Escape, so closing it must hide the window and not delete
        // it on the spot.
        QVERIFY(!guide.isVisible());
        QVERIFY(MarkedIn(window(), "Text1").isEmpty());
        QVERIFY(MarkedIn(window(), "Text2").isEmpty());
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("8c1 4-"));
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 0 9 "));
        QCOMPARE(TokensOf(window()), (QStringList{"8c1", "4-"}));
        QVERIFY(window().isVisible());
    }

    void closingTheMainWindowEndsTheProgramWithTheGuideOpen() {
        frmGuide& guide = openGuide(QStringLiteral("8c1"));
        QVERIFY(guide.isVisible());
        // The guide stands beside the main window; it does not keep the program running.
        QCOMPARE(RunEventLoopAfter(&window(), [this] { window().close(); }), 0);
        QVERIFY(!window().isVisible());
    }

    void aTuneWithoutNotesHasNothingToPress() {
        frmGuide& guide = openGuide(QStringLiteral("c 8c"));
        // Tokens that are too short are ignored with a remark, unlike 8c4 or 8h1, which stop the
        // conversion. The guide therefore opens with no steps, and position 0 is both its start
        // and its end, which disables both buttons.
        QCOMPARE(guide.steps().size(), 0u);
        QCOMPARE(Control<GuideKeypad>(guide, "picKeypad")->currentKey(), U'\0');
        QCOMPARE(LabelText(guide, "lblStep"), QStringLiteral("Nada que introducir"));
        QVERIFY(!Control<QPushButton>(guide, "cmdNext")->isEnabled());
        QVERIFY(!Control<QPushButton>(guide, "cmdPrevious")->isEnabled());
        QTest::keyClick(Control<GuideKeypad>(guide, "picKeypad"), Qt::Key_Right);
        QCOMPARE(guide.position(), 0u);
        QVERIFY(MarkedIn(window(), "Text1").isEmpty());
    }

    void soundsEachEnteredStepWhenSoundIsAvailable() {
        frmGuide& guide = openGuide(QStringLiteral("8c1 4- 4d2"));
        auto* sound = Control<QCheckBox>(guide, "chkSound");
        QCOMPARE(sound->text(), QStringLiteral("Sonido al avanzar"));
        QVERIFY(!sound->isVisible());
        std::vector<composer::Symbol> heard;
        // The signal comes when the last key of a step is passed, not at each press. The melody's
        // keys are 1 8, 0 9 and 2 9 *, so steps end at positions 2, 4 and 7.
        connect(&guide, &frmGuide::stepEntered, this,
                [&](const composer::Symbol& symbol) { heard.push_back(symbol); });
        guide.next();
        guide.next();  // the first step is entered, but there is no sound
        QVERIFY(heard.empty());

        guide.setSoundAvailable(true);
        // Making sound available both shows the box and leaves it checked, so steps sound without
        // the user turning anything on.
        QVERIFY(sound->isVisible());
        QVERIFY(sound->isChecked());
        guide.next();
        QVERIFY(heard.empty());  // the rest's 0, not yet its 9
        guide.next();
        QCOMPARE(heard.size(), 1u);
        guide.next();
        guide.next();
        guide.next();  // 2, 9, *: the note d2
        QCOMPARE(heard.size(), 2u);
        QVERIFY(heard[0].rest);
        QCOMPARE(heard[0].duration, 4);
        QCOMPARE(heard[1].letter, U'd');
        QCOMPARE(heard[1].octave, 2);
        // Going back and forth over the last key sounds it again; jumps sound nothing.
        guide.previous();
        guide.next();
        QCOMPARE(heard.size(), 3u);
        // From the start to the end passes all three steps, yet the count stays at 3.
        guide.first();
        guide.last();
        QCOMPARE(heard.size(), 3u);

        sound->setChecked(false);
        guide.first();
        // These two presses complete 8c1, which would sound if the box were still checked.
        guide.next();
        guide.next();
        QCOMPARE(heard.size(), 3u);
    }

    void screenReadersHearTheKeypadAndTheStepChange() {
        frmGuide& guide = openGuide(QStringLiteral("8c1 4-"));
        // Cleared after the guide is open, so that names set while opening it, or left from
        // earlier, are not counted.
        g_nameChanges.clear();
        QAccessible::installUpdateHandler(RecordNameChange);
        QAccessible::setActive(true);
        // Asking for accessibility does not guarantee it, so the result is checked. The handler is
        // removed before QVERIFY or QSKIP can leave the test. An unset variable counts as empty
        // and leads to the skip; a run that sets it fails here instead.
        if (!QAccessible::isActive()) {
            QAccessible::installUpdateHandler(nullptr);
            // Run with the accessibility bus, the events must arrive.
            QVERIFY(qEnvironmentVariableIsEmpty("TECLORIA_EXPECT_ACCESSIBILITY"));
            QSKIP("accessibility is off: no screen reader's bus");
        }
        // Two presses go from position 0 to 2. The keypad's name changes at both, but the step
        // label just at the second, when the rest begins: a step must not be announced again at
        // every key.
        guide.next();
        guide.next();
        QAccessible::installUpdateHandler(nullptr);

        auto* keypad = Control<GuideKeypad>(guide, "picKeypad");
        auto* step = Control<QLabel>(guide, "lblStep");
        QStringList keypadNames;
        QStringList stepNames;
        for (const auto& [object, name] : g_nameChanges) {
            if (object == keypad) keypadNames << name;
            if (object == step) stepNames << name;
        }
        QCOMPARE(keypadNames, (QStringList{"Teclado: pulse la 8 (más corta)",
                                           "Teclado: pulse la 0 (silencio)"}));
        QCOMPARE(stepNames, QStringList{"Silencio 2 de 2: 4-"});
    }
};

// Makes the application object and runs the private slots as tests. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(GuideWindowTest)
#include "guide_window_test.moc"
