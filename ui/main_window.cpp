#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <ringtone/ringtone.h>
#include <sound/melody_renderer.h>
#include <ui/about/about_box.h>
#include <ui/build_config.h>
#include <ui/busy_pointer.h>
#include <ui/control_names.h>
#include <ui/demo_melodies.h>
#include <ui/export/melody_exporter.h>
#include <ui/export/melody_files.h>
#include <ui/focus_frame.h>
#include <ui/guide/guide_link.h>
#include <ui/guide/guide_window.h>
#include <ui/import/import_dialog.h>
#include <ui/import/tune_files.h>
#include <ui/listen/heard_token_follower.h>
#include <ui/listen/melody_player.h>
#include <ui/main_window.h>
#include <ui/menu_bar_access_keys.h>
#include <ui/program_icon.h>
#include <ui/text_box/box_marks.h>
#include <ui/text_box/code_point_text.h>
#include <ui/text_box/left_out_keys.h>
#include <ui/text_box/text_box.h>
#include <ui/text_box/token_list_model.h>
#include <ui/text_box/token_places.h>
#include <ui/twips.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tecloria {

namespace {

// The planned client area and controls.
constexpr int kClientWidth = Px(3855);
constexpr int kClientHeight = Px(3495);
constexpr int kMargin = Px(90);       // the frames' and the note's left edge
constexpr int kRightMargin = Px(60);  // room left of the window's right edge
constexpr int kFrame1Top = Px(90);
constexpr int kFrame1Height = Px(1365);
constexpr int kFrame2Top = Px(1530);
constexpr int kFrame2Height = Px(1455);
constexpr int kFrameWidth = Px(3705);
constexpr int kBoxLeft = Px(90);  // the text boxes inside their frames
constexpr int kBoxTop = Px(270);
constexpr int kBoxWidth = Px(3525);
constexpr int kText1Height = Px(1005);
constexpr int kText2Height = Px(1095);
// The lines the planned heights hold at the toolkit's default font (Sans Serif 9 pt, whose lines
// are 14 pixels apart at 96 dpi): 67 and 73 pixels less the border and the document's margins
// leave room for four lines each. At a larger font a box grows to hold as many.
constexpr int kText1Lines = 4;
constexpr int kText2Lines = 4;
constexpr int kListLeft = Px(5220);
constexpr int kListTop = Px(270);
constexpr int kListWidth = Px(1815);
constexpr int kListHeight = Px(2205);
constexpr int kLabelTop = Px(3060);
constexpr int kLabelHeight = Px(375);
constexpr int kBottomMargin = kClientHeight - kLabelTop - kLabelHeight;
constexpr int kFrameGap = kFrame2Top - kFrame1Top - kFrame1Height;
constexpr int kLabelGap = kLabelTop - kFrame2Top - kFrame2Height;

const QString kNoSelectionMessage = QStringLiteral("No hay ningun texto seleccionado");
// Made once, so that a Convert short of memory still has its message.
const QString kRecognitionMessage = QString::fromUtf8(conversion::RecognitionError::kMessage);

const QString kNote = QStringLiteral(
    "Nota: la secuencia \"(2)\" significa mantener apretado el botón 2 un rato. Igual para el "
    "resto de botones.");

// Where a group box's title ends and its inside begins, for a box of the given size.
struct FrameMetrics {
    int contentsTop;  // the first row below the title
    int titleWidth;   // the width the title needs, its insets on both sides included
};

FrameMetrics MeasureFrame(const QGroupBox* frame, QSize size) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.rect = QRect(QPoint(0, 0), size);
    option.text = frame->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::AlignLeft;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.features = QStyleOptionFrame::None;
    const QStyle* style = frame->style();
    const QRect label =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    const QRect contents =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, frame);
    return {std::max(label.bottom() + 1, contents.top()),
            label.right() + 1 + std::max(label.left(), 0)};
}

// The height a text box needs to show the given number of lines at its font: the lines, the
// document's margins above and below them, and the box's border.
int HeightForLines(const QPlainTextEdit* box, int lines) {
    const qreal text =
        lines * QFontMetricsF(box->font()).lineSpacing() + 2 * box->document()->documentMargin();
    return static_cast<int>(std::ceil(text)) + 2 * box->frameWidth();
}

QString MenuCaption(std::u16string_view title) {
    QString caption = QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size()));
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

frmmain::frmmain(Launcher& launcher, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      launcher_(&launcher) {
    setObjectName(QStringLiteral("frmmain"));
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);  // a tune file dropped on it is imported
    player_ = new MelodyPlayer(this);
    createControls();
    melodyMarks_ = new BoxMarks(Text1);
    keyMarks_ = new BoxMarks(Text2);
    leftOutKeys_ = new LeftOutKeys(Text2, keyMarks_);
    heard_ = new HeardTokenFollower(player_, Text1, melodyMarks_, this);
    guideLink_ = new GuideLink(this, Text1, melodyMarks_, Text2, keyMarks_);
    // "Sonido al avanzar": each entered note sounds on the player of "&Escuchar".
    connect(guideLink_, &GuideLink::noteEntered, this,
            [this](const composer::Symbol& symbol, std::optional<TokenPlace> place) {
                heard_->playNote(symbol, place, tempo_);
            });
    connect(player_, &MelodyPlayer::availableChanged, guideLink_, &GuideLink::setSoundAvailable);
    createMenus();
    placeControls();
    Form_Load();
}

// The player goes first: an output, as it closes, may still deliver events, which the window's
// controls must be there to take.
frmmain::~frmmain() { delete player_; }

void frmmain::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // Created in the focus order: the token list first, then the melody box, then the key
    // sequence box. The window therefore opens with the focus on the list beyond the right edge.
    List1 = new QListView(client);
    NameControl(List1, QStringLiteral("List1"), QStringLiteral("Lista de notas"),
                QStringLiteral("Las notas y los silencios de la última conversión, uno por fila, "
                               "en el orden de la melodía. La tecla Tab lleva a la caja de la "
                               "melodía"));
    tokens_ = new TokenListModel(List1);
    List1->setModel(tokens_);
    List1->setUniformItemSizes(true);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);

    Frame1 = new QGroupBox(QStringLiteral("Código de la melodia"), client);
    NameControl(Frame1, QStringLiteral("Frame1"), QStringLiteral("Código de la melodía"),
                QStringLiteral("Marco con la caja de la melodía"));

    Text1 = new TextBox(Frame1, TextBox::LongLineFont::WithFirstText);
    NameControl(Text1, QStringLiteral("Text1"), QStringLiteral("Melodía"),
                QStringLiteral("Escriba o pegue aquí la melodía, por ejemplo 8#f2 4.e2 16-, y "
                               "elija Herramientas, Convertir"));

    Frame2 = new QGroupBox(QStringLiteral("Secuencia de botones"), client);
    NameControl(Frame2, QStringLiteral("Frame2"), QStringLiteral("Secuencia de botones"),
                QStringLiteral("Marco con la secuencia de botones"));

    Text2 = new TextBox(Frame2, TextBox::LongLineFont::WithFirstText);
    NameControl(Text2, QStringLiteral("Text2"), QStringLiteral("Secuencia de botones"),
                QStringLiteral("Los botones del teclado que introducen la melodía en el "
                               "compositor del teléfono, separados por espacios"));

    for (TextBox* box : {Text1, Text2}) {
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);  // Tab moves on to the next control
        // Notes and keys read left to right. Said once, so that the toolkit need not look
        // through the whole text for its direction each time it places a mark or the caret (a
        // key sequence has no letter to tell it).
        QTextOption direction = box->document()->defaultTextOption();
        direction.setTextDirection(Qt::LeftToRight);
        box->document()->setDefaultTextOption(direction);
        box->installEventFilter(this);
        ShowFocusOnFrame(box);  // so a keyboard user sees which box typing goes to
    }

    // A box that let the focus go to the menu bar or a menu keeps its SelFocus. Should the focus
    // then move on to anything but a box or a menu (Alt, then a click into the token list), the
    // box has lost it after all.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == nullptr || now == Text1 || now == Text2) return;
        if (qobject_cast<QMenuBar*>(now) != nullptr || qobject_cast<QMenu*>(now) != nullptr) return;
        SelFocus = 0;
    });

    Label1 = new QLabel(kNote, client);
    NameControl(Label1, QStringLiteral("Label1"), QStringLiteral("Nota"), kNote);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    setTabOrder(List1, Text1);
    setTabOrder(Text1, Text2);
    List1->setFocus(Qt::OtherFocusReason);
}

void frmmain::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));

    auto addMenu = [](auto* owner, const QString& name, const QString& caption) {
        QMenu* menu = owner->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    auto addItem = [](QMenu* menu, const QString& name, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        return item;
    };
    auto addLine = [](QMenu* menu, const QString& name) {
        menu->addSeparator()->setObjectName(name);
    };

    QMenu* mnufile = addMenu(bar, QStringLiteral("mnufile"), QStringLiteral("&Archivo"));
    addItem(mnufile, QStringLiteral("mnufileNew"), QStringLiteral("&New"));  // does nothing
    QMenu* mnufileload =
        addMenu(mnufile, QStringLiteral("mnufileload"), QStringLiteral("&Cargar predeterminada"));
    for (int index = 0; index < kDemoMelodyCount; ++index) {
        QAction* item = addItem(mnufileload, QStringLiteral("mnumelody%1").arg(index),
                                MenuCaption(DemoMelodies()[static_cast<std::size_t>(index)].title));
        connect(item, &QAction::triggered, this, [this, index] { mnumelody_Click(index); });
    }
    connect(
        addItem(mnufile, QStringLiteral("mnufileimport"), QStringLiteral("&Importar melodía...")),
        &QAction::triggered, this, &frmmain::mnufileimport_Click);
    connect(addItem(mnufile, QStringLiteral("mnufileexport"), QStringLiteral("E&xportar...")),
            &QAction::triggered, this, &frmmain::mnufileexport_Click);
    connect(addItem(mnufile, QStringLiteral("mnufileprint"),
                    QStringLiteral("Imp&rimir hoja de teclas...")),
            &QAction::triggered, this, &frmmain::mnufileprint_Click);
    addLine(mnufile, QStringLiteral("line1"));
    connect(addItem(mnufile, QStringLiteral("mnufileext"), QStringLiteral("&Salir")),
            &QAction::triggered, this, &frmmain::mnufileext_Click);

    QMenu* mnuedit = addMenu(bar, QStringLiteral("mnuedit"), QStringLiteral("&Edición"));
    connect(addItem(mnuedit, QStringLiteral("mnueditcut"), QStringLiteral("&Cortar")),
            &QAction::triggered, this, &frmmain::mnueditcut_Click);
    connect(addItem(mnuedit, QStringLiteral("mnueditcopy"), QStringLiteral("C&opiar")),
            &QAction::triggered, this, &frmmain::mnueditcopy_Click);
    connect(addItem(mnuedit, QStringLiteral("mnueditpaste"), QStringLiteral("&Pegar")),
            &QAction::triggered, this, &frmmain::mnueditpaste_Click);
    addLine(mnuedit, QStringLiteral("line2"));
    connect(addItem(mnuedit, QStringLiteral("mnuediterase"), QStringLiteral("Borrar textos")),
            &QAction::triggered, this, &frmmain::mnuediterase_Click);
    addLine(mnuedit, QStringLiteral("line4"));
    connect(addItem(mnuedit, QStringLiteral("mnueditcopyrtttl"),
                    QStringLiteral("Copiar como &tono RTTTL")),
            &QAction::triggered, this, &frmmain::mnueditcopyrtttl_Click);

    QMenu* mnutools = addMenu(bar, QStringLiteral("mnutools"), QStringLiteral("&Herramientas"));
    connect(addItem(mnutools, QStringLiteral("mnutoolsconvert"), QStringLiteral("&Convertir")),
            &QAction::triggered, this, &frmmain::mnutoolsconvert_Click);
    addLine(mnutools, QStringLiteral("line5"));
    mnutoolslisten =
        addItem(mnutools, QStringLiteral("mnutoolslisten"), QStringLiteral("&Escuchar"));
    connect(mnutoolslisten, &QAction::triggered, this, &frmmain::mnutoolslisten_Click);
    mnutoolsstop = addItem(mnutools, QStringLiteral("mnutoolsstop"), QStringLiteral("&Detener"));
    connect(mnutoolsstop, &QAction::triggered, this, &frmmain::mnutoolsstop_Click);
    QMenu* mnutoolstempo =
        addMenu(mnutools, QStringLiteral("mnutoolstempo"), QStringLiteral("&Tempo"));
    tempoChoices_ = new QActionGroup(mnutoolstempo);
    tempoChoices_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // Each choice with an access key of its own in the submenu: a digit of its number, and for
    // the last, whose digits the others have taken, the p of ppm.
    static constexpr std::array<const char*, composer::kTempos.size()> kTempoCaptions{
        "&40 ppm",  "&50 ppm",  "6&3 ppm",  "&80 ppm", "&100 ppm",
        "1&25 ppm", "1&60 ppm", "2&00 ppm", "250 &ppm"};
    for (std::size_t index = 0; index < composer::kTempos.size(); ++index) {
        const int choice = composer::kTempos[index];
        QAction* item = addItem(mnutoolstempo, QStringLiteral("mnutempo%1").arg(index),
                                QString::fromLatin1(kTempoCaptions[index]));
        item->setCheckable(true);
        item->setChecked(choice == tempo_);
        item->setData(choice);
        tempoChoices_->addAction(item);
        connect(item, &QAction::triggered, this, [this, choice] { setTempo(choice); });
    }

    // "&Escuchar" wants a sound output; whether there is one is asked each time the menu opens
    // (not before: the window opens without waiting for the sound server).
    mnutoolsstop->setEnabled(false);
    connect(player_, &MelodyPlayer::availableChanged, mnutoolslisten, &QAction::setEnabled);
    connect(player_, &MelodyPlayer::playingChanged, mnutoolsstop, &QAction::setEnabled);
    connect(mnutools, &QMenu::aboutToShow, player_, &MelodyPlayer::available);

    addLine(mnutools, QStringLiteral("line6"));
    connect(
        addItem(mnutools, QStringLiteral("mnutoolsguide"), QStringLiteral("&Guía paso a paso...")),
        &QAction::triggered, this, &frmmain::mnutoolsguide_Click);

    QMenu* mnuhelp = addMenu(bar, QStringLiteral("mnuhelp"), QStringLiteral("&Ayuda"));
    connect(addItem(mnuhelp, QStringLiteral("mnuhelpproblems"),
                    QStringLiteral("No da los resultados que esperabas?")),
            &QAction::triggered, this, &frmmain::mnuhelpproblems_Click);
    addLine(mnuhelp, QStringLiteral("line3"));
    connect(addItem(mnuhelp, QStringLiteral("mnuhelpabout"), QStringLiteral("&Acerca de...")),
            &QAction::triggered, this, &frmmain::mnuhelpabout_Click);

    new MenuBarAccessKeys(bar);  // "&Archivo" and "&Ayuda" share their access key
}

// Places every control at its planned position. Where the toolkit's font needs more room than
// the planned sizes give (a frame's title, the lines of a text box, the wrapped note, the menu
// bar), the control grows and what lies below it moves down; the window opens that much larger.
// Nothing moves on resize.
void frmmain::placeControls() {
    for (QWidget* control : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                             static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2),
                             static_cast<QWidget*>(Label1), static_cast<QWidget*>(menuBar())}) {
        control->ensurePolished();
    }

    const FrameMetrics frame1 = MeasureFrame(Frame1, QSize(kFrameWidth, kFrame1Height));
    const FrameMetrics frame2 = MeasureFrame(Frame2, QSize(kFrameWidth, kFrame2Height));

    // The menu bar's width is what its titles need to the pixel, and at a fractional scale the
    // window can come out a pixel narrower than asked for (265 points at 1.77 are 469.3 pixels,
    // 468 of them given): without a little more, the last menu would go behind the bar's "»".
    constexpr int kMenuBarSlack = 2;
    const int clientWidth = std::max({kClientWidth, menuBar()->sizeHint().width() + kMenuBarSlack,
                                      kMargin + frame1.titleWidth + kRightMargin,
                                      kMargin + frame2.titleWidth + kRightMargin});
    const int frameWidth = clientWidth - kMargin - kRightMargin;
    const int boxWidth = frameWidth - (kFrameWidth - kBoxWidth);

    const int box1Top = std::max(kBoxTop, frame1.contentsTop + 2);
    const int box2Top = std::max(kBoxTop, frame2.contentsTop + 2);
    const int text1Height = std::max(kText1Height, HeightForLines(Text1, kText1Lines));
    const int text2Height = std::max(kText2Height, HeightForLines(Text2, kText2Lines));
    const int frame1Height = kFrame1Height + (box1Top - kBoxTop) + (text1Height - kText1Height);
    const int frame2Height = kFrame2Height + (box2Top - kBoxTop) + (text2Height - kText2Height);
    const int frame2Top = kFrame1Top + frame1Height + kFrameGap;
    const int labelTop = frame2Top + frame2Height + kLabelGap;
    const int labelHeight = std::max(kLabelHeight, Label1->heightForWidth(frameWidth));
    const int clientHeight = std::max(kClientHeight, labelTop + labelHeight + kBottomMargin);

    Frame1->setGeometry(kMargin, kFrame1Top, frameWidth, frame1Height);
    Text1->setGeometry(kBoxLeft, box1Top, boxWidth, text1Height);
    Frame2->setGeometry(kMargin, frame2Top, frameWidth, frame2Height);
    Text2->setGeometry(kBoxLeft, box2Top, boxWidth, text2Height);
    Label1->setGeometry(kMargin, labelTop, frameWidth, labelHeight);
    // Beyond the right edge as the window opens, seen only once it is widened.
    List1->setGeometry(std::max(kListLeft, clientWidth + kMargin), kListTop, kListWidth,
                       kListHeight);

    resize(clientWidth, clientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmmain::Form_Load() {
    setWindowTitle(
        QStringLiteral("Tecloria %1.%2").arg(build::kVersionMajor).arg(build::kVersionMinor));
}

void frmmain::showCritical(const QString& text) {
    QMessageBox::critical(this, windowTitle(), text, QMessageBox::Ok);
}

// ---- Tools ----

void frmmain::mnutoolsconvert_Click() { Convert(); }

// Any failure inside the command ends as the recognition message: a melody the notation does not
// allow, and the machine running out of memory, whether inside the conversion or while the
// window turns texts back and forth and fills its boxes. The melody box then holds what the user
// typed or its normalised text, never a part of either.
std::optional<conversion::ConversionResult> frmmain::Convert() {
    conversion::ConversionResult result;
    TokenPlace failed{-1, 0};  // where the failing token lies in the normalised text, if known
    {
        std::optional<BusyPointer> busy;
        try {
            busy.emplace();
            tokens_->clear();
            Text2->rewrite(QString());

            const std::u32string melody = Text1->melodyText();
            result = conversion::ConvertMelody(melody);
            // A conversion that ran out of memory before its tokens may lack the normalised
            // text: the melody box keeps what it holds.
            if (!result.tokens.empty()) {
                // Both texts are made before the melody box changes.
                const QString normalised = TextOfCodePoints(result.normalisedText);
                const QString keys = TextOfCodePoints(result.keys);
                if (result.failed && result.failedToken < result.tokens.size()) {
                    const std::vector<TokenPlace> places = TokenPlaces(normalised);
                    if (result.failedToken < places.size()) failed = places[result.failedToken];
                }
                if (melody != result.normalisedText) Text1->replaceText(normalised);
                tokens_->setTokens(result.tokens);  // a copy: the caller gets the whole result
                Text2->rewrite(keys);
                Text2->moveCursor(QTextCursor::Start);  // the keys are read from the first one
                leftOutKeys_->show(result);
            }
        } catch (...) {
            result.failed = true;
            failed = {-1, 0};
        }
    }  // the busy pointer goes before the message shows
    if (!result.failed) return result;

    try {
        showCritical(kRecognitionMessage);
    } catch (...) {  // not even the message could be had
    }
    try {
        Text2->rewrite(QString());
        if (failed.start >= 0) {
            QTextCursor cursor(Text1->document());
            cursor.setPosition(failed.start);
            cursor.setPosition(failed.end(), QTextCursor::KeepAnchor);
            Text1->setTextCursor(cursor);
            Text1->ensureCursorVisible();
        }
    } catch (...) {  // out of memory again: the boxes stay as they are
    }
    return std::nullopt;
}

void frmmain::mnutoolslisten_Click() {
    const std::optional<conversion::ConversionResult> result = Convert();
    if (result) heard_->playMelody(*result, tempo_);
}

void frmmain::mnutoolsstop_Click() { player_->stop(); }

void frmmain::setTempo(int bpm) {
    tempo_ = composer::NearestTempo(bpm);
    if (tempoChoices_ == nullptr) return;
    for (QAction* item : tempoChoices_->actions()) {
        if (item->data().toInt() == tempo_) item->setChecked(true);
    }
}

frmGuide* frmmain::guide() const { return guideLink_->guide(); }

void frmmain::mnutoolsguide_Click() {
    std::optional<conversion::ConversionResult> result = Convert();
    if (!result) return;
    // The sound output is asked for only now that the guide may sound its notes.
    guideLink_->setSoundAvailable(player_->available());
    guideLink_->open(std::move(*result));
}

// ---- File ----

void frmmain::mnumelody_Click(int Index) {
    if (Index < 0 || Index >= kDemoMelodyCount) return;
    const std::u16string_view notes = DemoMelodies()[static_cast<std::size_t>(Index)].notes;
    Text1->replaceText(QString::fromUtf16(notes.data(), static_cast<qsizetype>(notes.size())));
    tuneName_.clear();  // another tune
}

void frmmain::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(event->mimeData()).isEmpty()) {
        QMainWindow::dragEnterEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void frmmain::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedFile(event->mimeData()).isEmpty()) {
        QMainWindow::dragMoveEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// The drop is answered first: the import dialog, which waits for the user, opens just after it.
void frmmain::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QMetaObject::invokeMethod(
        this, [this, file] { openImport(file); }, Qt::QueuedConnection);
}

void frmmain::closeEvent(QCloseEvent* event) {
    player_->stop();  // the sound ends with the window
    QMainWindow::closeEvent(event);
}

void frmmain::mnufileimport_Click() { openImport(); }

// Brings in a tune pasted or read from a file: its notation replaces the melody as one edit, as a
// demo melody does, the tempo of an RTTTL tune or a MIDI file becomes the tempo, and the key box
// gets its keys as Convertir gives them. Both boxes then show their first line.
void frmmain::openImport(const QString& file) {
    if (importOpen_) return;
    importOpen_ = true;
    frmImport dialog(this, player_, tempo_);
    if (!file.isEmpty()) dialog.openFile(file);
    const int result = dialog.exec();
    importOpen_ = false;
    if (result != QDialog::Accepted) return;
    Text1->replaceText(QString::fromStdU32String(dialog.notation()));
    tuneName_ = QString::fromStdU32String(dialog.reading().name);
    if (dialog.reading().tempo) setTempo(*dialog.reading().tempo);
    // A conversion that fails has selected its failing token: that stays where it is.
    if (Convert()) Text1->moveCursor(QTextCursor::Start);
}

// Both convert as "&Convertir" does, message included, and write or print nothing when it fails.
void frmmain::mnufileexport_Click() {
    const std::optional<conversion::ConversionResult> result = Convert();
    if (!result) return;
    MelodyExporter::exportMelody(this, *result, Text1->toPlainText(), tempo_, tuneName_,
                                 sound::kSampleRate);
}

void frmmain::mnufileprint_Click() {
    const std::optional<conversion::ConversionResult> result = Convert();
    if (!result) return;
    MelodyExporter::printSheet(this, *result, tempo_, tuneName_);
}

void frmmain::mnufileext_Click() {
    // Ends the program at once: no question, every window closes and the event loop ends.
    player_->stop();
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

// ---- Edit ----

void frmmain::mnuediterase_Click() {
    Text1->replaceText(QString());  // Ctrl+Z in the melody box brings the melody back
    Text2->rewrite(QString());
    tuneName_.clear();
}

TextBox* frmmain::focusedBox() const {
    switch (SelFocus) {
        case 1:
            return Text1;
        case 2:
            return Text2;
        default:
            return nullptr;
    }
}

void frmmain::mnueditcopy_Click() {
    if (TextBox* box = focusedBox()) {
        box->copyToClipboard();
    } else {
        showCritical(kNoSelectionMessage);
    }
}

void frmmain::mnueditcut_Click() {
    if (TextBox* box = focusedBox()) {
        box->cutToClipboard();
    } else {
        showCritical(kNoSelectionMessage);
    }
}

void frmmain::mnueditpaste_Click() {
    if (TextBox* box = focusedBox()) {
        box->pasteFromClipboard();
    } else {
        showCritical(kNoSelectionMessage);
    }
}

// Converts, and on success puts the melody on the clipboard as RTTTL at the tempo: the symbols
// its keys enter on the phone, which is what the phone will play.
void frmmain::mnueditcopyrtttl_Click() {
    const std::optional<conversion::ConversionResult> result = Convert();
    if (!result) return;
    QString rtttl;
    try {
        rtttl = RtttlText(*result, tempo_);
    } catch (const std::bad_alloc&) {
        return;  // no memory left for the tone: the clipboard stays as it was
    }
    QGuiApplication::clipboard()->setText(rtttl, QClipboard::Clipboard);
}

// The four focus events of the two boxes set SelFocus. A box loses the focus for a moment when
// the menu bar or one of its menus opens; that is not the user leaving the box, so during a menu
// command SelFocus still names the box the user was typing in. Should the focus go on from the
// menus to another control, the watcher of the application's focus set up in createControls()
// counts that as the box's loss.
bool frmmain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 || watched == Text2) {
        if (event->type() == QEvent::FocusIn) {
            SelFocus = watched == Text1 ? 1 : 2;
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) SelFocus = 0;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Help ----

void frmmain::mnuhelpproblems_Click() {
    OpenExternal(*launcher_,
                 QStringLiteral("mailto: ") + QString::fromUtf8(build::kSupportAddress));
}

void frmmain::mnuhelpabout_Click() {
    frmAbout box(*launcher_, this);
    box.exec();
}

}  // namespace tecloria
