// Feeds the ring-tone readers arbitrary input, once as UTF-8 text and once as raw code points,
// and stops with a trap whenever a reading breaks what must hold for every text: remarks inside
// the text and in its order, symbols the phone can hold, notation that converts back into keys
// entering exactly those symbols, RTTTL written from them that reads back to them.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <ringtone/ringtone.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "checks.h"
#include "utf8.h"

namespace {

using tecloria::composer::Symbol;
using tecloria::ringtone::Reading;

using tecloria::fuzz::Check;
using tecloria::fuzz::IsPhoneSymbol;

bool RemarksInside(const Reading& r, std::u32string_view text) {
    std::size_t previous = 0;
    for (const auto& remark : r.remarks) {
        if (remark.position > text.size() || remark.length > text.size() - remark.position) {
            return false;
        }
        if (remark.position < previous || remark.text.empty()) return false;
        previous = remark.position;
    }
    return r.remarks.size() <= tecloria::ringtone::kMaxRemarks;
}

void CheckReading(const Reading& r, std::u32string_view text) {
    Check(RemarksInside(r, text), "every remark points inside the text, in order");
    Check(std::all_of(r.symbols.begin(), r.symbols.end(), IsPhoneSymbol),
          "every symbol is one the phone has");
    Check(r.notation == tecloria::composer::NotationOf(r.symbols), "the notation is the symbols'");
    // The notes as written: one per symbol, the same but for the octave, which only RTTTL moves.
    Check(r.written.size() == r.symbols.size(), "a note as written for every symbol");
    for (std::size_t i = 0; i < r.written.size(); ++i) {
        Symbol written = r.written[i];
        Check(
            r.format == tecloria::ringtone::Format::Rtttl || written.octave == r.symbols[i].octave,
            "only RTTTL writes notes outside the phone's octaves");
        written.octave = r.symbols[i].octave;
        Check(written == r.symbols[i], "a note as written is its symbol but for the octave");
    }
    if (r.format == tecloria::ringtone::Format::Rtttl) {
        Check(tecloria::fuzz::IsPhoneTempo(r.tempo), "the tempo is one of the phone's");
    }

    // The notation converts, and its keys enter exactly the symbols read.
    const tecloria::conversion::ConversionResult converted =
        tecloria::fuzz::CheckNotationEnters(r.notation, r.symbols);
    const Reading keys = tecloria::ringtone::ReadKeyCode(converted.keys);
    Check(keys.symbols == r.symbols, "the key code of the notation reads back to the symbols");

    // Written as RTTTL, they read back, but for the sharp e and b that the phone plays plain.
    const Reading back =
        tecloria::ringtone::ReadRtttl(tecloria::ringtone::WriteRtttl(r.symbols, U"Tecloria", 125));
    Check(back.symbols.size() == r.symbols.size(), "the written RTTTL holds every symbol");
    for (std::size_t i = 0; i < r.symbols.size(); ++i) {
        Symbol heard = r.symbols[i];
        if (heard.letter == U'e' || heard.letter == U'b') heard.sharp = false;
        Check(back.symbols[i] == heard, "the written RTTTL reads back to the symbols");
    }
}

void CheckText(std::u32string_view text) {
    using tecloria::ringtone::Format;
    CheckReading(tecloria::ringtone::ReadRtttl(text), text);
    CheckReading(tecloria::ringtone::ReadKeyCode(text), text);
    CheckReading(tecloria::ringtone::ReadNotation(text), text);
    const Reading either = tecloria::ringtone::ReadRingtone(text);
    const Reading again = either.format == Format::Rtttl ? tecloria::ringtone::ReadRtttl(text)
                          : either.format == Format::Notation
                              ? tecloria::ringtone::ReadNotation(text)
                              : tecloria::ringtone::ReadKeyCode(text);
    Check(either.symbols == again.symbols && either.remarks == again.remarks,
          "ReadRingtone gives what the reader of its format gives");
    (void)tecloria::ringtone::ReadsAsRingtone(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckText(tecloria::fuzz::DecodeUtf8Lossy(data, size));
    CheckText(tecloria::fuzz::ReadRawCodePoints(data, size));
    return 0;
}
