#include <ui/guide/guide_keypad.h>
#include <ui/guide/guide_texts.h>
#include <ui/guide/guide_window.h>
#include <ui/guide/remark_list_model.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>

namespace tecloria {

frmGuide::frmGuide(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmGuide"));
    setWindowTitle(QStringLiteral("Guía de teclas"));
    setAccessibleName(QStringLiteral("Guía de teclas"));
    setAccessibleDescription(
        QStringLiteral("Guía para introducir la melodía tecla a tecla. Flecha derecha, espacio o "
                       "Intro: siguiente tecla; flecha izquierda o retroceso: tecla anterior; "
                       "Inicio y Fin: principio y final de la melodía; Escape cierra la guía."));
    createControls();
    setMelody({});
}

frmGuide::~frmGuide() = default;

void frmGuide::createControls() {
    lblCounts = new QLabel(this);
    lblCounts->setObjectName(QStringLiteral("lblCounts"));
    lblCounts->setWordWrap(true);
    lblCounts->setTextFormat(Qt::PlainText);
    lblCounts->setAccessibleDescription(
        QStringLiteral("Cuántas notas, silencios y pulsaciones tiene la melodía, y el tiempo "
                       "aproximado para introducirla"));

    lblRemarks = new QLabel(this);
    lblRemarks->setObjectName(QStringLiteral("lblRemarks"));
    lblRemarks->setWordWrap(true);
    lblRemarks->setAccessibleDescription(QStringLiteral("Título de la lista de observaciones"));

    lstRemarks = new QListView(this);
    lstRemarks->setObjectName(QStringLiteral("lstRemarks"));
    remarks_ = new RemarkListModel(lstRemarks);
    lstRemarks->setModel(remarks_);
    // Every row as high as the first: the view need not measure tens of thousands of rows.
    // The remarks are of much the same length, so they wrap to much the same lines.
    lstRemarks->setUniformItemSizes(true);
    lstRemarks->setWordWrap(true);
    lstRemarks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstRemarks->setAlternatingRowColors(true);
    lstRemarks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRemarks->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRemarks->setAccessibleName(QStringLiteral("Observaciones"));
    lstRemarks->setAccessibleDescription(
        QStringLiteral("Lo que el teléfono no guardará tal como está escrito; elegir una "
                       "observación muestra su paso"));
    lblRemarks->setBuddy(lstRemarks);
    connect(lstRemarks->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) remarkChosen(current.row());
            });
    // A double click on a remark, or Enter on it, goes on to the keys of its step.
    connect(lstRemarks, &QListView::activated, this,
            [this](const QModelIndex& index) { remarkActivated(index.row()); });
    lstRemarks->installEventFilter(this);

    picKeypad = new GuideKeypad(this);
    picKeypad->setObjectName(QStringLiteral("picKeypad"));

    fraStep = new QGroupBox(QStringLiteral("Paso actual"), this);
    fraStep->setObjectName(QStringLiteral("fraStep"));
    fraStep->setAccessibleName(QStringLiteral("Paso actual"));
    fraStep->setAccessibleDescription(
        QStringLiteral("Marco con el paso que se está introduciendo"));
    lblStep = new QLabel(fraStep);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    lblStep->setTextFormat(Qt::PlainText);
    lblStep->setAccessibleDescription(
        QStringLiteral("La nota o el silencio que se está introduciendo, y cuántos hay"));
    QFont stepFont = lblStep->font();
    stepFont.setPointSizeF(stepFont.pointSizeF() * 1.2);
    stepFont.setBold(true);
    lblStep->setFont(stepFont);
    lblKeys = new QLabel(fraStep);
    lblKeys->setObjectName(QStringLiteral("lblKeys"));
    lblKeys->setTextFormat(Qt::RichText);
    lblKeys->setWordWrap(true);
    lblKeys->setAccessibleDescription(
        QStringLiteral("Las teclas de este paso en orden, con la que hay que pulsar ahora"));
    lblPress = new QLabel(fraStep);
    lblPress->setObjectName(QStringLiteral("lblPress"));
    lblPress->setTextFormat(Qt::PlainText);
    lblPress->setWordWrap(true);
    lblPress->setAccessibleDescription(QStringLiteral("La tecla que hay que pulsar ahora"));
    lblDisplay = new QLabel(fraStep);
    lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    lblDisplay->setTextFormat(Qt::PlainText);
    lblDisplay->setWordWrap(true);
    lblDisplay->setAccessibleDescription(
        QStringLiteral("Lo que debe mostrar la pantalla del teléfono al terminar este paso"));
    lblDisplay->setFrameShape(QFrame::Panel);
    lblDisplay->setFrameShadow(QFrame::Sunken);
    lblDisplay->setMargin(6);
    lblDisplay->setAutoFillBackground(true);
    // The phone's display: dark on green.
    QPalette lcd = lblDisplay->palette();
    lcd.setColor(QPalette::Window, QColor(0xc8, 0xe6, 0xa0));
    lcd.setColor(QPalette::WindowText, QColor(0x10, 0x28, 0x10));
    lblDisplay->setPalette(lcd);

    auto* stepLayout = new QVBoxLayout(fraStep);
    stepLayout->addWidget(lblStep);
    stepLayout->addWidget(lblKeys);
    stepLayout->addWidget(lblPress);
    stepLayout->addWidget(lblDisplay);
    stepLayout->addStretch();

    prgTune = new QProgressBar(this);
    prgTune->setObjectName(QStringLiteral("prgTune"));
    prgTune->setFormat(QStringLiteral("%v de %m pulsaciones"));
    prgTune->setAccessibleName(QStringLiteral("Pulsaciones hechas de lo que guarda el teléfono"));

    chkSound = new QCheckBox(QStringLiteral("Sonido al avanzar"), this);
    chkSound->setObjectName(QStringLiteral("chkSound"));
    chkSound->setChecked(true);
    chkSound->setAccessibleName(QStringLiteral("Sonido al avanzar"));
    chkSound->setAccessibleDescription(
        QStringLiteral("Hace sonar cada nota al terminar de introducirla"));
    chkSound->setFocusPolicy(Qt::TabFocus);
    chkSound->setVisible(false);
    chkSound->setEnabled(false);

    cmdPrevious = new QPushButton(QStringLiteral("< &Anterior"), this);
    cmdPrevious->setObjectName(QStringLiteral("cmdPrevious"));
    cmdNext = new QPushButton(QStringLiteral("&Siguiente >"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdPrevious->setAccessibleName(QStringLiteral("Tecla anterior"));
    cmdPrevious->setAccessibleDescription(
        QStringLiteral("Vuelve a la tecla anterior; también con flecha izquierda o retroceso"));
    cmdNext->setAccessibleName(QStringLiteral("Tecla siguiente"));
    cmdNext->setAccessibleDescription(
        QStringLiteral("Pasa a la tecla siguiente; también con flecha derecha, espacio o Intro"));
    // A click leaves the focus on the keypad, so the keys go on working.
    for (QPushButton* button : {cmdPrevious, cmdNext}) {
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
    }
    // What the controls the user works do, for the pointer as for a screen reader.
    for (QWidget* control :
         std::initializer_list<QWidget*>{lstRemarks, chkSound, cmdPrevious, cmdNext}) {
        control->setToolTip(control->accessibleDescription());
    }
    connect(cmdPrevious, &QPushButton::clicked, this, &frmGuide::previous);
    connect(cmdNext, &QPushButton::clicked, this, &frmGuide::next);

    // The step, the bar and the buttons beside the keypad, as high as it: all that is needed
    // while entering keys lies in one band, which a short screen still shows whole.
    // A compact guide has them under the keypad and the step (placeBarAndButtons).
    buttons_ = new QHBoxLayout;
    buttons_->addStretch();
    buttons_->addWidget(cmdPrevious);
    buttons_->addWidget(cmdNext);
    beside_ = new QVBoxLayout;
    beside_->addWidget(fraStep, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(picKeypad, 0, Qt::AlignTop);
    middle->addLayout(beside_, 1);

    // Everything in one scrolling area: at a large font on a small screen the guide may be larger
    // than the screen, and then it scrolls rather than squeezing its texts.
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("content"));
    auto* layout = new QVBoxLayout(content_);
    layout->addWidget(lblCounts);
    layout->addWidget(lblRemarks);
    layout->addWidget(lstRemarks);
    layout->addLayout(middle, 1);
    placeBarAndButtons();

    for (QLabel* label : {lblCounts, lblRemarks, lblStep, lblKeys, lblPress, lblDisplay}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    auto* scroll = new QScrollArea(this);
    scroll_ = scroll;
    scroll->installEventFilter(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // the keys go to the keypad, not to the scrolling
    scroll->setWidgetResizable(true);
    scroll->setWidget(content_);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroll);

    fraStep->setMinimumWidth(stepFrameWidth());

    setTabOrder(picKeypad, cmdNext);
    setTabOrder(cmdNext, cmdPrevious);
    setTabOrder(cmdPrevious, chkSound);
    setTabOrder(chkSound, lstRemarks);
    picKeypad->setFocus(Qt::OtherFocusReason);
}

void frmGuide::setMelody(conversion::ConversionResult result) {
    remarks_->setCheck(nullptr, nullptr);
    steps_ = guide::GuideSteps(std::move(result));
    check_ = guide::CheckMelody(steps_);
    remarks_->setCheck(&check_, &steps_);

    lblCounts->setText(QString::fromStdString(guide::CountsText(check_.counts)));
    lblCounts->setAccessibleName(lblCounts->text());
    const bool noRemarks = check_.remarks.empty();
    lblRemarks->setText(noRemarks
                            ? QStringLiteral("Sin observaciones: el teléfono guardará la "
                                             "melodía tal como está escrita.")
                            : QStringLiteral("&Observaciones (%1); elija una para ver su paso:")
                                  .arg(check_.remarks.size()));
    lstRemarks->setVisible(!noRemarks);
    // Room for up to three remarks of two lines each: as many as there are, the rest scroll. On a
    // short screen the list gives up room down to one remark before the guide has to scroll.
    const int shownRemarks = static_cast<int>(std::min<std::size_t>(check_.remarks.size(), 3));
    const auto listHeight = [this](int remarks) {
        return QFontMetrics(lstRemarks->font()).lineSpacing() * 2 * remarks +
               2 * lstRemarks->frameWidth() + 6;
    };
    // A compact guide keeps the list at one remark.
    remarkListHeights_ = {listHeight(1), listHeight(std::max(shownRemarks, 1))};
    lstRemarks->setMinimumHeight(remarkListHeights_.first);
    lstRemarks->setMaximumHeight(compact_ ? remarkListHeights_.first : remarkListHeights_.second);

    // The bar, as the steps, goes as far as the phone takes keys.
    prgTune->setRange(0, static_cast<int>(std::max<std::size_t>(steps_.keptPressCount(), 1)));
    prgTune->setFormat(steps_.keptPressCount() == 0 ? QStringLiteral("Ninguna pulsación")
                                                    : QStringLiteral("%v de %m pulsaciones"));
    position_ = 0;
    showPosition();
}

QSize frmGuide::sizeHint() const {
    ensurePolished();  // the sizes of the fonts and the style the window will show with
    QLayout* all = content_->layout();
    all->activate();  // with the sizes of the texts shown now
    const int width = all->totalMinimumSize().width();
    if (!all->hasHeightForWidth()) return all->totalSizeHint();
    return {width, all->totalHeightForWidth(width)};
}

std::size_t frmGuide::currentStep() const {
    // At the end of a tune longer than the phone keeps, the next step's first press is where the
    // guide stops: the step is still the last one kept.
    return std::min(steps_.stepAt(position_), steps_.keptSize() - 1);
}

void frmGuide::setPosition(std::size_t position) {
    position = std::min(position, steps_.keptPressCount());
    if (position == position_) return;
    position_ = position;
    showPosition();
}

void frmGuide::next() {
    if (position_ >= steps_.keptPressCount()) return;
    const std::size_t step = currentStep();
    setPosition(position_ + 1);
    const guide::Step& entered = steps_.step(step);
    if (position_ == entered.firstPress + entered.pressCount && soundOnStep()) {
        emit stepEntered(steps_.symbol(step), step);
    }
}

void frmGuide::previous() {
    if (position_ > 0) setPosition(position_ - 1);
}

void frmGuide::first() { setPosition(0); }

void frmGuide::last() { setPosition(steps_.keptPressCount()); }

// A step the phone does not keep shows the end of the part it keeps.
void frmGuide::showStep(std::size_t i) {
    if (i < steps_.size()) setPosition(steps_.step(i).firstPress);
}

void frmGuide::remarkChosen(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= check_.remarks.size()) return;
    showStep(check_.remarks[static_cast<std::size_t>(row)].step);
}

void frmGuide::remarkActivated(int row) {
    remarkChosen(row);
    picKeypad->setFocus(Qt::OtherFocusReason);
}

void frmGuide::setSoundAvailable(bool available) {
    soundAvailable_ = available;
    chkSound->setVisible(available);
    chkSound->setEnabled(available);
}

bool frmGuide::soundOnStep() const { return soundAvailable_ && chkSound->isChecked(); }

void frmGuide::showPosition() {
    const bool done = position_ >= steps_.keptPressCount();
    cmdPrevious->setEnabled(position_ > 0);
    cmdNext->setEnabled(!done);
    prgTune->setValue(static_cast<int>(position_));
    prgTune->setAccessibleDescription(
        QStringLiteral("%1 de %2 pulsaciones hechas").arg(position_).arg(steps_.keptPressCount()));

    if (steps_.empty()) {
        picKeypad->setCurrent(0, false);
        lblStep->setText(QStringLiteral("Nada que introducir"));
        lblKeys->setText(QString());
        lblPress->setText(QStringLiteral("La melodía no tiene notas ni silencios."));
        lblDisplay->setText(QString());
        lblDisplay->setVisible(false);
    } else {
        const std::size_t i = currentStep();
        const guide::Step& step = steps_.step(i);
        const std::span<const guide::Press> presses = steps_.pressesOf(i);
        const std::size_t current = position_ - step.firstPress;  // presses.size() when done

        lblStep->setText(QString::fromStdString(guide::StepTitle(steps_, i)));
        fitStepTitle();

        // The step's keys in order, the one to press now marked.
        QString keys = QStringLiteral("Teclas: ");
        QStringList spoken;
        const QString highlight = palette().color(QPalette::Highlight).name();
        const QString highlightedText = palette().color(QPalette::HighlightedText).name();
        for (std::size_t k = 0; k < presses.size(); ++k) {
            const QString text = FromUtf8(guide::PressText(presses[k])).toHtmlEscaped();
            if (k > 0) keys += QStringLiteral("&nbsp;&nbsp;");
            if (k == current) {
                keys += QStringLiteral(
                            "<span style=\"background-color:%1; color:%2\"><b>&nbsp;▶ "
                            "%3&nbsp;</b></span>")
                            .arg(highlight, highlightedText, text);
            } else if (k < current) {
                keys += QStringLiteral("<span style=\"color:gray\">%1</span>").arg(text);
            } else {
                keys += text;
            }
            spoken << FromUtf8(guide::PressDescription(presses[k]));
        }
        lblKeys->setText(keys);

        QString where;
        if (current < presses.size()) {
            where =
                QStringLiteral("; ahora la tecla %1 de %2").arg(current + 1).arg(presses.size());
            const guide::Press& press = presses[current];
            picKeypad->setCurrent(press.key, press.longPress);
            lblPress->setText(QStringLiteral("Ahora: ") + PressInstruction(press) +
                              QLatin1Char('.'));
        } else {
            where = QStringLiteral("; todas pulsadas");
            picKeypad->setCurrent(0, false);
            lblPress->setText(FromUtf8(guide::FinishedText(steps_)));
        }
        Announce(lblKeys, QStringLiteral("Teclas de este paso: ") +
                              spoken.join(QStringLiteral(", ")) + where);
        const QString display = QString::fromStdString(guide::DisplayText(steps_, i));
        lblDisplay->setText(QStringLiteral("En la pantalla, al terminar el paso: ") + display);
        lblDisplay->setVisible(true);
    }
    Announce(lblStep, lblStep->text());
    Announce(lblPress, lblPress->text());
    Announce(lblDisplay, lblDisplay->text());
    emit positionChanged();
}

int frmGuide::stepFrameWidth() const {
    if (compact_) return 0;
    // Wide enough for the title of a step of a tune the phone holds.
    return QFontMetrics(lblStep->font())
               .horizontalAdvance(QStringLiteral("Silencio 50 de 50: 16.#f2")) +
           QFontMetrics(font()).averageCharWidth() * 2;
}

void frmGuide::setCompact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    picKeypad->setCompact(compact);
    lblStep->setWordWrap(compact);
    fraStep->setMinimumWidth(stepFrameWidth());
    lblStep->setMinimumWidth(0);
    fitStepTitle();
    placeBarAndButtons();
    lstRemarks->setMaximumHeight(compact ? remarkListHeights_.first : remarkListHeights_.second);
    // Narrower margins round the controls as well.
    QLayout* layout = content_->layout();
    if (compact) {
        defaultMargins_ = layout->contentsMargins();
        const int margin = std::max(defaultMargins_.left() / 2, 2);
        layout->setContentsMargins(margin, margin, margin, margin);
    } else {
        layout->setContentsMargins(defaultMargins_);
    }
    layout->invalidate();
}

// The bar, the sound box and the buttons under the step, beside the keypad; in a compact guide,
// where the step's texts wrap to more lines, under the keypad and the step, as wide as the guide.
void frmGuide::placeBarAndButtons() {
    QBoxLayout* into = compact_ ? static_cast<QBoxLayout*>(content_->layout()) : beside_;
    for (QBoxLayout* from : {static_cast<QBoxLayout*>(content_->layout()), beside_}) {
        from->removeWidget(prgTune);
        from->removeWidget(chkSound);
        from->removeItem(buttons_);
    }
    buttons_->setParent(nullptr);
    into->addWidget(prgTune);
    into->addWidget(chkSound);
    into->addLayout(buttons_);
}

// A long tune or a long rest token gives a longer title than the step's frame was first made
// for: the frame widens to hold it whole, and the guide with it as far as the screen allows. A
// compact guide's title wraps instead, the frame as wide as its longest word.
void frmGuide::fitStepTitle() {
    if (compact_) {
        // It wraps between its words, none of which it breaks.
        const QFontMetrics metrics(lblStep->font());
        int widest = 0;
        for (const QString& word : lblStep->text().split(u' ', Qt::SkipEmptyParts)) {
            widest = std::max(widest, metrics.horizontalAdvance(word));
        }
        if (widest <= lblStep->minimumWidth()) return;
        lblStep->setMinimumWidth(widest);
    } else {
        lblStep->setMinimumWidth(0);
        const int needed = fraStep->minimumSizeHint().width();
        if (needed <= fraStep->minimumWidth()) return;
        fraStep->setMinimumWidth(needed);
    }
    if (!isVisible()) return;
    int wanted = sizeHint().width();
    if (const QScreen* screen = this->screen()) {
        wanted = std::min(wanted, screen->availableGeometry().width());
    }
    if (width() < wanted) resize(wanted, height());
}

bool frmGuide::eventFilter(QObject* watched, QEvent* event) {
    // The list leaves Enter to its window once it has reported the activation; here that Enter
    // has done its work and must not also step on.
    if (watched == lstRemarks && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex current = lstRemarks->currentIndex();
            if (current.isValid()) remarkActivated(current.row());
            return true;
        }
    }
    // The keys the controls leave unused come up through the scrolling area, which would take
    // the arrows, Home and End for itself.
    if (watched == scroll_ && event->type() == QEvent::KeyPress &&
        navigate(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmGuide::navigate(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            next();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Backspace:
            previous();
            return true;
        case Qt::Key_Home:
            first();
            return true;
        case Qt::Key_End:
            last();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            return false;
    }
}

void frmGuide::keyPressEvent(QKeyEvent* event) {
    if (navigate(event)) {
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void frmGuide::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

}  // namespace tecloria
