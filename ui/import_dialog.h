#pragma once

#include <ringtone/reading.h>

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;

namespace tecloria {

// "Importar melodía": a box to paste an RTTTL text or a key code into, read again at every
// change. It shows what was recognised, the notation it becomes and the remarks on the pasted
// text; choosing a remark selects its place in the box. It opens with the clipboard's text when
// that is plainly a ring tone. "&Aceptar" (only when something was read) closes it accepted, and
// reading() is what the caller takes over; "&Cancelar" and Escape close it rejected.
class frmImport : public QDialog {
    Q_OBJECT

public:
    explicit frmImport(QWidget* parent = nullptr);
    ~frmImport() override;

    // The reading of the box's present text.
    const ringtone::Reading& reading() const { return reading_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void fitSummary();
    void Form_Load();
    void Text1_Change();
    void List1_Click();

    ringtone::Reading reading_;

    QLabel* Label1 = nullptr;  // over the pasting box
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;  // what was recognised
    QLabel* Label3 = nullptr;  // over the notation
    QPlainTextEdit* Text2 = nullptr;
    QLabel* Label4 = nullptr;  // over the remarks
    QListWidget* List1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace tecloria
