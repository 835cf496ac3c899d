#include <ui/about_box.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

namespace tecloria {

frmAbout::frmAbout(Launcher& launcher, QWidget* parent) : QDialog(parent), launcher_(&launcher) {}

frmAbout::~frmAbout() = default;

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    return QDialog::eventFilter(watched, event);
}

void frmAbout::mouseMoveEvent(QMouseEvent* event) { QDialog::mouseMoveEvent(event); }

void frmAbout::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }

void frmAbout::showEvent(QShowEvent* event) { QDialog::showEvent(event); }

}  // namespace tecloria
