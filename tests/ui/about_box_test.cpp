// The about box: its controls and texts, where they lie, the hover underline of the two links,
// the links opening on any button, and the ways the box closes.

#include <ui/about/about_box.h>
#include <ui/build_config.h>
#include <ui/twips.h>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "window_test_support.h"

using namespace tecloria;
using namespace tecloria::testing;

namespace {

const QString kHome = QString::fromUtf8(build::kHomePageAddress);
const QString kSupport = QString::fromUtf8(build::kSupportAddress);

QLabel* Link(const frmAbout& box, const QString& name) { return Control<QLabel>(box, name); }

bool Underlined(const frmAbout& box, const char* name) {
    return Link(box, QString::fromLatin1(name))->font().underline();
}

// "10": Label1 underlined, Label4 not.
QString Underlines(const frmAbout& box) {
    return QString::fromLatin1(Underlined(box, "Label1") ? "1" : "0") +
           QString::fromLatin1(Underlined(box, "Label4") ? "1" : "0");
}

// A rectangle in twips, the unit the box's controls are planned in.
QRect Twips(const QRect& pixels) {
    const int k = kTwipsPerPixel;
    return {pixels.x() * k, pixels.y() * k, pixels.width() * k, pixels.height() * k};
}

// A point of the box's bare background: left of the picture and the labels, above the rule.
const QPoint kBackground(6, 84);

// Where a step of a pointer path goes, in the box's coordinates: the middle of a control, or
// the bare background for "BG".
QPoint PointOf(const frmAbout& box, const QString& step) {
    if (step == QLatin1String("BG")) return kBackground;
    static const QHash<QString, QString> names = {
        {QStringLiteral("L1"), QStringLiteral("Label1")},
        {QStringLiteral("L2"), QStringLiteral("Label2")},
        {QStringLiteral("L3"), QStringLiteral("Label3")},
        {QStringLiteral("L4"), QStringLiteral("Label4")},
        {QStringLiteral("P1"), QStringLiteral("Picture1")},
        {QStringLiteral("I1"), QStringLiteral("Image1")},
        {QStringLiteral("OK"), QStringLiteral("cmdOK")},
    };
    return Control(box, names.value(step))->geometry().center();
}

bool Show(frmAbout& box) {
    box.show();
    return QTest::qWaitForWindowExposed(&box);
}

}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private:
    RecordingLauncher launcher_;
    std::unique_ptr<frmAbout> box_;  // for the addresses the program was built with, not shown

    frmAbout& box() { return *box_; }
    // Puts a box for other addresses in place of the test's box.
    void useAddresses(const QString& home, const QString& support) {
        box_ = std::make_unique<frmAbout>(launcher_, home, support);
    }

private slots:
    void init();
    void cleanup();
    void captionsAndTexts();
    void plannedGeometryInTwips_data();
    void plannedGeometryInTwips();
    void everyTextFitsItsControl();
    void windowIsFixedCentredDialog();
    void coloursAndPointer();
    void etchedRulePixels();
    void pointerPaths_data();
    void pointerPaths();
    void releaseOnLinkOpensIt_data();
    void releaseOnLinkOpensIt();
    void pressAndReleaseInDifferentPlaces_data();
    void pressAndReleaseInDifferentPlaces();
    void longAddressesKeepBothLinksClear_data();
    void longAddressesKeepBothLinksClear();
    void keysPressAccept_data();
    void keysPressAccept();
    void escapeEndsModalShowing();
    void closeButtonCloses();
    void focusStartsOnAcceptAndTabCyclesTwoControls();
    void boxStaysCentredWhenMoved();
    void everyControlHasSpanishAccessibleTexts();
    void linksAreAccessibleLinksThatOpen_data();
    void linksAreAccessibleLinksThatOpen();
    void ruleIsHiddenFromScreenReaders();
};

void AboutBoxTest::init() {
    launcher_.targets.clear();
    box_ = std::make_unique<frmAbout>(launcher_);
}

void AboutBoxTest::cleanup() { box_.reset(); }

void AboutBoxTest::captionsAndTexts() {
    QCOMPARE(box().windowTitle(), QStringLiteral("aBOuT...><..."));
    QCOMPARE(Control<QLabel>(box(), "Label3")->text(),
             QStringLiteral("Tecloria home page & E-Mail:"));
    QCOMPARE(Control<QPushButton>(box(), "cmdOK")->text(), QStringLiteral("&Accept"));
    QCOMPARE(Link(box(), "Label1")->text(), kHome);
    QCOMPARE(Link(box(), "Label4")->text(), kSupport);

    const QLabel* label2 = Control<QLabel>(box(), "Label2");
    const QStringList lines = label2->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);  // name, version and phones; then three credit lines
    QVERIFY(lines[0].startsWith(QStringLiteral("Tecloria 1.0")));
    QVERIFY(lines[0].contains(QString::fromUtf8("compositor de melodías")));
    for (const QString& line : lines) QVERIFY(!line.trimmed().isEmpty());
    QCOMPARE(label2->font().family(), QStringLiteral("Arial"));
    QCOMPARE(label2->font().pointSize(), 9);
    QVERIFY(QFontInfo(label2->font()).bold());
    // The other controls keep the toolkit's default font.
    QCOMPARE(Control<QLabel>(box(), "Label3")->font(), box().font());
    QCOMPARE(Link(box(), "Label1")->font().family(), box().font().family());
}

void AboutBoxTest::plannedGeometryInTwips_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("planned");  // in twips
    QTest::addColumn<bool>("belowLabel2");
    QTest::newRow("Picture1") << "Picture1" << QRect(180, 180, 540, 540) << false;
    QTest::newRow("Label3") << "Label3" << QRect(810, 1260, 3165, 645) << true;
    QTest::newRow("Image1") << "Image1" << QRect(90, 2340, 4425, 45) << true;
    QTest::newRow("cmdOK") << "cmdOK" << QRect(2880, 2520, 1680, 375) << true;
}

// With addresses short enough for the planned places, every control sits at its twips; only a
// Label2 taller than planned (to hold its text) pushes what is below it down by as much.
void AboutBoxTest::plannedGeometryInTwips() {
    QFETCH(QString, control);
    QFETCH(QRect, planned);
    QFETCH(bool, belowLabel2);
    useAddresses(QStringLiteral("x.example"), QStringLiteral("y@z.example"));

    const QRect label2 = Twips(Control(box(), "Label2")->geometry());
    QCOMPARE(label2.topLeft(), QPoint(810, 180));
    QCOMPARE(label2.width(), 3705);
    QVERIFY(label2.height() >= 915);
    const int shift = label2.height() - 915;

    QCOMPARE(Twips(Control(box(), control)->geometry()),
             planned.translated(0, belowLabel2 ? shift : 0));
    QCOMPARE(Twips(Link(box(), "Label1")->geometry()).topLeft(), QPoint(810, 1980 + shift));
    QCOMPARE(Twips(Link(box(), "Label4")->geometry()).topLeft(), QPoint(2880, 1980 + shift));
    QCOMPARE(Twips(box().rect()), QRect(0, 0, 4635, 2985 + shift));
}

// Nothing is cut off: each text has the room it needs at the fonts it is shown in.
void AboutBoxTest::everyTextFitsItsControl() {
    const QLabel* label2 = Control<QLabel>(box(), "Label2");
    QVERIFY(label2->heightForWidth(label2->width()) <= label2->height());
    // Label2 wraps only where a line is too wide; its lines stay whole words.
    for (const char* name : {"Label1", "Label3", "Label4", "cmdOK", "Picture1"}) {
        const QWidget* control = Control(box(), QString::fromLatin1(name));
        QVERIFY2(control->sizeHint().width() <= control->width(), name);
        QVERIFY2(control->sizeHint().height() <= control->height(), name);
    }
    QVERIFY(box().rect().contains(label2->geometry()));
    QVERIFY(!label2->geometry().intersects(Control(box(), "Label3")->geometry()));
}

void AboutBoxTest::windowIsFixedCentredDialog() {
    QVERIFY(Show(box()));
    QCOMPARE(box().minimumSize(), box().maximumSize());
    QCOMPARE(box().size(), box().minimumSize());
    const Qt::WindowFlags flags = box().windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    const QRect screen = box().screen()->availableGeometry();
    QTRY_VERIFY((box().geometry().center() - screen.center()).manhattanLength() <= 2);
}

void AboutBoxTest::coloursAndPointer() {
    QVERIFY(box().autoFillBackground());
    QCOMPARE(box().palette().color(QPalette::Window),
             QApplication::palette("QMenu").color(QPalette::Window));
    for (const char* name : {"Label2", "Label3"}) {
        const QLabel* label = Control<QLabel>(box(), QString::fromLatin1(name));
        QVERIFY2(label->autoFillBackground(), name);
        QCOMPARE(label->palette().color(QPalette::Window), box().palette().color(QPalette::Button));
    }
    for (const char* name : {"Label1", "Label4"}) {
        const QLabel* link = Link(box(), QString::fromLatin1(name));
        QVERIFY2(!link->autoFillBackground(), name);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY2(!link->testAttribute(Qt::WA_SetCursor), name);
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(link->textFormat(), Qt::PlainText);
    }
    const QLabel* picture = Control<QLabel>(box(), "Picture1");
    QVERIFY(picture->autoFillBackground());
    QCOMPARE(picture->palette().color(QPalette::Window),
             box().palette().color(QPalette::HighlightedText));
    QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    QVERIFY(picture->pixmap().hasAlphaChannel());
}

void AboutBoxTest::etchedRulePixels() {
    QLabel* rule = Control<QLabel>(box(), "Image1");
    QCOMPARE(rule->pixmap().size(), QSize(1, 3));
    const QImage drawn = rule->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.height(), 3 * qRound(drawn.devicePixelRatio()));
    const int rowsPerPixel = qRound(drawn.devicePixelRatio());
    const QRgb rows[] = {qRgb(128, 128, 128), qRgb(255, 255, 255), qRgb(192, 192, 192)};
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            QCOMPARE(QColor(drawn.pixel(x, y)), QColor(rows[y / rowsPerPixel]));
        }
    }
}

void AboutBoxTest::pointerPaths_data() {
    // Each step moves the pointer onto a control (L1, L2, L3, L4 the labels, P1 the picture,
    // I1 the rule, OK the button) or the bare background (BG); after each step, the underline
    // of Label1 and of Label4 ("10": only Label1).
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("underlines");
    QTest::newRow("link then background") << "L1 BG"
                                          << "10 00";
    QTest::newRow("mail link then background") << "L4 BG"
                                               << "01 00";
    QTest::newRow("link onto Label3 keeps it") << "L1 L3 BG"
                                               << "10 10 00";
    QTest::newRow("mail link onto Label2 keeps it") << "L4 L2"
                                                    << "01 01";
    QTest::newRow("one link to the other") << "L1 L4 BG"
                                           << "10 11 00";
    QTest::newRow("other controls change nothing") << "L1 P1 I1 OK L2 L3"
                                                   << "10 10 10 10 10 10";
    QTest::newRow("other controls never underline") << "L2 L3 P1 I1 OK BG"
                                                    << "00 00 00 00 00 00";
    QTest::newRow("back and forth") << "L4 OK BG L1 L1 BG BG"
                                    << "01 01 00 10 10 00 00";
}

void AboutBoxTest::pointerPaths() {
    QFETCH(QString, steps);
    QFETCH(QString, underlines);
    QVERIFY(Show(box()));
    QCOMPARE(box().childAt(kBackground), nullptr);
    QCOMPARE(Underlines(box()), QStringLiteral("00"));

    const QStringList moves = steps.split(QLatin1Char(' '));
    const QStringList expected = underlines.split(QLatin1Char(' '));
    QCOMPARE(moves.size(), expected.size());
    for (qsizetype i = 0; i < moves.size(); ++i) {
        QTest::mouseMove(box().windowHandle(), PointOf(box(), moves[i]));
        QCoreApplication::processEvents();
        QVERIFY2(Underlines(box()) == expected[i],
                 qPrintable(QStringLiteral("after %1: %2").arg(moves[i], Underlines(box()))));
    }
    QVERIFY(launcher_.targets.isEmpty());
}

void AboutBoxTest::releaseOnLinkOpensIt_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("target");
    const QString mail = QStringLiteral("mailto: ") + kSupport;
    QTest::newRow("home page, left") << "Label1" << Qt::LeftButton << kHome;
    QTest::newRow("home page, right") << "Label1" << Qt::RightButton << kHome;
    QTest::newRow("home page, middle") << "Label1" << Qt::MiddleButton << kHome;
    QTest::newRow("mail, left") << "Label4" << Qt::LeftButton << mail;
    QTest::newRow("mail, right") << "Label4" << Qt::RightButton << mail;
    QTest::newRow("mail, middle") << "Label4" << Qt::MiddleButton << mail;
}

void AboutBoxTest::releaseOnLinkOpensIt() {
    QFETCH(QString, link);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, target);
    QVERIFY(Show(box()));
    const QPoint middle = Link(box(), link)->geometry().center();
    QTest::mousePress(box().windowHandle(), button, {}, middle);
    QVERIFY(launcher_.targets.isEmpty());  // opens when the button comes up, not before
    QTest::mouseRelease(box().windowHandle(), button, {}, middle);
    QCOMPARE(launcher_.targets, QStringList{target});
    QVERIFY(box().isVisible());
}

void AboutBoxTest::pressAndReleaseInDifferentPlaces_data() {
    // A link opens when a button that went down on it comes up, wherever the pointer is then
    // (the link keeps the pointer from the press on); a button that went down elsewhere opens
    // nothing, even when it comes up over a link.
    QTest::addColumn<QString>("pressOn");
    QTest::addColumn<QString>("releaseOn");
    QTest::addColumn<QStringList>("targets");
    const QString mail = QStringLiteral("mailto: ") + kSupport;
    QTest::newRow("link, released on background") << "L1"
                                                  << "BG" << QStringList{kHome};
    QTest::newRow("link, released on the other") << "L1"
                                                 << "L4" << QStringList{kHome};
    QTest::newRow("mail link, released on button") << "L4"
                                                   << "OK" << QStringList{mail};
    QTest::newRow("background, released on link") << "BG"
                                                  << "L1" << QStringList{};
    QTest::newRow("Label3, released on mail link") << "L3"
                                                   << "L4" << QStringList{};
}

void AboutBoxTest::pressAndReleaseInDifferentPlaces() {
    QFETCH(QString, pressOn);
    QFETCH(QString, releaseOn);
    QFETCH(QStringList, targets);
    QVERIFY(Show(box()));
    QWindow* window = box().windowHandle();
    QTest::mouseMove(window, PointOf(box(), pressOn));
    QTest::mousePress(window, Qt::LeftButton, {}, PointOf(box(), pressOn));
    QTest::mouseMove(window, PointOf(box(), releaseOn));
    QTest::mouseRelease(window, Qt::LeftButton, {}, PointOf(box(), releaseOn));
    QCOMPARE(launcher_.targets, targets);
    QVERIFY(box().isVisible());
}

void AboutBoxTest::longAddressesKeepBothLinksClear_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("support");
    const QString longHome =
        QStringLiteral("https://www.tecloria.example.org/descargas/melodias/ayuda/index.html");
    QTest::newRow("short") << "h.example"
                           << "s@h.example";
    QTest::newRow("built-in") << kHome << kSupport;
    QTest::newRow("home fills the room") << "https://tecl.example/"
                                         << "s@t.example";
    QTest::newRow("long home, short mail") << longHome << "s@t.example";
    QTest::newRow("short home, long mail") << "t.example"
                                           << "soporte.tecnico.de.melodias@tecloria.example.org";
    QTest::newRow("both long") << longHome << "soporte.tecnico.de.melodias@tecloria.example.org";
}

// However long the addresses are, both links are whole, inside the box(), clear of each other
// and of the other controls, and a click on either opens its own target.
void AboutBoxTest::longAddressesKeepBothLinksClear() {
    QFETCH(QString, home);
    QFETCH(QString, support);
    useAddresses(home, support);
    QVERIFY(Show(box()));
    QLabel* label1 = Link(box(), "Label1");
    QLabel* label4 = Link(box(), "Label4");
    QVERIFY(!label1->geometry().intersects(label4->geometry()));
    for (QLabel* link : {label1, label4}) {
        QVERIFY(link->width() >= link->sizeHint().width());
        QVERIFY(box().rect().contains(link->geometry()));
        for (const char* other : {"Picture1", "Label2", "Label3", "Image1", "cmdOK"}) {
            QVERIFY2(!link->geometry().intersects(
                         Control(box(), QString::fromLatin1(other))->geometry()),
                     other);
        }
    }
    QTest::mouseClick(box().windowHandle(), Qt::LeftButton, {}, label1->geometry().center());
    QTest::mouseClick(box().windowHandle(), Qt::LeftButton, {}, label4->geometry().center());
    QCOMPARE(launcher_.targets, (QStringList{home, QStringLiteral("mailto: ") + support}));
    // The button and the rule stay below the links, the button inside the box().
    QVERIFY(Control(box(), "Image1")->y() >
            std::max(label1->geometry().bottom(), label4->geometry().bottom()));
    QVERIFY(box().rect().contains(Control(box(), "cmdOK")->geometry()));
}

void AboutBoxTest::keysPressAccept_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Enter on the button") << int(Qt::Key_Return) << "cmdOK";
    QTest::newRow("keypad Enter on the button") << int(Qt::Key_Enter) << "cmdOK";
    QTest::newRow("Escape on the button") << int(Qt::Key_Escape) << "cmdOK";
    QTest::newRow("Enter on the picture") << int(Qt::Key_Return) << "Picture1";
    QTest::newRow("keypad Enter on the picture") << int(Qt::Key_Enter) << "Picture1";
    QTest::newRow("Escape on the picture") << int(Qt::Key_Escape) << "Picture1";
}

// Enter and Escape press the button (its click is seen), wherever the focus is, and the box
// closes.
void AboutBoxTest::keysPressAccept() {
    QFETCH(int, key);
    QFETCH(QString, focus);
    QVERIFY(Show(box()));
    QWidget* focused = Control(box(), focus);
    focused->setFocus(Qt::TabFocusReason);
    QCOMPARE(box().focusWidget(), focused);
    QSignalSpy clicks(Control<QPushButton>(box(), "cmdOK"), &QPushButton::clicked);
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(clicks.size(), 1);
    QVERIFY(!box().isVisible());
    QCOMPARE(box().result(), int(QDialog::Accepted));
}

// The way the main window shows it: modally, until Escape.
void AboutBoxTest::escapeEndsModalShowing() {
    QWidget* focusedWhenUp = nullptr;
    QTimer::singleShot(0, &box(), [&] {
        focusedWhenUp = box().focusWidget();
        QTest::keyClick(focusedWhenUp != nullptr ? focusedWhenUp : &box(), Qt::Key_Escape);
    });
    QTimer guard;  // a box that ignored Escape would hang the test: give up after a while
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &box(), [&] { box().done(-1); });
    guard.start(5000);
    const int result = box().exec();
    QCOMPARE(focusedWhenUp, Control(box(), "cmdOK"));
    QCOMPARE(result, int(QDialog::Accepted));
}

void AboutBoxTest::closeButtonCloses() {
    QVERIFY(Show(box()));
    QVERIFY(box().close());  // what the title bar's close button asks for
    QVERIFY(!box().isVisible());
    QCOMPARE(box().result(), int(QDialog::Rejected));
}

void AboutBoxTest::focusStartsOnAcceptAndTabCyclesTwoControls() {
    QVERIFY(Show(box()));
    box().activateWindow();  // focus events come only to the active window
    QVERIFY(QTest::qWaitForWindowActive(&box()));
    QWidget* ok = Control(box(), "cmdOK");
    QWidget* picture = Control(box(), "Picture1");
    QCOMPARE(box().focusWidget(), ok);
    for (QWidget* control : box().findChildren<QWidget*>()) {
        const bool takesFocus = control == ok || control == picture;
        QVERIFY2((control->focusPolicy() != Qt::NoFocus) == takesFocus,
                 qPrintable(control->objectName()));
    }
    // The picture shows its focus by a plain border in place of the sunken one.
    const QFrame* pictureFrame = Control<QFrame>(box(), "Picture1");
    QCOMPARE(pictureFrame->frameShadow(), QFrame::Sunken);
    const QList<QWidget*> forward = {picture, ok, picture, ok};
    for (QWidget* expected : forward) {
        QTest::keyClick(box().focusWidget(), Qt::Key_Tab);
        QCOMPARE(box().focusWidget(), expected);
        QCOMPARE(pictureFrame->frameShadow(), expected == picture ? QFrame::Plain : QFrame::Sunken);
    }
    QTest::keyClick(box().focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(box().focusWidget(), picture);
    QVERIFY(box().isVisible());
}

// Qt cannot forbid a move; the box goes back to the middle of the screen when moved.
void AboutBoxTest::boxStaysCentredWhenMoved() {
    QVERIFY(Show(box()));
    QTRY_VERIFY(box().geometry().topLeft() != QPoint(0, 0));
    const QPoint centred = box().geometry().topLeft();
    box().move(centred + QPoint(-100, 50));
    QTest::qWait(50);
    QTRY_COMPARE(box().geometry().topLeft(), centred);
}

void AboutBoxTest::everyControlHasSpanishAccessibleTexts() {
    const QList<QWidget*> controls = box().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 7);
    for (QWidget* control : controls) {
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(!control->accessibleDescription().isEmpty(), qPrintable(control->objectName()));
    }
    // A screen reader finds the links by what they open.
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(Link(box(), "Label4"));
    QVERIFY(link != nullptr);
    QVERIFY(link->text(QAccessible::Name).contains(kSupport));
    QVERIFY(link->text(QAccessible::Name).startsWith(QStringLiteral("Correo")));
}

void AboutBoxTest::linksAreAccessibleLinksThatOpen_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::newRow("home page") << "Label1" << kHome;
    QTest::newRow("mail") << "Label4" << QStringLiteral("mailto: ") + kSupport;
}

// A screen reader meets each link as a link whose one action, press, opens it as a click does;
// the link still takes no focus, so the button and the picture stay the box's only stops.
void AboutBoxTest::linksAreAccessibleLinksThatOpen() {
    QFETCH(QString, link);
    QFETCH(QString, target);
    QVERIFY(Show(box()));
    QLabel* label = Link(box(), link);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Link);
    QCOMPARE(accessible->text(QAccessible::Name), label->accessibleName());
    QCOMPARE(accessible->text(QAccessible::Description), label->accessibleDescription());
    QCOMPARE(accessible->text(QAccessible::Value), label->text());
    QVERIFY(!accessible->state().focusable);
    QVERIFY(!accessible->state().invisible);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);

    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions != nullptr);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::setFocusAction());  // not one of its actions
    QVERIFY(launcher_.targets.isEmpty());
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(launcher_.targets, QStringList{target});
    QCOMPARE(box().focusWidget(), Control(box(), "cmdOK"));
    QVERIFY(!label->font().underline());  // pressing is not hovering
    QVERIFY(box().isVisible());
}

// The etched rule is decoration: the box does not list it among its controls, and the rule
// itself reports that it is not shown.
void AboutBoxTest::ruleIsHiddenFromScreenReaders() {
    QVERIFY(Show(box()));
    QAccessibleInterface* accessibleBox = QAccessible::queryAccessibleInterface(&box());
    QVERIFY(accessibleBox != nullptr);
    QCOMPARE(accessibleBox->role(), QAccessible::Dialog);
    QStringList children;
    for (int index = 0; index < accessibleBox->childCount(); ++index) {
        QAccessibleInterface* child = accessibleBox->child(index);
        QVERIFY(child != nullptr);
        QCOMPARE(accessibleBox->indexOfChild(child), index);
        QCOMPARE(child->parent()->object(), &box());
        children << child->object()->objectName();
    }
    children.sort();
    QCOMPARE(children, (QStringList{"Label1", "Label2", "Label3", "Label4", "Picture1", "cmdOK"}));

    QAccessibleInterface* rule = QAccessible::queryAccessibleInterface(Control(box(), "Image1"));
    QVERIFY(rule != nullptr);
    QVERIFY(rule->state().invisible);
    QCOMPARE(accessibleBox->indexOfChild(rule), -1);
    QVERIFY(Control(box(), "Image1")->isVisible());  // still drawn on the screen
}

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
