#pragma once

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <ui/text_box/token_places.h>

#include <QObject>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

class QWidget;

namespace tecloria {

class BoxMarks;
class TextBox;
class frmGuide;

// Joins the key guide to the main window: opens it beside the window (or gives the open guide a
// new melody), and while it is open marks the current step's token in the melody box and its keys
// in the key box, as long as each box still holds the text the guide took its melody from.
class GuideLink final : public QObject {
    Q_OBJECT

public:
    GuideLink(QWidget* window, TextBox* melodyBox, BoxMarks* melodyMarks, TextBox* keyBox,
              BoxMarks* keyMarks);

    // The guide, once open() has made it; nullptr before.
    frmGuide* guide() const { return guide_; }

    // Takes a successful conversion whose texts both boxes now hold and shows it in the guide,
    // which opens beside the window if it is not open yet.
    void open(conversion::ConversionResult result);
    // Whether the guide may offer to sound each entered note.
    void setSoundAvailable(bool available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A step was entered with "Sonido al avanzar" on: its note should sound. `place` is where
    // its token lies in the melody box, if the box still holds the guide's melody.
    void noteEntered(const tecloria::composer::Symbol& symbol,
                     std::optional<tecloria::TokenPlace> place);

private:
    void place();
    void updateMarks();
    // Whether each box still holds what it held when the guide took its melody.
    bool melodyBoxHoldsGuide();
    bool keyBoxHoldsGuide();

    QWidget* window_;
    TextBox* melodyBox_;
    BoxMarks* melodyMarks_;
    TextBox* keyBox_;
    BoxMarks* keyMarks_;
    frmGuide* guide_ = nullptr;
    bool open_ = false;
    bool placing_ = false;
    bool soundAvailable_ = false;

    // What the boxes held when the guide took its melody, and where each token lies in the
    // melody box. A box is compared with its text again only after it changed.
    QString melodyText_;
    QString keyText_;
    std::vector<TokenPlace> tokens_;
    bool melodyChanged_ = false;
    bool keysChanged_ = false;
    bool melodyHoldsGuide_ = false;
    bool keysHoldGuide_ = false;
};

}  // namespace tecloria
