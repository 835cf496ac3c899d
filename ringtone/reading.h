#pragma once

// What reading a ring tone gives: the composer's symbols, the melody notation they make, and
// remarks on everything in the read text that was not taken as it stood. Shared by the RTTTL
// reader (rtttl.h) and the key code reader (key_code.h).

#include <composer/composer.h>
#include <composer/text.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tecloria::ringtone {

enum class Format { KeyCode, Rtttl, Notation, Midi };

// A remark on a place of the read text: `position` and `length` count char32_t characters of
// that text, so position + length never exceeds its length (a remark on something missing has
// length 0). A MIDI file is no text: there `position` and `length` count symbols of the reading
// (midi_melody.h), and `position` is a byte of the file in the file's own remarks (midi_file.h).
// `text` is a short Spanish sentence in UTF-8.
struct Remark {
    std::size_t position = 0;
    std::size_t length = 0;
    std::string text;
    // Says where the reader placed notes among the phone's octaves. A window that fits the tune
    // from its notes as written (Reading::written) says that anew and leaves these out.
    bool aboutOctaves = false;
    bool operator==(const Remark&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Remark& remark);

// A reading keeps at most this many remarks; a text of garbage would otherwise make one per
// character. The others are only counted.
inline constexpr std::size_t kMaxRemarks = 1000;

struct Reading {
    Format format = Format::KeyCode;
    std::vector<composer::Symbol> symbols;
    // The same symbols with each note in the octave the tune wrote it in, before the reader placed
    // it among the phone's three (octave 0 is the one below the phone's first, 4 the one above its
    // third, and so on both ways). Fitting a tune to the phone starts from these, so that a note a
    // reader had to clamp is not kept clamped through a transposition. One per symbol, equal to it
    // but for the octave; for a key code, which only enters what the phone has, the symbols
    // themselves.
    std::vector<composer::Symbol> written;
    std::u32string notation;         // composer::NotationOf(symbols)
    std::vector<Remark> remarks;     // ordered by position
    std::size_t remarksLeftOut = 0;  // remarks beyond kMaxRemarks
    // Read from an RTTTL text or a MIDI file only:
    std::u32string name;
    int beatsPerMinute = 0;    // the text's b= (63 when it has none), or the MIDI file's tempo
    std::optional<int> tempo;  // the composer's tempo nearest to it (composer::NearestTempo)
    // Read from a MIDI file only: none of its voices looks like a tune (each plays chords most of
    // the time, or a bass line, or drums), so that the one read is only the nearest thing to one.
    bool noTune = false;
};

// Spaces, tabs, line breaks of every kind, the no-break space and the byte order mark: what the
// readers skip between the parts of a tune.
inline bool IsBlank(char32_t c) {
    switch (c) {
        case U' ':
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U'\u0085':
        case U'\u00A0':
        case U'\u2028':
        case U'\u2029':
        case U'\uFEFF':
            return true;
        default:
            return false;
    }
}

using composer::ToUtf8;

// A piece of the read text quoted in a remark: UTF-8, at most a dozen characters (longer pieces
// end in "…"), control characters and code points that are no characters shown as U+FFFD.
std::string Quote(std::u32string_view piece);

// The remark on a tune of more symbols than the phone holds, `whole` naming what was read: "El
// teléfono guarda 50 notas y silencios; el tono tiene 63: las 13 últimas no se guardarán".
std::string BeyondCapacity(std::string_view whole, std::size_t symbols);

// Collects remarks while a text is read: keeps the first kMaxRemarks, counts the rest, and hands
// them over ordered by position (remarks found later about earlier places, such as the octaves
// of a whole tune, fall into their place).
class RemarkList {
public:
    bool full() const { return kept_.size() >= kMaxRemarks; }

    // `text` is the remark's sentence, or a function that puts it together: that is called only
    // while the list still keeps remarks, so that a text of a million faults is read as fast as
    // a clean one.
    template <typename Text>
    void Add(std::size_t position, std::size_t length, Text&& text, bool aboutOctaves = false) {
        if (full()) {
            ++leftOut_;
        } else if constexpr (std::is_invocable_v<Text>) {
            kept_.push_back({position, length, text(), aboutOctaves});
        } else {
            kept_.push_back(
                {position, length, std::string(std::forward<Text>(text)), aboutOctaves});
        }
    }

    // Counts remarks left out elsewhere (those of a file read before) as left out here too.
    void CountLeftOut(std::size_t count) { leftOut_ += count; }

    void MoveInto(Reading& reading);
    // The same into any list of remarks and its count of those left out.
    void MoveInto(std::vector<Remark>& remarks, std::size_t& leftOut);

private:
    std::vector<Remark> kept_;
    std::size_t leftOut_ = 0;
};

}  // namespace tecloria::ringtone
