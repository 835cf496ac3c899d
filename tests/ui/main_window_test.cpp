// The main window as its user meets it: the menus, the layout, and each command run from its
// menu item, with the message boxes answered as a user would answer them.

#include <ui/about/about_box.h>
#include <ui/build_config.h>
#include <ui/demo_melodies.h>
#include <ui/main_window.h>

#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "window_test_support.h"

#include <composer/composer.h>
#include <melody_symbols.h>
#include <ringtone/ringtone.h>

using namespace tecloria;
using namespace tecloria::testing;

namespace {

// A string view need not end in a null character, so the length is passed along with the pointer.
// The QString holds its own copy of the characters.
QString FromView(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so each of
// them starts from a fresh window. A function whose name ends in _data fills the table that the
// function of the same name reads with QFETCH. Most tests put text in Text1, trigger a menu item
// and compare Text1, Text2 and the token list. A ModalWatcher has to exist before the command that
// may show a box, because the command returns only when that box has been closed.
class MainWindowTest : public MainWindowTestBase {
    Q_OBJECT

private:
    // Goes through the menu's action, as a user's click does. A message of a failed conversion is
    // shown and answered before this returns, so the caller can compare the boxes on its next
    // line.
    void convert() { Item(window(), QStringLiteral("mnutoolsconvert"))->trigger(); }

private slots:
    void init() {
        // One test object serves all the test functions, and the launcher outlives each window.
        // Targets recorded by an earlier test would otherwise still be there when
        // mailToSupportHandsTheExactTarget compares the whole list.
        launcher_.targets.clear();
        window_ = ShowWindow(launcher_);
        // When a check fails in init, Qt Test skips the test function, so no test runs without a
        // window.
        QVERIFY(window_ != nullptr);
    }

    // Runs after a failed test as well, so a window left in an odd state does not reach the next
    // test.
    void cleanup() { window_.reset(); }

    // ---- Start ----

    void captionComesFromTheVersion() {
        QCOMPARE(window().windowTitle(), QStringLiteral("Tecloria 1.0"));
    }

    // The window opens with the focus on the list, although the list lies beyond the right edge.
    // From there Tab has to reach Text1 and then Text2, so this order is what a keyboard user
    // depends on.
    void opensWithTheFocusOnTheTokenListAndTabsOnToTheBoxes() {
        auto* list = Control<QListView>(window(), "List1");
        auto* text1 = Control<QPlainTextEdit>(window(), "Text1");
        auto* text2 = Control<QPlainTextEdit>(window(), "Text2");
        QCOMPARE(QApplication::focusWidget(), list);
        // selFocus() is 0 here with the list focused; cutInTheKeyBoxCanBeUndone waits for it to be
        // 2 with Text2 focused.
        QCOMPARE(window().selFocus(), 0);
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), text1);
        QTest::keyClick(text1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), text2);
        QVERIFY(TextOf(window(), "Text1").isEmpty());
        QVERIFY(TextOf(window(), "Text2").isEmpty());
    }

    // The icon's pixels are built into the program: they are the pictures' own, at both sizes.
    void hasTheProgramIcon() {
        QVERIFY(!window().windowIcon().isNull());
        const QPixmap icon = window().windowIcon().pixmap(32, 32);
        // On a screen with a pixel ratio of 2 the pixmap may hold 64 x 64 pixels. The device
        // independent size divides by that ratio, so the comparison with 32 x 32 holds on either
        // kind of screen.
        QCOMPARE(icon.deviceIndependentSize().toSize(), QSize(32, 32));
        // A pixmap holds its pixels premultiplied: both are compared so, pixel for pixel (the
        // reader takes "@2x" in a file's name for a picture of a 2x screen).
        for (const auto& [size, file] :
             {std::pair{32, TECLORIA_ICON_PICTURE}, std::pair{64, TECLORIA_ICON_PICTURE_2X}}) {
            QImage picture = QImage(QString::fromUtf8(file))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // Also catches a picture that could not be read: a null image has the size 0 x 0.
            QCOMPARE(picture.size(), QSize(size, size));
            // QCOMPARE compares the pixel ratio of two images too. The picture read as 2x is
            // brought to ratio 1, the ratio at which the icon's pixmap is requested below.
            picture.setDevicePixelRatio(1.0);
            // With the ratio given as 1.0, a size of 64 means 64 real pixels whatever the screen,
            // so the large picture is compared at its own size and not scaled.
            const QImage shown = window()
                                     .windowIcon()
                                     .pixmap(QSize(size, size), 1.0)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(shown, picture);
        }
    }

    // ---- Menus ----

    void menusHoldTheirItemsInOrder_data() {
        // Menus and items are given by object name, not by caption, so a changed caption affects
        // menuItemsHaveTheirCaptions only. Separators are listed too, because their places are
        // part of the order.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // The import, the export and the printing stand after the demo melodies, in that order,
        // before the separator above "&Salir".
        QTest::newRow("mnufile") << "mnufile"
                                 << QStringList{"mnufileNew",    "mnufileload",  "mnufileimport",
                                                "mnufileexport", "mnufileprint", "line1",
                                                "mnufileext"};
        QTest::newRow("mnufileload")
            << "mnufileload" << QStringList{"mnumelody0", "mnumelody1", "mnumelody2"};
        // The copy as RTTTL comes after "Borrar textos", behind a separator of its own.
        QTest::newRow("mnuedit") << "mnuedit"
                                 << QStringList{"mnueditcut",      "mnueditcopy",  "mnueditpaste",
                                                "line2",           "mnuediterase", "line4",
                                                "mnueditcopyrtttl"};
        QTest::newRow("mnutools") << "mnutools" << QStringList{"mnutoolsconvert", "line5",
                                                               "mnutoolslisten",  "mnutoolsstop",
                                                               "mnutoolstempo",   "line6",
                                                               "mnutoolsguide"};
        QTest::newRow("mnutoolstempo")
            << "mnutoolstempo"
            << QStringList{"mnutempo0", "mnutempo1", "mnutempo2", "mnutempo3", "mnutempo4",
                           "mnutempo5", "mnutempo6", "mnutempo7", "mnutempo8"};
        QTest::newRow("mnuhelp") << "mnuhelp"
                                 << QStringList{"mnuhelpproblems", "line3", "mnuhelpabout"};
    }

    // The list of names has to match in full, so an item added, removed or moved in one of these
    // menus needs its row in the table changed as well.
    void menusHoldTheirItemsInOrder() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QMenu* owner = Item(window(), menu)->menu();
        QVERIFY(owner != nullptr);
        QStringList names;
        for (const QAction* item : owner->actions()) names << item->objectName();
        QCOMPARE(names, items);
        for (const QAction* item : owner->actions()) {
            // Holds in both directions: a separator's name starts with "line", and no other item's
            // name does. A new separator must keep to this naming.
            QCOMPARE(item->isSeparator(), item->objectName().startsWith(QStringLiteral("line")));
        }
    }

    void menuBarHoldsTheFourMenus() {
        QStringList names;
        for (const QAction* item : window().menuBar()->actions()) names << item->objectName();
        QCOMPARE(names, (QStringList{"mnufile", "mnuedit", "mnutools", "mnuhelp"}));
    }

    // "&Archivo" and "&Ayuda" share A: from a closed menu bar Alt+A opens Archivo every time, so
    // Alt+A, S always quits; with a menu open, A again moves on to Ayuda, and there A is its own
    // "&Acerca de...".
    void altAOpensArchivoEveryTimeAndAAgainMovesOnToAyuda() {
        auto* file = Control<QMenu>(window(), "mnufile");
        auto* help = Control<QMenu>(window(), "mnuhelp");
        // Xdotool sends the key to the X server without naming a widget, so "to" matters only in
        // the other branch. A QVERIFY that fails in here leaves the lambda alone: the test is
        // marked as failed, but its body goes on.
        const auto press = [&](QWidget* to, Qt::KeyboardModifiers modifiers) {
            if (OnRealXServer()) {
                QVERIFY(Xdotool({QStringLiteral("key"), modifiers & Qt::AltModifier
                                                            ? QStringLiteral("alt+a")
                                                            : QStringLiteral("a")}));
            } else {
                QTest::keyClick(to, Qt::Key_A, modifiers);
            }
        };
        // Repeated because two menus share the key: if presses took turns between Archivo and
        // Ayuda, the second round would open Ayuda.
        for (int round = 0; round < 3; ++round) {
            press(&window(), Qt::AltModifier);
            QTRY_VERIFY(file->isVisible());
            QVERIFY(!help->isVisible());
            file->close();
            // Closing the menu may leave its title active in the bar. Clearing it makes the next
            // round start from a closed menu bar, the case in which Alt+A has to open Archivo.
            window().menuBar()->setActiveAction(nullptr);
            QTRY_VERIFY(!file->isVisible());
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        }
        press(&window(), Qt::AltModifier);
        QTRY_VERIFY(file->isVisible());
        // The items of Archivo have the access keys N, C, I, X, R and S. A plain A therefore
        // chooses nothing in the open menu and is left to move on to the other title with that
        // letter.
        press(file, Qt::NoModifier);
        QTRY_VERIFY(help->isVisible());
        QVERIFY(!file->isVisible());
        help->close();
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void menuItemsHaveTheirCaptions_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        // Plain char pointers keep the table short. The captions are decoded as UTF-8 for the sake
        // of letters such as the one in "melodía"; the item names are ASCII.
        const std::pair<const char*, const char*> rows[] = {
            {"mnufile", "&Archivo"},
            {"mnufileNew", "&New"},
            {"mnufileload", "&Cargar predeterminada"},
            {"mnufileimport", "&Importar melodía..."},
            {"mnufileexport", "E&xportar..."},
            {"mnufileprint", "Imp&rimir hoja de teclas..."},
            {"mnufileext", "&Salir"},
            {"mnuedit", "&Edición"},
            {"mnueditcut", "&Cortar"},
            {"mnueditcopy", "C&opiar"},
            {"mnueditpaste", "&Pegar"},
            {"mnuediterase", "Borrar textos"},
            {"mnueditcopyrtttl", "Copiar como &tono RTTTL"},
            {"mnutools", "&Herramientas"},
            {"mnutoolsconvert", "&Convertir"},
            {"mnuhelp", "&Ayuda"},
            {"mnuhelpproblems", "No da los resultados que esperabas?"},
            {"mnuhelpabout", "&Acerca de..."},
        };
        for (const auto& [item, caption] : rows) {
            QTest::newRow(item) << QString::fromLatin1(item) << QString::fromUtf8(caption);
        }
        // The demo titles carry no access key: their captions have no ampersand.
        QTest::newRow("mnumelody0") << "mnumelody0" << QStringLiteral("Himno de la alegría");
        QTest::newRow("mnumelody1") << "mnumelody1" << QStringLiteral("Para Elisa");
        QTest::newRow("mnumelody2") << "mnumelody2" << QStringLiteral("Cumpleaños feliz");
    }

    void menuItemsHaveTheirCaptions() {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QAction* action = Item(window(), item);
        QCOMPARE(action->text(), caption);
        // Checked on a fresh window with nothing typed or selected, so even Cortar and Copiar stay
        // enabled when there is nothing to cut or copy.
        QVERIFY(action->isEnabled());
        QVERIFY(action->isVisible());
        // No listed item takes a key sequence of its own. The tests that press Ctrl+Z send it to a
        // text box and rely on the box's own undo.
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(action->shortcuts().isEmpty());
    }

    // Within a menu (a submenu included) no two items share an access key, so that one press
    // chooses; the tempo choices, numbers all, have one each.
    void accessKeysAreUniqueWithinEachMenu() {
        // The search goes down through the window's children at any depth, so submenus are found
        // along with the four menus of the bar.
        const QList<QMenu*> menus = window().findChildren<QMenu*>();
        QVERIFY(menus.size() >= 6);  // the four, the demo melodies and the tempo
        for (QMenu* menu : menus) {
            QStringList keys;
            for (const QAction* item : menu->actions()) {
                // Gives Alt plus the letter after the ampersand, so "E&xportar..." yields Alt+X.
                // Separators and captions without an ampersand yield an empty sequence and are
                // passed over.
                const QKeySequence key = QKeySequence::mnemonic(item->text());
                if (key.isEmpty()) continue;
                QVERIFY2(!keys.contains(key.toString()),
                         qPrintable(menu->objectName() + QStringLiteral(": ") + item->text()));
                keys << key.toString();
            }
            if (menu->objectName() == QStringLiteral("mnutoolstempo")) {
                // Items without an access key were passed over above, so equal counts mean that
                // each tempo has one. With the check for duplicates, the nine keys also differ
                // from each other.
                QCOMPARE(keys.size(), menu->actions().size());
            }
        }
    }

    // Text1 is changed after the conversion so that the boxes no longer agree. A command that
    // cleared them, or that converted again, would then show in at least one of the comparisons.
    void newDoesNothing() {
        SetText(window(), "Text1", QStringLiteral("8c1 8d1"));
        convert();
        SetText(window(), "Text1", QStringLiteral("4e2"));
        ModalWatcher watcher;
        Item(window(), QStringLiteral("mnufileNew"))->trigger();
        // Lets the event loop run for a moment, so that a box opened with a delay would still be
        // seen by the watcher.
        QTest::qWait(20);
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("4e2"));
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 2 "));
        QCOMPARE(TokensOf(window()), (QStringList{"8c1", "8d1"}));
        QVERIFY(watcher.messages().isEmpty());
        QCOMPARE(watcher.dialogs(), 0);
        QVERIFY(window().isVisible());
    }

    // ---- Layout ----

    void controlsSitInPlaceAndTheirTextsFit() {
        const QWidget* client = window().centralWidget();
        auto* frame1 = Control<QGroupBox>(window(), "Frame1");
        auto* frame2 = Control<QGroupBox>(window(), "Frame2");
        auto* text1 = Control<QPlainTextEdit>(window(), "Text1");
        auto* text2 = Control<QPlainTextEdit>(window(), "Text2");
        auto* list = Control<QListView>(window(), "List1");
        auto* label = Control<QLabel>(window(), "Label1");

        // 15 twips to the pixel; the client area is at least 3855 x 3495 twips.
        QVERIFY(client->width() >= 257);
        // From the sizes in twips: 3855 / 15 = 257 pixels across and 3495 / 15 = 233 down. They
        // are lower limits, as larger fonts may need more room.
        QVERIFY(client->height() >= 233);
        QCOMPARE(frame1->pos(), QPoint(6, 6));
        QCOMPARE(frame2->x(), 6);
        QCOMPARE(label->x(), 6);
        QCOMPARE(text1->x(), 6);
        QCOMPARE(text2->x(), 6);
        // The boxes may start lower than 18 pixels, because the frame's title above them grows
        // with the font; the checks further down compare them with the font's height.
        QVERIFY(text1->y() >= 18);
        QVERIFY(text2->y() >= 18);
        QCOMPARE(list->y(), 18);
        QCOMPARE(list->size(), QSize(121, 147));
        QVERIFY(frame2->y() > frame1->geometry().bottom());
        QVERIFY(label->y() > frame2->geometry().bottom());

        // Everything but the list lies inside the client area, the list beyond its right edge.
        for (const QWidget* control : {static_cast<QWidget*>(frame1), static_cast<QWidget*>(frame2),
                                       static_cast<QWidget*>(label)}) {
            // A widget's geometry is given in its parent's coordinates. The frames and the label
            // are therefore compared with the client area, and each text box with the frame around
            // it.
            QVERIFY2(client->rect().contains(control->geometry()),
                     qPrintable(control->objectName()));
        }
        QVERIFY(frame1->rect().contains(text1->geometry()));
        QVERIFY(frame2->rect().contains(text2->geometry()));
        QVERIFY(list->x() >= client->width());
        // The list is not hidden, only cut off by its parent's edge; its visible region is empty
        // for that reason and fills once the window is widened.
        QVERIFY(list->visibleRegion().isEmpty());

        // The texts are readable in full: the whole note, the frames' titles above their boxes,
        // every menu of the menu bar.
        QVERIFY(label->wordWrap());
        // The height the wrapped note needs at the label's present width must not exceed the
        // height it has, or its last line would be cut off.
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        QCOMPARE(label->text(),
                 QString::fromUtf8("Nota: la secuencia \"(2)\" significa mantener apretado el "
                                   "botón 2 un rato. Igual para el resto de botones."));
        QCOMPARE(frame1->title(), QString::fromUtf8("Código de la melodia"));
        QCOMPARE(frame2->title(), QStringLiteral("Secuencia de botones"));
        for (const QGroupBox* frame : {frame1, frame2}) {
            QVERIFY(frame->fontMetrics().horizontalAdvance(frame->title()) < frame->width());
        }
        QVERIFY(text1->y() >= frame1->fontMetrics().height());
        QVERIFY(text2->y() >= frame2->fontMetrics().height());
        const QMenuBar* bar = window().menuBar();
        for (QAction* menu : bar->actions()) {
            const QRect place = bar->actionGeometry(menu);
            // A title that does not fit in the bar gets an empty place or one outside the bar's
            // rectangle, so both are ruled out.
            QVERIFY2(!place.isEmpty() && bar->rect().contains(place),
                     qPrintable(menu->objectName()));
        }

        // The two boxes wrap their lines and scroll vertically.
        for (const QPlainTextEdit* box : {text1, text2}) {
            QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QVERIFY(!box->isReadOnly());
        }
    }

    void windowIsCentredResizableWithoutMaximiseButton() {
        const Qt::WindowFlags flags = window().windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // The present width lies strictly between the two limits, so the window can be made both
        // narrower and wider.
        QVERIFY(window().minimumSize().width() < window().width());
        QVERIFY(window().maximumSize().width() > window().width());

        const QRect available = window().screen()->availableGeometry();
        const QPoint offset = window().frameGeometry().center() - available.center();
        // The horizontal and vertical distances are added: an offset of 10 and 20 counts as 30 and
        // passes. The tolerance of 40 pixels allows for the frame that the window manager adds.
        QVERIFY2(offset.manhattanLength() <= 40,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // The controls keep fixed places, whatever the window's size: the extra width only uncovers
    // the list at the right.
    void wideningShowsTheListAndMovesNothing() {
        SetText(window(), "Text1", QStringLiteral("8c1 8d1"));
        convert();
        QList<QRect> before;
        const char* names[] = {"Frame1", "Text1", "Frame2", "Text2", "List1", "Label1"};
        for (const char* name : names) before << Control(window(), name)->geometry();

        window().resize(window().width() + 300, window().height() + 100);
        // The resize may take effect later, so the test waits for it. A client area of 257 pixels
        // becomes 557, well past the 470 waited for.
        QTRY_VERIFY(window().centralWidget()->width() > 470);
        for (int i = 0; i < 6; ++i) QCOMPARE(Control(window(), names[i])->geometry(), before[i]);

        auto* list = Control<QListView>(window(), "List1");
        QTRY_VERIFY(!list->visibleRegion().isEmpty());
        QVERIFY(list->isEnabled());
        // The policy is a set of flags, and a list that accepts Tab as well as clicks has more
        // than this one set. Masking leaves just the flag in question.
        QCOMPARE(list->focusPolicy() & Qt::ClickFocus, Qt::ClickFocus);
        QCOMPARE(TokensOf(window()), (QStringList{"8c1", "8d1"}));
    }

    void controlsHaveSpanishAccessibleNames() {
        const char* names[] = {"Frame1", "Text1", "Frame2", "Text2", "List1", "Label1"};
        QStringList seen;
        for (const char* name : names) {
            const QWidget* control = Control(window(), name);
            QVERIFY2(!control->accessibleName().isEmpty(), name);
            QVERIFY2(!control->accessibleDescription().isEmpty(), name);
            // Name and description are joined, so two controls may share a name as long as their
            // descriptions tell them apart. Six different strings have to remain once the
            // duplicates are removed.
            seen << control->accessibleName() + control->accessibleDescription();
        }
        QCOMPARE(Control(window(), "Text1")->accessibleName(), QString::fromUtf8("Melodía"));
        QCOMPARE(Control(window(), "Text2")->accessibleName(),
                 QStringLiteral("Secuencia de botones"));
        seen.removeDuplicates();
        QCOMPARE(seen.size(), 6);
        // The window opens on the list beyond its edge: its description tells where Tab goes.
        const QString list = Control(window(), "List1")->accessibleDescription();
        QVERIFY(list.contains(QString::fromUtf8("La tecla Tab lleva a la caja de la melodía")));
    }

    // The box holding the focus shows it: its border is drawn in the highlight colour, as wide
    // as the resting border (nothing inside moves), while the other box keeps its resting border
    // and the scroll bars keep their own colours.
    void focusedBoxShowsItsBorderInTheHighlightColour() {
        auto* list = Control<QListView>(window(), "List1");
        auto* text1 = Control<QPlainTextEdit>(window(), "Text1");
        auto* text2 = Control<QPlainTextEdit>(window(), "Text2");
        const QColor highlight = text1->palette().color(QPalette::Highlight);
        // Taken while neither box has the focus. Comparing them later shows that the highlighted
        // border takes no more room than the resting one and the text does not shift.
        const QRect inside1 = text1->viewport()->geometry();
        const QRect inside2 = text2->viewport()->geometry();
        // "12": Text1's border in the highlight colour, Text2's not.
        auto highlighted = [&highlight](QPlainTextEdit* box) {
            const QImage drawn = box->grab().toImage();
            // The pixel is taken at the left edge, halfway down: it belongs to the border, away
            // from the corners and from the scroll bar at the right.
            return QColor(drawn.pixel(0, drawn.height() / 2)) == highlight;
        };
        auto borders = [&] {
            // Both boxes go into one string, so each comparison also covers the box that should
            // not be highlighted: "1-" fails if Text2 is still lit.
            return QString::fromLatin1(highlighted(text1) ? "1" : "-") +
                   QString::fromLatin1(highlighted(text2) ? "2" : "-");
        };

        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(borders(), QStringLiteral("--"));
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), text1);
        QCOMPARE(borders(), QStringLiteral("1-"));
        QCOMPARE(text1->viewport()->geometry(), inside1);
        QTest::keyClick(text1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), text2);
        QCOMPARE(borders(), QStringLiteral("-2"));
        QCOMPARE(text1->viewport()->geometry(), inside1);
        QCOMPARE(text2->viewport()->geometry(), inside2);
        list->setFocus(Qt::MouseFocusReason);
        QCOMPARE(borders(), QStringLiteral("--"));

        for (QPlainTextEdit* box : {text1, text2}) {
            const QWidget* bar = box->verticalScrollBar();
            // A palette set on a box is handed down to its children, so a border colour set that
            // way could reach the scroll bar. Its text colour has to remain the window's.
            QCOMPARE(bar->palette().color(QPalette::WindowText),
                     window().palette().color(QPalette::WindowText));
        }
    }

    // ---- Convert ----

    void convertCases_data() {
        // Keys in the rows start from duration 4 and octave 1. The letter gives a digit (c is 1, d
        // is 2, f is 4), an 8 shortens the duration by one step, a 9 lengthens it, a * moves up an
        // octave and a # sharpens. Thus "8c1 8d1" gives "1 8 2 ": the second note already has the
        // right duration and needs its digit only.
        QTest::addColumn<QString>("melody");      // the melody box's text, '\n' between lines
        QTest::addColumn<QString>("normalised");  // the melody box afterwards
        QTest::addColumn<QStringList>("tokens");  // the token list afterwards
        QTest::addColumn<QString>("keys");  // the output box: done, or while the message is up
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("selected");  // the melody box's selection afterwards

        // An empty melody still lists one token, the empty one, and is no error.
        QTest::newRow("empty") << ""
                               << "" << QStringList{""} << "" << false << "";
        QTest::newRow("spaces only") << "    "
                                     << "" << QStringList{""} << "" << false << "";
        QTest::newRow("runs of spaces")
            << "  8c1   8d1  "
            << "8c1 8d1" << QStringList{"8c1", "8d1"} << "1 8 2 " << false << "";
        // The break is removed without a space in its place, so the two notes become the single
        // token "8c18d1". It is ignored: no keys and no message.
        QTest::newRow("line break joins two notes")
            << "8c1\n8d1"
            << "8c18d1" << QStringList{"8c18d1"} << "" << false << "";
        QTest::newRow("space before a line break")
            << "8c1 \n8d1"
            << "8c1 8d1" << QStringList{"8c1", "8d1"} << "1 8 2 " << false << "";
        // Runs of spaces are shortened before the break is dropped, so the spaces on its two sides
        // end up next to each other. Between them stands an empty token, which gives no keys.
        QTest::newRow("spaces around a line break")
            << "8c1 \n 8d1"
            << "8c1  8d1" << QStringList{"8c1", "", "8d1"} << "1 8 2 " << false << "";
        QTest::newRow("line break after the last note")
            << "4c1 8d1\n"
            << "4c1 8d1" << QStringList{"4c1", "8d1"} << "1 2 8 " << false << "";
        // Shift+Enter puts U+2028 in the box instead of starting a new paragraph. It is dropped
        // like a line break, so the result equals that of the row "space before a line break".
        QTest::newRow("Shift+Enter line break")
            << QString::fromUtf8("8c1 \u20288d1") << "8c1 8d1" << QStringList{"8c1", "8d1"}
            << "1 8 2 " << false << "";
        // The dot is a long press of the note's own key, here (4) for f. Two presses of 8 go from
        // 4 to 16, the * from octave 1 to 2, and the # comes last.
        QTest::newRow("dotted sharp")
            << "16.#f2"
            << "16.#f2" << QStringList{"16.#f2"} << "(4) 8 8 * # " << false << "";
        // The 9 takes the rest from 8 back to 4 but applies to that rest alone: the following 8d1
        // gets no new 8, since the notes' level is still 8.
        QTest::newRow("rest keeps the level")
            << "8c1 4- 8d1"
            << "8c1 4- 8d1" << QStringList{"8c1", "4-", "8d1"} << "1 8 0 9 2 " << false << "";
        // Two presses of * go from octave 1 to 3, and one more comes back round to 1, so the
        // second note needs a single *.
        QTest::newRow("octave wraps")
            << "8c3 8c1"
            << "8c3 8c1" << QStringList{"8c3", "8c1"} << "1 8 * * 1 * " << false << "";

        QTest::newRow("bad letter") << "8h1"
                                    << "8h1" << QStringList{"8h1"} << "" << true << "8h1";
        // Keys are written part by part: the digit and the duration of 8c4 are already in the box
        // when its octave is refused. The next rows stop earlier in the token and so keep fewer
        // keys.
        QTest::newRow("bad octave keeps note and duration keys")
            << "8c4"
            << "8c4" << QStringList{"8c4"} << "1 8 " << true << "8c4";
        QTest::newRow("duration not a number keeps the note key")
            << "xc1"
            << "xc1" << QStringList{"xc1"} << "1 " << true << "xc1";
        QTest::newRow("bad rest keeps the rest key")
            << "4- x-"
            << "4- x-" << QStringList{"4-", "x-"} << "0 0 " << true << "x-";
        QTest::newRow("misplaced sharp in a dotted note")
            << "8#.c1"
            << "8#.c1" << QStringList{"8#.c1"} << "" << true << "8#.c1";
        QTest::newRow("failure in the middle, after normalising")
            << "4c1   8h1\n 4d1"
            << "4c1 8h1 4d1" << QStringList{"4c1", "8h1", "4d1"} << "1 " << true << "8h1";
        // The picture takes two UTF-16 units, and text cursors count in those units. A selection
        // counted in whole characters would start one place early and miss "8C1". The picture
        // itself is an ignored token, while the capital C is an error.
        QTest::newRow("failure after a character outside the BMP")
            << QString::fromUtf8("\U0001F3B5 8d1 8C1") << QString::fromUtf8("\U0001F3B5 8d1 8C1")
            << QStringList{QString::fromUtf8("\U0001F3B5"), "8d1", "8C1"} << "2 8 " << true
            << "8C1";
    }

    void convertCases() {
        QFETCH(QString, melody);
        QFETCH(QString, normalised);
        QFETCH(QStringList, tokens);
        QFETCH(QString, keys);
        QFETCH(bool, fails);
        QFETCH(QString, selected);

        // Old keys are put in first so that the rows expecting an empty key box show that Convert
        // really cleared it.
        SetText(window(), "Text2", QStringLiteral("old keys"));
        SetText(window(), "Text1", melody);
        QString keysWhileShown;
        QString melodyWhileShown;
        QStringList tokensWhileShown;
        // Runs while the message is up. That is the one moment when the keys written before the
        // failure can be read, because the key box is emptied after the message is answered.
        ModalWatcher watcher([&](QWidget*) {
            keysWhileShown = TextOf(window(), "Text2");
            melodyWhileShown = TextOf(window(), "Text1");
            tokensWhileShown = TokensOf(window());
        });
        convert();

        QCOMPARE(TextOf(window(), "Text1"), normalised);
        QCOMPARE(TokensOf(window()), tokens);
        // A failed conversion leaves the refused token selected, for the user to correct; a
        // successful one leaves no selection.
        QCOMPARE(Control<QPlainTextEdit>(window(), "Text1")->textCursor().selectedText(), selected);
        if (!fails) {
            QVERIFY(watcher.messages().isEmpty());
            QCOMPARE(TextOf(window(), "Text2"), keys);
            return;
        }
        QCOMPARE(watcher.messages().size(), 1);
        const SeenMessage& message = watcher.messages().first();
        QCOMPARE(message.text, kRecognitionMessage);
        QCOMPARE(message.title, window().windowTitle());
        QCOMPARE(message.icon, QMessageBox::Critical);
        QVERIFY(message.onlyOk);
        QCOMPARE(keysWhileShown, keys);
        QCOMPARE(melodyWhileShown, normalised);
        QCOMPARE(tokensWhileShown, tokens);
        // The partial keys compared above were there only during the message; afterwards nothing
        // of an incomplete sequence remains to be dialled.
        QCOMPARE(TextOf(window(), "Text2"), QString());
    }

    void convertingTwiceGivesTheSameKeys_data() {
        QTest::addColumn<QString>("melody");
        // The break in the first row has spaces on both sides, so the first conversion leaves two
        // spaces between 32c3 and 2d1 and an empty token in the list. The second conversion
        // shortens them to one.
        QTest::newRow("octaves and durations") << "  32c3  \n 2d1  4.#f2 8- 16a2";
        QTest::newRow("demo melody") << FromView(DemoMelodies()[1].notes);
    }

    void convertingTwiceGivesTheSameKeys() {
        QFETCH(QString, melody);
        SetText(window(), "Text1", melody);
        convert();
        const QString normalised = TextOf(window(), "Text1");
        const QString first = TextOf(window(), "Text2");
        const QStringList tokens = TokensOf(window());
        QVERIFY(!first.isEmpty());
        ModalWatcher watcher;
        convert();
        // The second run reads the normalised text; it may normalise it further (two spaces
        // left where a line break was), but the keys are the same.
        QCOMPARE(TextOf(window(), "Text2"), first);
        QVERIFY(watcher.messages().isEmpty());
        const QString again = TextOf(window(), "Text1");
        convert();
        // The third run finds nothing left to normalise, so the text settles after two conversions
        // at most in these rows.
        QCOMPARE(TextOf(window(), "Text1"), again);
        QCOMPARE(TextOf(window(), "Text2"), first);
        // Without a line break the first conversion already gives the final text. With one, the
        // empty token disappears in the second run, so neither text nor tokens can be compared
        // with the first.
        if (!melody.contains(QLatin1Char('\n'))) {
            QCOMPARE(again, normalised);
            QCOMPARE(TokensOf(window()), tokens);
        }
    }

    void convertFillsTheListWithEveryTokenOfALongMelody() {
        const int count = 200000;
        QString melody;
        // Each "8c1 " takes four characters, so the text grows without being copied again and
        // again.
        melody.reserve(count * 4);
        for (int i = 0; i < count - 1; ++i) melody += QStringLiteral("8c1 ");
        melody += QStringLiteral("4.#f2");
        SetText(window(), "Text1", melody);
        ModalWatcher watcher;
        convert();
        QVERIFY(watcher.messages().isEmpty());
        const QAbstractItemModel* model = Control<QListView>(window(), "List1")->model();
        // The count is read straight from the model without scrolling the list, so all the rows
        // have to be there as soon as Convert returns.
        QCOMPARE(model->rowCount(), count);
        QCOMPARE(model->data(model->index(count - 1, 0)).toString(), QStringLiteral("4.#f2"));
        // Only the first note needs the 8; the following ones are a bare 1. The last, 4.#f2, goes
        // from 8 to 4 with one 9, is dotted by the long press (4), and then takes * and #.
        QVERIFY(TextOf(window(), "Text2").startsWith(QStringLiteral("1 8 1 1 ")));
        QVERIFY(TextOf(window(), "Text2").endsWith(QStringLiteral("1 1 (4) 9 * # ")));
    }

    // The phone takes 50 notes and rests: the keys after them enter nothing, and the key box greys
    // them, from the first key of the 51st symbol to the end, until its text changes.
    void keysThePhoneDoesNotTakeAreGreyed_data() {
        QTest::addColumn<QString>("melody");
        QTest::addColumn<QString>("greyed");  // the keys greyed, empty for none
        // The duration is set once, so these fifty notes give one 8 and fifty times the digit 1.
        // The greyed part is therefore counted in symbols and not in keys.
        const QString fifty = QStringLiteral("8c1 ").repeated(50);
        QTest::newRow("fifty") << fifty << QString();
        // Neither "c" nor "8c" is long enough to be a note, so they enter nothing and do not count
        // towards the fifty.
        QTest::newRow("fifty and ignored tokens") << fifty + QStringLiteral("c 8c") << QString();
        // An ignored token between the 50th and the 51st; a long press and a sharp in the rest.
        QTest::newRow("fifty-two")
            << fifty + QStringLiteral("xyzabc 4.#f2 8-") << QStringLiteral("(4) 9 * # 0 8");
        // The rest counts as the first symbol, which makes the last of the fifty notes the 51st.
        // Its duration is already set, so a single 1 is greyed.
        QTest::newRow("a rest first") << QStringLiteral("16- ") + fifty << QStringLiteral("1");
    }

    void keysThePhoneDoesNotTakeAreGreyed() {
        QFETCH(QString, melody);
        QFETCH(QString, greyed);
        // Collects the stretches marked in the disabled text colour; marks in other colours are
        // left out. The keys end in a space, which is trimmed so that they can be compared with
        // the row's text.
        const auto greyedKeys = [this] {
            auto* box = Control<QPlainTextEdit>(window(), "Text2");
            const QColor grey = box->palette().color(QPalette::Disabled, QPalette::Text);
            QStringList marked;
            for (const QTextEdit::ExtraSelection& mark : box->extraSelections()) {
                if (mark.format.foreground().color() == grey) {
                    marked << mark.cursor.selectedText().trimmed();
                }
            }
            return marked;
        };
        SetText(window(), "Text1", melody);
        convert();
        // Exactly one stretch is expected, not one for each symbol, and none for a melody that
        // fits.
        QCOMPARE(greyedKeys(), greyed.isEmpty() ? QStringList() : QStringList{greyed});
        // The grey ends at the end of the keys.
        if (!greyed.isEmpty()) {
            QVERIFY(TextOf(window(), "Text2").endsWith(greyed + QLatin1Char(' ')));
        }
        // Typed over, the keys are no longer the conversion's.
        auto* box = Control<QPlainTextEdit>(window(), "Text2");
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, QStringLiteral("1"));
        // Waits, since the marks may be removed only after the key press has been handled.
        QTRY_VERIFY(greyedKeys().isEmpty());
        // Converted again, the same keys are greyed again; a melody the phone keeps whole, none.
        convert();
        QCOMPARE(greyedKeys(), greyed.isEmpty() ? QStringList() : QStringList{greyed});
        SetText(window(), "Text1", QStringLiteral("8c1 4-"));
        convert();
        // Two symbols fit, so the marks of the longer melody must not carry over to the new keys.
        QVERIFY(greyedKeys().isEmpty());
    }

    // ---- Demo melodies ----

    void demoMelody_data() {
        QTest::addColumn<int>("index");
        // Takes its rows from the table itself, so a melody added there is tested without a change
        // here.
        for (int i = 0; i < kDemoMelodyCount; ++i) {
            QTest::newRow(FromView(DemoMelodies()[static_cast<std::size_t>(i)].title).toUtf8())
                << i;
        }
    }

    void demoMelody() {
        QFETCH(int, index);
        const DemoMelody& demo = DemoMelodies()[static_cast<std::size_t>(index)];
        const QString notes = FromView(demo.notes);

        // One line of tokens separated by single spaces.
        QVERIFY(!notes.contains(QLatin1Char('\n')));
        QVERIFY(!notes.contains(QStringLiteral("  ")));
        QCOMPARE(notes.trimmed(), notes);

        SetText(window(), "Text1", QStringLiteral("4c1 8d1"));
        convert();
        // The key box and the token list are given contents of their own, to show that choosing a
        // demo replaces the melody only and does not convert it.
        SetText(window(), "Text2", QStringLiteral("kept"));
        Item(window(), QStringLiteral("mnumelody%1").arg(index))->trigger();
        QCOMPARE(TextOf(window(), "Text1"), notes);
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("kept"));
        QCOMPARE(TokensOf(window()), (QStringList{"4c1", "8d1"}));

        ModalWatcher watcher;
        convert();
        QVERIFY(watcher.messages().isEmpty());
        QCOMPARE(TextOf(window(), "Text1"), notes);
        QCOMPARE(TokensOf(window()), notes.split(QLatin1Char(' ')));
        const QString keys = TextOf(window(), "Text2");
        QVERIFY(!keys.isEmpty());

        const auto symbols = SymbolsOfMelody(notes.toStdU32String());
        // The upper limit keeps a demo below the fifty symbols the phone takes, so none of its
        // keys would be greyed.
        QVERIFY2(symbols.size() >= 15 && symbols.size() <= 40,
                 qPrintable(QString::number(symbols.size())));
        // The melody is read into symbols in one way and the shown keys are played back into
        // symbols in another. Equal results mean that the keys enter what the melody says,
        // durations and octaves included.
        QVERIFY(composer::ReplayKeys(keys.toStdU32String()) == symbols);

        // Its keys read back as a key code to the same notes, and so do they through RTTTL.
        const ringtone::Reading reading = ringtone::ReadKeyCode(keys.toStdU32String());
        QCOMPARE(QString::fromStdU32String(reading.notation), notes);
        QVERIFY(reading.remarks.empty());
        // The title and the tempo only go into the ringtone's header; what is compared is the
        // notation read back from its notes.
        QCOMPARE(
            QString::fromStdU32String(
                ringtone::ReadRtttl(ringtone::WriteRtttl(reading.symbols, U"Demo", 125)).notation),
            notes);
    }

    void demoMelodiesUseTheWholeNotation() {
        QStringList all;
        QSet<QString> titles;
        for (const DemoMelody& demo : DemoMelodies()) {
            all << FromView(demo.notes).split(QLatin1Char(' '));
            titles << FromView(demo.title);
        }
        // A set holds equal titles once, so a title used for two demos makes the count fall short.
        QCOMPARE(titles.size(), kDemoMelodyCount);
        auto any = [&](auto predicate) { return std::any_of(all.begin(), all.end(), predicate); };
        QVERIFY(any([](const QString& t) { return t.endsWith(QLatin1Char('-')); }));
        QVERIFY(any([](const QString& t) { return t.contains(QLatin1Char('.')); }));
        QVERIFY(any([](const QString& t) { return t.contains(QLatin1Char('#')); }));
        // Searched for within one token: a dotted note and a sharp note apart would satisfy the
        // two checks above, but not this one.
        QVERIFY(any([](const QString& t) {
            return t.contains(QLatin1Char('.')) && t.contains(QLatin1Char('#'));
        }));
        for (const char octave : {'1', '2', '3'}) {
            QVERIFY(any([octave](const QString& t) {
                // A note's last character is its octave, as the 2 of 4.#f2, whereas a rest ends in
                // a hyphen and has none.
                return !t.endsWith(QLatin1Char('-')) && t.endsWith(QLatin1Char(octave));
            }));
        }
    }

    // Calls the handler directly, because no menu item has these indexes. They lie just outside
    // the valid range, which goes from 0 to kDemoMelodyCount - 1.
    void demoMelodyOutsideTheTableDoesNothing() {
        SetText(window(), "Text1", QStringLiteral("4c1"));
        window().mnumelody_Click(-1);
        window().mnumelody_Click(kDemoMelodyCount);
        QCOMPARE(TextOf(window(), "Text1"), QStringLiteral("4c1"));
    }

    // ---- Erase ----

    void eraseEmptiesBothBoxesAndKeepsTheTokens() {
        SetText(window(), "Text1", QStringLiteral("8c1 8d1"));
        convert();
        // Makes sure there are keys to erase; otherwise the empty key box further down would prove
        // nothing.
        QCOMPARE(TextOf(window(), "Text2"), QStringLiteral("1 8 2 "));
        // Uncovers the list, so that the last check can tell whether it is still shown after
        // Erase.
        window().resize(window().width() + 300, window().height());
        Item(window(), QStringLiteral("mnuediterase"))->trigger();
        QCOMPARE(TextOf(window(), "Text1"), QString());
        QCOMPARE(TextOf(window(), "Text2"), QString());
        QCOMPARE(TokensOf(window()), (QStringList{"8c1", "8d1"}));
        QTRY_VERIFY(!Control(window(), "List1")->visibleRegion().isEmpty());
    }

    // ---- Undo: nothing the user typed is lost ----

    void undoBringsBackWhatWasTyped_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typedFirstLine");
        QTest::addColumn<QString>("typedSecondLine");
        QTest::addColumn<QString>("afterCommand");
        QTest::addColumn<bool>("message");
        QTest::newRow("convert") << "mnutoolsconvert"
                                 << "  8c1  "
                                 << "8d1 "
                                 << "8c1 8d1" << false;
        QTest::newRow("failed convert") << "mnutoolsconvert"
                                        << "  8c1  "
                                        << "8h1 "
                                        << "8c1 8h1" << true;
        QTest::newRow("erase") << "mnuediterase"
                               << "8c1"
                               << "8d1"
                               << "" << false;
        QTest::newRow("demo melody") << "mnumelody0"
                                     << "8c1"
                                     << "8d1" << FromView(DemoMelodies()[0].notes) << false;
    }

    void undoBringsBackWhatWasTyped() {
        QFETCH(QString, command);
        QFETCH(QString, typedFirstLine);
        QFETCH(QString, typedSecondLine);
        QFETCH(QString, afterCommand);
        QFETCH(bool, message);
        auto* text1 = Control<QPlainTextEdit>(window(), "Text1");
        text1->setFocus();
        // Typed key by key, so that the box holds an undo history like a user's. The Return is
        // sent as a key of its own and starts a second paragraph.
        QTest::keyClicks(text1, typedFirstLine);
        QTest::keyClick(text1, Qt::Key_Return);
        QTest::keyClicks(text1, typedSecondLine);
        const QString typed = typedFirstLine + QLatin1Char('\n') + typedSecondLine;
        QCOMPARE(text1->toPlainText(), typed);

        ModalWatcher watcher;
        Item(window(), command)->trigger();
        QCOMPARE(text1->toPlainText(), afterCommand);
        QCOMPARE(watcher.messages().size(), message ? 1 : 0);

        // One Ctrl+Z has to bring back the whole text, spaces and line break included, so the
        // command must change the box in a single undo step instead of resetting its contents and
        // history.
        QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text1->toPlainText(), typed);
        QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text1->toPlainText(), afterCommand);
    }

    // The key box's history starts afresh with every Convert and Erase: none of the keys written
    // before comes back with Ctrl+Z, and what the user then does in the box can be undone.
    void keyBoxHistoryStartsAfreshOnEachRewrite_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("melody");
        QTest::addColumn<QString>("keysAfter");
        QTest::addColumn<bool>("message");
        QTest::newRow("convert") << "mnutoolsconvert"
                                 << "8c1 8d1"
                                 << "1 8 2 " << false;
        QTest::newRow("failed convert") << "mnutoolsconvert"
                                        << "8c1 8h1"
                                        << "" << true;
        QTest::newRow("erase") << "mnuediterase"
                               << "8c1 8d1"
                               << "" << false;
    }

    void keyBoxHistoryStartsAfreshOnEachRewrite() {
        QFETCH(QString, command);
        QFETCH(QString, melody);
        QFETCH(QString, keysAfter);
        QFETCH(bool, message);
        auto* text2 = Control<QPlainTextEdit>(window(), "Text2");
        SetText(window(), "Text1", QStringLiteral("4c1 8d1"));
        convert();
        text2->setFocus();
        text2->moveCursor(QTextCursor::End);
        // Leaves a step that could be undone. If Convert or Erase kept the history, the Ctrl+Z
        // further down would bring back old keys.
        QTest::keyClicks(text2, QStringLiteral("9 "));
        QCOMPARE(text2->toPlainText(), QStringLiteral("1 2 8 9 "));
        QVERIFY(text2->document()->isUndoAvailable());

        SetText(window(), "Text1", melody);
        ModalWatcher watcher;
        Item(window(), command)->trigger();
        QCOMPARE(watcher.messages().size(), message ? 1 : 0);
        QCOMPARE(text2->toPlainText(), keysAfter);
        QVERIFY(!text2->document()->isUndoAvailable());
        QVERIFY(!text2->document()->isRedoAvailable());
        // The command, or the message it showed, may have moved the focus, so it is set again
        // before the key press.
        text2->setFocus();
        QTest::keyClick(text2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text2->toPlainText(), keysAfter);

        text2->moveCursor(QTextCursor::End);
        QTest::keyClicks(text2, QStringLiteral("0 "));
        QCOMPARE(text2->toPlainText(), keysAfter + QStringLiteral("0 "));
        // The characters typed in a row form one step, so a single Ctrl+Z removes both the 0 and
        // the space, and goes no further back than the rewrite.
        QTest::keyClick(text2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text2->toPlainText(), keysAfter);
    }

    void cutInTheKeyBoxCanBeUndone() {
        auto* text2 = Control<QPlainTextEdit>(window(), "Text2");
        SetText(window(), "Text1", QStringLiteral("8c1 8d1"));
        convert();
        QTextCursor cursor = text2->textCursor();
        // In "1 8 2 " the positions 2 to 4 cover the 8 and the space after it, which leaves "1 2
        // ".
        cursor.setPosition(2);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        text2->setTextCursor(cursor);
        text2->setFocus();
        // Cut is triggered from the menu, not in the box, so the test first waits until the window
        // has noted Text2 as the box with the focus.
        QTRY_COMPARE(window().selFocus(), 2);
        Item(window(), QStringLiteral("mnueditcut"))->trigger();
        QCOMPARE(text2->toPlainText(), QStringLiteral("1 2 "));
        QTest::keyClick(text2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text2->toPlainText(), QStringLiteral("1 8 2 "));
        QTest::keyClick(text2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text2->toPlainText(), QStringLiteral("1 8 2 "));  // and nothing from before
    }

    // A Convert that finds the melody already normalised leaves the melody box alone: converting
    // again adds no step to its history, and one Ctrl+Z still brings back what was typed.
    void convertingAgainAddsNoStepToTheMelodyBoxHistory_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<bool>("message");
        QTest::newRow("converts") << "  8c1  8d1 "
                                  << "8c1 8d1" << false;
        QTest::newRow("fails") << "  8c1  8h1 "
                               << "8c1 8h1" << true;
    }

    void convertingAgainAddsNoStepToTheMelodyBoxHistory() {
        QFETCH(QString, typed);
        QFETCH(QString, normalised);
        QFETCH(bool, message);
        auto* text1 = Control<QPlainTextEdit>(window(), "Text1");
        text1->setFocus();
        QTest::keyClicks(text1, typed);
        ModalWatcher watcher;
        convert();
        QCOMPARE(text1->toPlainText(), normalised);
        // Counted after the first conversion, which did rewrite the typed text. The next two find
        // it normalised and must leave the count as it is.
        const int steps = text1->document()->availableUndoSteps();
        convert();
        convert();
        // Each of the three conversions reports the same error, so leaving the text alone does not
        // mean skipping the work.
        QCOMPARE(watcher.messages().size(), message ? 3 : 0);
        QCOMPARE(text1->toPlainText(), normalised);
        QCOMPARE(text1->document()->availableUndoSteps(), steps);
        QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text1->toPlainText(), typed);
    }

    // ---- The busy pointer ----

    // The busy pointer shows while Convert works and is gone before the message shows.
    void busyPointerShowsOnlyWhileConverting_data() {
        // The surplus spaces matter: with a melody already normalised, Convert would leave Text1
        // alone, contentsChanged would not be emitted and the pointer would not be looked at.
        QTest::addColumn<QString>("melody");  // rewritten by the Convert
        QTest::addColumn<bool>("message");
        QTest::newRow("converts") << "  8c1  8d1" << false;
        QTest::newRow("fails") << "  8c1  8h1" << true;
    }

    void busyPointerShowsOnlyWhileConverting() {
        QFETCH(QString, melody);
        QFETCH(bool, message);
        SetText(window(), "Text1", melody);
        QList<int> shapesWhileWriting;
        QObject::connect(Control<QPlainTextEdit>(window(), "Text1")->document(),
                         &QTextDocument::contentsChanged, &window(), [&] {
                             const QCursor* cursor = QGuiApplication::overrideCursor();
                             // Stands for no override pointer at the time of the change, so a
                             // missing busy pointer appears in the comparison instead of being
                             // read through a null pointer.
                             shapesWhileWriting << (cursor != nullptr ? cursor->shape() : -1);
                         });
        // Starts as true, so that it can become false only if the message was really shown and the
        // pointer was back to normal by then.
        bool busyWhileShown = true;
        ModalWatcher watcher(
            [&](QWidget*) { busyWhileShown = QGuiApplication::overrideCursor() != nullptr; });
        convert();
        // A single entry also means that the melody was rewritten in one change, not emptied first
        // and then filled.
        QCOMPARE(shapesWhileWriting, QList<int>{Qt::WaitCursor});
        QCOMPARE(watcher.messages().size(), message ? 1 : 0);
        if (message) QVERIFY(!busyWhileShown);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // ---- Help and exit ----

    void mailToSupportHandsTheExactTarget() {
        Item(window(), QStringLiteral("mnuhelpproblems"))->trigger();
        // The target keeps the blank after "mailto:" when it is handed to the launcher;
        // DesktopUrlFor, tested next, takes it out for the desktop.
        QCOMPARE(launcher_.targets, QStringList{QStringLiteral("mailto: ") +
                                                QString::fromUtf8(build::kSupportAddress)});
    }

    void desktopOpenerGetsTheAddressWithoutTheBlank_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("url");
        QTest::newRow("mail") << "mailto: soporte@example.org"
                              << "mailto:soporte@example.org";
        QTest::newRow("home page") << "https://example.org/"
                                   << "https://example.org/";
    }

    void desktopOpenerGetsTheAddressWithoutTheBlank() {
        QFETCH(QString, target);
        QFETCH(QString, url);
        QCOMPARE(DesktopUrlFor(target), url);
    }

    void aboutShowsANewModalBoxEachTime() {
        // The second showing would reveal a box that was kept and reused, or one that could not be
        // opened again after being closed.
        for (int showing = 1; showing <= 2; ++showing) {
            bool wasAbout = false;
            bool wasModal = false;
            ModalWatcher watcher([&](QWidget* box) {
                wasAbout = qobject_cast<frmAbout*>(box) != nullptr;
                wasModal = box->isModal() && box->parentWidget() == &window();
            });
            Item(window(), QStringLiteral("mnuhelpabout"))->trigger();
            QCOMPARE(watcher.dialogs(), 1);
            QVERIFY(wasAbout);
            QVERIFY(wasModal);
            // The box is a child of the window, so one that was merely hidden would still be found
            // here, and would stay until the window itself goes.
            QVERIFY(window().findChildren<frmAbout*>().isEmpty());  // gone once closed
        }
        QVERIFY(launcher_.targets.isEmpty());
    }

    // The close button of the title bar asks the window to close; with the last window gone,
    // the event loop ends and the program with it.
    void closingTheWindowEndsTheProgram() {
        bool closed = false;
        // The window is closed from within a running event loop, because only then can its closing
        // end that loop. The result 0 is the exit code the program would return.
        QCOMPARE(RunEventLoopAfter(&window(), [&] { closed = window().close(); }), 0);
        QVERIFY(closed);
        QVERIFY(!window().isVisible());
    }

    void exitEndsTheProgram() {
        // Salir goes the same way as the title bar's button: the window is gone and the loop ends
        // with 0.
        QCOMPARE(RunEventLoopAfter(&window(), [this] { Item(window(), "mnufileext")->trigger(); }),
                 0);
        QVERIFY(!window().isVisible());
    }
};

// Supplies main(), which creates the application and runs the test functions on one
// MainWindowTest. The class has Q_OBJECT and is defined in this source file, so the code moc
// generates for it has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
