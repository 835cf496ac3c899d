#pragma once

#include <composer/composer.h>
#include <ringtone/reading.h>
#include <ringtone/tune_file.h>

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;
class QSpinBox;

namespace tecloria {

class HeardTokenFollower;
class MelodyPlayer;
class TextBox;

// "Importar melodía": a box to paste an RTTTL text, a key code or the composer's notation into,
// read again at every change. It shows what was recognised, fits the tune to the phone
// ("&Transponer", starting in the tune's own key, with the presses of what the phone keeps beside
// it and "&Menos pulsaciones" one click away; "Empe&zar en", the first symbol kept, with a line
// saying what the phone keeps), and shows the notation the fitted tune becomes and the remarks on
// the pasted text; choosing a remark selects its place in the box. "&Escuchar" plays the fitted
// tune as the phone will, marking the token heard in the notation, and reads "&Detener" while it
// plays. It opens with the clipboard's text when that is plainly a
// tune. "A&brir archivo..." (or a file dropped on it) reads a file instead: a text file goes into
// the box as if pasted; a MIDI file is read from the file, the box left empty for a text to paste
// instead, and its voices are listed ("&Voz:") with the melody chosen, each to be chosen and heard
// in its place. A file that gives no tune is said in the summary line, and the dialog then shows
// none. "&Aceptar" (only when something was read) closes it accepted, and notation(),
// reading().tempo and reading().name are what the caller takes over; "&Cancelar" and Escape close
// it rejected.
class frmImport : public QDialog {
    Q_OBJECT

public:
    // `player` plays "&Escuchar" (none: it stays disabled), at the reading's tempo or else at
    // `tempo`.
    explicit frmImport(QWidget* parent = nullptr, MelodyPlayer* player = nullptr,
                       int tempo = composer::kDefaultTempo);
    ~frmImport() override;

    // Reads the file at `path` as "A&brir archivo..." does: a text file into the box, a MIDI file
    // with its voices; a file that cannot be read, or gives no tune, is said in the summary line.
    void openFile(const QString& path);

    // The reading of the box's present text, or of the chosen voice of the MIDI file opened.
    const ringtone::Reading& reading() const { return reading_; }
    // The fitted tune: transposed, from the chosen start to the end, in the composer's notation.
    const std::u32string& notation() const { return notation_; }
    const std::vector<composer::Symbol>& fitted() const { return fitted_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void fitSummary();
    void fitVoiceList();
    void Form_Load();
    void txtPasted_Change();
    void lstRemarks_Click();
    void cmdOpenFile_Click();
    void lstVoices_Click();
    void showMidiFile(ringtone::TuneFile tune, const QString& fileName);
    void showNoTune(const QString& why);
    void closeMidiFile();
    void setSummary(const QString& text);
    // A tune newly read: its summary, fitted from its first symbol at its best transposition.
    void takeReading(ringtone::Reading reading);
    void startFitting();
    void refit();
    void cmdFewestPresses_Click();
    void cmdListen_Click();
    void stopListening();
    void setListening(bool listening);
    // The notes the fitting starts from: as written where the reading kept them.
    const std::vector<composer::Symbol>& written() const;

    ringtone::Reading reading_;
    // The MIDI file the reading comes from, while the box is left empty for it; its file name.
    std::optional<ringtone::TuneFile> midi_;
    QString midiName_;
    bool fillingBox_ = false;  // the box's text is being changed by the dialog, not by the user
    std::vector<composer::Symbol> fitted_;
    std::u32string notation_;
    int fewest_ = 0;  // the transposition cmdFewestPresses offers
    MelodyPlayer* player_;
    HeardTokenFollower* heard_ = nullptr;  // none without a player
    bool listening_ = false;               // the dialog's Escuchar plays
    int tempo_;

    QLabel* lblPasted = nullptr;
    TextBox* txtPasted = nullptr;
    QLabel* lblSummary = nullptr;  // what was recognised, or why a file gives no tune
    QLabel* lblVoices = nullptr;
    QListWidget* lstVoices = nullptr;  // a MIDI file's voices
    QLabel* lblTranspose = nullptr;
    QSpinBox* spnTranspose = nullptr;
    QPushButton* cmdFewestPresses = nullptr;  // to the transposition with the fewest presses
    QLabel* lblPresses = nullptr;  // the presses of what the phone keeps, at the shift shown
    QLabel* lblStart = nullptr;
    QSpinBox* spnStart = nullptr;
    QLabel* lblKept = nullptr;  // what the phone keeps
    QLabel* lblNotation = nullptr;
    TextBox* txtNotation = nullptr;  // the fitted tune, as it goes to the melody box
    QLabel* lblRemarks = nullptr;
    QListWidget* lstRemarks = nullptr;
    QPushButton* cmdOpenFile = nullptr;
    QPushButton* cmdListen = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace tecloria
