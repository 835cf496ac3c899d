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

std::string Count(std::size_t symbols) {
    if (symbols == 1) return "1 nota o silencio";
    return std::to_string(symbols) + " notas y silencios";
}

}  // namespace

Reading ReadRingtone(std::u32string_view text) {
    if (HoldsRtttlMarks(text)) return ReadRtttl(text);
    Reading keys = ReadKeyCode(text);
    Reading rtttl = ReadRtttl(text);
    const bool rtttlReadsBetter =
        rtttl.symbols.size() > keys.symbols.size() ||
        (rtttl.symbols.size() == keys.symbols.size() &&
         rtttl.remarks.size() + rtttl.remarksLeftOut < keys.remarks.size() + keys.remarksLeftOut);
    return rtttlReadsBetter ? rtttl : keys;
}

bool ReadsAsRingtone(std::u32string_view text) {
    if (HoldsRtttlMarks(text)) {
        if (std::count(text.begin(), text.end(), U':') < 2) return false;
        return !ReadRtttl(text).symbols.empty();
    }
    return OnlyKeys(text) && !ReadKeyCode(text).symbols.empty();
}

std::string Summary(const Reading& reading) {
    if (reading.format == Format::KeyCode)
        return "Código de teclas, " + Count(reading.symbols.size());
    std::string text = reading.format == Format::Midi ? "Archivo MIDI " : "Tono RTTTL ";
    if (reading.name.empty()) {
        text += "sin nombre";
    } else {
        text += "«" + ToUtf8(reading.name) + "»";
    }
    return text + ", " + std::to_string(reading.beatsPerMinute) + " ppm, " +
           Count(reading.symbols.size());
}

}  // namespace tecloria::ringtone
