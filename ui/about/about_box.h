#pragma once

#include <ui/launcher.h>

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPushButton;

namespace tecloria {

class AccessibleLink;

// The about box: name and version, the phones the program is made for, the credits, and two
// links (the home page and the support mail address) that underline while the pointer is on them.
// It is made each time it is shown (on the caller's stack) and goes when it closes, so both links
// always start without underline. The controls carry their names as object names.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    // The box for the addresses the program was built with.
    explicit frmAbout(Launcher& launcher, QWidget* parent = nullptr);
    // The box for other addresses (a long home page moves the mail link out of its way).
    frmAbout(Launcher& launcher, const QString& homePageAddress, const QString& supportAddress,
             QWidget* parent = nullptr);
    ~frmAbout() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class AccessibleLink;  // a screen reader's "press" opens a link as a click does

    void createControls();
    void placeControls();
    void Form_Load();
    void Form_MouseMove();
    void Label1_MouseMove();
    void Label4_MouseMove();
    void Label1_MouseUp();
    void Label4_MouseUp();
    void openLink(const QWidget* link);
    void cmdOK_Click();

    Launcher* launcher_;
    QString homePageAddress_;
    QString supportAddress_;

    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdOK = nullptr;
};

}  // namespace tecloria
