/*
 * Feeds whole files as bytes to ReadTuneFile and checks that the content alone decides how they
 * are read: as MIDI, bare or in RIFF, or as text in UTF-8 or Latin-1 that holds a ring tone. A
 * file that gives a tune leaves the problem empty and fills the reading; one that gives none
 * carries a sentence saying why. The size limit is tested at its exact edge.
 */
#include <gtest/gtest.h>
#include <ringtone/ringtone.h>
#include <ringtone/tune_file.h>

#include <string>
#include <string_view>

#include "midi_bytes.h"

namespace tecloria::ringtone {
namespace {

using ::tecloria::testing::Append;
using ::tecloria::testing::Bytes;
using ::tecloria::testing::BytesOf;
using ::tecloria::testing::MidiFileOf;
using ::tecloria::testing::Rmid;
using ::tecloria::testing::Track;
using ::tecloria::testing::TrackOfNotes;

// The tempo is in microseconds per quarter note: 60,000,000 / 480,000 = 125 ppm. Key 72 for one
// beat and 74 for half a beat read as 4c1 8d1; the third track is on channel 9, percussion, and
// must stay out of the melody.
Bytes Tune() {
    return MidiFileOf(
        1, 96,
        {Track().Name(0, "Tono").Tempo(0, 480'000).End(),
         TrackOfNotes({{0, 1, 72}, {1, 0.5, 74}}, 96), TrackOfNotes({{0, 2, 36, 9}}, 96)});
}

TEST(ReadTuneFile, ByWhatTheFileHolds) {
    struct Case {
        std::string_view what;
        Bytes bytes;
        bool midi;
        std::u32string_view notation;
        std::string_view summary;  // or the problem, when there is one
        bool problem = false;
    };
    // The byte F3 followed by a plain n is not valid UTF-8, so this text can only be read as
    // Latin-1.
    Bytes latin1 = BytesOf("Canci\xF3n:d=4,o=6,b=125:c,8d");
    // The UTF-8 literal is split after its mark because the C that follows would be taken as
    // another hex digit of \xBF. The picture needs its length of 16 given, since its bytes include
    // NULs.
    const Case cases[] = {
        {"a MIDI file", Tune(), true, U"4c1 8d1",
         "Archivo MIDI «Tono», 125 ppm, 2 notas y silencios"},
        {"a MIDI file in RIFF", Rmid(Tune()), true, U"4c1 8d1", "Archivo MIDI «Tono»"},
        {"RTTTL in UTF-8 with its mark",
         BytesOf("\xEF\xBB\xBF"
                 "Canci\xC3\xB3n:d=4,o=6,b=125:c,8d"),
         false, U"4c2 8d2", "Tono RTTTL «Canción», 125 ppm, 2 notas y silencios"},
        {"RTTTL in Latin-1", latin1, false, U"4c2 8d2", "Tono RTTTL «Canción»"},
        {"a key code", BytesOf("1 8 * (2) # 0\r\n"), false, U"8c2 8.#d2 8-",
         "Código de teclas, 3 notas y silencios"},
        {"a text of no tune", BytesOf("Lista de la compra"), false, U"",
         "El archivo no tiene ninguna melodía", true},
        {"an empty file", {}, false, U"", "El archivo está vacío", true},
        {"a picture", BytesOf(std::string_view("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)), false, U"",
         "no es de texto ni MIDI", true},
        {"a MIDI file of no notes", MidiFileOf(0, 96, {Track().Name(0, "Nada").End()}), true, U"",
         "El archivo MIDI no tiene notas", true},
        {"a MIDI file of drums", MidiFileOf(0, 96, {TrackOfNotes({{0, 1, 36, 9}}, 96)}), true, U"",
         "solo tiene percusión", true},
        {"a broken MIDI file", BytesOf("MThd"), true, U"", "no tiene notas", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TuneFile tune = ReadTuneFile(c.bytes);
        EXPECT_EQ(tune.midi, c.midi);
        EXPECT_EQ(tune.reading.notation, c.notation);
        // Searched for as a part, so a case may give only the telling words of a summary or
        // problem.
        const std::string said = c.problem ? tune.problem : Summary(tune.reading);
        EXPECT_NE(said.find(c.summary), std::string::npos) << said;
        EXPECT_EQ(tune.problem.empty(), !c.problem);
    }

    // Three tracks give two voices, as the first holds only the name and tempo. The chosen voice
    // is track 1, channel 0.
    const TuneFile midi = ReadTuneFile(Tune());
    EXPECT_EQ(midi.voice, (MidiVoice{1, 0}));
    ASSERT_EQ(midi.voices.size(), 2u);
    EXPECT_TRUE(midi.voices[0].melody);
    EXPECT_TRUE(midi.voices[1].percussion);
    EXPECT_EQ(midi.file.tracks.size(), 3u);
    EXPECT_EQ(ReadTuneFile(latin1).text, U"Canción:d=4,o=6,b=125:c,8d");
}

TEST(ReadTuneFile, NotLargerThanTheLimit) {
    // One byte over the limit is refused for its size; at exactly the limit the blanks are read
    // and found to hold no tune.
    Bytes large(kMaxTuneFileBytes + 1, std::byte{' '});
    EXPECT_NE(ReadTuneFile(large).problem.find("16 MB"), std::string::npos);
    large.pop_back();
    EXPECT_EQ(ReadTuneFile(large).problem, "El archivo no tiene ninguna melodía");
}

}  // namespace
}  // namespace tecloria::ringtone
