#pragma once

// The melody check: what a user should know before entering a converted tune on the phone, each
// remark naming its token, and how many presses the tune takes.

#include <guide/guide_steps.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tecloria::guide {

enum class RemarkKind {
    TooManySymbols,  // the phone keeps composer::kCapacity symbols: the tune is cut at `token`,
                     // and nothing after it is remarked on
    NoSharp,         // a sharp on e or b: the composer has none, the note sounds plain
    EmptyToken,      // the notation ignores it: two spaces in a row
    TooShort,        // ignored: one or two characters
    JoinedNotes,     // ignored: notes run together, as a line break without a space leaves them
    TooLong,         // ignored: six or more characters that are no notes run together
    NoSymbols,       // the tune has no note and no rest at all
};

struct Remark {
    RemarkKind kind = RemarkKind::NoSymbols;
    std::size_t token = 0;  // the token it names
    std::size_t step = 0;   // the step to show for it: its own, or the next one (GuideSteps::size()
                            // when the tune has no step after it)
    bool operator==(const Remark&) const = default;
};

// What it takes to enter the part of the tune the phone keeps.
struct KeyCounts {
    std::size_t symbols = 0;  // notes and rests the phone keeps: at most composer::kCapacity
    std::size_t leftOut = 0;  // notes and rests after them, which the phone does not keep
    std::size_t presses = 0;  // of the symbols kept, long presses included
    std::size_t longPresses = 0;
    double seconds = 0;  // the time to enter them, at kSecondsPerPress and kSecondsPerLongPress
};

inline constexpr double kSecondsPerPress = 0.4;
inline constexpr double kSecondsPerLongPress = 1.0;

struct MelodyCheck {
    std::vector<Remark> remarks;  // the cut first, then the others in the order of the tokens
    KeyCounts counts;
};

MelodyCheck CheckMelody(const GuideSteps& steps);

// The remark in plain Spanish, naming its token and where it stands as the steps number the
// notes and rests: "«8#e2» (nota 1): ...", "«c» (antes de la nota 3) es demasiado corto ...".
std::string RemarkText(const Remark& remark, const GuideSteps& steps);

// What the guide says once every key is pressed: "Listo: toda la melodía está introducida.", or
// for a tune longer than the phone holds, "Listo: se han introducido las 50 primeras de 63 notas
// y silencios."
std::string FinishedText(const GuideSteps& steps);

// "48 notas y silencios, 112 pulsaciones (6 largas). Se tarda alrededor de 51 s en introducirla,
// contando 0,4 s por pulsación y 1 s por pulsación larga." For a tune longer than the phone
// keeps, the part it keeps and the rest: "50 de 618 notas y silencios, 112 pulsaciones (6
// largas). Se tarda alrededor de 51 s en introducir las 50, contando ...; el resto, 568, no cabe
// en el teléfono."
std::string CountsText(const KeyCounts& counts);

// The notes an ignored token is made of when it is notes run together ("8c18d1": 8c1 and 8d1),
// or nothing.
std::vector<std::u32string_view> JoinedNotesOf(std::u32string_view token);

}  // namespace tecloria::guide
