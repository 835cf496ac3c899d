#pragma once

#include <composer/composer.h>
#include <ringtone/reading.h>

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;
class QSpinBox;

namespace tecloria {

class MelodyPlayer;

// "Importar melodía": a box to paste an RTTTL text, a key code or the composer's notation into,
// read again at every change. It shows what was recognised, fits the tune to the phone
// ("&Transponer", starting at the best transposition, and "Empe&zar en", the first symbol kept,
// with a line saying what the phone keeps), and shows the notation the fitted tune becomes and the
// remarks on the pasted text; choosing a remark selects its place in the box. "&Escuchar" plays
// the fitted tune as the phone will. It opens with the clipboard's text when that is plainly a
// tune. "&Aceptar" (only when something was read) closes it accepted, and notation() and
// reading().tempo are what the caller takes over; "&Cancelar" and Escape close it rejected.
class frmImport : public QDialog {
    Q_OBJECT

public:
    // `player` plays "&Escuchar" (none: it stays disabled), at the reading's tempo or else at
    // `tempo`.
    explicit frmImport(QWidget* parent = nullptr, MelodyPlayer* player = nullptr,
                       int tempo = composer::kDefaultTempo);
    ~frmImport() override;

    // The reading of the box's present text.
    const ringtone::Reading& reading() const { return reading_; }
    // The fitted tune: transposed, from the chosen start to the end, in the composer's notation.
    const std::u32string& notation() const { return notation_; }
    const std::vector<composer::Symbol>& fitted() const { return fitted_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void fitSummary();
    void Form_Load();
    void Text1_Change();
    void List1_Click();
    void refit();
    void cmdListen_Click();
    void stopListening();
    // The notes the fitting starts from: as written where the reading kept them.
    const std::vector<composer::Symbol>& written() const;

    ringtone::Reading reading_;
    std::vector<composer::Symbol> fitted_;
    std::u32string notation_;
    MelodyPlayer* player_;
    int tempo_;

    QLabel* Label1 = nullptr;  // over the pasting box
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;  // what was recognised
    QLabel* lblTranspose = nullptr;
    QSpinBox* spnTranspose = nullptr;
    QLabel* lblSaved = nullptr;  // the presses the transposition saves
    QLabel* lblStart = nullptr;
    QSpinBox* spnStart = nullptr;
    QLabel* lblKept = nullptr;  // what the phone keeps
    QLabel* Label3 = nullptr;   // over the notation
    QPlainTextEdit* Text2 = nullptr;
    QLabel* Label4 = nullptr;  // over the remarks
    QListWidget* List1 = nullptr;
    QPushButton* cmdListen = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace tecloria
