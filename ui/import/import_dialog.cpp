#include <conversion/melody_conversion.h>
#include <fitting/fit.h>
#include <ringtone/midi/midi_melody.h>
#include <ringtone/ringtone.h>
#include <ui/busy_pointer.h>
#include <ui/control_names.h>
#include <ui/focus_frame.h>
#include <ui/import/import_dialog.h>
#include <ui/import/tune_files.h>
#include <ui/listen/heard_token_follower.h>
#include <ui/listen/melody_player.h>
#include <ui/text_box/box_marks.h>
#include <ui/text_box/text_box.h>
#include <ui/twips.h>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <utility>

namespace tecloria {

namespace {

// The voices a MIDI file's list shows at once.
constexpr int kVoiceRowsShown = 4;

// The remark's place in the read text, in code points, kept on its row of the list.
constexpr int kPositionRole = Qt::UserRole;
constexpr int kLengthRole = Qt::UserRole + 1;

const QString kHint = QStringLiteral(
    "Pegue un tono RTTTL, como «Nombre:d=4,o=5,b=125:8e6,8f#6,4.g6», un código de teclas, como "
    "«3 8 * 4 # (5) 9 0», o la notación, como «8e2 8#f2 4.g2»; o abra un archivo MIDI");

// What "A&brir archivo..." offers: the tunes by their usual names, then anything, since a file is
// read by what it holds.
const QStringList kFileFilters{QStringLiteral("Melodías (*.mid *.midi *.kar *.rtttl *.rtx *.txt)"),
                               QStringLiteral("Todos los archivos (*)")};

// Whether a drag brings a file to open.
template <typename Event>
bool AcceptFile(Event* event) {
    if (DroppedFile(event->mimeData()).isEmpty()) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

// The caption of the button to the transposition with the fewest presses: "&Menos pulsaciones:
// +7", "... -5", "... 0".
QString FewestPressesCaption(int shift) {
    return QStringLiteral("&Menos pulsaciones: %1")
        .arg(shift > 0 ? QStringLiteral("+%1").arg(shift) : QString::number(shift));
}

// The box's text as the readers take it: its lines joined by '\n'.
std::u32string TextOf(const QPlainTextEdit* box) { return box->toPlainText().toStdU32String(); }

// Where the code point at `codePoints` begins in the box's text, counted as the box counts:
// a character beyond U+FFFF takes two places.
int PlaceOf(const QString& text, std::size_t codePoints) {
    qsizetype i = 0;
    for (std::size_t n = 0; n < codePoints && i < text.size(); ++n) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
    }
    return static_cast<int>(i);
}

}  // namespace

frmImport::frmImport(QWidget* parent, MelodyPlayer* player, int tempo)
    : QDialog(parent), player_(player), tempo_(tempo) {
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Importar melodía"));
    setAcceptDrops(true);
    createControls();
    Form_Load();
}

frmImport::~frmImport() { stopListening(); }

void frmImport::createControls() {
    lblPasted = new QLabel(QStringLiteral("&Pegue aquí un tono RTTTL, un código de teclas o la "
                                          "notación, o abra un archivo MIDI:"),
                           this);
    lblPasted->setWordWrap(true);
    lblPasted->setObjectName(QStringLiteral("lblPasted"));

    txtPasted = new TextBox(this);
    NameControl(txtPasted, QStringLiteral("txtPasted"), QStringLiteral("Texto que se importa"),
                QStringLiteral("El tono RTTTL, el código de teclas o la notación que se importa"));
    txtPasted->setTabChangesFocus(true);
    txtPasted->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtPasted->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lblPasted->setBuddy(txtPasted);

    // Its name is its text (setSummary), so that a screen reader reads what it says.
    lblSummary = new QLabel(this);
    NameControl(
        lblSummary, QStringLiteral("lblSummary"), QString(),
        QStringLiteral("Lo que se ha reconocido en el texto pegado o en el archivo abierto"));
    lblSummary->setTextFormat(Qt::PlainText);
    lblSummary->setWordWrap(true);
    lblSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // A MIDI file's voices, shown only while one is open.
    lblVoices = new QLabel(QStringLiteral("&Voz:"), this);
    lblVoices->setObjectName(QStringLiteral("lblVoices"));
    lstVoices = new QListWidget(this);
    NameControl(lstVoices, QStringLiteral("lstVoices"), QStringLiteral("Voz"),
                QStringLiteral("Las voces del archivo MIDI, cada pista en cada canal; se importa "
                               "la elegida, al principio la que lleva la melodía"));
    lstVoices->setSelectionMode(QAbstractItemView::SingleSelection);
    lstVoices->setWordWrap(true);
    lblVoices->setBuddy(lstVoices);
    lblVoices->hide();
    lstVoices->hide();

    // Fitting the tune to the phone.
    lblTranspose = new QLabel(QStringLiteral("&Transponer:"), this);
    lblTranspose->setObjectName(QStringLiteral("lblTranspose"));
    spnTranspose = new QSpinBox(this);
    NameControl(spnTranspose, QStringLiteral("spnTranspose"), QStringLiteral("Transponer"),
                QStringLiteral("Semitonos que se sube (o se baja) toda la melodía; empieza en "
                               "su tono, movida por octavas enteras si hace falta para que "
                               "quepa en el teléfono"));
    spnTranspose->setRange(fitting::kLowestShift, fitting::kHighestShift);
    spnTranspose->setSuffix(QStringLiteral(" semitonos"));
    lblTranspose->setBuddy(spnTranspose);
    cmdFewestPresses = new QPushButton(this);
    NameControl(cmdFewestPresses, QStringLiteral("cmdFewestPresses"),
                QStringLiteral("Menos pulsaciones"),
                QStringLiteral("Transpone la melodía a la altura que se teclea con menos "
                               "pulsaciones, aunque cambie de tono"));
    cmdFewestPresses->setAutoDefault(false);
    // As wide as its widest text, so that the form does not move as the shift offered changes.
    int widest = 0;
    for (const int shift : {fitting::kLowestShift, fitting::kHighestShift}) {
        cmdFewestPresses->setText(FewestPressesCaption(shift));
        widest = std::max(widest, cmdFewestPresses->sizeHint().width());
    }
    cmdFewestPresses->setMinimumWidth(widest);
    lblPresses = new QLabel(this);
    NameControl(lblPresses, QStringLiteral("lblPresses"), QString(),
                QStringLiteral("Las pulsaciones de lo que guarda el teléfono, con la "
                               "transposición elegida"));
    lblPresses->setTextFormat(Qt::PlainText);
    lblStart = new QLabel(QStringLiteral("Empe&zar en:"), this);
    lblStart->setObjectName(QStringLiteral("lblStart"));
    spnStart = new QSpinBox(this);
    NameControl(spnStart, QStringLiteral("spnStart"), QStringLiteral("Empezar en"),
                QStringLiteral("La primera nota o silencio que se toma; el teléfono guarda las "
                               "50 siguientes"));
    spnStart->setRange(1, 1);
    lblStart->setBuddy(spnStart);
    lblKept = new QLabel(this);
    NameControl(lblKept, QStringLiteral("lblKept"), QString(),
                QStringLiteral("Cuántas notas y silencios guarda el teléfono"));
    lblKept->setTextFormat(Qt::PlainText);
    lblKept->setWordWrap(true);
    lblKept->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblNotation = new QLabel(QStringLiteral("&Notación:"), this);
    lblNotation->setObjectName(QStringLiteral("lblNotation"));
    txtNotation = new TextBox(this);
    NameControl(txtNotation, QStringLiteral("txtNotation"), QStringLiteral("Notación"),
                QStringLiteral("La melodía en la notación de Tecloria, tal como irá a la caja de "
                               "la melodía"));
    txtNotation->setReadOnly(true);
    txtNotation->setTabChangesFocus(true);
    txtNotation->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtNotation->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lblNotation->setBuddy(txtNotation);

    lblRemarks = new QLabel(QStringLiteral("&Observaciones:"), this);
    lblRemarks->setObjectName(QStringLiteral("lblRemarks"));
    lstRemarks = new QListWidget(this);
    NameControl(lstRemarks, QStringLiteral("lstRemarks"), QStringLiteral("Observaciones"),
                QStringLiteral("Lo que no se ha tomado tal cual; al elegir una se marca su "
                               "lugar en el texto pegado"));
    lstRemarks->setWordWrap(true);
    lstRemarks->setSelectionMode(QAbstractItemView::SingleSelection);
    // A thousand remarks, each wrapped at the list's width, take longer to lay out than a frame
    // lasts: the list shows its first rows at once and lays out the others a hundred at a time.
    lstRemarks->setLayoutMode(QListView::Batched);
    lstRemarks->setBatchSize(100);
    lblRemarks->setBuddy(lstRemarks);
    for (QFrame* framed : {static_cast<QFrame*>(txtPasted), static_cast<QFrame*>(txtNotation),
                           static_cast<QFrame*>(lstRemarks), static_cast<QFrame*>(lstVoices)}) {
        ShowFocusOnFrame(framed);  // as in the main window: the keyboard's place is seen
    }

    cmdOpenFile = new QPushButton(QStringLiteral("A&brir archivo..."), this);
    NameControl(cmdOpenFile, QStringLiteral("cmdOpenFile"), QStringLiteral("Abrir archivo"),
                QStringLiteral("Lee la melodía de un archivo: un archivo MIDI, un tono RTTTL o un "
                               "código de teclas guardado como texto"));
    cmdOpenFile->setAutoDefault(false);
    cmdListen = new QPushButton(this);
    cmdListen->setObjectName(QStringLiteral("cmdListen"));
    cmdListen->setAutoDefault(false);
    setListening(false);
    cmdOK = new QPushButton(QStringLiteral("&Aceptar"), this);
    NameControl(cmdOK, QStringLiteral("cmdOK"), QStringLiteral("Aceptar"),
                QStringLiteral("Toma la melodía: su notación pasa a la caja de la melodía y sus "
                               "teclas a la de las teclas"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    NameControl(cmdCancel, QStringLiteral("cmdCancel"), QStringLiteral("Cancelar"),
                QStringLiteral("Cierra la ventana sin tomar nada"));
    // What each control does, for the pointer as for a screen reader.
    for (QWidget* control : std::initializer_list<QWidget*>{
             txtPasted, lstVoices, spnTranspose, cmdFewestPresses, spnStart, txtNotation,
             lstRemarks, cmdOpenFile, cmdOK, cmdCancel}) {
        control->setToolTip(control->accessibleDescription());
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOpenFile);
    buttons->addWidget(cmdListen);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    // Laid out to fit a low screen at a large font: the voices and the fitting as a form, its
    // labels in one column; the notation and the remarks side by side.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPasted);
    layout->addWidget(txtPasted, 2);
    layout->addWidget(lblSummary);
    auto* fit = new QGridLayout;
    fit->addWidget(lblVoices, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    fit->addWidget(lstVoices, 0, 1, 1, 3);
    fit->addWidget(lblTranspose, 1, 0);
    fit->addWidget(spnTranspose, 1, 1);
    fit->addWidget(cmdFewestPresses, 1, 2);
    fit->addWidget(lblPresses, 1, 3);
    fit->addWidget(lblStart, 2, 0);
    fit->addWidget(spnStart, 2, 1);
    fit->addWidget(lblKept, 2, 2, 1, 2);
    fit->setColumnStretch(3, 1);
    layout->addLayout(fit);
    auto* results = new QGridLayout;
    results->addWidget(lblNotation, 0, 0);
    results->addWidget(txtNotation, 1, 0);
    results->addWidget(lblRemarks, 0, 1);
    results->addWidget(lstRemarks, 1, 1);
    results->setColumnStretch(0, 1);
    results->setColumnStretch(1, 1);
    layout->addLayout(results, 3);
    layout->addLayout(buttons);

    // Each box shows whole lines, at least two, whatever the font.
    for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(txtPasted),
                                     static_cast<QAbstractScrollArea*>(txtNotation),
                                     static_cast<QAbstractScrollArea*>(lstRemarks),
                                     static_cast<QAbstractScrollArea*>(lstVoices)}) {
        box->setMinimumHeight(2 * box->fontMetrics().lineSpacing() + 2 * box->frameWidth() + 8);
    }
    // The planned size at the default font (lines 14 pixels apart), larger with a larger font;
    // never larger than the screen.
    const double scale = std::max(1.0, fontMetrics().lineSpacing() / 14.0);
    QSize size(static_cast<int>(Px(9600) * scale), static_cast<int>(Px(7200) * scale));
    if (const QScreen* screen = this->screen()) {
        // Room for a window frame around it, as the main window's own frame is.
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    }
    resize(size);

    connect(txtPasted, &QPlainTextEdit::textChanged, this, &frmImport::txtPasted_Change);
    connect(lstRemarks, &QListWidget::itemSelectionChanged, this, &frmImport::lstRemarks_Click);
    // The row chosen, not the one the keyboard is on: the list takes the keyboard on its first row
    // without choosing it.
    connect(lstVoices, &QListWidget::itemSelectionChanged, this, &frmImport::lstVoices_Click);
    connect(cmdOpenFile, &QPushButton::clicked, this, &frmImport::cmdOpenFile_Click);
    connect(spnTranspose, &QSpinBox::valueChanged, this, &frmImport::refit);
    connect(cmdFewestPresses, &QPushButton::clicked, this, &frmImport::cmdFewestPresses_Click);
    connect(spnStart, &QSpinBox::valueChanged, this, &frmImport::refit);
    connect(cmdListen, &QPushButton::clicked, this, &frmImport::cmdListen_Click);
    if (player_ != nullptr) {
        // The token being heard is marked in the notation, as Escuchar marks the melody box.
        heard_ = new HeardTokenFollower(player_, txtNotation, new BoxMarks(txtNotation), this);
        connect(player_, &MelodyPlayer::playingChanged, this, [this](bool playing) {
            if (!playing) setListening(false);
        });
        cmdListen->setEnabled(player_->available());
        connect(player_, &MelodyPlayer::availableChanged, cmdListen, &QWidget::setEnabled);
    } else {
        cmdListen->setEnabled(false);
    }
    connect(this, &QDialog::finished, this, &frmImport::stopListening);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The clipboard's text comes in when it is plainly a ring tone. The clipboard may hold nothing at
// all, not even an empty text, when no program owns it.
void frmImport::Form_Load() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    bool pasted = false;
    if (data != nullptr && data->hasText()) {
        const QString text = data->text();
        pasted = !text.isEmpty() && ringtone::ReadsAsRingtone(text.toStdU32String());
        if (pasted) txtPasted->setPlainText(text);  // read by the box's change handler
    }
    if (!pasted) txtPasted_Change();  // the hint
    txtPasted->setFocus(Qt::OtherFocusReason);
    txtPasted->selectAll();
}

// Whatever the user types or pastes is read, also in place of a MIDI file opened before.
void frmImport::txtPasted_Change() {
    if (fillingBox_) return;
    stopListening();
    closeMidiFile();
    const std::u32string text = TextOf(txtPasted);
    reading_ = ringtone::ReadRingtone(text);
    const bool blank = txtPasted->toPlainText().trimmed().isEmpty();
    setSummary(blank ? kHint : QString::fromStdString(ringtone::Summary(reading_)));
    startFitting();
}

// The summary line, and the name a screen reader reads for it.
void frmImport::setSummary(const QString& text) {
    lblSummary->setText(text);
    if (lblSummary->accessibleName() != text) lblSummary->setAccessibleName(text);
    fitSummary();
}

void frmImport::cmdOpenFile_Click() {
    QFileDialog dialog(this, QStringLiteral("Abrir archivo"));
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);  // picking a tune renames and deletes nothing
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(kFileFilters);
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty()) openFile(files.front());
}

void frmImport::openFile(const QString& path) {
    stopListening();
    OpenedTuneFile opened;
    {
        BusyPointer busy;  // a large file takes a moment
        opened = OpenTuneFile(path);
    }
    if (!opened.problem.isEmpty()) {
        showNoTune(opened.problem);
        return;
    }
    const QString name = QFileInfo(path).fileName();
    ringtone::TuneFile& tune = opened.tune;
    // A file of nothing but drums gives no tune by itself, but its voices are there to choose.
    if (tune.midi && !tune.voices.empty()) {
        showMidiFile(std::move(tune), name);
        return;
    }
    if (!tune.problem.empty()) {
        showNoTune(QStringLiteral("«%1»: %2").arg(name, QString::fromStdString(tune.problem)));
        return;
    }
    // A text: into the box, read as pasted text is (Ctrl+Z there brings back what it held).
    txtPasted->replaceText(QString::fromStdU32String(tune.text));
    txtPasted->setFocus(Qt::OtherFocusReason);
}

void frmImport::showMidiFile(ringtone::TuneFile tune, const QString& fileName) {
    fillingBox_ = true;
    txtPasted->replaceText(QString());
    fillingBox_ = false;
    txtPasted->setPlaceholderText(
        QStringLiteral(
            "Se ha leído el archivo MIDI «%1». Pegue o escriba aquí un texto para leerlo "
            "en su lugar.")
            .arg(fileName));
    midi_ = std::move(tune);
    midiName_ = fileName;
    {
        const QSignalBlocker hold(lstVoices);
        lstVoices->clear();
        for (const ringtone::VoiceFacts& facts : midi_->voices) {
            new QListWidgetItem(QString::fromStdString(ringtone::Describe(facts)), lstVoices);
        }
        for (std::size_t i = 0; i < midi_->voices.size(); ++i) {
            if (midi_->voices[i].melody) lstVoices->setCurrentRow(static_cast<int>(i));
        }
    }
    lblVoices->show();
    lstVoices->show();
    const std::string problem = midi_->problem;
    takeReading(std::move(midi_->reading));
    if (!problem.empty()) {
        setSummary(QStringLiteral("«%1»: %2").arg(fileName, QString::fromStdString(problem)));
    }
    // The rows the list shows, with the summary of the file in place of what it said before.
    fitVoiceList();
    // From the first row, as far down as the melody's.
    lstVoices->scrollToTop();
    if (QListWidgetItem* chosen = lstVoices->currentItem()) lstVoices->scrollToItem(chosen);
    lstVoices->setFocus(Qt::OtherFocusReason);
}

// Another voice of the MIDI file: its melody read and fitted afresh.
void frmImport::lstVoices_Click() {
    const QList<QListWidgetItem*> chosen = lstVoices->selectedItems();
    if (!midi_ || chosen.isEmpty()) return;
    const int row = lstVoices->row(chosen.front());
    if (row < 0 || static_cast<std::size_t>(row) >= midi_->voices.size()) return;
    stopListening();
    midi_->voice = midi_->voices[static_cast<std::size_t>(row)].voice;
    takeReading(ringtone::ReadMidiMelody(midi_->file, midi_->voice));
}

void frmImport::takeReading(ringtone::Reading reading) {
    reading_ = std::move(reading);
    // A MIDI file that names no song is known by its file's name.
    if (midi_ && reading_.name.empty()) {
        reading_.name = QFileInfo(midiName_).completeBaseName().toStdU32String();
    }
    setSummary(QString::fromStdString(ringtone::Summary(reading_)));
    startFitting();
}

// A file that gives no tune: the dialog shows none, and says why.
void frmImport::showNoTune(const QString& why) {
    closeMidiFile();
    fillingBox_ = true;
    txtPasted->replaceText(QString());
    fillingBox_ = false;
    reading_ = {};
    setSummary(why);
    startFitting();
}

void frmImport::closeMidiFile() {
    if (!midi_ && lstVoices->isHidden()) return;
    midi_.reset();
    midiName_.clear();
    txtPasted->setPlaceholderText(QString());
    {
        const QSignalBlocker hold(lstVoices);
        lstVoices->clear();
    }
    lblVoices->hide();
    lstVoices->hide();
}

void frmImport::dragEnterEvent(QDragEnterEvent* event) {
    if (!AcceptFile(event)) QDialog::dragEnterEvent(event);
}

void frmImport::dragMoveEvent(QDragMoveEvent* event) {
    if (!AcceptFile(event)) QDialog::dragMoveEvent(event);
}

void frmImport::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) {
        QDialog::dropEvent(event);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    openFile(file);
}

// A new tune starts at its first symbol, in its own key where it fits the phone so.
void frmImport::startFitting() {
    const QSignalBlocker holdStart(spnStart);
    const QSignalBlocker holdTranspose(spnTranspose);
    spnStart->setRange(1, static_cast<int>(std::clamp<std::size_t>(written().size(), 1, INT_MAX)));
    spnStart->setValue(1);
    spnTranspose->setValue(fitting::DefaultTransposition(written()));
    refit();
}

const std::vector<composer::Symbol>& frmImport::written() const {
    return reading_.written.size() == reading_.symbols.size() ? reading_.written : reading_.symbols;
}

// What is shown, heard and taken: the tune transposed, from the chosen start to the end.
void frmImport::refit() {
    stopListening();
    const std::size_t start = static_cast<std::size_t>(spnStart->value() - 1);
    const int shift = spnTranspose->value();
    const std::span<const composer::Symbol> kept = fitting::Kept(written(), start);
    fitting::Fitted fitted = fitting::FitFrom(written(), shift, start);
    fitted_ = std::move(fitted.symbols);
    notation_ = composer::NotationOf(fitted_);
    txtNotation->setPlainText(QString::fromStdU32String(notation_));
    const bool any = !written().empty();
    // "1 semitono": the suffix goes after the caret, so that what the user types stays in order.
    spnTranspose->setSuffix(std::abs(shift) == 1 ? QStringLiteral(" semitono")
                                                 : QStringLiteral(" semitonos"));
    // The presses are those of what the phone keeps, for the shift shown and for the fewest.
    const fitting::Cost cost = fitting::CostOf(kept, shift);
    lblPresses->setText(any ? QString::fromStdString(fitting::PressesText(cost.presses))
                            : QString());
    lblPresses->setAccessibleName(lblPresses->text());
    const int fewest = fitting::BestTransposition(kept);
    const fitting::Cost fewestCost = fitting::CostOf(kept, fewest);
    const bool saves =
        any && (fewestCost.outside < cost.outside ||
                (fewestCost.outside == cost.outside && fewestCost.presses < cost.presses));
    fewest_ = saves ? fewest : shift;
    cmdFewestPresses->setText(FewestPressesCaption(fewest_));
    cmdFewestPresses->setEnabled(saves);
    lblKept->setText(any ? QString::fromStdString(fitting::KeptText(written().size(), start))
                         : QString());
    lblKept->setAccessibleName(lblKept->text());
    for (QWidget* control :
         {static_cast<QWidget*>(spnTranspose), static_cast<QWidget*>(spnStart)}) {
        control->setEnabled(any);
    }

    lstRemarks->clear();
    for (const ringtone::Remark& remark : reading_.remarks) {
        // Where the reader put the octaves is of no account: the fitting starts from the notes as
        // written, and its own remarks follow.
        if (remark.aboutOctaves) continue;
        auto* row = new QListWidgetItem(QString::fromStdString(remark.text), lstRemarks);
        if (midi_) continue;  // a place in the file, not in the box
        row->setData(kPositionRole, static_cast<qulonglong>(remark.position));
        row->setData(kLengthRole, static_cast<qulonglong>(remark.length));
    }
    // The notes the transposition leaves outside the phone's octaves: no place in the text.
    for (const fitting::Remark& remark : fitted.remarks) {
        new QListWidgetItem(QString::fromStdString(remark.text), lstRemarks);
    }
    const std::size_t leftOut = reading_.remarksLeftOut + (fitted.placed - fitted.remarks.size());
    if (leftOut > 0) {
        auto* row =
            new QListWidgetItem(QStringLiteral("Y %1 observaciones más").arg(leftOut), lstRemarks);
        row->setFlags(Qt::ItemIsEnabled);
    }
    const bool read = midi_.has_value() || !txtPasted->toPlainText().trimmed().isEmpty();
    if (read && lstRemarks->count() == 0) {
        auto* row =
            new QListWidgetItem(QStringLiteral("Ninguna: todo se ha leído tal cual"), lstRemarks);
        row->setFlags(Qt::ItemIsEnabled);
    }
    cmdOK->setEnabled(!fitted_.empty());
    fitSummary();
}

// The fitted tune as the phone will play it: its first symbols, at the tune's tempo, each token
// marked in the notation as it is heard. While it plays the button stops it.
void frmImport::cmdListen_Click() {
    if (heard_ == nullptr) return;
    if (listening_) {
        stopListening();
        return;
    }
    try {
        const conversion::ConversionResult result = conversion::ConvertMelody(notation_);
        if (!result.failed) heard_->playMelody(result, reading_.tempo.value_or(tempo_));
    } catch (...) {  // no memory for the conversion: nothing plays
    }
    setListening(player_->isPlaying());
}

void frmImport::cmdFewestPresses_Click() { spnTranspose->setValue(fewest_); }

void frmImport::stopListening() {
    if (player_ != nullptr && player_->isPlaying()) player_->stop();
    setListening(false);
}

void frmImport::setListening(bool listening) {
    listening_ = listening;
    const QString description =
        listening ? QStringLiteral("Detiene la melodía que suena")
                  : QStringLiteral("Toca la melodía tal como la tocará el teléfono");
    cmdListen->setText(listening ? QStringLiteral("&Detener") : QStringLiteral("&Escuchar"));
    cmdListen->setAccessibleName(listening ? QStringLiteral("Detener")
                                           : QStringLiteral("Escuchar"));
    cmdListen->setAccessibleDescription(description);
    cmdListen->setToolTip(description);
}

void frmImport::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitSummary();
    fitVoiceList();
}

// The voice list shows whole rows, its first kVoiceRowsShown (the others scroll into view), each
// row wrapped at the list's width: as high as those rows are at the width the layout gives it.
// On a screen too low for them all beside the other controls, as many as leave the dialog on the
// screen, at least one.
void frmImport::fitVoiceList() {
    if (lstVoices->isHidden() || lstVoices->count() == 0) return;
    layout()->activate();  // the list's width, now that it is shown
    int room = std::numeric_limits<int>::max();
    if (const QScreen* screen = this->screen()) {
        // The room a window frame takes, as the dialog's own size leaves it.
        const int others = layout()->totalMinimumSize().height() - lstVoices->minimumHeight();
        room = screen->availableGeometry().height() - 48 - others;
    }
    const int rows = std::min(lstVoices->count(), kVoiceRowsShown);
    int height = 2 * lstVoices->frameWidth();
    for (int row = 0; row < rows; ++row) {
        const int next = lstVoices->visualItemRect(lstVoices->item(row)).height();
        if (row > 0 && height + next > room) break;
        height += next;
    }
    if (height != lstVoices->height()) lstVoices->setFixedHeight(height);
}

// A layout gives a wrapping label the height of its usual width, not of the width it gets: each
// wrapping label asks for the lines it takes at the width the layout gives it (the dialog's less
// its margins, and for the line of what the phone keeps less the form's first two columns: it may
// not have been laid out at this width yet), so that a large font or a long name never cuts it,
// and a narrower width it had before leaves no empty band.
void frmImport::fitSummary() {
    const QMargins margins = layout()->contentsMargins();
    const int whole = contentsRect().width() - margins.left() - margins.right();
    int columns = 0;  // the labels' column and the spin boxes', and the spaces after them
    for (const QWidget* label : {lblVoices, lblTranspose, lblStart}) {
        columns = std::max(columns, label->sizeHint().width());
    }
    columns += std::max(spnTranspose->sizeHint().width(), spnStart->sizeHint().width()) +
               2 * std::max(6, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    for (QLabel* label : {lblPasted, lblSummary, lblKept}) {
        const int width = std::max(1, label == lblKept ? whole - columns : whole);
        // The label's own measure, and the font's, which may ask a pixel more. The label's
        // measure keeps within the height it was given before: it is taken without it, or a
        // label that once took two lines would keep them.
        const int before = label->minimumHeight();
        label->setMinimumHeight(0);
        label->setMaximumHeight(QWIDGETSIZE_MAX);
        const QRect room(0, 0, width, std::numeric_limits<int>::max() / 2);
        const int needed =
            std::max(label->heightForWidth(width),
                     label->fontMetrics()
                         .boundingRect(room, Qt::TextWordWrap | label->alignment(), label->text())
                         .height());
        // As high as that and no higher: its size hint, made for a width of its own choosing,
        // may ask for lines it does not take, an empty band under it.
        label->setFixedHeight(needed > 0 ? needed : before);
    }
}

void frmImport::lstRemarks_Click() {
    const QList<QListWidgetItem*> chosen = lstRemarks->selectedItems();
    if (chosen.isEmpty()) return;
    const QVariant position = chosen.front()->data(kPositionRole);
    if (!position.isValid()) return;
    const QString text = txtPasted->toPlainText();
    const auto from = static_cast<std::size_t>(position.toULongLong());
    const auto length = static_cast<std::size_t>(chosen.front()->data(kLengthRole).toULongLong());
    QTextCursor cursor(txtPasted->document());
    cursor.setPosition(PlaceOf(text, from));
    cursor.setPosition(PlaceOf(text, from + length), QTextCursor::KeepAnchor);
    txtPasted->setTextCursor(cursor);
    txtPasted->ensureCursorVisible();
}

}  // namespace tecloria
