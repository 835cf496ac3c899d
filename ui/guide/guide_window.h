#pragma once

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <guide/guide_steps.h>
#include <guide/melody_check.h>

#include <QMargins>
#include <QWidget>
#include <cstddef>
#include <utility>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;

namespace tecloria {

class GuideKeypad;
class RemarkListModel;

// "Guía de teclas": leads the user through a converted tune key by key, beside the main window
// and not modal. At the top the melody check's counts and remarks (selecting a remark shows its
// step), then the keypad with the key to press now, the current step with its keys and what the
// phone shows once it is entered, a progress bar and the buttons. Of a tune longer than the phone
// keeps, the guide counts, times and steps through the part it keeps, and ends after it.
//
// Keys: Right, Space or Enter the next key; Left or Backspace the previous; Home the first key,
// End past the last (the whole tune entered); Escape closes the guide.
class frmGuide final : public QWidget {
    Q_OBJECT

public:
    explicit frmGuide(QWidget* parent = nullptr);
    ~frmGuide() override;

    // Takes the tune of a successful conversion and starts at its first key.
    void setMelody(conversion::ConversionResult result);

    const guide::GuideSteps& steps() const { return steps_; }
    const guide::MelodyCheck& check() const { return check_; }

    // How many of the tune's key presses are made: 0 to steps().keptPressCount(), as far as the
    // phone takes keys.
    std::size_t position() const { return position_; }
    void setPosition(std::size_t position);
    void next();
    void previous();
    void first();
    void last();

    // The step being entered (the last one once every key is pressed); only with steps.
    std::size_t currentStep() const;
    // Shows step i from its first key.
    void showStep(std::size_t i);

    // Shows and enables "Sonido al avanzar" when the program can sound notes.
    void setSoundAvailable(bool available);
    // Whether entering a step should sound its note: sound available and the box checked.
    bool soundOnStep() const;

    // As narrow as the keypad and the step allow, so that it fits beside the main window.
    QSize sizeHint() const override;

    // For a screen short of room: compact keys with narrower margins, a step title that wraps
    // rather than holding the step's frame as wide as the longest title, the bar and the buttons
    // under the keypad rather than beside it, and a remark list one remark high.
    void setCompact(bool compact);
    bool isCompact() const { return compact_; }

signals:
    // The position moved (also when a new tune is set).
    void positionChanged();
    // Step `step`'s last key was pressed, moving forward, while soundOnStep(): its note should
    // sound.
    void stepEntered(const tecloria::composer::Symbol& symbol, std::size_t step);
    // The user closed the guide.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void showPosition();
    void fitStepTitle();
    void placeBarAndButtons();
    // The step frame's width for the step title: one line of the longest title of a tune the
    // phone holds, or in a compact guide no more than its words need.
    int stepFrameWidth() const;
    void remarkChosen(int row);
    void remarkActivated(int row);
    // Steps on for the guide's keys; false for any other key.
    bool navigate(const QKeyEvent* event);

    guide::GuideSteps steps_;
    guide::MelodyCheck check_;
    std::size_t position_ = 0;
    bool soundAvailable_ = false;
    bool compact_ = false;
    std::pair<int, int> remarkListHeights_;  // the remark list's least and most
    QMargins defaultMargins_;                // round the controls, when not compact

    QWidget* scroll_ = nullptr;      // the scrolling area
    QWidget* content_ = nullptr;     // every control, inside it
    QBoxLayout* beside_ = nullptr;   // the step, beside the keypad
    QBoxLayout* buttons_ = nullptr;  // "< Anterior" and "Siguiente >"
    QLabel* lblCounts = nullptr;
    QLabel* lblRemarks = nullptr;
    QListView* lstRemarks = nullptr;
    RemarkListModel* remarks_ = nullptr;
    GuideKeypad* picKeypad = nullptr;
    QGroupBox* fraStep = nullptr;
    QLabel* lblStep = nullptr;
    QLabel* lblKeys = nullptr;
    QLabel* lblPress = nullptr;
    QLabel* lblDisplay = nullptr;
    QProgressBar* prgTune = nullptr;
    QCheckBox* chkSound = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
};

}  // namespace tecloria
