#include <ringtone/ringtone.h>

#include <algorithm>

namespace tecloria::ringtone {
namespace {

// A colon or an equals sign is RTTTL's own: no key code holds one.
bool HoldsRtttlMarks(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return c == U':' || c == U'='; });
}

bool OnlyKeys(std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), [](char32_t c) {
        return (c >= U'0' && c <= U'9') || c == U'*' || c == U'#' || c == U'(' || c == U')' ||
               c == U',' || IsBlank(c);
    });
}

// Mostly the notation, with one note of it at least. A text of nothing but keys has no note
// letter and no dash: that is seen at a glance.
bool ReadsAsNotation(std::u32string_view text) {
    if (OnlyKeys(text)) return false;
    const NotationTokens tokens = CountNotationTokens(text);
    return tokens.notes > 0 && tokens.notes + tokens.rests >= tokens.others;
}

std::string Count(std::size_t symbols) {
    if (symbols == 1) return "1 nota o silencio";
    return std::to_string(symbols) + " notas y silencios";
}

}  // namespace

Reading ReadRingtone(std::u32string_view text) {
    if (HoldsRtttlMarks(text)) return ReadRtttl(text);
    if (ReadsAsNotation(text)) return ReadNotation(text);
    Reading keys = ReadKeyCode(text);
    Reading rtttl = ReadRtttl(text);
    const bool rtttlReadsBetter =
        rtttl.symbols.size() > keys.symbols.size() ||
        (rtttl.symbols.size() == keys.symbols.size() &&
         rtttl.remarks.size() + rtttl.remarksLeftOut < keys.remarks.size() + keys.remarksLeftOut);
    // Handed over, not copied: a long tune's reading is megabytes.
    if (rtttlReadsBetter) return rtttl;
    return keys;
}

bool ReadsAsRingtone(std::u32string_view text) {
    if (HoldsRtttlMarks(text)) {
        if (std::count(text.begin(), text.end(), U':') < 2) return false;
        return !ReadRtttl(text).symbols.empty();
    }
    if (OnlyKeys(text)) return !ReadKeyCode(text).symbols.empty();
    const NotationTokens tokens = CountNotationTokens(text);
    return tokens.notes > 0 && tokens.others == 0;
}

std::string Summary(const Reading& reading) {
    if (reading.format == Format::KeyCode)
        return "Código de teclas, " + Count(reading.symbols.size());
    if (reading.format == Format::Notation)
        return "Notación del compositor, " + Count(reading.symbols.size());
    std::string text = reading.format == Format::Midi ? "Archivo MIDI " : "Tono RTTTL ";
    if (reading.name.empty()) {
        text += "sin nombre";
    } else {
        // A name of hundreds of letters would make the line as wide as itself.
        constexpr std::size_t kLongestName = 40;
        text += "«" + composer::Excerpt(reading.name, kLongestName) + "»";
    }
    // The tempo it will be played at, which b= may only come near.
    text += ", " + std::to_string(reading.tempo.value_or(reading.beatsPerMinute)) + " ppm, " +
            Count(reading.symbols.size());
    if (reading.noTune) text += "; ninguna voz parece una melodía";
    return text;
}

}  // namespace tecloria::ringtone
