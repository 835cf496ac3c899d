/*
 * Checks a tune already laid out as steps and puts the findings into Spanish for the user.
 * CheckMelody walks the tokens and the steps side by side: a token that no step points to entered
 * nothing, and its length and content decide the kind of remark. A Remark holds just a kind and
 * two indices, so RemarkText must be given the same GuideSteps that CheckMelody saw. JoinedNotesOf
 * serves both, first to classify a token and later to list its notes. The counts are filled in
 * even when the tune is empty, and CountsText needs nothing else.
 */
#include <guide/melody_check.h>

#include <conversion/parse_token.h>

#include <algorithm>
#include <cmath>

namespace tecloria::guide {
namespace {

bool IsDuration(std::u32string_view d) {
    return d == U"1" || d == U"2" || d == U"4" || d == U"8" || d == U"16" || d == U"32";
}

// The lengths of the notes without dot ("8c1", "16#f2") that can start `text`.
std::vector<std::size_t> NoteLengthsAt(std::u32string_view text) {
    // At most one length comes out: after "1" the "6" of "16c1" is neither a letter nor a sharp,
    // so only the two-digit reading fits. For "16#f2", d is 2 and sharp 1, so n is 3 and the
    // length 5.
    std::vector<std::size_t> lengths;
    for (const std::size_t d : {std::size_t{2}, std::size_t{1}}) {
        if (text.size() < d || !IsDuration(text.substr(0, d))) continue;
        for (const std::size_t sharp : {std::size_t{0}, std::size_t{1}}) {
            const std::size_t n = d + sharp;
            // Must come before the reads below: it guarantees that text[d], text[n] and text[n +
            // 1] exist.
            if (text.size() < n + 2) continue;
            if (sharp == 1 && text[d] != U'#') continue;
            const char32_t letter = text[n];
            const char32_t octave = text[n + 1];
            if (letter >= U'a' && letter <= U'g' && octave >= U'1' && octave <= U'3') {
                lengths.push_back(n + 2);
            }
        }
    }
    return lengths;
}

// The note's name: the function of its key (c d e f g a b on keys 1 to 7).
std::string_view NoteName(char32_t letter) {
    // The position in the string is the key less one: f is at index 3, so it asks for key 4. A
    // letter outside a to g gives an empty name.
    const std::size_t index = std::u32string_view(U"cdefgab").find(letter);
    if (index == std::u32string_view::npos) return "";
    return KeyFunction(static_cast<char32_t>(U'1' + index));
}

// Where the remark's token stands, counted as the steps count the notes and rests: "nota 3" or
// "silencio 3" for the token that enters step 3, "antes de la nota 3" or "tras el silencio 12" for
// one that enters nothing.
std::string Where(const Remark& remark, const GuideSteps& steps) {
    // Needs at least one step, since size() - 1 wraps round at zero; Named and RemarkText test for
    // an empty tune first. The minimum lets a remark carry size() as its step and still refer to
    // the last one.
    const std::size_t step = std::min(remark.step, steps.size() - 1);
    const bool rest = steps.symbol(step).rest;
    const std::string name = (rest ? "silencio " : "nota ") + std::to_string(step + 1);
    const std::size_t token = steps.step(step).token;
    // The same token means that the remark is about this very step. A step with a later token is
    // the next one entered, hence "antes"; an earlier one can only be the last step, with the
    // ignored token behind it, hence "tras".
    if (token == remark.token) return name;
    if (token > remark.token) return (rest ? "antes del " : "antes de la ") + name;
    return (rest ? "tras el " : "tras la ") + name;
}

// "«8c1» (nota 3)", "«c» (antes de la nota 3)"
std::string Named(const Remark& remark, const GuideSteps& steps) {
    const std::string token = "«" + TokenForText(steps.tokens()[remark.token]) + "»";
    if (steps.empty()) return token;
    return token + " (" + Where(remark, steps) + ")";
}

// "2 min 10 s", "51 s"
std::string Duration(double seconds) {
    // Rounding comes before the split into units, so 59.6 gives "1 min" and not "60 s". From one
    // hour on the seconds are dropped: 3725 gives "1 h 2 min".
    const long total = std::lround(seconds);
    if (total < 60) return std::to_string(total) + " s";
    const long minutes = total / 60;
    const long rest = total % 60;
    if (minutes < 60) {
        return std::to_string(minutes) + " min" + (rest ? " " + std::to_string(rest) + " s" : "");
    }
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

}  // namespace

// A forward pass marks every position where a run of whole notes can end, then a backward pass
// collects the notes. The views returned point into the characters of `token`, which must outlive
// them.
std::vector<std::u32string_view> JoinedNotesOf(std::u32string_view token) {
    // reach[i]: the length of the note that ends a split of token[0, i) into notes, 0 for none.
    const std::size_t n = token.size();
    std::vector<std::size_t> reach(n + 1, 0);
    std::vector<bool> ok(n + 1, false);
    ok[0] = true;
    for (std::size_t i = 0; i < n; ++i) {
        // Lengths are positive and i rises, so whether position i can be reached is settled by the
        // time it is visited.
        if (!ok[i]) continue;
        for (const std::size_t length : NoteLengthsAt(token.substr(i))) {
            if (!ok[i + length]) {
                ok[i + length] = true;
                reach[i + length] = length;
            }
        }
    }
    std::vector<std::u32string_view> notes;
    if (!ok[n]) return notes;
    // Walks back from the end: for "8c18d1" reach[6] and reach[3] are both 3, so end goes 6, 3, 0.
    // Each note goes in at the front, which restores the reading order.
    for (std::size_t end = n; end > 0; end -= reach[end]) {
        notes.insert(notes.begin(), token.substr(end - reach[end], reach[end]));
    }
    // A single note is not a joined token, so it gives the same empty answer as text that does not
    // split.
    if (notes.size() < 2) notes.clear();
    return notes;
}

MelodyCheck CheckMelody(const GuideSteps& steps) {
    MelodyCheck check;
    KeyCounts& counts = check.counts;
    counts.symbols = steps.keptSize();
    counts.leftOut = steps.size() - steps.keptSize();
    counts.presses = steps.keptPressCount();
    counts.longPresses = steps.keptLongPressCount();
    // The presses include the long ones, which are taken out before the short rate applies: 10
    // presses, 2 of them long, take 8 × 0.4 + 2 × 1 = 5.2 s.
    counts.seconds = static_cast<double>(counts.presses - counts.longPresses) * kSecondsPerPress +
                     static_cast<double>(counts.longPresses) * kSecondsPerLongPress;

    // Returns before the code that uses steps.size() - 1. A tune of nothing but ignored tokens
    // therefore gets this one remark and none for the single tokens.
    if (steps.empty()) {
        check.remarks.push_back({RemarkKind::NoSymbols, 0, 0});
        return check;
    }
    const std::vector<std::u32string>& tokens = steps.tokens();
    // What the phone does not keep is one remark: the cut, and nothing about the tokens after it.
    std::size_t end = tokens.size();
    // Steps count from 0, so step kCapacity is the first one over the limit; a tune of exactly
    // kCapacity steps is not cut.
    if (steps.size() > composer::kCapacity) {
        end = steps.step(composer::kCapacity).token;
        check.remarks.push_back({RemarkKind::TooManySymbols, end, composer::kCapacity});
    }

    std::size_t next = 0;  // the first step whose token is not before the current one
    for (std::size_t t = 0; t < end; ++t) {
        while (next < steps.size() && steps.step(next).token < t) ++next;
        // Relies on the steps standing in token order, as `next` never goes back. With steps on
        // tokens 0 and 2, token 1 finds `next` at the second step, whose token is 2, and so counts
        // as ignored.
        if (next < steps.size() && steps.step(next).token == t) {
            const composer::Symbol& symbol = steps.symbol(next);
            if (symbol.sharp && (symbol.letter == U'e' || symbol.letter == U'b')) {
                check.remarks.push_back({RemarkKind::NoSharp, t, next});
            }
            continue;
        }
        // A token that enters nothing: the reading ignored it.
        const std::u32string& token = tokens[t];
        // Behind the last step there is no next one, so the last step is given; Where tells the
        // two cases apart by comparing tokens.
        const std::size_t target = next < steps.size() ? next : steps.size() - 1;
        // What is left when no test below applies: three or more characters that do not split into
        // at least two notes.
        RemarkKind kind = RemarkKind::TooLong;
        if (token.empty()) {
            kind = RemarkKind::EmptyToken;
        } else if (token.size() <= 2) {
            kind = RemarkKind::TooShort;
        } else if (!JoinedNotesOf(token).empty()) {
            kind = RemarkKind::JoinedNotes;
        }
        check.remarks.push_back({kind, t, target});
    }
    return check;
}

std::string RemarkText(const Remark& remark, const GuideSteps& steps) {
    switch (remark.kind) {
        case RemarkKind::NoSymbols:
            return "La melodía no tiene ninguna nota ni ningún silencio: no hay nada que "
                   "introducir.";
        case RemarkKind::TooManySymbols:
            return "Se cortará en " + Named(remark, steps) + ": la melodía tiene " +
                   std::to_string(steps.size()) + " notas y silencios y el teléfono guarda " +
                   std::to_string(composer::kCapacity) + "; desde ahí no se guarda nada.";
        case RemarkKind::NoSharp: {
            const std::string name(NoteName(steps.symbol(remark.step).letter));
            return Named(remark, steps) + ": el compositor no tiene " + name +
                   " sostenido; la nota suena como " + name + " natural.";
        }
        case RemarkKind::EmptyToken:
            // Uses Where directly, because Named would put an empty pair of quotes in the
            // sentence.
            return "Un elemento vacío" +
                   (steps.empty() ? std::string() : " " + Where(remark, steps)) +
                   ": quedaron dos espacios seguidos (un espacio a cada lado de un salto de "
                   "línea). No introduce nada.";
        case RemarkKind::TooShort:
            return Named(remark, steps) +
                   " es demasiado corto y no introduce nada: una nota lleva duración, letra de "
                   "la nota y octava (8c1); un silencio, duración y guion (8-).";
        case RemarkKind::JoinedNotes: {
            const std::vector<std::u32string_view> notes =
                JoinedNotesOf(steps.tokens()[remark.token]);
            std::string list;
            // Four notes at most are listed, while the sentence still gives the full number.
            const std::size_t shown = std::min<std::size_t>(notes.size(), 4);
            for (std::size_t i = 0; i < shown; ++i) {
                // The " y " goes before the last note of the token, not the last one shown: three
                // notes read "a, b y c", six read "a, b, c, d…".
                if (i > 0) list += i + 1 == notes.size() ? " y " : ", ";
                list += TokenForText(notes[i]);
            }
            if (shown < notes.size()) list += "…";
            return Named(remark, steps) + " no introduce nada: son " +
                   std::to_string(notes.size()) + " notas unidas (" + list +
                   "). Un salto de línea no separa las notas: hace falta un espacio entre ellas.";
        }
        case RemarkKind::TooLong:
            return Named(remark, steps) + " es demasiado largo para una nota y no introduce nada.";
    }
    // Reached only with a value outside the enumeration, as each kind above returns.
    return {};
}

std::string FinishedText(const GuideSteps& steps) {
    // The same limit as in CheckMelody, so this sentence speaks of a part exactly when there was a
    // remark about the cut.
    if (steps.size() <= composer::kCapacity) return "Listo: toda la melodía está introducida.";
    return "Listo: se han introducido las " + std::to_string(composer::kCapacity) +
           " primeras de " + std::to_string(steps.size()) + " notas y silencios.";
}

std::string CountsText(const KeyCounts& counts) {
    // The total decides between singular and plural, since the noun follows it: "50 de 63 notas y
    // silencios".
    const std::size_t all = counts.symbols + counts.leftOut;
    std::string text = counts.leftOut > 0 ? std::to_string(counts.symbols) + " de " : "";
    text += std::to_string(all) + (all == 1 ? " nota o silencio, " : " notas y silencios, ") +
            std::to_string(counts.presses) + (counts.presses == 1 ? " pulsación" : " pulsaciones");
    if (counts.longPresses > 0) {
        text += " (" + std::to_string(counts.longPresses) +
                (counts.longPresses == 1 ? " larga)" : " largas)");
    }
    text += '.';
    // With no presses there is no time to tell, and the text ends after the counts.
    if (counts.presses > 0) {
        // Under half a second rounds to no time at all, which no one would say.
        const std::string time = std::lround(counts.seconds) < 1
                                     ? "menos de 1 s"
                                     : "alrededor de " + Duration(counts.seconds);
        const std::string what = counts.leftOut > 0
                                     ? "introducir las " + std::to_string(counts.symbols)
                                     : std::string("introducirla");
        text += " Se tarda " + time + " en " + what +
                ", contando 0,4 s por pulsación y 1 s por pulsación larga";
        if (counts.leftOut == 1) {
            text += "; la última no cabe en el teléfono";
        } else if (counts.leftOut > 1) {
            text += "; el resto, " + std::to_string(counts.leftOut) + ", no cabe en el teléfono";
        }
        text += '.';
    }
    return text;
}

}  // namespace tecloria::guide
