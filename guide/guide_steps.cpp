/*
 * Turns a converted melody into the steps of a guide and words them in Spanish. The constructor
 * does the work once: it cuts the key text into presses, groups them by token and replays them
 * through a composer to learn each step's symbol. The lookups then rely on two orders it sets up:
 * steps rise by token and by first press, and symbols run parallel to steps. The text functions at
 * the end only read that finished state.
 */
#include <composer/text.h>
#include <guide/guide_steps.h>

#include <algorithm>
#include <utility>

namespace tecloria::guide {
namespace {

// Reads the presses of keys written as the converter writes them: a key and one space, a long
// press as the key in parentheses and one space.
void ReadPresses(std::u32string_view keys, std::vector<Press>& out) {
    std::size_t i = 0;
    while (i < keys.size()) {
        // The bounds test comes before the look at the closing parenthesis, so a cut-off group is
        // never read past the end. "(2) 8 " gives a long 2, then a short 8; the space after each
        // is skipped on its own pass.
        if (keys[i] == U' ') {
            ++i;
        } else if (keys[i] == U'(' && i + 2 < keys.size() && keys[i + 2] == U')') {
            out.push_back({keys[i + 1], true});
            i += 3;
        } else {
            out.push_back({keys[i], false});
            ++i;
        }
    }
}

}  // namespace

GuideSteps::GuideSteps(conversion::ConversionResult result) : result_(std::move(result)) {
    // A short press takes two characters and a long one four, so half the length is enough: "8 (2)
    // " reserves 3 and holds 2.
    presses_.reserve(result_.keys.size() / 2);
    composer::Composer composer;
    const std::size_t tokens = std::min(result_.tokenKeys.size(), result_.tokens.size());
    for (std::size_t t = 0; t < tokens; ++t) {
        const conversion::KeySpan span = result_.tokenKeys[t];
        // A token without keys makes no step, so token indices can have gaps between steps.
        if (span.begin >= span.end || span.end > result_.keys.size()) continue;
        const std::size_t first = presses_.size();
        ReadPresses(std::u32string_view(result_.keys).substr(span.begin, span.end - span.begin),
                    presses_);
        if (presses_.size() == first) continue;
        steps_.push_back({t, first, presses_.size() - first});
        // The step is already counted here, so the step that brings the size to exactly kCapacity
        // is still kept.
        const bool kept = steps_.size() <= composer::kCapacity;
        for (std::size_t p = first; p < presses_.size(); ++p) {
            composer.Press(presses_[p].key, presses_[p].longPress);
            if (presses_[p].longPress) {
                ++longPresses_;
                if (kept) ++keptLongPresses_;
            }
        }
        if (kept) keptPresses_ = presses_.size();
    }
    // The resize leaves exactly one symbol per step, whatever number the composer holds, so
    // symbol(i) is valid for every step.
    symbols_ = composer.symbols();
    // A conversion's keys always begin each step with a note or a rest; should they not, the
    // step shows an empty rest rather than another step's symbol.
    symbols_.resize(steps_.size(), composer::Symbol{true, 0, 0, 4, false, false});
}

// The span views presses_ without copying, so it must not outlive this object.
std::span<const Press> GuideSteps::pressesOf(std::size_t i) const {
    const Step& s = steps_[i];
    return std::span<const Press>(presses_).subspan(s.firstPress, s.pressCount);
}

std::size_t GuideSteps::stepAt(std::size_t position) const {
    // Finds the first step starting after the position, then goes back one. With steps starting at
    // 0, 3 and 5, position 4 finds index 2 and gives step 1. Without steps the subtraction would
    // wrap around.
    const auto after =
        std::upper_bound(steps_.begin(), steps_.end(), position,
                         [](std::size_t p, const Step& s) { return p < s.firstPress; });
    return static_cast<std::size_t>(after - steps_.begin()) - 1;
}

std::size_t GuideSteps::stepFromToken(std::size_t token) const {
    // With steps for tokens 0, 2 and 3, token 1 gives step 1 and token 4 gives 3, the size.
    const auto at = std::lower_bound(steps_.begin(), steps_.end(), token,
                                     [](const Step& s, std::size_t t) { return s.token < t; });
    return static_cast<std::size_t>(at - steps_.begin());
}

std::size_t GuideSteps::stepOfToken(std::size_t token) const {
    const std::size_t i = stepFromToken(token);
    // The bound is tested first because the search may return size().
    return i < steps_.size() && steps_[i].token == token ? i : steps_.size();
}

std::string_view KeyFunction(char32_t key) {
    switch (key) {
        case U'1':
            return "do";
        case U'2':
            return "re";
        case U'3':
            return "mi";
        case U'4':
            return "fa";
        case U'5':
            return "sol";
        case U'6':
            return "la";
        case U'7':
            return "si";
        case U'8':
            return "más corta";
        case U'9':
            return "más larga";
        case U'0':
            return "silencio";
        case U'*':
            return "octava";
        case U'#':
            return "sostenido";
        default:
            return "";
    }
}

std::string PressText(const Press& press) {
    const std::string key = composer::ToUtf8(std::u32string_view(&press.key, 1));
    return press.longPress ? "(" + key + ")" : key;
}

std::string PressDescription(const Press& press) {
    const std::string key = composer::ToUtf8(std::u32string_view(&press.key, 1));
    const std::string function(KeyFunction(press.key));
    if (press.longPress) return "mantener pulsada la " + key + " (" + function + " con puntillo)";
    return key + " (" + function + ")";
}

std::string TokenForText(std::u32string_view token, std::size_t limit) {
    return composer::Excerpt(token, limit);
}

std::string StepTitle(const GuideSteps& steps, std::size_t i) {
    const std::string kind = steps.symbol(i).rest ? "Silencio " : "Nota ";
    return kind + std::to_string(i + 1) + " de " + std::to_string(steps.keptSize()) + ": " +
           TokenForText(steps.tokens()[steps.step(i).token]);
}

std::string DisplayText(const GuideSteps& steps, std::size_t i) {
    // Tested before the symbol is read, since a step past the capacity may hold only the filler
    // rest.
    if (!steps.fits(i)) {
        return "Nada (la memoria ya está llena con " + std::to_string(composer::kCapacity) +
               " notas y silencios)";
    }
    const composer::Symbol& symbol = steps.symbol(i);
    if (symbol.rest) return composer::ToNotation(symbol);  // "8-", as the step calls it
    if (symbol.sharp && (symbol.letter == U'e' || symbol.letter == U'b')) {
        // The sharp is dropped on a copy, so the stored symbol keeps it.
        composer::Symbol plain = symbol;
        plain.sharp = false;
        return composer::ToNotation(symbol) + " (suena como " + composer::ToNotation(plain) + ")";
    }
    return composer::ToNotation(symbol);
}

}  // namespace tecloria::guide
