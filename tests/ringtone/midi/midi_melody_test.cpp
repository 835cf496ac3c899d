/*
 * Checks how one voice of a MIDI file becomes a melody for the phone: its lengths, rests, octaves,
 * tempo, name and the remarks on what had to change. Tests write notes in beats, turn them into a
 * file, read it with ReadMidiFile and hand the result to ReadMidiMelody with a track and channel.
 * Further tests cover how a voice is picked and described when the user has not chosen one. The
 * last ones write RTTTL and generated tunes as MIDI and expect them back, allowing for the rests
 * that a MIDI file cannot keep apart.
 */
#include <composer/composer.h>
#include <gtest/gtest.h>
#include <ringtone/midi/midi_file.h>
#include <ringtone/midi/midi_melody.h>
#include <ringtone/ringtone.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "melody_generator.h"
#include "melody_symbols.h"
#include "midi_bytes.h"
#include "reading_expectations.h"

namespace tecloria::ringtone {
namespace {

using ::tecloria::composer::Symbol;
using ::tecloria::testing::BeatNote;
using ::tecloria::testing::Bytes;
using ::tecloria::testing::ExpectedRemark;
using ::tecloria::testing::MidiFileOf;
using ::tecloria::testing::MidiOfSymbols;
using ::tecloria::testing::RemarksAre;
using ::tecloria::testing::SymbolsOfMelody;
using ::tecloria::testing::Track;
using ::tecloria::testing::TrackOfNotes;

// Fine enough that the lengths used here fall on whole ticks: a dotted thirty-second, 0.1875 of a
// beat, is 90, and a third of a beat is 160.
constexpr int kTicks = 480;

// `beat` counts from the start of the file, not from the tempo before.
struct TempoAt {
    double beat;
    int microsecondsPerQuarter;
};

// Remark positions count symbols of the result here, not bytes of the file: {1, 2, ...} covers the
// second and third symbols, and a length of 0 marks a place between symbols or the tune as a
// whole. Rows that say nothing of tempo get one the phone has, so no tempo remark joins those
// expected.
struct MelodyCase {
    std::string_view what;
    std::vector<BeatNote> notes;
    std::u32string_view notation;
    std::vector<ExpectedRemark> remarks = {};
    double tail = 0;  // beats from the last note's end to the track's end
    std::vector<TempoAt> tempos = {{0, 600'000}};  // 100 beats a minute, one of the phone's
};

// Format 1: the tempos in a first track, the notes in the second.
MidiFile FileOf(const MelodyCase& c) {
    Track conductor;
    double at = 0;
    for (const TempoAt& tempo : c.tempos) {
        // The builder wants the distance from the last event, so beats 0 and 0.25 become deltas 0
        // and 120. Tempos must be listed in rising order: a negative difference has no valid
        // conversion to an unsigned number.
        conductor.Tempo(static_cast<std::uint32_t>((tempo.beat - at) * kTicks),
                        tempo.microsecondsPerQuarter);
        at = tempo.beat;
    }
    conductor.End();
    return ReadMidiFile(MidiFileOf(1, kTicks, {conductor, TrackOfNotes(c.notes, kTicks, c.tail)}));
}

void Check(const MelodyCase& c) {
    SCOPED_TRACE(c.what);
    const MidiFile file = FileOf(c);
    // The file itself must read without fault, so any remark found below comes from making the
    // melody.
    ASSERT_TRUE(file.remarks.empty());
    // Track 1, channel 0: track 0 holds just the tempos.
    const Reading reading = ReadMidiMelody(file, {1, 0});
    EXPECT_EQ(reading.format, Format::Midi);
    EXPECT_EQ(reading.notation, c.notation);
    EXPECT_EQ(reading.symbols, SymbolsOfMelody(c.notation));
    EXPECT_TRUE(RemarksAre(reading.remarks, c.remarks));
    // `written` has one entry for each symbol, as in the file before any octave shift. Callers can
    // pair the two lists by index as long as the sizes agree.
    ASSERT_EQ(reading.written.size(), reading.symbols.size());
    for (const Remark& remark : reading.remarks) {
        EXPECT_LE(remark.position + remark.length, reading.symbols.size()) << remark;
    }
}

// A symbol gives its length, a dot, a sharp, the letter and the phone's octave, where key 72 is c1
// and key 107 is b3, the highest. The phone has no ties, so a length without a symbol of its own
// turns into a shorter note and rests, or is rounded.
TEST(ReadMidiMelody, LengthsPitchesAndRests) {
    // What matters is that later notes stay on their beat. A note of 5 beats becomes a whole and a
    // quarter rest, since a dotted whole would last 6. One of 2.25 beats becomes a half, and the
    // quarter of a beat left over goes to the next note, which runs from beat 2 to 4 as a half. A
    // gap of a tenth of a beat is taken as articulation, not as a rest. The silence from beat 1 to
    // 21 is 20 beats and is cut to four whole rests.
    const MelodyCase cases[] = {
        {"quarter notes", {{0, 1, 72}, {1, 1, 74}, {2, 1, 76}}, U"4c1 4d1 4e1"},
        {"every length",
         {{0, 4, 72}, {4, 2, 72}, {6, 1, 72}, {7, 0.5, 72}, {7.5, 0.25, 72}, {7.75, 0.125, 72}},
         U"1c1 2c1 4c1 8c1 16c1 32c1"},
        {"every length dotted",
         {{0, 6, 72},
          {6, 3, 72},
          {9, 1.5, 72},
          {10.5, 0.75, 72},
          {11.25, 0.375, 72},
          {11.625, 0.1875, 72}},
         U"1.c1 2.c1 4.c1 8.c1 16.c1 32.c1"},
        {"sharps and the phone's octaves",
         {{0, 1, 73},
          {1, 1, 75},
          {2, 1, 78},
          {3, 1, 80},
          {4, 1, 82},
          {5, 1, 84},
          {6, 1, 97},
          {7, 1, 107}},
         U"4#c1 4#d1 4#f1 4#g1 4#a1 4c2 4#c3 4b3"},
        {"silences become rests", {{0, 1, 72}, {2, 1, 74}, {3.5, 0.5, 76}}, U"4c1 4- 4d1 8- 8e1"},
        {"a silence as the fewest rests, longest first",
         {{0, 1, 72}, {4, 1, 72}, {5.5, 1, 72}},
         U"4c1 2- 4- 4c1 8- 4c1"},
        {"a silence before the first note is left out, however short",
         {{1.5, 1, 72}},
         U"4c1",
         {{0, 0, "La voz empieza a 0:00,9: se dejan fuera los 1,5 tiempos de silencio de antes"}}},
        {"a silence of bars before the first note too",
         {{8, 1, 72}, {9, 1, 74}},
         U"4c1 4d1",
         {{0, 0, "La voz empieza a 0:04,8: se dejan fuera los 8 tiempos"}}},
        {"a lead-in of a beat",
         {{1, 1, 72}},
         U"4c1",
         {{0, 0, "La voz empieza a 0:00,6: se deja fuera el tiempo de silencio de antes"}}},
        {"a silence shorter than a bar at the end is kept", {{0, 1, 72}}, U"4c1 2- 4-", {}, 3},
        {"a bar of silence at the end is the other voices'", {{0, 1, 72}}, U"4c1", {}, 4},
        {"a long silence inside is shortened to 16 beats",
         {{0, 1, 72}, {21, 1, 74}},
         U"4c1 1- 1- 1- 1- 4d1",
         {{1, 0, "0:00,6: un silencio de 20 tiempos: se acorta a 16"}}},
        {"a note longer than a dotted whole",
         {{0, 8, 72}, {8, 1, 74}},
         U"1.c1 2- 4d1",
         {{0, 1, "0:00,0: una nota de 8 tiempos"}}},
        {"a 5-beat note before the next: a whole and a rest, the next on its beat",
         {{0, 5, 72}, {5, 1, 74}},
         U"1c1 4- 4d1"},
        {"between a half and a dotted half", {{0, 2.5, 72}, {2.5, 1, 74}}, U"2c1 8- 4d1"},
        {"between a dotted half and a whole", {{0, 3.5, 72}, {3.5, 0.5, 74}}, U"2.c1 8- 8d1"},
        {"a quarter of a beat early is carried on",
         {{0, 2.25, 72}, {2.25, 1.75, 74}},
         U"2c1 2d1",
         {{1, 1, "0:01,4: una duración que el teléfono no tiene"}}},
        {"notes a little short, as notation programs play them",
         {{0, 0.9, 72}, {1, 0.9, 74}, {2, 0.45, 76}, {2.5, 0.45, 77}, {3, 1.8, 79}},
         U"4c1 4d1 8e1 8f1 2g1"},
        {"notes a little long", {{0, 1.05, 72}, {1, 1.05, 74}, {2, 1, 76}}, U"4c1 4d1 4e1"},
    };
    for (const MelodyCase& c : cases) Check(c);
}

// Each row loses something on the way to the phone, or comes close to it. Rows that expect no
// remark matter as much: a doubled note, a legato overlap and tiny tempo changes must not be
// reported as losses.
TEST(ReadMidiMelody, WhatCouldNotBeKept) {
    // Starts are rounded, not lengths, so errors do not add up: triplets at 0, 1/3 and 2/3 move to
    // 0, 0.375 and 0.625, which gives 16., 16 and 16., one beat in all. Octaves shift as a whole
    // first: in the four-octave tune no shift leaves four notes outside, one octave up leaves one
    // and two octaves up leave two, so it moves one. Notes still outside keep their letter and
    // take the nearest octave.
    const MelodyCase cases[] = {
        {"a chord keeps its highest note",
         {{0, 1, 72}, {0, 1, 76}, {0, 1, 79}, {1, 1, 77}},
         U"4g1 4f1",
         {{0, 1, "0:00,0: un acorde: se toca su nota más alta"}}},
        {"chords in a row, one remark",
         {{0, 1, 72}, {0, 1, 76}, {1, 1, 74}, {1, 1, 77}, {2, 1, 76}, {2, 1, 79}, {3, 1, 72}},
         U"4e1 4f1 4g1 4c1",
         {{0, 3, "0:00,0: 3 acordes seguidos: se toca la nota más alta de cada uno"}}},
        {"a doubled note is no chord", {{0, 1, 72}, {0, 1, 72}, {1, 1, 74}}, U"4c1 4d1"},
        {"a chord played by hand, its notes a little apart",
         {{0, 1, 72}, {0.02, 1, 76}, {0.03, 0.97, 79}},
         U"4g1",
         {{0, 1, "un acorde"}}},
        {"a lower part under a held note is left out",
         {{0, 2, 79}, {0, 1, 72}, {1, 1, 74}, {2, 1, 76}},
         U"2g1 4e1",
         {{0, 1, "un acorde"}}},
        {"a note over a low one is no chord, nor is a legato overlap",
         {{0, 1.1, 72}, {1, 1.1, 76}, {2, 1, 74}, {2.5, 0.5, 79}},
         U"4c1 4e1 8d1 8g1"},
        {"triplets are rounded and the beat kept",
         {{0, 1.0 / 3, 72}, {1.0 / 3, 1.0 / 3, 74}, {2.0 / 3, 1.0 / 3, 76}, {1, 1, 77}},
         U"16.c1 16d1 16.e1 4f1",
         {{1, 2, "0:00,2: 2 notas con duraciones que el teléfono no tiene"}}},
        {"quarter-note triplets",
         {{0, 2.0 / 3, 72}, {2.0 / 3, 2.0 / 3, 74}, {4.0 / 3, 2.0 / 3, 76}, {2, 1, 77}},
         U"8.c1 8d1 8.e1 4f1",
         {{1, 2, "0:00,4: 2 notas con duraciones que el teléfono no tiene"}}},
        {"the nearest tempo",
         {{0, 1, 72}},
         U"4c1",
         {{0, 0, "El teléfono no tiene 120 ppm: se toca a 125 ppm"}},
         0,
         {{0, 500'000}}},
        {"the tempo the notes sound longest under, the changes in one remark",
         {{0, 1, 72}, {1, 1, 74}, {2, 1, 76}, {3, 1, 77}},
         U"4c1 4d1 4e1 4f1",
         {{0, 0, "El archivo cambia de tempo una vez, de 100 a 80 ppm; se toca a 80 ppm"}},
         0,
         {{0, 600'000}, {2, 750'000}, {2.5, 750'000}, {10, 500'000}}},
        {"a tempo spike at the first note is no tempo of the song",
         {{0, 1, 72}, {1, 1, 74}, {2, 1, 76}, {3, 1, 77}},
         U"4c1 4d1 4e1 4f1",
         {{0, 0, "El archivo cambia de tempo una vez, de 30 a 100 ppm; se toca a 100 ppm"}},
         0,
         {{0, 2'000'000}, {0.25, 600'000}}},
        {"a ritardando and a return: every change counted, the silences' seconds not",
         {{0, 1, 72}, {1, 2, 74}, {3, 1, 76}, {4, 1, 77}, {9, 1, 79}},
         U"4c1 2d1 4e1 4f1 1- 4g1",
         {{0, 0, "El archivo cambia de tempo 6 veces, de 40 a 100 ppm; se toca a 63 ppm"}},
         0,
         {{0, 600'000},
          {2, 700'000},
          {2.5, 800'000},
          {2.9, 1'000'000},
          {3.5, 600'000},
          {3.8, 1'000'000},
          {5, 1'500'000}}},
        {"changes that keep the tempo to the beat are none",
         {{0, 1, 72}, {1, 1, 74}},
         U"4c1 4d1",
         {},
         0,
         {{0, 600'000}, {0.5, 599'000}, {1, 601'000}}},
        {"a tempo before the first note is the tune's",
         {{1, 1, 72}},
         U"4c1",
         {{0, 0, "La voz empieza a 0:00,6"}},
         0,
         {{0, 500'000}, {0.5, 600'000}}},
        {"notes below the phone move up by whole octaves",
         {{0, 1, 60}, {1, 1, 62}, {2, 1, 71}},
         U"4c1 4d1 4b1",
         {{0, 1, "La melodía usa la octava 4: se toca una octava más alta"}}},
        {"notes above the phone move down",
         {{0, 1, 96}, {1, 1, 108}, {2, 1, 110}},
         U"4c2 4c3 4d3",
         {{1, 1, "La melodía usa las octavas 7 a 8: se toca una octava más baja"}}},
        {"a tune of four octaves moves by the octaves that leave the fewest notes outside",
         {{0, 1, 60},
          {1, 1, 64},
          {2, 1, 67},
          {3, 1, 72},
          {4, 1, 76},
          {5, 1, 79},
          {6, 1, 84},
          {7, 1, 87},
          {8, 1, 59}},
         U"4c1 4e1 4g1 4c2 4e2 4g2 4c3 4#d3 4b1",
         {{0, 1, "La melodía usa las octavas 3 a 6: se toca una octava más alta"},
          {8, 1, "0:04,8: octava 3 fuera del teléfono (5 a 7): se toca en la 5"}}},
        {"a tune wider than the phone is clamped note by note",
         {{0, 1, 48}, {1, 1, 72}, {2, 1, 100}, {3, 1, 120}},
         U"4c1 4c1 4e3 4c3",
         {{0, 1, "0:00,0: octava 3 fuera del teléfono (5 a 7): se toca en la 5"},
          {3, 1, "0:01,8: octava 9 fuera del teléfono (5 a 7): se toca en la 7"}}},
    };
    // The tempo rows weigh seconds of sounding notes. In the ritardando, 100 ppm sounds for 1.38
    // s, 60 for 1.8 s and 40 for 1.5 s, so 60 wins and the phone's nearest is 63. Had the silence
    // from beat 5 to 9 counted, 40 would have won with 7.5 s.
    for (const MelodyCase& c : cases) Check(c);
}

// A file that changes tempo at every beat says so in one remark, and plays at the tempo most of
// it keeps.
TEST(ReadMidiMelody, HundredsOfTempoChanges) {
    // The notation stays empty because this test reads the file itself and does not go through
    // Check, which would compare it.
    MelodyCase c{"380 changes", {}, U""};
    // Drops the default tempo of 100 at beat 0, so the loop's are the ones in the file.
    c.tempos.clear();
    for (int beat = 0; beat < 381; ++beat) {
        // Keys 72 to 83 stay in the phone's first octave, which keeps octave remarks out of the
        // result.
        c.notes.push_back({static_cast<double>(beat), 1, 72 + beat % 12});
        // 63 beats a minute but for every fourth beat, slower or faster in turn.
        const int beats = beat % 4 != 3 ? 63 : beat % 8 == 3 ? 55 : 72;
        // Beats 3, 7 and so on to 379 are the odd ones, 95 in all, and each makes two changes, one
        // away from 63 and one back: 190. The integer division gives 952380 for 63, which still
        // reads back as 63.
        c.tempos.push_back({static_cast<double>(beat), 60'000'000 / beats});
    }
    const Reading reading = ReadMidiMelody(FileOf(c), {1, 0});
    EXPECT_EQ(reading.beatsPerMinute, 63);
    EXPECT_EQ(reading.tempo, 63);
    EXPECT_TRUE(RemarksAre(
        reading.remarks,
        {{0, 0, "El archivo cambia de tempo 190 veces, de 55 a 72 ppm; se toca a 63 ppm"},
         {50, 331, "El teléfono guarda 50 notas"}}));
}

// Sixty notes on purpose: more than the phone stores, and two octaves too low, so both remarks
// must appear together.
TEST(ReadMidiMelody, WrittenOctavesNameAndCapacity) {
    std::vector<BeatNote> notes;
    for (int i = 0; i < 60; ++i) notes.push_back({i * 0.5, 0.5, 48 + i % 12});
    const Bytes bytes = MidiFileOf(
        1, kTicks,
        {Track().Name(0, "Canción").Tempo(0, 480'000).End(), TrackOfNotes(notes, kTicks, 0, "")});
    const MidiFile file = ReadMidiFile(bytes);
    const Reading reading = ReadMidiMelody(file, {1, 0});
    // The reading keeps all 60 symbols. The limit of 50 is told in a remark on the last ten, and
    // nothing is cut here.
    ASSERT_EQ(reading.symbols.size(), 60u);
    EXPECT_EQ(reading.name, U"Canción");  // the song's name when the track has none
    EXPECT_EQ(reading.beatsPerMinute, 125);
    EXPECT_EQ(reading.tempo, 125);
    EXPECT_EQ(Summary(reading), "Archivo MIDI «Canción», 125 ppm, 60 notas y silencios");
    // Key 48 is two octaves below the phone's first: written there, played two octaves higher.
    EXPECT_EQ(reading.written[0].octave, -1);
    EXPECT_EQ(reading.symbols[0].octave, 1);
    for (std::size_t i = 0; i < reading.symbols.size(); ++i) {
        Symbol moved = reading.written[i];
        // The shift is the same for the whole tune, so adding two octaves to each written symbol
        // must give the played one, with letter, sharp and length untouched.
        moved.octave += 2;
        EXPECT_EQ(moved, reading.symbols[i]);
    }
    EXPECT_TRUE(RemarksAre(reading.remarks,
                           {{0, 1, "La melodía usa la octava 3: se toca 2 octavas más alta"},
                            {50, 10,
                             "El teléfono guarda 50 notas y silencios; el tono tiene 60: las 10 "
                             "últimas no se guardarán"}}));

    // No tempo event here: the MIDI default of 120 applies, which the phone lacks, hence 125 in
    // the summary.
    const MidiFile named =
        ReadMidiFile(MidiFileOf(0, kTicks, {TrackOfNotes({{0, 1, 72}}, kTicks, 0, "Mi tono")}));
    EXPECT_EQ(ReadMidiMelody(named, {0, 0}).name, U"Mi tono");
    EXPECT_EQ(Summary(ReadMidiMelody(named, {0, 0})),
              "Archivo MIDI «Mi tono», 125 ppm, 1 nota o silencio");  // the tempo it plays at
}

// The song's name: a first track of no notes names it, unless its name is no title.
TEST(ReadMidiMelody, TheSongsName) {
    struct Case {
        std::string_view first;  // the first track's name
        bool firstHasNotes;
        std::string_view voice;  // the name of the track read
        std::u32string_view name;
    };
    const Case cases[] = {
        {"Green Sleeves", false, "Solo-Right", U"Green Sleeves"},
        {"Für Elise", false, "Staff", U"Für Elise"},
        {"Canción", false, "", U"Canción"},
        {"Track 1", false, "Melodía", U"Melodía"},
        {"control track", false, "Voz", U"Voz"},
        {"-", false, "Flauta", U"Flauta"},
        {"Tempo Track", false, "", U""},
        {"", false, "Lead", U"Lead"},
        {"Green Sleeves", false, "", U"Green Sleeves"},
        // A first track of notes is a voice: its name is its instrument's, not the song's.
        {"Piano", true, "Voz", U"Voz"},
        // A generic name is no name for the song: the window gives it the file's.
        {"", false, "Track 2", U""},
        {"Staff", false, "Staff 2", U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + std::string(c.voice));
        // Both kinds of first track carry the same sort of name; what differs is whether a note
        // follows. The voice read is always track 1, so the first track can matter through its
        // name alone.
        const Track first = c.firstHasNotes ? TrackOfNotes({{0, 1, 60}}, kTicks, 0, c.first)
                                            : Track().Name(0, c.first).End();
        const MidiFile file = ReadMidiFile(
            MidiFileOf(1, kTicks, {first, TrackOfNotes({{0, 1, 72}}, kTicks, 0, c.voice)}));
        EXPECT_EQ(ReadMidiMelody(file, {1, 0}).name, c.name);
    }
}

// With no tempo in the file, 500 ticks at 1000 a second last half a second, a quarter at 120 beats
// a minute, and 250 make an eighth.
TEST(ReadMidiMelody, TimedInFramesAndFormatTwo) {
    // 25 frames of 40 ticks: 1000 ticks a second; at 120 beats a minute a beat is 500 ticks.
    const MidiFile smpte = ReadMidiFile(MidiFileOf(
        0, 0xE728, {Track().On(0, 0, 72).Off(500, 0, 72).On(0, 0, 74).Off(250, 0, 74).End()}));
    const Reading frames = ReadMidiMelody(smpte, {0, 0});
    EXPECT_EQ(frames.notation, U"4c1 8d1");
    EXPECT_EQ(frames.beatsPerMinute, 120);

    // Each track of format 2 has its own tempo and name.
    const MidiFile two = ReadMidiFile(
        MidiFileOf(2, 96,
                   {Track().Name(0, "Uno").Tempo(0, 400'000).On(0, 0, 72).Off(96, 0, 72).End(),
                    Track().Name(0, "Dos").Tempo(0, 300'000).On(0, 0, 74).Off(48, 0, 74).End()}));
    // 300,000 microseconds a quarter is 200 beats a minute, and 400,000 is 150. Taking the first
    // track's tempo for the second voice would give 150 twice.
    const Reading second = ReadMidiMelody(two, {1, 0});
    EXPECT_EQ(second.notation, U"8d1");
    EXPECT_EQ(second.beatsPerMinute, 200);
    EXPECT_EQ(second.name, U"Dos");
    EXPECT_EQ(ReadMidiMelody(two, {0, 0}).beatsPerMinute, 150);
}

TEST(ReadMidiMelody, AVoiceWithNoNotesAndTheFilesRemarks) {
    Bytes bytes = ::tecloria::testing::Header(0, 3, 96);
    ::tecloria::testing::Append(
        bytes,
        ::tecloria::testing::Chunk("MTrk", Track().On(0, 0, 72).Off(96, 0, 72).End().bytes()));
    const MidiFile file = ReadMidiFile(bytes);
    // Track 0 exists but has nothing on channel 5, which gives "no tiene notas"; track 4 below
    // does not exist and gets other words. The file's own remark is carried over at position 0
    // with length 0, since its byte offset means nothing in a list of symbols.
    const Reading none = ReadMidiMelody(file, {0, 5});
    EXPECT_TRUE(none.symbols.empty());
    EXPECT_TRUE(
        RemarksAre(none.remarks, {{0, 0, "anuncia 3 pistas y hay 1"}, {0, 0, "no tiene notas"}}));
    // Even an empty reading has a tempo that the phone can play.
    EXPECT_EQ(none.tempo, 125);
    EXPECT_TRUE(RemarksAre(ReadMidiMelody(file, {4, 0}).remarks,
                           {{0, 0, "anuncia 3 pistas"}, {0, 0, "no tiene esa voz"}}));
    EXPECT_EQ(ReadMidiMelody(file, {0, 0}).notation, U"4c1");
}

// At one tick a quarter the silence is 1000 × 268435455 beats, far beyond 32 bits. Tick sums must
// hold that much, and the rests must be shortened before they are written out one by one.
TEST(ReadMidiMelody, SilencesOfAges) {
    // A thousand of the longest delta times between two notes, at one tick a quarter note.
    Track track;
    track.On(0, 0, 72).Off(1, 0, 72);
    for (int i = 0; i < 1000; ++i) track.Meta(0x0FFFFFFF, 0x01, "");
    track.On(0, 0, 74).Off(1, 0, 74).End();
    const Reading reading = ReadMidiMelody(ReadMidiFile(MidiFileOf(0, 1, {track})), {0, 0});
    EXPECT_EQ(reading.notation, U"4c1 1- 1- 1- 1- 4d1");
    EXPECT_TRUE(RemarksAre(
        reading.remarks, {{0, 0, "El teléfono no tiene 120 ppm"},
                          {1, 0, "0:00,5: un silencio de 268435455000 tiempos: se acorta a 16"}}));
}

// A track of chords, a bass line, drums and a tune: the tune is chosen, the drums listed last.
std::vector<BeatNote> Tune(int channel) {
    std::vector<BeatNote> notes;
    const int keys[] = {76, 74, 72, 74, 76, 76, 76, 79, 81, 79, 76, 74};
    for (int i = 0; i < 32; ++i) notes.push_back({i * 0.5, 0.5, keys[i % 12], channel});
    return notes;
}
// Three keys struck together and held for a whole bar, four times: 12 notes, with a chord sounding
// from start to end.
std::vector<BeatNote> Chords(int channel) {
    std::vector<BeatNote> notes;
    for (int bar = 0; bar < 4; ++bar) {
        for (const int key : {60, 64, 67}) notes.push_back({bar * 4.0, 4, key, channel});
    }
    return notes;
}
// One note at a time like the tune, but low and swinging between two keys.
std::vector<BeatNote> Bass(int channel) {
    std::vector<BeatNote> notes;
    for (int i = 0; i < 16; ++i) notes.push_back({i * 1.0, 1, i % 2 == 0 ? 36 : 43, channel});
    return notes;
}
// Channel 9, counted from zero, is the General MIDI percussion channel, where keys stand for
// instruments and not for pitches.
std::vector<BeatNote> Drums() {
    std::vector<BeatNote> notes;
    for (int i = 0; i < 64; ++i) notes.push_back({i * 0.25, 0.25, 42 + i % 5 * 10, 9});
    return notes;
}

TEST(Voices, TheTuneIsChosenAndTheDrumsListedLast) {
    // The drums come first in the file, so listing them last shows that the order is not simply
    // the file's.
    const MidiFile file = ReadMidiFile(
        MidiFileOf(1, kTicks,
                   {TrackOfNotes(Drums(), kTicks), TrackOfNotes(Chords(0), kTicks, 0, "Piano"),
                    TrackOfNotes(Bass(1), kTicks), TrackOfNotes(Tune(2), kTicks)}));
    EXPECT_EQ(Voices(file), (std::vector<MidiVoice>{{1, 0}, {2, 1}, {3, 2}, {0, 9}}));
    EXPECT_EQ(DefaultVoice(file), (MidiVoice{3, 2}));

    // The facts follow the order of Voices, not of the tracks, so index 3 is the drums of track 0.
    // Tracks and channels count from zero in the code and from one in the texts: track 2 without a
    // name is "Pista 3".
    const std::vector<VoiceFacts> facts = DescribeVoices(file);
    ASSERT_EQ(facts.size(), 4u);
    EXPECT_EQ(facts[0].name, "Piano");
    EXPECT_EQ(facts[0].range, "C4 a G4");
    EXPECT_DOUBLE_EQ(facts[0].chordShare, 1.0);
    EXPECT_EQ(facts[1].name, "Pista 3");
    EXPECT_EQ(facts[1].notes, 16u);
    EXPECT_EQ(facts[3].instrument, "Batería estándar");
    EXPECT_TRUE(facts[3].percussion);
    EXPECT_FALSE(facts[0].melody);
    EXPECT_TRUE(facts[2].melody);
    EXPECT_EQ(Describe(facts[2]),
              "Pista 4 (canal 3): Piano de cola, 32 notas, C5 a A5, sin acordes");
    EXPECT_EQ(Describe(facts[0]),
              "Piano (canal 1): Piano de cola, 12 notas, C4 a G4, acordes el 100 % del tiempo");

    // The drums alone are no tune: nothing is chosen.
    const MidiFile drums = ReadMidiFile(MidiFileOf(0, kTicks, {TrackOfNotes(Drums(), kTicks)}));
    EXPECT_EQ(Voices(drums), (std::vector<MidiVoice>{{0, 9}}));
    // {0, 0} is also the answer when nothing can be chosen, and for a file with no tracks. It
    // names a voice without notes, so reading it yields an empty melody, not the drums.
    EXPECT_EQ(DefaultVoice(drums), (MidiVoice{0, 0}));
    EXPECT_TRUE(ReadMidiMelody(drums, DefaultVoice(drums)).symbols.empty());
    EXPECT_EQ(DefaultVoice(ReadMidiFile({})), (MidiVoice{0, 0}));
}

TEST(Voices, NamesAndInstrumentsWeighInTheChoice) {
    // Two lines alike but for the name: the one named as the tune wins, whichever comes first.
    for (const char* name : {"Melody", "Voz principal", "Lead"}) {
        // Both tracks hold the same notes on the same channel, and the named one stands second, so
        // it cannot win by coming first.
        const MidiFile file = ReadMidiFile(MidiFileOf(
            1, kTicks,
            {TrackOfNotes(Tune(0), kTicks, 0, "Flauta"), TrackOfNotes(Tune(0), kTicks, 0, name)}));
        EXPECT_EQ(DefaultVoice(file), (MidiVoice{1, 0})) << name;
    }
    // Channels of one format-0 track: the bass sound is not the tune though it is high.
    Track track;
    track.Program(0, 0, 33).Program(0, 1, 73);
    // The instruments are set in a track without notes and reach the voices by channel. Both
    // voices play the same keys, so just the bass sound of channel 0 can tip the choice to the
    // other.
    const MidiFile file =
        ReadMidiFile(MidiFileOf(1, kTicks,
                                {Track().Program(0, 0, 33).Program(0, 1, 73).End(),
                                 TrackOfNotes(Tune(0), kTicks), TrackOfNotes(Tune(1), kTicks)}));
    EXPECT_EQ(DefaultVoice(file), (MidiVoice{2, 1}));
    const std::vector<VoiceFacts> facts = DescribeVoices(file);
    EXPECT_EQ(facts[0].instrument, "Bajo eléctrico");  // from the first track, the same channel
    EXPECT_EQ(facts[1].instrument, "Flauta");
    EXPECT_EQ(facts[1].program, 73);
}

// A second melody line: an octave and more above the tune, in leaps, through three bars of four.
std::vector<BeatNote> SecondLine(int channel) {
    std::vector<BeatNote> notes;
    const int keys[] = {96, 103, 98, 105, 100, 107, 96, 101};
    for (int i = 8; i < 32; ++i) notes.push_back({i * 0.5, 0.5, keys[i % 8], channel});
    return notes;
}
// The tune played by two parts on the same keys.
std::vector<BeatNote> Doubled(std::vector<BeatNote> notes) {
    // The count is taken before the loop because each push makes the list longer; testing against
    // the live size would never end.
    const std::size_t count = notes.size();
    for (std::size_t i = 0; i < count; ++i) notes.push_back(notes[i]);
    // The copies were added at the end. Sorting by start puts each next to its original, and a
    // stable sort keeps the two in order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const BeatNote& a, const BeatNote& b) { return a.start < b.start; });
    return notes;
}

// Without track names, as most files come: the voice is judged by what it plays, in any order.
TEST(Voices, TheTuneIsFoundWithoutNames) {
    struct Case {
        std::string_view what;
        std::vector<std::vector<BeatNote>> tracks;  // the tune first
    };
    const Case cases[] = {
        {"a second line above the tune and a piano", {Tune(0), SecondLine(1), Chords(2)}},
        {"a tune doubled on the same keys is no chord", {Doubled(Tune(0)), SecondLine(1)}},
        {"a bass line, chords and drums", {Tune(2), Bass(1), Chords(0), Drums()}},
    };
    for (const Case& c : cases) {
        // The order starts ascending, which next_permutation needs to go through all arrangements:
        // 6 for three tracks, 24 for four.
        std::vector<std::size_t> order(c.tracks.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        do {
            std::vector<Track> tracks;
            for (const std::size_t t : order) tracks.push_back(TrackOfNotes(c.tracks[t], kTicks));
            const MidiFile file = ReadMidiFile(MidiFileOf(1, kTicks, tracks));
            // Entry 0 of the case is the tune, so the place of 0 in the order is the track it was
            // written to.
            const std::size_t tune =
                static_cast<std::size_t>(std::find(order.begin(), order.end(), 0) - order.begin());
            EXPECT_EQ(DefaultVoice(file).track, tune) << c.what;
            EXPECT_FALSE(ReadMidiMelody(file, DefaultVoice(file)).noTune) << c.what;
        } while (std::next_permutation(order.begin(), order.end()));
    }
    const MidiFile doubled =
        ReadMidiFile(MidiFileOf(0, kTicks, {TrackOfNotes(Doubled(Tune(0)), kTicks)}));
    // Two notes on the same key at once are one pitch, so none of the time counts as a chord.
    EXPECT_DOUBLE_EQ(DescribeVoices(doubled).front().chordShare, 0);
}

// Chords, a bass line and drums: something is read, and the summary says it is no tune.
TEST(Voices, AFileWithNoTuneSaysSo) {
    const MidiFile file =
        ReadMidiFile(MidiFileOf(1, kTicks,
                                {TrackOfNotes(Chords(0), kTicks), TrackOfNotes(Bass(1), kTicks),
                                 TrackOfNotes(Drums(), kTicks)}));
    // A voice is still chosen and read, since chords have a top line to play. The verdict comes
    // apart from that, in noTune.
    const Reading reading = ReadMidiMelody(file, DefaultVoice(file));
    EXPECT_FALSE(reading.symbols.empty());
    EXPECT_TRUE(reading.noTune);
    EXPECT_TRUE(Summary(reading).ends_with("; ninguna voz parece una melodía")) << Summary(reading);
    // So does any voice of it the user picks.
    EXPECT_TRUE(ReadMidiMelody(file, {2, 9}).noTune);
}

// As many voices as tracks, each judged on its own notes, an instrument set in one track for all.
TEST(Voices, AHundredThousandTracks) {
    // The first track sets the instrument and has no notes, so it makes no voice. That leaves
    // 100,000 voices, the last one in track 100001 counting from one. Work that went through the
    // whole file for each voice would grow with the square of this number.
    std::vector<Track> tracks{Track().Program(0, 0, 73).End()};
    for (int i = 0; i < 100'000; ++i) tracks.push_back(Track().On(i, 0, 72).Off(1, 0, 72).End());
    const MidiFile file = ReadMidiFile(MidiFileOf(1, 96, tracks));
    const std::vector<VoiceFacts> facts = DescribeVoices(file);
    ASSERT_EQ(facts.size(), 100'000u);
    EXPECT_EQ(facts.back().instrument, "Flauta");
    EXPECT_EQ(facts.back().name, "Pista 100001");
}

// The octave is the key divided by 12, less one: 78 is 6 times 12 and 6 over, which gives F# in
// octave 5. Key 0 therefore lies in octave -1.
TEST(Voices, NamesOfKeysAndInstruments) {
    EXPECT_EQ(NoteName(60), "C4");
    EXPECT_EQ(NoteName(72), "C5");
    EXPECT_EQ(NoteName(78), "F#5");
    EXPECT_EQ(NoteName(0), "C-1");
    EXPECT_EQ(NoteName(127), "G9");
    // Numbers outside 0 to 127 give the name of the nearest end and do not fail: -1 reads as 0 and
    // 128 as 127.
    const std::pair<int, std::string_view> instruments[] = {
        {0, "Piano de cola"},
        {24, "Guitarra española"},
        {33, "Bajo eléctrico"},
        {40, "Violín"},
        {61, "Sección de metales"},
        {83, "Sintetizador solista soplado"},      // "chiff", the breath of a flute's attack
        {84, "Sintetizador solista de guitarra"},  // "charang", a distorted guitar's sound
        {88, "Colchón de fantasía"},               // "new age"
        {127, "Disparo"},
        {-1, "Piano de cola"},
        {128, "Disparo"},
    };
    for (const auto& [program, name] : instruments) EXPECT_EQ(InstrumentName(program), name);
    // Most numbers have no kit of their own. 26 takes the name of 24 although 25 has its own, and
    // 57 goes back to the standard kit, as do numbers below zero.
    const std::pair<int, std::string_view> kits[] = {
        {0, "Batería estándar"},        {7, "Batería estándar"},
        {8, "Batería de sala"},         {16, "Batería de potencia"},
        {24, "Batería electrónica"},    {25, "Batería de caja de ritmos"},
        {26, "Batería electrónica"},    {32, "Batería de jazz"},
        {40, "Batería con escobillas"}, {48, "Percusión de orquesta"},
        {56, "Efectos de sonido"},      {57, "Batería estándar"},
        {127, "Batería de MT-32"},      {-5, "Batería estándar"},
    };
    for (const auto& [program, name] : kits) EXPECT_EQ(DrumKitName(program), name) << program;
    // The drums of a voice list are named by their kit.
    const MidiFile brushes = ReadMidiFile(
        MidiFileOf(1, kTicks, {Track().Program(0, 9, 40).End(), TrackOfNotes(Drums(), kTicks)}));
    EXPECT_EQ(DescribeVoices(brushes).front().instrument, "Batería con escobillas");
}

// A MIDI file written from an RTTTL tune reads back as that tune's own reading, but for rests
// before its first note: those are left out, with a remark.
void CheckRoundTrip(std::u32string_view rtttl, int octaves = 0) {
    SCOPED_TRACE(::testing::PrintToString(std::u32string(rtttl)));
    const Reading tune = ReadRtttl(rtttl);
    const std::string name = ToUtf8(tune.name);
    const auto firstNote = std::find_if(tune.symbols.begin(), tune.symbols.end(),
                                        [](const Symbol& symbol) { return !symbol.rest; });
    const std::vector<Symbol> played(firstNote, tune.symbols.end());
    for (const int format : {0, 1}) {
        for (const int ticks : {96, 480, 384}) {
            const MidiFile file = ReadMidiFile(
                MidiOfSymbols(tune.symbols, name, tune.beatsPerMinute, ticks, format, octaves));
            Reading back = ReadMidiMelody(file, DefaultVoice(file));
            EXPECT_EQ(back.symbols, played) << format << " " << ticks;
            EXPECT_EQ(back.notation, composer::NotationOf(played));
            if (firstNote != tune.symbols.begin()) {
                // The RTTTL reading has no such remark. It is looked for by its fixed start and
                // end, since the time and beats between them vary, and then removed so that the
                // two lists can be compared one to one.
                const auto leadIn =
                    std::find_if(back.remarks.begin(), back.remarks.end(), [](const Remark& r) {
                        return r.text.starts_with("La voz empieza a ") &&
                               r.text.ends_with(" de silencio de antes");
                    });
                ASSERT_NE(leadIn, back.remarks.end());
                back.remarks.erase(leadIn);
            }
            EXPECT_EQ(back.name, tune.name);
            EXPECT_EQ(back.beatsPerMinute, tune.beatsPerMinute);
            EXPECT_EQ(back.tempo, tune.tempo);
            // An assertion and not an expectation, because the loop indexes both lists with the
            // same number.
            ASSERT_EQ(back.remarks.size(), tune.remarks.size());
            for (std::size_t i = 0; i < back.remarks.size(); ++i) {
                // Only the tempo's words differ: "b=120" in RTTTL, "120 ppm" in a MIDI file.
                std::string text = tune.remarks[i].text;
                // Takes the digits between "b=" and the colon, so "b=120:" becomes "120 ppm:". A
                // colon must follow: without one, `end` is npos and the last substr throws.
                if (const auto b = text.find("b="); b != std::string::npos) {
                    const auto end = text.find(':', b);
                    text = text.substr(0, b) + text.substr(b + 2, end - b - 2) + " ppm" +
                           text.substr(end);
                }
                EXPECT_EQ(back.remarks[i].text, text);
            }
        }
    }
}

// Together these cover sharps, dots, rests at the start, inside and at the end, octaves outside
// the phone's three, tempos it has and lacks, and names with accents.
TEST(ReadMidiMelody, ATuneWrittenFromRtttlReadsBackAsItsReading) {
    CheckRoundTrip(U"Estrellita:d=4,o=5,b=125:c,c,g,g,a,a,2g,f,f,e,e,d,d,2c");
    CheckRoundTrip(
        U"Para Elisa:d=16,o=6,b=125:e,d#,e,d#,e,b5,d,c,8a5,p,c5,e5,a5,8b5,p,e5,g#5,b5,8c");
    CheckRoundTrip(
        U"Cumple:d=4,o=6,b=125:8d.,16d,e,d,g,2f#,8d.,16d,e,d,a,2g,8d.,16d,d7,b,g,"
        U"f#,e,8c7.,16c7,b,g,a,2g.");
    CheckRoundTrip(U"Himno:d=4,o=6,b=100:f#,f#,g,a,a,g,f#,e,d,d,e,f#,f#.,8e,2e");
    CheckRoundTrip(U"Pausas:d=8,o=5,b=160:4p,c,p.,d,32p,e,16p,f,2p,g,4p");
    CheckRoundTrip(U"Lento:d=4,o=5,b=63:1c.,2.d,32.e,1p,32f");
    CheckRoundTrip(U"Compás:d=4,o=5,b=120:c,d,e");
    CheckRoundTrip(U"Compás:d=4,o=5,b=45:c,d,e");
    // Written an octave low, read an octave high again, with the same remark as the RTTTL's.
    CheckRoundTrip(U"Jacques:d=4,o=4,b=100:g,a,b,g,g,a,b,g,b,c5,2d5,b,c5,2d5", -1);
    CheckRoundTrip(U"Alto:d=8,o=7,b=200:c,e,g,c8,g,4c8", 1);
    // Longer than the phone keeps.
    std::u32string longTune = U"Largo:d=8,o=6,b=250:";
    // The first note goes without a comma. Eighty notes make both readings leave the remark on the
    // phone's 50.
    for (int i = 0; i < 80; ++i) longTune += i == 0 ? U"c" : U",c";
    CheckRoundTrip(longTune);
}

// A run of rests is one silence in a MIDI file: it reads back as the fewest rests, longest first,
// and those before the first note not at all. A sharp e or b is written as the phone plays it,
// plain.
std::vector<Symbol> AsHeard(const std::vector<Symbol>& symbols) {
    std::vector<Symbol> joined;
    int silence = 0;
    auto flush = [&] {
        // Takes the longest rest that still fits, then the next shorter. Three eighth rests are
        // 24: one quarter takes 16 and one eighth the 8 left. The silence is back at 0 afterwards,
        // as no rest is shorter than 2.
        for (int length = 64; length >= 2; length /= 2) {
            for (; silence >= length; silence -= length) {
                Symbol rest;
                rest.rest = true;
                rest.duration = 64 / length;
                joined.push_back(rest);
            }
        }
    };
    for (const Symbol& symbol : symbols) {
        if (symbol.rest) {
            silence += 64 / symbol.duration;
            continue;
        }
        // Nothing joined yet means this is the first note. The silence has to be dropped before
        // the flush, which would otherwise write it out.
        if (joined.empty()) silence = 0;
        flush();
        joined.push_back(symbol);
        if (symbol.letter == U'e' || symbol.letter == U'b') joined.back().sharp = false;
    }
    // Rests after the last note have no note to trigger the flush in the loop.
    flush();
    return joined;
}

// Whether the rests after the last note come to a bar (left out as the other voices' part) or a
// run of rests inside to more than 16 beats (shortened), or the tune has no note at all (and the
// file no voice).
bool HasLongSilences(const std::vector<Symbol>& symbols) {
    int silence = 0;
    bool first = true;
    // Also true of an empty list, which has no note either.
    if (std::all_of(symbols.begin(), symbols.end(), [](const Symbol& s) { return s.rest; })) {
        return true;
    }
    for (const Symbol& symbol : symbols) {
        if (symbol.rest) {
            silence += 64 / symbol.duration;
            continue;
        }
        // Sixteen beats are four whole notes, 256 units, and are kept in full, so shortening
        // starts at 257. Silence before the first note is passed over because AsHeard drops it as
        // well.
        if (!first && silence >= 257) return true;
        silence = 0;
        first = false;
    }
    // What is left after the loop follows the last note. A bar of four beats is 64 units, the
    // least that the reader leaves out.
    return silence >= 64;
}

TEST(ReadMidiMelody, GeneratedTunesReadBack) {
    std::size_t checked = 0;
    // Fixed seeds give the same 900 tunes on each run, so a failure can be repeated.
    for (const unsigned seed : {1u, 2u, 3u}) {
        ::tecloria::testing::MelodyGenerator generator(seed);
        for (int n = 0; n < 300; ++n) {
            const std::vector<Symbol> symbols = SymbolsOfMelody(generator.Melody());
            if (HasLongSilences(symbols)) continue;
            // Drawn from the phone's own tempos, so the one read back must match exactly and not
            // just to the nearest.
            const int tempo = composer::kTempos[generator.Pick(composer::kTempos.size())];
            const MidiFile file = ReadMidiFile(MidiOfSymbols(symbols, "Tecloria", tempo, 96));
            const Reading back = ReadMidiMelody(file, DefaultVoice(file));
            ASSERT_EQ(back.symbols, AsHeard(symbols)) << composer::NotationOf(symbols).size();
            ASSERT_EQ(back.tempo, tempo);
            ++checked;
        }
    }
    // Guards the skip above: if the generator began to make mostly long silences, the loop would
    // pass while checking next to nothing.
    EXPECT_GT(checked, 600u);  // most tunes have no long silences
}

}  // namespace
}  // namespace tecloria::ringtone
