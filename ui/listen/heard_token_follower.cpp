#include <sound/sounding_tokens.h>
#include <ui/listen/heard_token_follower.h>
#include <ui/listen/melody_player.h>
#include <ui/text_box/box_marks.h>
#include <ui/text_box/text_box.h>

#include <QColor>
#include <QPalette>
#include <QTextCharFormat>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace tecloria {

HeardTokenFollower::HeardTokenFollower(MelodyPlayer* player, TextBox* melodyBox, BoxMarks* marks,
                                       QObject* parent)
    : QObject(parent), player_(player), box_(melodyBox), marks_(marks) {
    connect(player_, &MelodyPlayer::heardSymbolChanged, this, &HeardTokenFollower::showHeardSymbol);
    connect(box_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!heard_.empty() || !marks_->isEmpty(BoxMarks::Layer::Heard) ||
            !marks_->isEmpty(BoxMarks::Layer::LeftOut)) {
            forget();
        }
    });
    // What the phone will not keep is greyed only while the melody plays. A melody that another
    // window starts on the same player is not this box's: its symbols mark nothing here.
    connect(player_, &MelodyPlayer::playingChanged, this, [this](bool playing) {
        if (!playing) {
            marks_->clear(BoxMarks::Layer::LeftOut);
        } else if (!starting_) {
            forget();
        }
    });
}

void HeardTokenFollower::playMelody(const conversion::ConversionResult& result, int tempo) {
    forget();
    try {
        std::vector<composer::Symbol> symbols = composer::ReplayKeys(result.keys);
        const std::vector<std::size_t> sounding = sound::SoundingTokens(result.tokenKeys);

        // Where each symbol's token lies in the melody box, which now holds the normalised text.
        std::vector<TokenPlace> places;
        int leftOutFrom = -1;  // where the tokens the phone will not keep begin
        if (sounding.size() == symbols.size()) {
            const std::vector<TokenPlace> tokens =
                TokenPlaces(QString::fromStdU32String(result.normalisedText));
            places.reserve(std::min(sounding.size(), composer::kCapacity));
            for (const std::size_t token : sounding) {
                if (token >= tokens.size()) break;
                if (places.size() == composer::kCapacity) {
                    leftOutFrom = tokens[token].start;
                    break;
                }
                places.push_back(tokens[token]);
            }
            if (places.size() != std::min(sounding.size(), composer::kCapacity)) {
                places.clear();
                leftOutFrom = -1;
            }
        }
        // The phone keeps the first symbols only: what it will play.
        if (symbols.size() > composer::kCapacity) symbols.resize(composer::kCapacity);
        play(std::move(symbols), std::move(places), tempo, leftOutFrom);
    } catch (...) {
        // Keys the composer does not take, or no memory for the sound: nothing plays.
        player_->stop();
    }
}

void HeardTokenFollower::playNote(const composer::Symbol& symbol, std::optional<TokenPlace> place,
                                  int tempo) {
    try {
        std::vector<TokenPlace> places;
        if (place) places.push_back(*place);
        play({symbol}, std::move(places), tempo);
    } catch (...) {  // no memory for the sound: the note stays silent
    }
}

// The places of the melody that plays now replace those of the one before, before it starts:
// the first symbol it reports being heard is its own.
bool HeardTokenFollower::play(std::vector<composer::Symbol> symbols, std::vector<TokenPlace> places,
                              int tempo, int leftOutFrom) {
    forget();
    heard_ = std::move(places);
    starting_ = true;
    const bool started = player_->play(std::move(symbols), tempo);
    starting_ = false;
    if (!started) {
        heard_.clear();
        return false;
    }
    if (leftOutFrom >= 0) {
        QTextCharFormat greyed;
        greyed.setForeground(box_->palette().color(QPalette::Disabled, QPalette::Text));
        marks_->markInPlace(BoxMarks::Layer::LeftOut, leftOutFrom,
                            box_->document()->characterCount() - 1, greyed);
    }
    return true;
}

void HeardTokenFollower::showHeardSymbol(std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= heard_.size()) {
        marks_->clear(BoxMarks::Layer::Heard);
        return;
    }
    const TokenPlace place = heard_[static_cast<std::size_t>(index)];
    QTextCharFormat format;
    format.setBackground(QColor(255, 214, 102));
    format.setForeground(QColor(Qt::black));
    marks_->mark(BoxMarks::Layer::Heard, place.start, place.end(), format);
}

void HeardTokenFollower::forget() {
    heard_.clear();
    marks_->clear(BoxMarks::Layer::Heard);
    marks_->clear(BoxMarks::Layer::LeftOut);
}

}  // namespace tecloria
