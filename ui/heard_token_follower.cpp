#include <sound/sounding_tokens.h>
#include <ui/box_marks.h>
#include <ui/heard_token_follower.h>
#include <ui/melody_player.h>
#include <ui/text_box.h>

#include <QColor>
#include <QTextCharFormat>
#include <QTextDocument>
#include <utility>

namespace tecloria {

HeardTokenFollower::HeardTokenFollower(MelodyPlayer* player, TextBox* melodyBox, BoxMarks* marks,
                                       QObject* parent)
    : QObject(parent), player_(player), box_(melodyBox), marks_(marks) {
    connect(player_, &MelodyPlayer::heardSymbolChanged, this, &HeardTokenFollower::showHeardSymbol);
    connect(box_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!heard_.empty() || !marks_->isEmpty(BoxMarks::Layer::Heard)) forget();
    });
}

void HeardTokenFollower::playMelody(const conversion::ConversionResult& result, int tempo) {
    forget();
    try {
        std::vector<composer::Symbol> symbols = composer::ReplayKeys(result.keys);
        const std::vector<std::size_t> sounding = sound::SoundingTokens(result.tokenKeys);

        // Where each symbol's token lies in the melody box, which now holds the normalised text.
        std::vector<TokenPlace> places;
        if (sounding.size() == symbols.size()) {
            const std::vector<TokenPlace> tokens =
                TokenPlaces(QString::fromStdU32String(result.normalisedText));
            places.reserve(sounding.size());
            for (const std::size_t token : sounding) {
                if (token >= tokens.size()) break;
                places.push_back(tokens[token]);
            }
            if (places.size() != sounding.size()) places.clear();
        }
        play(std::move(symbols), std::move(places), tempo);
    } catch (...) {
        // Keys the composer does not take, or no memory for the sound: nothing plays.
        player_->Stop();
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
                              int tempo) {
    forget();
    heard_ = std::move(places);
    if (player_->Play(std::move(symbols), tempo)) return true;
    heard_.clear();
    return false;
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
}

}  // namespace tecloria
