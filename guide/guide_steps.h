#pragma once

// The guide's steps: a converted melody as the user enters it on the phone, one step per note or
// rest, each with its keys in order and what the phone holds once the step is entered.
//
// A position in the guide is the number of key presses already made: 0 before the first key,
// pressCount() once every key is pressed. The press at a position is the key to press now.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tecloria::guide {

struct Press {
    char32_t key = 0;  // '0' to '9', '*' or '#'
    bool longPress = false;
    bool operator==(const Press&) const = default;
};

struct Step {
    std::size_t token = 0;       // index of its token in the conversion's tokens
    std::size_t firstPress = 0;  // index of its first press among all the tune's presses
    std::size_t pressCount = 0;
};

class GuideSteps {
public:
    GuideSteps() = default;
    // From a successful conversion, with its keys per token.
    explicit GuideSteps(conversion::ConversionResult result);

    std::size_t size() const { return steps_.size(); }
    bool empty() const { return steps_.empty(); }
    const Step& step(std::size_t i) const { return steps_[i]; }
    std::span<const Press> pressesOf(std::size_t i) const;

    std::size_t pressCount() const { return presses_.size(); }
    const Press& press(std::size_t position) const { return presses_[position]; }
    std::size_t longPressCount() const { return longPresses_; }

    // The part of the tune the phone keeps: its first composer::kCapacity steps, and their presses.
    // A key pressed after them enters nothing.
    std::size_t keptSize() const { return std::min(steps_.size(), composer::kCapacity); }
    std::size_t keptPressCount() const { return keptPresses_; }
    std::size_t keptLongPressCount() const { return keptLongPresses_; }

    // The step the press at `position` belongs to; the last step at pressCount().
    // Needs a tune with at least one step.
    std::size_t stepAt(std::size_t position) const;

    // The note or rest that step i enters, as the composer holds it once the step's keys are in.
    const composer::Symbol& symbol(std::size_t i) const { return symbols_[i]; }
    // Whether the phone still keeps step i: it holds only composer::kCapacity symbols.
    bool fits(std::size_t i) const { return i < composer::kCapacity; }

    const std::vector<std::u32string>& tokens() const { return result_.tokens; }
    // The index of the first step whose token is `token` or comes after it; size() when none.
    std::size_t stepFromToken(std::size_t token) const;
    // The step that enters token `token`, or size() for a token that enters nothing.
    std::size_t stepOfToken(std::size_t token) const;
    // Where token `token`'s keys lie in the key sequence.
    conversion::KeySpan keysOfToken(std::size_t token) const { return result_.tokenKeys[token]; }
    const conversion::KeySequence& keys() const { return result_.keys; }

private:
    conversion::ConversionResult result_;
    std::vector<Step> steps_;
    std::vector<Press> presses_;
    std::vector<composer::Symbol> symbols_;
    std::size_t longPresses_ = 0;
    std::size_t keptPresses_ = 0;
    std::size_t keptLongPresses_ = 0;
};

// What a key does in the composer: "do" ... "si" for 1 to 7, "silencio", "más corta", "más
// larga", "octava", "sostenido".
std::string_view KeyFunction(char32_t key);

// A key press in words, for the list of a step's keys and for screen readers: "2 (re)",
// "mantener pulsada la 2 (re con puntillo)", "8 (más corta)".
std::string PressDescription(const Press& press);

// The press as the key sequence writes it: "2", "(2)".
std::string PressText(const Press& press);

// "Nota 12 de 48: 8#f2" or "Silencio 3 de 48: 16-", with the token as typed, counted among the
// steps the phone keeps: "Nota 12 de 50" in a tune of 618.
std::string StepTitle(const GuideSteps& steps, std::size_t i);

// What the phone's display shows once step i is entered: the note in the notation ("8#f2",
// "4.e2") or "Silencio 16", a sharp e or b with the plain note it sounds as ("8#e2 (suena como
// 8e2)"); for a step beyond the phone's memory, that it is not kept.
std::string DisplayText(const GuideSteps& steps, std::size_t i);

// UTF-8 of a token for the texts, cut with "…" when longer than `limit` characters.
std::string TokenForText(std::u32string_view token, std::size_t limit = 24);

}  // namespace tecloria::guide
