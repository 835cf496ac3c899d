/*
 * Reads a key code by replaying its presses on a composer and collecting a remark for each thing
 * it has to skip. One loop splits the text into separators, single keys, long presses in
 * parentheses and runs of other characters; the keys go through the `press` lambda, which turns a
 * refusal into a remark by way of WhyNot. The symbols are taken from the composer only at the end,
 * and the notation is made from them.
 */
#include <ringtone/key_code.h>

#include <composer/composer.h>

#include <algorithm>
#include <string>

namespace tecloria::ringtone {
namespace {

using composer::PressResult;

bool IsKey(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'*' || c == U'#'; }
bool IsSeparator(char32_t c) { return c == U',' || IsBlank(c); }

std::string KeyName(char32_t key) { return std::string(1, static_cast<char>(key)); }

// Words the refusal of one press. NothingToActOn has three causes, and the order of the tests
// tells them apart: a long press first, then a rest as the last symbol, and otherwise no symbol
// yet.
std::string WhyNot(PressResult result, char32_t key, bool longPress, bool afterRest) {
    switch (result) {
        case PressResult::NothingToActOn:
            if (longPress) {
                return "Pulsación larga de " + KeyName(key) +
                       ": solo se mantienen las teclas de nota (1 a 7); se salta";
            }
            if (afterRest)
                return "La tecla " + KeyName(key) + " no actúa sobre un silencio: se salta";
            return "La tecla " + KeyName(key) +
                   " no actúa sobre nada (aún no hay ninguna nota): se salta";
        case PressResult::NoShorter:
            return "No hay duración más corta que 1/32: se salta el 8";
        case PressResult::NoLonger:
            return "No hay duración más larga que 1/1: se salta el 9";
        case PressResult::AlreadySharp:
            return "La nota ya es sostenida: se salta el #";
        case PressResult::NotAKey:
        case PressResult::Entered:
            break;
    }
    return "«" + KeyName(key) + "» no es una tecla: se salta";
}

}  // namespace

Reading ReadKeyCode(std::u32string_view text) {
    Reading reading;
    reading.format = Format::KeyCode;
    RemarkList remarks;
    composer::Composer composer;
    // Every note key and 0 enter one symbol, nothing else enters any.
    composer.reserve(static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char32_t c) { return c >= U'0' && c <= U'7'; })));
    // Where the first symbol beyond the phone's capacity was entered, so that the closing remark
    // can point at it.
    std::size_t capacityAt = 0;
    std::size_t capacityLength = 0;

    auto press = [&](char32_t key, bool longPress, std::size_t at, std::size_t length) {
        // Both values are read before the press, because the press itself may change the last
        // symbol and the number of symbols.
        const bool afterRest = !composer.symbols().empty() && composer.symbols().back().rest;
        const std::size_t before = composer.symbols().size();
        const PressResult result = composer.Press(key, longPress);
        if (result != PressResult::Entered) {
            remarks.Add(at, length, [&] { return WhyNot(result, key, longPress, afterRest); });
            return;
        }
        // True for the press that takes the tune from exactly kCapacity symbols to one more. Keys
        // that only alter the last symbol leave the size as it is and do not count.
        if (before == composer::kCapacity && composer.symbols().size() > before) {
            capacityAt = at;
            capacityLength = length;
        }
    };

    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char32_t c = text[i];
        if (IsSeparator(c)) {
            ++i;
        } else if (IsKey(c)) {
            press(c, false, i, 1);
            ++i;
        } else if (c == U'(') {
            // A long press: "(", the key, ")", blanks allowed inside.
            std::size_t j = i + 1;
            while (j < n && IsBlank(text[j])) ++j;
            // With nothing but blanks after the parenthesis, j is n and k is n + 1; the test below
            // checks j < n and k < n before it reads either place.
            std::size_t k = j + 1;
            while (k < n && IsBlank(text[k])) ++k;
            if (j < n && IsKey(text[j]) && k < n && text[k] == U')') {
                press(text[j], true, i, k + 1 - i);
                i = k + 1;
            } else {
                // Only the parenthesis is skipped. In "(12)" the 1 and the 2 are then read as
                // short presses, and the ")" gets a remark of its own.
                remarks.Add(i, 1, "Paréntesis sin una pulsación larga como (5): se salta");
                ++i;
            }
        } else {
            // A run of characters that are no keys makes one remark.
            std::size_t j = i + 1;
            while (j < n && !IsSeparator(text[j]) && !IsKey(text[j]) && text[j] != U'(') ++j;
            const std::u32string_view run = text.substr(i, j - i);
            remarks.Add(i, j - i, [run] {
                return "«" + Quote(run) +
                       (run.size() == 1 ? "» no es una tecla: se salta"
                                        : "» no son teclas: se saltan");
            });
            // The run stopped before a separator, a key or a "(", so in "abc5" the 5 is still
            // pressed.
            i = j;
        }
    }

    // Counted before TakeSymbols hands the symbols over. Symbols beyond the capacity stay in the
    // reading; the remark only reports them.
    const std::size_t count = composer.symbols().size();
    if (count > composer::kCapacity) {
        remarks.Add(capacityAt, capacityLength,
                    [count] { return BeyondCapacity("el código", count); });
    }
    reading.symbols = composer.TakeSymbols();
    reading.written = reading.symbols;  // the keys enter only what the phone has
    reading.notation = composer::NotationOf(reading.symbols);
    remarks.MoveInto(reading);
    return reading;
}

}  // namespace tecloria::ringtone
