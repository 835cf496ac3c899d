#include <ringtone/rtttl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace tecloria::ringtone {
namespace {

using composer::Symbol;

constexpr std::size_t npos = std::u32string_view::npos;
// Numbers are read up to this; longer runs of digits stay at it.
constexpr int kLargestNumber = 1'000'000;
// The phone's three octaves in RTTTL's numbering.
constexpr int kLowestOctave = 5;
constexpr int kHighestOctave = 7;

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
};

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }
bool IsValidDuration(int d) { return d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32; }
// Lengths beyond this are slips rather than lengths: none is published shorter than a 1/64.
constexpr int kShortestWrittenDuration = 64;
bool IsWrittenDuration(int d) { return d >= 1 && d <= kShortestWrittenDuration; }

struct Length {
    int duration = 0;
    bool dotted = false;
    bool operator==(const Length&) const = default;
};

// The phone's length, plain or dotted, nearest in time to a written 1/`written` (half as long again
// when dotted), for a note or, without the dotted 1/32 (whose half no rest has), for a pause. No
// written whole number lies halfway between two of the phone's lengths, so there is no tie to
// settle; the longer would be taken.
Length NearestLength(int written, bool dotted, bool rest) {
    // Lengths in whole notes as fractions a / b: the written one and a candidate 1/d, dotted 3/2d.
    const long long a = dotted ? 3 : 2;
    const long long b = 2LL * written;
    Length best;
    long long bestAway = 0;  // |a/b - c/e| * b * e, and e of the best, to compare across
    long long bestE = 1;
    for (const int d : {1, 2, 4, 8, 16, 32}) {
        for (const bool dot : {true, false}) {
            if (rest && dot && d == 32) continue;
            const long long c = dot ? 3 : 2;
            const long long e = 2LL * d;
            const long long away = a * e > c * b ? a * e - c * b : c * b - a * e;
            // away / (b e) < bestAway / (b bestE)
            if (best.duration == 0 || away * bestE < bestAway * e) {
                best = {d, dot};
                bestAway = away;
                bestE = e;
            }
        }
    }
    return best;
}

// "1/12", "1/16 con puntillo"
std::string LengthName(int duration, bool dotted) {
    return "1/" + std::to_string(duration) + (dotted ? " con puntillo" : "");
}
bool IsLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029' || c == U'\u0085';
}

class RtttlReader {
public:
    explicit RtttlReader(std::u32string_view text) : text_(text) {}

    Reading Read() {
        reading_.format = Format::Rtttl;
        const std::size_t n = text_.size();
        const std::size_t first = text_.find(U':');
        const std::size_t second = first == npos ? npos : text_.find(U':', first + 1);
        Span name{0, 0};
        Span defaults{0, 0};
        Span notes{n, n};
        bool haveNotes = true;
        if (first == npos) {
            notes = {0, n};
            Remark(0, 0,
                   "Faltan los dos puntos tras el nombre y tras los valores: todo se lee "
                   "como notas");
        } else if (second == npos) {
            const Span before{0, first};
            const Span after{first + 1, n};
            if (Holds(after, U'=') && !Holds(before, U'=')) {
                name = before;
                defaults = after;
                haveNotes = false;
                Remark(n, 0, "Faltan los dos puntos tras los valores y también las notas");
            } else if (Holds(before, U'=')) {
                defaults = before;
                notes = after;
                Remark(0, 0,
                       "Falta el nombre con sus dos puntos: el texto empieza por los valores");
            } else {
                name = before;
                notes = after;
                Remark(first, 1, "Faltan los valores y sus dos puntos: se usan d=4, o=6, b=63");
            }
        } else {
            name = {0, first};
            defaults = {first + 1, second};
            notes = {second + 1, n};
            EndAtNextTune(notes);
        }

        ReadName(name);
        ReadDefaults(defaults);
        if (haveNotes) ReadNotes(notes);
        PlaceOctaves();
        if (symbols_.size() > composer::kCapacity) {
            Remark(capacitySpan_, [&] { return BeyondCapacity("el tono", symbols_.size()); });
        }
        reading_.beatsPerMinute = beatsPerMinute_;
        reading_.tempo = composer::NearestTempo(beatsPerMinute_);
        if (*reading_.tempo != beatsPerMinute_ && beatsSpan_.size() > 0) {
            Remark(beatsSpan_, [&] {
                return "El teléfono no tiene b=" + std::to_string(beatsPerMinute_) +
                       ": se toca a " + std::to_string(*reading_.tempo) + " ppm";
            });
        }
        reading_.notation = composer::NotationOf(symbols_);
        reading_.symbols = std::move(symbols_);
        remarks_.MoveInto(reading_);
        return std::move(reading_);
    }

private:
    template <typename Text>
    void Remark(std::size_t position, std::size_t length, Text&& text) {
        remarks_.Add(position, length, std::forward<Text>(text));
    }
    template <typename Text>
    void Remark(Span span, Text&& text) {
        Remark(span.begin, span.size(), std::forward<Text>(text));
    }
    // A remark on where the notes were placed among the phone's octaves.
    template <typename Text>
    void OctaveRemark(Span span, Text&& text) {
        remarks_.Add(span.begin, span.size(), std::forward<Text>(text), true);
    }

    // Where `c` first stands in the span, or the span's end. Never looks beyond it, so that
    // reading stays in proportion to the text's length.
    std::size_t Find(Span span, char32_t c) const {
        return static_cast<std::size_t>(
            std::find(text_.begin() + span.begin, text_.begin() + span.end, c) - text_.begin());
    }
    bool Holds(Span span, char32_t c) const { return Find(span, c) != span.end; }

    std::size_t SkipBlanks(std::size_t i, std::size_t end) const {
        while (i < end && IsBlank(text_[i])) ++i;
        return i;
    }

    Span Trimmed(Span span) const {
        span.begin = SkipBlanks(span.begin, span.end);
        while (span.end > span.begin && IsBlank(text_[span.end - 1])) --span.end;
        return span;
    }

    std::string QuoteOf(Span span) const { return Quote(text_.substr(span.begin, span.size())); }

    // A colon among the notes is the next tune of a collection when a line break comes before
    // it: the notes end there.
    void EndAtNextTune(Span& notes) {
        const std::size_t third = text_.find(U':', notes.begin);
        if (third == npos) return;
        std::size_t lineBreak = third;
        while (lineBreak > notes.begin && !IsLineBreak(text_[lineBreak - 1])) --lineBreak;
        if (lineBreak == notes.begin) return;
        const std::size_t rest = SkipBlanks(lineBreak, notes.end);
        notes.end = lineBreak - 1;
        Remark(rest, text_.size() - rest, "Solo se lee el primer tono: lo que sigue se ignora");
    }

    void ReadName(Span span) {
        span = Trimmed(span);
        reading_.name.assign(text_.substr(span.begin, span.size()));
        if (Holds(span, U',')) {
            Remark(span, "El nombre lleva una coma: ¿faltan unos dos puntos?");
        }
    }

    // Digits from i on, blanks between them skipped. Returns where reading stopped; `digits`
    // spans the digits read.
    std::size_t ReadNumber(std::size_t i, std::size_t end, int& value, Span& digits) const {
        value = 0;
        digits = {i, i};
        while (i < end && IsDigit(text_[i])) {
            value = std::min(value * 10 + static_cast<int>(text_[i] - U'0'), kLargestNumber);
            digits.end = i + 1;
            i = SkipBlanks(i + 1, end);
        }
        return i;
    }

    // A written length, 1 to 64, which the notes then take to the phone's nearest; any other
    // number keeps `fallback`.
    int CheckedDuration(int value, Span digits, int fallback) {
        if (IsWrittenDuration(value)) return value;
        Remark(digits, [&] {
            return "Duración " + QuoteOf(digits) + " no válida (de 1 a 64): se usa " +
                   std::to_string(fallback);
        });
        return fallback;
    }

    // The phone's length for a note or pause written 1/`written`, dotted or not. A length the
    // phone lacks is said where the note writes it; for a note that takes d=, it was said at d=,
    // and is said again only where the note comes out otherwise (dotted, or a pause).
    Length PhoneLength(int written, bool dotted, bool rest, bool ownLength, Span at) {
        if (IsValidDuration(written)) return {written, dotted};
        const Length nearest = NearestLength(written, dotted, rest);
        if (ownLength || nearest != NearestLength(written, false, false)) {
            SayNearest(at, written, dotted, nearest);
        }
        return nearest;
    }

    void SayNearest(Span at, int written, bool dotted, Length nearest) {
        Remark(at, [&] {
            return "El teléfono no tiene " + LengthName(written, dotted) + ": se lee como " +
                   LengthName(nearest.duration, nearest.dotted);
        });
    }

    int CheckedOctave(int value, Span digits) {
        if (value >= 4 && value <= 8) return value;
        const int nearest = value < 4 ? 4 : 8;
        Remark(digits, [&] {
            return "Octava " + QuoteOf(digits) + " no válida (4 a 8): se lee como " +
                   std::to_string(nearest);
        });
        return nearest;
    }

    void ReadDefaults(Span section) {
        std::size_t i = section.begin;
        while (i < section.end) {
            const std::size_t end = Find({i, section.end}, U',');
            ReadDefault(Trimmed({i, end}));
            i = end + 1;
        }
    }

    void ReadDefault(Span entry) {
        if (entry.size() == 0) return;
        const std::size_t equals = Find(entry, U'=');
        if (equals == entry.end) {
            Remark(entry, [&] {
                return "«" + QuoteOf(entry) + "» no es un valor (d=, o= o b=): se ignora";
            });
            return;
        }
        const Span key = Trimmed({entry.begin, equals});
        if (key.size() != 1) return;  // another key: skipped
        const char32_t which = Lower(text_[key.begin]);
        if (which != U'd' && which != U'o' && which != U'b') return;

        const Span valueText = Trimmed({equals + 1, entry.end});
        int value = 0;
        Span digits;
        const std::size_t stop = ReadNumber(valueText.begin, valueText.end, value, digits);
        const bool number = digits.size() > 0 && stop == valueText.end;
        const std::string keyText(1, static_cast<char>(which));
        if (!number || (which == U'b' && value == 0)) {
            const int kept = which == U'd'   ? defaultDuration_
                             : which == U'o' ? defaultOctave_
                                             : beatsPerMinute_;
            Remark(valueText.size() > 0 ? valueText : entry, [&] {
                return "Valor «" + QuoteOf(valueText) + "» no válido para " + keyText +
                       "=: se usa " + std::to_string(kept);
            });
            return;
        }
        switch (which) {
            case U'd':
                defaultDuration_ = CheckedDuration(value, digits, defaultDuration_);
                if (defaultDuration_ == value && !IsValidDuration(value)) {
                    SayNearest(digits, value, false, NearestLength(value, false, false));
                }
                break;
            case U'o':
                defaultOctave_ = CheckedOctave(value, digits);
                break;
            default:
                beatsPerMinute_ = value;
                beatsSpan_ = digits;
                break;
        }
    }

    void ReadNotes(Span section) {
        if (SkipBlanks(section.begin, section.end) == section.end) {
            Remark(section.end, 0, "El tono no tiene notas");
            return;
        }
        // A note or pause between every two commas, a second pause for every dot at most.
        std::size_t most = 1;
        for (std::size_t i = section.begin; i < section.end; ++i) {
            most += text_[i] == U',' || text_[i] == U'.' ? 1 : 0;
        }
        symbols_.reserve(most);
        std::size_t i = section.begin;
        while (true) {
            const std::size_t end = Find({i, section.end}, U',');
            const Span note = Trimmed({i, end});
            if (note.size() > 0) {
                ReadNote(note);
            } else {
                // The section holds something, so a comma stands next to an empty note.
                const std::size_t comma = end < section.end ? end : i - 1;
                Remark(comma, 1, "Nota vacía entre comas: se salta");
            }
            if (end == section.end) break;
            i = end + 1;
        }
    }

    void TakeDot(std::size_t at, bool& dotted) {
        if (dotted) Remark(at, 1, "Un segundo puntillo: se ignora");
        dotted = true;
    }

    std::size_t ReadDots(std::size_t i, std::size_t end, bool& dotted) {
        if (i == end || text_[i] != U'.') return i;
        while (i < end && text_[i] == U'.') {
            TakeDot(i, dotted);
            i = SkipBlanks(i + 1, end);
        }
        return i;
    }

    void ReadNote(Span note) {
        int duration = 0;
        Span durationDigits;
        std::size_t i = ReadNumber(note.begin, note.end, duration, durationDigits);
        bool dotted = false;
        i = ReadDots(i, note.end, dotted);
        if (i == note.end) {
            Remark(note, [&] { return "Falta la nota en «" + QuoteOf(note) + "»: se salta"; });
            return;
        }
        char32_t letter = Lower(text_[i]);
        if (letter == U'h') letter = U'b';
        if (letter != U'p' && (letter < U'a' || letter > U'g')) {
            Remark(note, [&] {
                std::string what = "«" + Quote(text_.substr(i, 1)) +
                                   "» no es una nota (c d e f g a b h p): se salta";
                if (note.size() > 1) what += " «" + QuoteOf(note) + "»";
                return what;
            });
            return;
        }
        i = SkipBlanks(i + 1, note.end);
        bool sharp = false;
        const std::size_t sharpAt = i;
        if (i < note.end && (text_[i] == U'#' || text_[i] == U'_')) {
            sharp = true;
            i = SkipBlanks(i + 1, note.end);
        }
        i = ReadDots(i, note.end, dotted);
        int octave = 0;
        Span octaveDigits;
        i = ReadNumber(i, note.end, octave, octaveDigits);
        i = ReadDots(i, note.end, dotted);
        if (i < note.end) {
            const Span extra{i, note.end};
            Remark(extra, [&] { return "«" + QuoteOf(extra) + "» sobra en la nota: se ignora"; });
        }

        const bool ownLength = durationDigits.size() > 0 && IsWrittenDuration(duration);
        const int written = durationDigits.size() > 0
                                ? CheckedDuration(duration, durationDigits, defaultDuration_)
                                : defaultDuration_;
        const Length phone = PhoneLength(written, dotted, letter == U'p', ownLength,
                                         ownLength ? durationDigits : note);
        const int length = phone.duration;
        dotted = phone.dotted;
        if (letter == U'p') {
            if (sharp) Remark(sharpAt, 1, "Un silencio no lleva sostenido: se ignora");
            AddRest(length, note);
            if (dotted) {
                if (length < 32) {
                    AddRest(length * 2, note);
                } else {
                    Remark(note,
                           "Silencio de 1/32 con puntillo: no hay silencio de 1/64 para "
                           "la mitad, queda en 32-");
                }
            }
            return;
        }

        Symbol symbol;
        symbol.letter = letter;
        symbol.octave =
            octaveDigits.size() > 0 ? CheckedOctave(octave, octaveDigits) : defaultOctave_;
        symbol.duration = length;
        symbol.dotted = dotted;
        if (sharp) {
            if (letter == U'e') {
                symbol.letter = U'f';
            } else if (letter == U'b') {
                symbol.letter = U'c';
                ++symbol.octave;
            } else {
                symbol.sharp = true;
            }
        }
        if (symbol.octave < kLowestOctave || symbol.octave > kHighestOctave) {
            outside_.push_back({symbols_.size(), note});
        }
        lowest_ = std::min(lowest_, symbol.octave);
        highest_ = std::max(highest_, symbol.octave);
        Add(symbol, note);
    }

    void AddRest(int duration, Span note) {
        Symbol rest;
        rest.rest = true;
        rest.duration = duration;
        Add(rest, note);
    }

    void Add(const Symbol& symbol, Span note) {
        if (symbols_.size() == composer::kCapacity) capacitySpan_ = note;
        symbols_.push_back(symbol);
    }

    // Brings every note into the phone's three octaves and numbers them 1 to 3; the notes as the
    // tune wrote them stay in the reading beside them, numbered the same way (RTTTL's 4 is 0).
    void PlaceOctaves() {
        reading_.written = symbols_;
        for (Symbol& symbol : reading_.written) {
            if (!symbol.rest) symbol.octave -= kLowestOctave - 1;
        }
        int shift = 0;
        if (!outside_.empty()) {
            if (highest_ - lowest_ <= kHighestOctave - kLowestOctave) {
                shift =
                    lowest_ < kLowestOctave ? kLowestOctave - lowest_ : kHighestOctave - highest_;
                const int steps = shift < 0 ? -shift : shift;
                const std::string range = lowest_ == highest_
                                              ? "la octava " + std::to_string(lowest_)
                                              : "las octavas " + std::to_string(lowest_) + " a " +
                                                    std::to_string(highest_);
                OctaveRemark(outside_.front().note, [&] {
                    return "La melodía usa " + range + ": se toca " +
                           (steps == 1 ? std::string("una octava")
                                       : std::to_string(steps) + " octavas") +
                           (shift > 0 ? " más alta" : " más baja");
                });
            } else {
                for (const Outside& note : outside_) {
                    Symbol& symbol = symbols_[note.index];
                    const int played = std::clamp(symbol.octave, kLowestOctave, kHighestOctave);
                    OctaveRemark(note.note, [&] {
                        return "La octava " + std::to_string(symbol.octave) +
                               " no cabe en el teléfono (5 a 7): se toca en la " +
                               std::to_string(played);
                    });
                    symbol.octave = played;
                }
            }
        }
        const int move = shift - (kLowestOctave - 1);  // and numbered 1 to 3
        for (Symbol& symbol : symbols_) {
            if (!symbol.rest) symbol.octave += move;
        }
    }

    struct Outside {
        std::size_t index;  // in symbols_
        Span note;
    };

    std::u32string_view text_;
    Reading reading_;
    RemarkList remarks_;
    std::vector<Symbol> symbols_;
    std::vector<Outside> outside_;  // notes outside the phone's octaves, in the tune's order
    Span capacitySpan_;             // the note that does not fit in the phone any more
    int lowest_ = INT_MAX;          // the lowest and highest octave of the notes
    int highest_ = INT_MIN;
    int defaultDuration_ = kRtttlDefaultDuration;
    int defaultOctave_ = kRtttlDefaultOctave;
    int beatsPerMinute_ = kRtttlDefaultBeatsPerMinute;
    Span beatsSpan_;  // b='s digits, when the text gives them
};

// The most common value, the earlier one of `order` on a tie.
template <std::size_t N>
int MostCommon(const std::array<int, N>& order, const std::array<std::size_t, N>& counts) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < N; ++i) {
        if (counts[i] > counts[best]) best = i;
    }
    return order[best];
}

void AppendNumber(std::u32string& out, int value) {
    for (const char c : std::to_string(value)) out += static_cast<char32_t>(c);
}

}  // namespace

Reading ReadRtttl(std::u32string_view text) { return RtttlReader(text).Read(); }

std::u32string WriteRtttl(const std::vector<Symbol>& symbols, std::u32string_view name, int tempo) {
    // The usual defaults first, so that a tie keeps them.
    constexpr std::array<int, 6> kDurationOrder{4, 8, 16, 2, 32, 1};
    constexpr std::array<int, 3> kOctaveOrder{6, 5, 7};
    std::array<std::size_t, 6> durations{};
    std::array<std::size_t, 3> octaves{};
    for (const Symbol& symbol : symbols) {
        const auto d = std::find(kDurationOrder.begin(), kDurationOrder.end(), symbol.duration);
        if (d != kDurationOrder.end()) ++durations[d - kDurationOrder.begin()];
        if (symbol.rest) continue;
        const auto o = std::find(kOctaveOrder.begin(), kOctaveOrder.end(), symbol.octave + 4);
        if (o != kOctaveOrder.end()) ++octaves[o - kOctaveOrder.begin()];
    }
    const int duration = MostCommon(kDurationOrder, durations);
    const int octave = MostCommon(kOctaveOrder, octaves);

    std::u32string out;
    out.reserve(name.size() + 24 + symbols.size() * 6);
    for (const char32_t c : name) {
        if (c != U':' && !IsLineBreak(c)) out += c;
    }
    out += U":d=";
    AppendNumber(out, duration);
    out += U",o=";
    AppendNumber(out, octave);
    out += U",b=";
    AppendNumber(out, tempo);
    out += U':';
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const Symbol& symbol = symbols[i];
        if (i > 0) out += U',';
        if (symbol.duration != duration) AppendNumber(out, symbol.duration);
        if (symbol.rest) {
            out += U'p';
        } else {
            out += symbol.letter;
            if (symbol.sharp && symbol.letter != U'e' && symbol.letter != U'b') out += U'#';
            if (symbol.octave + 4 != octave) AppendNumber(out, symbol.octave + 4);
        }
        if (symbol.dotted) out += U'.';
    }
    return out;
}

}  // namespace tecloria::ringtone
