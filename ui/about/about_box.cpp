#include <ui/about/about_box.h>
#include <ui/about/about_box_accessible.h>
#include <ui/about/stays_in_place.h>
#include <ui/build_config.h>
#include <ui/control_names.h>
#include <ui/focus_frame.h>
#include <ui/program_icon.h>
#include <ui/twips.h>

#include <QAccessible>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <algorithm>

namespace tecloria {

namespace {

// The planned client area and controls.
constexpr int kClientWidth = Px(4635);
constexpr int kClientHeight = Px(2985);
constexpr int kMargin = Px(180);  // Picture1's distance from the left and top edges
constexpr int kLinksTop = Px(1980);
constexpr int kLabel1Left = Px(810);
constexpr int kLabel4Left = Px(2880);
constexpr int kLinkGap = Px(120);  // the least room between the two links on one line
constexpr int kRuleGap = Px(150);  // the least room between the links and the rule below them
constexpr QRect kPicture1 = TwipsRect(180, 180, 540, 540);
constexpr QRect kLabel2 = TwipsRect(810, 180, 3705, 915);
constexpr QRect kLabel3 = TwipsRect(810, 1260, 3165, 645);
constexpr QRect kImage1 = TwipsRect(90, 2340, 4425, 45);
constexpr QRect kCmdOK = TwipsRect(2880, 2520, 1680, 375);
constexpr int kButtonBelowRule = kCmdOK.top() - kImage1.top();
constexpr int kButtonRightMargin = kClientWidth - (kCmdOK.right() + 1);
constexpr int kBottomMargin = kClientHeight - (kCmdOK.bottom() + 1);

const QColor kLinkColour(0, 0, 255);

void SetUnderline(QLabel* label, bool on) {
    if (label->font().underline() == on) return;
    QFont font = label->font();
    font.setUnderline(on);
    label->setFont(font);
}

// An opaque label in the colour the toolkit gives buttons (and plain labels on an opaque face).
void MakeOpaque(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

// A link: the address as plain text in blue on the box's own background, as wide as its text.
// It takes no focus, keeps the ordinary pointer and tells the box about moves and buttons.
void MakeLink(QLabel* label, const QString& address) {
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setText(address);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLinkColour);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    label->setMouseTracking(true);
}

// The name and version, what the program is for and the credits.
QStringList CreditLines() {
    return {
        QStringLiteral("Tecloria %1.%2, ").arg(build::kVersionMajor).arg(build::kVersionMinor) +
            QStringLiteral("para el compositor de melodías de los móviles antiguos"),
        QStringLiteral("Programa: el equipo de Tecloria"),
        QStringLiteral("Pruebas: quien teclea sus tonos"),
        QStringLiteral("Gracias a quien comparte melodías"),
    };
}

// The etched rule: dark grey over white over light grey, one pixel wide, stretched to the control.
QPixmap EtchedRule() {
    QImage image(1, 3, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(128, 128, 128));
    image.setPixel(0, 1, qRgb(255, 255, 255));
    image.setPixel(0, 2, qRgb(192, 192, 192));
    return QPixmap::fromImage(image);
}

}  // namespace

frmAbout::frmAbout(Launcher& launcher, QWidget* parent)
    : frmAbout(launcher, QString::fromUtf8(build::kHomePageAddress),
               QString::fromUtf8(build::kSupportAddress), parent) {}

frmAbout::frmAbout(Launcher& launcher, const QString& homePageAddress,
                   const QString& supportAddress, QWidget* parent)
    : QDialog(parent),
      launcher_(&launcher),
      homePageAddress_(homePageAddress),
      supportAddress_(supportAddress) {
    // Installed before the first control is named: naming a control is when Qt first looks up
    // its accessible interface, and the interface found then is the one kept.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&AboutBoxAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    NameControl(this, QStringLiteral("frmAbout"), QStringLiteral("Acerca de Tecloria"),
                QStringLiteral("Nombre y versión del programa, créditos y enlaces a la página web "
                               "y al correo de soporte"));
    // A dialog with a title and a close button only: no minimise, maximise or help button.
    // Being a dialog (transient for its owner) keeps it out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("aBOuT...><..."));
    setWindowIcon(ProgramIcon());

    // The background in the colour menus are drawn in. Qt has no palette role of its own for
    // menus; the palette the application gives QMenu is the honest equivalent (it is the
    // application palette unless the platform theme sets one for menus).
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    setPalette(palette);
    setAutoFillBackground(true);
    // Moves over the bare background take the underline off the links.
    setMouseTracking(true);

    createControls();
    Form_Load();
    placeControls();
}

frmAbout::~frmAbout() = default;

void frmAbout::createControls() {
    Picture1 = new QLabel(this);
    NameControl(Picture1, QStringLiteral("Picture1"), QStringLiteral("Icono de Tecloria"),
                QStringLiteral("Un teléfono móvil amarillo, inclinado, con la pantalla verde"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setPixmap(ProgramIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    {
        QPalette palette = Picture1->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::HighlightedText));
        Picture1->setPalette(palette);
    }
    Picture1->setAutoFillBackground(true);
    Picture1->setFocusPolicy(Qt::StrongFocus);
    // A picture box shows no focus of its own: while it has the focus, its sunken border becomes
    // a plain one in the highlight colour, so a keyboard user sees where Tab went.
    ShowFocusOnFrame(Picture1);

    Label2 = new QLabel(this);
    NameControl(Label2, QStringLiteral("Label2"), CreditLines().join(QStringLiteral(". ")),
                QStringLiteral("Nombre y versión del programa, los teléfonos para los que está "
                               "hecho y los créditos"));
    Label2->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    MakeOpaque(Label2);

    Label3 = new QLabel(this);
    NameControl(Label3, QStringLiteral("Label3"),
                QStringLiteral("Página web y correo de Tecloria (Tecloria home page & E-Mail:)"),
                QStringLiteral("Título de los dos enlaces que hay debajo"));
    Label3->setTextFormat(Qt::PlainText);
    // A plain-text label without a buddy shows its one ampersand as it is: no access key.
    Label3->setText(QStringLiteral("Tecloria home page & E-Mail:"));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    MakeOpaque(Label3);

    Label1 = new QLabel(this);
    NameControl(Label1, QStringLiteral("Label1"), QStringLiteral("Página web: ") + homePageAddress_,
                QStringLiteral("Enlace: al soltar un botón del ratón sobre él se abre la página "
                               "web de Tecloria"));
    MakeLink(Label1, homePageAddress_);
    Label1->installEventFilter(this);

    Label4 = new QLabel(this);
    NameControl(Label4, QStringLiteral("Label4"),
                QStringLiteral("Correo de soporte: ") + supportAddress_,
                QStringLiteral("Enlace: al soltar un botón del ratón sobre él se escribe un correo "
                               "al soporte de Tecloria"));
    MakeLink(Label4, supportAddress_);
    Label4->installEventFilter(this);

    Image1 = new QLabel(this);
    NameControl(Image1, QStringLiteral("Image1"), QStringLiteral("Línea separadora"),
                QStringLiteral("Línea grabada entre los enlaces y el botón de aceptar"));
    Image1->setPixmap(EtchedRule());
    Image1->setScaledContents(true);

    cmdOK = new QPushButton(QStringLiteral("&Accept"), this);
    NameControl(cmdOK, QStringLiteral("cmdOK"), QStringLiteral("Aceptar (Accept)"),
                QStringLiteral("Cierra esta ventana; Intro y Escape hacen lo mismo"));
    cmdOK->setDefault(true);
    cmdOK->setFocusPolicy(Qt::StrongFocus);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    for (QLabel* label : {Label1, Label2, Label3, Label4, Image1}) {
        label->setFocusPolicy(Qt::NoFocus);
    }
    // Tab goes from the button to the picture and back: they are the only ones that take focus.
    setTabOrder(cmdOK, Picture1);
    cmdOK->setFocus();
}

// The name and version, what the program is for and the credits, one line each.
void frmAbout::Form_Load() { Label2->setText(CreditLines().join(QLatin1Char('\n'))); }

// Every control starts at its planned place and size. Each label is at least as large as its
// text at the font in use: Label2 wraps at its width and grows down, Label3 keeps its one line
// and grows to the right and down, the links are as large as their text, the button as large as
// its caption. What lies below a control that grew moves down by as much, and the box grows
// wider and taller to hold everything. Nothing is elided.
void frmAbout::placeControls() {
    Picture1->setGeometry(kPicture1);

    Label2->setGeometry(kLabel2.x(), kLabel2.y(), kLabel2.width(),
                        std::max(kLabel2.height(), Label2->heightForWidth(kLabel2.width())));
    int grow = Label2->height() - kLabel2.height();

    const QSize label3Text = Label3->sizeHint();
    Label3->setGeometry(kLabel3.x(), kLabel3.y() + grow,
                        std::max(kLabel3.width(), label3Text.width()),
                        std::max(kLabel3.height(), label3Text.height()));
    grow += Label3->height() - kLabel3.height();
    int clientWidth = std::max(kClientWidth, Label3->geometry().right() + 1 + kMargin);
    const int linksTop = kLinksTop + grow;

    // When the home page leaves too little room before the mail link, the mail link follows it
    // on the same line if there is room for it there, and otherwise goes on a line of its own
    // under it; the box grows wider when an address needs it.
    Label1->adjustSize();
    Label4->adjustSize();
    Label1->move(kLabel1Left, linksTop);
    const int rightLimit = clientWidth - kMargin;
    int ownLine = 0;
    if (Label1->geometry().right() + kLinkGap < kLabel4Left) {
        Label4->move(kLabel4Left, linksTop);
    } else if (Label1->geometry().right() + kLinkGap + Label4->width() <= rightLimit) {
        Label4->move(Label1->geometry().right() + 1 + kLinkGap, linksTop);
    } else {
        Label4->move(kLabel1Left, Label1->geometry().bottom() + 1);
        ownLine = Label4->height();
    }
    const int linksRight = std::max(Label1->geometry().right(), Label4->geometry().right()) + 1;
    const int linksBottom = std::max(Label1->geometry().bottom(), Label4->geometry().bottom()) + 1;
    clientWidth = std::max(clientWidth, linksRight + kMargin);

    // The rule moves down by the mail link's own line, and further if the links are taller than
    // the room the plan leaves above it; the button keeps its place below the rule and its
    // distance from the right edge.
    const int ruleTop = std::max(kImage1.top() + grow + ownLine, linksBottom + kRuleGap);
    Image1->setGeometry(kImage1.x(), ruleTop, kImage1.width() + (clientWidth - kClientWidth),
                        kImage1.height());
    const QSize caption = cmdOK->sizeHint();
    const QSize buttonSize(std::max(kCmdOK.width(), caption.width()),
                           std::max(kCmdOK.height(), caption.height()));
    cmdOK->setGeometry(clientWidth - kButtonRightMargin - buttonSize.width(),
                       ruleTop + kButtonBelowRule, buttonSize.width(), buttonSize.height());
    const int clientHeight =
        std::max(kClientHeight, cmdOK->geometry().bottom() + 1 + kBottomMargin);

    setFixedSize(clientWidth, clientHeight);

    // Centred on the screen the box opens on (its owner's, or the primary one).
    QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        const QPoint home = available.topLeft() + QPoint((available.width() - clientWidth) / 2,
                                                         (available.height() - clientHeight) / 2);
        setGeometry(QRect(home, QSize(clientWidth, clientHeight)));
        installEventFilter(new StaysInPlace(home, this));
    }
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Label1 && watched != Label4) return QDialog::eventFilter(watched, event);
    const bool home = watched == Label1;
    switch (event->type()) {
        case QEvent::MouseMove:
            home ? Label1_MouseMove() : Label4_MouseMove();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseButtonRelease:
            // Qt gives the release to the control the button went down on, wherever the pointer
            // is when it comes up: a link gets only releases of presses made on it.
            home ? Label1_MouseUp() : Label4_MouseUp();
            return true;
        default:
            return QDialog::eventFilter(watched, event);
    }
}

void frmAbout::mouseMoveEvent(QMouseEvent* event) {
    // Only the bare background counts: a move over another control that happens to come up to
    // the box changes nothing.
    if (childAt(event->position().toPoint()) == nullptr) Form_MouseMove();
    event->accept();
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Enter clicks cmdOK as the dialog's default button. Escape would reject the dialog; here it
    // presses the button too, wherever the focus is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::Form_MouseMove() {
    SetUnderline(Label1, false);
    SetUnderline(Label4, false);
}

void frmAbout::Label1_MouseMove() { SetUnderline(Label1, true); }

void frmAbout::Label4_MouseMove() { SetUnderline(Label4, true); }

void frmAbout::Label1_MouseUp() { OpenExternal(*launcher_, homePageAddress_); }

void frmAbout::Label4_MouseUp() {
    OpenExternal(*launcher_, QStringLiteral("mailto: ") + supportAddress_);
}

void frmAbout::openLink(const QWidget* link) {
    if (link == Label1) {
        Label1_MouseUp();
    } else if (link == Label4) {
        Label4_MouseUp();
    }
}

void frmAbout::cmdOK_Click() { accept(); }

}  // namespace tecloria
