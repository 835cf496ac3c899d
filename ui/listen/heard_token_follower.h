#pragma once

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <ui/text_box/token_places.h>

#include <QObject>
#include <cstddef>
#include <optional>
#include <vector>

namespace tecloria {

class BoxMarks;
class MelodyPlayer;
class TextBox;

// Plays on the player what the melody box holds, as the phone will play it: its first
// composer::kCapacity symbols. While it plays it marks, in the box, the token being heard, and
// greys the tokens the phone will not keep, without touching the caret, the selection or the
// text. Once the box's text changes its tokens are no longer where they were, and the marks go.
class HeardTokenFollower final : public QObject {
public:
    HeardTokenFollower(MelodyPlayer* player, TextBox* melodyBox, BoxMarks* marks,
                       QObject* parent = nullptr);

    // Plays what the keys of a successful conversion enter on the phone, from the start, at
    // `tempo`; the melody box holds the conversion's normalised text. Plays nothing when there is
    // nothing to hear or no sound output.
    void playMelody(const conversion::ConversionResult& result, int tempo);
    // Plays one note whose token lies at `place` in the melody box (none: nothing is marked).
    void playNote(const composer::Symbol& symbol, std::optional<TokenPlace> place, int tempo);

private:
    bool play(std::vector<composer::Symbol> symbols, std::vector<TokenPlace> places, int tempo,
              int leftOutFrom = -1);
    void showHeardSymbol(std::ptrdiff_t index);
    void forget();

    MelodyPlayer* player_;
    TextBox* box_;
    BoxMarks* marks_;
    // Where the token of each symbol playing lies in the box; empty once the text has changed.
    std::vector<TokenPlace> heard_;
    bool starting_ = false;  // this follower is starting the player's melody
};

}  // namespace tecloria
