#include <ui/about_box.h>
#include <ui/build_config.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <algorithm>

namespace tecloria {

namespace {

constexpr int Px(int twips) { return twips / frmAbout::kTwipsPerPixel; }

QRect TwipsRect(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

// The client area and the controls, in twips.
constexpr int kClientWidth = 4635;
constexpr int kClientHeight = 2985;
constexpr int kMargin = 180;  // Picture1's distance from the left and top edges
constexpr int kLinksTop = 1980;
constexpr int kLabel1Left = 810;
constexpr int kLabel4Left = 2880;
constexpr int kLinkGap = 120;  // the least room between the two links on one line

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
    setObjectName(QStringLiteral("frmAbout"));
    // A dialog with a title and a close button only: no minimise, maximise or help button.
    // Being a dialog (transient for its owner) keeps it out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("aBOuT...><..."));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tecloria.png")));
    setAccessibleName(QStringLiteral("Acerca de Tecloria"));
    setAccessibleDescription(QString::fromUtf8(
        "Nombre y versión del programa, créditos y enlaces a la página web y al correo de "
        "soporte"));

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
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setPixmap(
        QIcon(QStringLiteral(":/icons/tecloria.png")).pixmap(QSize(32, 32), devicePixelRatioF()));
    {
        // A picture box shows no focus of its own: while it has the focus, its sunken border
        // becomes a plain one in the highlight colour, so a keyboard user sees where Tab went.
        QPalette palette = Picture1->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::HighlightedText));
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
        Picture1->setPalette(palette);
    }
    Picture1->setAutoFillBackground(true);
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);
    Picture1->setAccessibleName(QStringLiteral("Icono de Tecloria"));
    Picture1->setAccessibleDescription(
        QString::fromUtf8("Un teléfono móvil amarillo, inclinado, con la pantalla verde"));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    MakeOpaque(Label2);
    Label2->setAccessibleDescription(QString::fromUtf8(
        "Nombre y versión del programa, los teléfonos para los que está hecho y los créditos"));

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    // Without a buddy a label shows an ampersand as it is: this is the caption's "&&".
    Label3->setText(QStringLiteral("Tecloria home page & E-Mail:"));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    MakeOpaque(Label3);
    Label3->setAccessibleName(
        QString::fromUtf8("Página web y correo de Tecloria (Tecloria home page & E-Mail:)"));
    Label3->setAccessibleDescription(QString::fromUtf8("Título de los dos enlaces que hay debajo"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    MakeLink(Label1, homePageAddress_);
    Label1->setAccessibleName(QString::fromUtf8("Página web: ") + homePageAddress_);
    Label1->setAccessibleDescription(QString::fromUtf8(
        "Enlace: al soltar un botón del ratón sobre él se abre la página web de Tecloria"));
    Label1->installEventFilter(this);

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    MakeLink(Label4, supportAddress_);
    Label4->setAccessibleName(QString::fromUtf8("Correo de soporte: ") + supportAddress_);
    Label4->setAccessibleDescription(QString::fromUtf8(
        "Enlace: al soltar un botón del ratón sobre él se escribe un correo al soporte de "
        "Tecloria"));
    Label4->installEventFilter(this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(EtchedRule());
    Image1->setScaledContents(true);
    Image1->setAccessibleName(QString::fromUtf8("Línea separadora"));
    Image1->setAccessibleDescription(
        QString::fromUtf8("Línea grabada entre los enlaces y el botón de aceptar"));

    cmdOK = new QPushButton(QStringLiteral("&Accept"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setFocusPolicy(Qt::StrongFocus);
    cmdOK->setAccessibleName(QStringLiteral("Aceptar (Accept)"));
    cmdOK->setAccessibleDescription(
        QStringLiteral("Cierra esta ventana; Intro y Escape hacen lo mismo"));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    for (QLabel* label : {Label1, Label2, Label3, Label4, Image1}) {
        label->setFocusPolicy(Qt::NoFocus);
    }
    // Tab goes from the button to the picture and back: they are the only ones that take focus.
    setTabOrder(cmdOK, Picture1);
    cmdOK->setFocus();
}

// The name and version, what the program is for and the credits.
void frmAbout::Form_Load() {
    const QStringList lines = {
        QStringLiteral("Tecloria %1.%2, ").arg(build::kVersionMajor).arg(build::kVersionMinor) +
            QString::fromUtf8("para el compositor de melodías de los móviles antiguos"),
        QString::fromUtf8("Programa: el equipo de Tecloria"),
        QString::fromUtf8("Pruebas: quien teclea sus tonos"),
        QString::fromUtf8("Gracias a quien comparte melodías"),
    };
    Label2->setText(lines.join(QLatin1Char('\n')));
    Label2->setAccessibleName(lines.join(QStringLiteral(". ")));
}

void frmAbout::placeControls() {
    int clientWidth = Px(kClientWidth);
    int clientHeight = Px(kClientHeight);

    Picture1->setGeometry(TwipsRect(kMargin, kMargin, 540, 540));
    Label2->setGeometry(TwipsRect(810, 180, 3705, 915));
    Label3->setGeometry(TwipsRect(810, 1260, 3165, 645));
    Image1->setGeometry(TwipsRect(90, 2340, 4425, 45));
    cmdOK->setGeometry(TwipsRect(2880, 2520, 1680, 375));

    // Label2 is as tall as its text needs (it wraps at its width); what lies below it moves
    // down by what it grows, so no line is cut off.
    const int grow = std::max(0, Label2->heightForWidth(Label2->width()) - Label2->height());
    if (grow > 0) {
        Label2->resize(Label2->width(), Label2->height() + grow);
        for (QWidget* below : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Image1),
                               static_cast<QWidget*>(cmdOK)}) {
            below->move(below->x(), below->y() + grow);
        }
        clientHeight += grow;
    }
    const int linksTop = Px(kLinksTop) + grow;

    // The links are as large as their text. When the home page leaves too little room before
    // the mail link, the mail link follows it on the same line if there is room for it there,
    // and otherwise goes on a line of its own under it; the rule, the button and the box move
    // down by that line and the box grows wider when an address needs it. Nothing is elided.
    Label1->adjustSize();
    Label4->adjustSize();
    Label1->move(Px(kLabel1Left), linksTop);
    const int rightLimit = clientWidth - Px(kMargin);
    int shiftDown = 0;
    if (Label1->geometry().right() + Px(kLinkGap) < Px(kLabel4Left)) {
        Label4->move(Px(kLabel4Left), linksTop);
    } else if (Label1->geometry().right() + Px(kLinkGap) + Label4->width() <= rightLimit) {
        Label4->move(Label1->geometry().right() + 1 + Px(kLinkGap), linksTop);
    } else {
        Label4->move(Px(kLabel1Left), Label1->geometry().bottom() + 1);
        shiftDown = Label4->height();
    }
    const int linksRight = std::max(Label1->geometry().right(), Label4->geometry().right()) + 1;
    const int widen = std::max(0, linksRight + Px(kMargin) - clientWidth);
    if (widen > 0 || shiftDown > 0) {
        Image1->setGeometry(Image1->geometry().adjusted(0, shiftDown, widen, shiftDown));
        cmdOK->move(cmdOK->x() + widen, cmdOK->y() + shiftDown);
        clientWidth += widen;
        clientHeight += shiftDown;
    }

    setFixedSize(clientWidth, clientHeight);

    // Centred on the screen the box opens on (its owner's, or the primary one).
    QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        home_ = available.topLeft() + QPoint((available.width() - clientWidth) / 2,
                                             (available.height() - clientHeight) / 2);
        homeKnown_ = true;
        setGeometry(QRect(home_, QSize(clientWidth, clientHeight)));
    }
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        Picture1->setFrameStyle(QFrame::Panel | (focused ? QFrame::Plain : QFrame::Sunken));
        return QDialog::eventFilter(watched, event);
    }
    if (watched != Label1 && watched != Label4) return QDialog::eventFilter(watched, event);
    const bool home = watched == Label1;
    Qt::MouseButtons& pressed = home ? pressedOnLabel1_ : pressedOnLabel4_;
    switch (event->type()) {
        case QEvent::MouseMove:
            home ? Label1_MouseMove() : Label4_MouseMove();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pressed |= static_cast<QMouseEvent*>(event)->button();
            return true;
        case QEvent::MouseButtonRelease: {
            // The button comes up where the pointer happens to be; the link it went down on
            // keeps the pointer and gets the release.
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (pressed.testFlag(button)) {
                pressed &= ~Qt::MouseButtons(button);
                home ? Label1_MouseUp() : Label4_MouseUp();
            }
            return true;
        }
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
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                  event->key() == Qt::Key_Escape)) {
        // Enter and Escape both press the button, wherever the focus is.
        cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // Qt cannot ask the window manager to refuse a move, so the box goes back to the centre of
    // the screen whenever something moves it while it is up.
    if (!isVisible() || !homeKnown_ || returningHome_ || event->pos() == home_) return;
    // A window manager that insists on its own place would answer every return with another
    // move; after a few returns in quick succession the box stays where it was put.
    if (!sinceLastReturn_.isValid() || sinceLastReturn_.elapsed() > 1000) returnsInARow_ = 0;
    if (++returnsInARow_ > 3) {
        home_ = event->pos();
        return;
    }
    sinceLastReturn_.start();
    returningHome_ = true;
    setGeometry(QRect(home_, size()));
    returningHome_ = false;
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

void frmAbout::cmdOK_Click() { accept(); }

}  // namespace tecloria
