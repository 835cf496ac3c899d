#pragma once

#include <QDialog>

#include <ui/launcher.h>

class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPushButton;
class QShowEvent;

namespace tecloria {

// The about box: name and version, the phones the program is made for, the credits, and two
// links (the home page and the support mail address) that underline while the pointer is on them.
// It is made each time it is shown (on the caller's stack) and goes when it closes, so both links
// always start without underline. The controls carry their names as object names.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(Launcher& launcher, QWidget* parent = nullptr);
    ~frmAbout() override;

    // Fifteen twips to the logical pixel.
    static constexpr int kTwipsPerPixel = 15;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void placeControls();
    void Form_Load();
    void Form_MouseMove();
    void Label1_MouseMove();
    void Label4_MouseMove();
    void Label1_MouseUp();
    void Label4_MouseUp();
    void cmdOK_Click();
    void setUnderline(QLabel* label, bool on);

    Launcher* launcher_;

    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdOK = nullptr;
};

}  // namespace tecloria
