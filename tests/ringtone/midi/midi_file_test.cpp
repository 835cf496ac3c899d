/*
 * Builds MIDI files piece by piece, reads each with ReadMidiFile and compares the notes, tempos,
 * names and Spanish remarks that come back. Table rows go through Check, which compares notes and
 * remarks together, so a row that lists no remarks also asserts that the reader had nothing to
 * say. Well-formed files come first, then timing, names, broken files and sheer size. Remark
 * positions count bytes from the start of the file, so a change to the header or chunk layout
 * moves the positions expected of the broken files.
 */
#include <gtest/gtest.h>
#include <ringtone/midi/midi_file.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "midi_bytes.h"
#include "reading_expectations.h"

namespace tecloria::ringtone {
namespace {

using ::tecloria::testing::Append;
using ::tecloria::testing::Bytes;
using ::tecloria::testing::BytesOf;
using ::tecloria::testing::Chunk;
using ::tecloria::testing::ExpectedRemark;
using ::tecloria::testing::Header;
using ::tecloria::testing::MidiFileOf;
using ::tecloria::testing::RemarksAre;
using ::tecloria::testing::Rmid;
using ::tecloria::testing::Track;

MidiFile Read(const Bytes& bytes) { return ReadMidiFile(bytes); }

// The notes of every track, one list a track.
std::vector<std::vector<MidiNote>> NotesOf(const MidiFile& file) {
    std::vector<std::vector<MidiNote>> notes;
    // A track without notes still adds an empty list, so the outer index stays the track's number
    // and a file with one silent track compares equal to {{}}, not to {}.
    for (const MidiTrack& track : file.tracks) notes.push_back(track.notes);
    return notes;
}

// One file and what reading it must give. A note lists channel, key, velocity, start and end: {0,
// 60, 90, 0, 480} is key 60 on channel 0 at velocity 90 from tick 0 to 480. These ticks are
// absolute, while the track builder takes the distance from the event before.
struct FileCase {
    std::string_view what;
    Bytes bytes;
    std::vector<std::vector<MidiNote>> notes;
    std::vector<ExpectedRemark> remarks = {};
};

void Check(const FileCase& c) {
    SCOPED_TRACE(c.what);
    const MidiFile file = Read(c.bytes);
    EXPECT_EQ(NotesOf(file), c.notes);
    EXPECT_TRUE(RemarksAre(file.remarks, c.remarks));
    // A remark may sit just past the last byte with length 0, as for a cut track: a file of 29
    // bytes with its remark at 29. Hence the bound is less-or-equal.
    for (const Remark& remark : file.remarks) {
        EXPECT_LE(remark.position + remark.length, c.bytes.size()) << remark;
    }
}

// Delta times add up along the track. With velocity 0, a start at 10 and an end 96 later give the
// note 10 to 106. In the row of overlapping notes, two of key 60 start at 0 and 10 on channel 0;
// the first note-off, at 20, ends the older one, the next, at 30, the younger, and the note on
// channel 1 waits for its own at 40.
TEST(ReadMidiFile, NotesOfEveryForm) {
    const FileCase cases[] = {
        {"a note-on and its note-off",
         MidiFileOf(0, 480, {Track().On(0, 0, 60, 90).Off(480, 0, 60).End()}),
         {{{0, 60, 90, 0, 480}}}},
        {"a note-on of velocity 0 ends the note",
         MidiFileOf(0, 96, {Track().On(10, 2, 72).On(96, 2, 72, 0).End()}),
         {{{2, 72, 100, 10, 106}}}},
        {"running status: the status byte said once",
         MidiFileOf(0, 96, {Track().On(0, 0, 60).Raw({0, 62, 80, 48, 60, 0, 48, 62, 0}).End()}),
         {{{0, 60, 100, 0, 48}, {0, 62, 80, 0, 96}}}},
        {"a note-off ends the earliest sounding note of its key and channel",
         MidiFileOf(0, 96,
                    {Track()
                         .On(0, 0, 60)
                         .On(10, 0, 60)
                         .On(0, 1, 60)
                         .Off(10, 0, 60)
                         .Off(10, 0, 60)
                         .Off(10, 1, 60)
                         .End()}),
         {{{0, 60, 100, 0, 20}, {0, 60, 100, 10, 30}, {1, 60, 100, 10, 40}}}},
        {"notes still sounding end at the track's last event",
         MidiFileOf(0, 96, {Track().On(0, 3, 64).On(5, 3, 67).End(100)}),
         {{{3, 64, 100, 0, 105}, {3, 67, 100, 5, 105}}}},
        {"a note-off with nothing sounding is nothing",
         MidiFileOf(0, 96, {Track().Off(0, 0, 60).On(10, 0, 61).Off(10, 0, 61).End()}),
         {{{0, 61, 100, 10, 20}}}},
        {"notes by start, then key",
         MidiFileOf(0, 96,
                    {Track()
                         .On(0, 0, 67)
                         .On(0, 0, 60)
                         .On(0, 0, 64)
                         .Off(96, 0, 60)
                         .Off(0, 0, 64)
                         .Off(0, 0, 67)
                         .End()}),
         {{{0, 60, 100, 0, 96}, {0, 64, 100, 0, 96}, {0, 67, 100, 0, 96}}}},
        {"other channel messages, sysex in both forms and every meta event are skipped",
         MidiFileOf(0, 96,
                    {Track()
                         .Raw({0, 0xB0, 7, 100, 0, 0xE0, 0, 64, 0, 0xA0, 60, 5, 0, 0xD0, 9})
                         .Raw({0, 0xF0, 3, 0x7E, 0x7F, 0xF7, 0, 0xF7, 2, 1, 2})
                         .Meta(0, 0x01, "@KMIDI KARAOKE FILE")
                         .Meta(0, 0x05, "la")
                         .Meta(0, 0x7F, std::string_view("\x00\x20\x01", 3))
                         .Meta(0, 0x20, "\x01")
                         .Raw({0, 0xFF, 0x54, 5, 0, 0, 0, 0, 0})
                         .On(0, 0, 60)
                         .Off(10, 0, 60)
                         .End()}),
         {{{0, 60, 100, 0, 10}}}},
    };
    for (const FileCase& c : cases) Check(c);
}

TEST(ReadMidiFile, FormatsDivisionsAndWrappers) {
    // Deltas are per track, so the three tempos lie at 0 and 960 in the first track and at 480 in
    // the third. The merged list must put the third track's between the other two.
    const Bytes one =
        MidiFileOf(1, 480,
                   {Track().Name(0, "Canción").Tempo(0, 600000).Tempo(960, 400000).End(),
                    Track()
                        .Name(0, "Melodía")
                        .Name(0, "otro")
                        .Program(0, 0, 73)
                        .On(0, 0, 72)
                        .Off(480, 0, 72)
                        .End(),
                    Track().Tempo(480, 500000).On(0, 9, 36).Off(10, 9, 36).End()});
    const MidiFile file = Read(one);
    EXPECT_EQ(file.format, 1);
    EXPECT_EQ(file.ticksPerQuarter, 480);
    ASSERT_EQ(file.tracks.size(), 3u);
    EXPECT_EQ(file.tracks[0].name, "Canción");
    EXPECT_EQ(file.tracks[1].name, "Melodía");  // the first name is kept
    EXPECT_EQ(file.tracks[2].name, "");
    EXPECT_EQ(file.tracks[1].programs, (std::vector<ProgramChange>{{0, 0, 73}}));
    EXPECT_EQ(file.tracks[0].endTick, 960);
    // The track's tempo event comes 480 ticks in and the note-on follows with delta 0, so the note
    // starts at 480: events that make no note still move the time on.
    EXPECT_EQ(file.tracks[2].notes, (std::vector<MidiNote>{{9, 36, 100, 480, 490}}));
    // The tempos of every track together, by tick.
    EXPECT_EQ(file.tempos, (std::vector<TempoChange>{{0, 600000}, {480, 500000}, {960, 400000}}));
    EXPECT_TRUE(file.remarks.empty());

    // Format 2: each track a song with its own tempos.
    const MidiFile two = Read(MidiFileOf(
        2, 96, {Track().Tempo(0, 400000).End(), Track().Tempo(0, 300000).On(0, 0, 60).End()}));
    EXPECT_EQ(two.format, 2);
    // For format 2 the file-wide list holds the first track's tempos alone, so another track's
    // must be asked for through TemposOf. For format 1 the same call gives the shared list
    // whatever the track.
    EXPECT_EQ(two.tempos, (std::vector<TempoChange>{{0, 400000}}));
    EXPECT_EQ(TemposOf(two, 1), (std::vector<TempoChange>{{0, 300000}}));
    EXPECT_EQ(TemposOf(file, 1), file.tempos);

    // SMPTE: 25 frames a second of 40 ticks each.
    const MidiFile smpte =
        Read(MidiFileOf(0, 0xE728, {Track().On(0, 0, 60).Off(1000, 0, 60).End()}));
    // The division 0xE728 has its top bit set: the high byte 0xE7 is -25 as a signed byte, for 25
    // frames a second, and 0x28 is 40 ticks a frame. Zero ticks per quarter marks a file timed
    // this way. 25 times 40 makes 1000 ticks a second, so tick 1000 is at 1.0.
    EXPECT_EQ(smpte.ticksPerQuarter, 0);
    EXPECT_EQ(smpte.framesPerSecond, 25);
    EXPECT_EQ(smpte.ticksPerFrame, 40);
    EXPECT_DOUBLE_EQ(MidiClock(smpte, 0).Seconds(1000), 1.0);

    // A RIFF RMID file holds the same file, odd lengths padded.
    Bytes odd = MidiFileOf(0, 96, {Track().On(0, 0, 60).Off(96, 0, 60).Raw({0, 0xC0, 1}).End()});
    // The program change of two data-carrying bytes and its delta make the length odd. Without
    // that the RIFF wrapper would need no padding and the comparison below would not exercise it.
    ASSERT_EQ(odd.size() % 2, 1u);
    const MidiFile wrapped = Read(Rmid(odd));
    EXPECT_EQ(NotesOf(wrapped), NotesOf(Read(odd)));
    EXPECT_TRUE(wrapped.remarks.empty());
    EXPECT_TRUE(LooksLikeMidiFile(Rmid(odd)));
    EXPECT_TRUE(LooksLikeMidiFile(odd));
    EXPECT_FALSE(LooksLikeMidiFile(BytesOf("RIFF1234WAVE")));
    EXPECT_FALSE(LooksLikeMidiFile(BytesOf("MTh")));

    // Chunks of other kinds are skipped.
    Bytes extra = Header(1, 1, 96);
    // The header announces one track and the file has two chunks. The skipped one must not count
    // as a track, or the count would differ and leave a remark.
    Append(extra, Chunk("XFIH", BytesOf("anything")));
    Append(extra, Chunk("MTrk", Track().On(0, 0, 60).Off(5, 0, 60).End().bytes()));
    const MidiFile skipped = Read(extra);
    EXPECT_EQ(skipped.tracks.size(), 1u);
    EXPECT_TRUE(skipped.remarks.empty());
}

// At 100 ticks a quarter, the first tempo makes 100 ticks last a second, so tick 200 is at 2.0.
// From there a quarter takes half a second, and the 200 ticks up to 400 add just 1.0. The clock
// has to sum the stretches; applying either tempo to the whole would give 4.0 or 2.0.
TEST(ReadMidiFile, TempoAndTimeSignatureAndClock) {
    const MidiFile file = Read(MidiFileOf(1, 100,
                                          {Track()
                                               .Tempo(0, 1'000'000)
                                               .Meta(0, 0x58, std::string("\x03\x02\x18\x08", 4))
                                               .Tempo(200, 500'000)
                                               .End(),
                                           Track().On(0, 0, 60).Off(400, 0, 60).End()}));
    // The signature's second byte is a power of two: 3 and 2 mean 3 over 2², that is 3/4.
    EXPECT_EQ(file.timeSignatures, (std::vector<TimeSignature>{{0, 3, 4}}));
    const MidiClock clock(file, 1);
    EXPECT_DOUBLE_EQ(clock.Seconds(0), 0);
    EXPECT_DOUBLE_EQ(clock.Seconds(100), 1.0);
    EXPECT_DOUBLE_EQ(clock.Seconds(200), 2.0);
    EXPECT_DOUBLE_EQ(clock.Seconds(400), 3.0);
    // With no tempo: 120 quarter notes a minute.
    EXPECT_DOUBLE_EQ(MidiClock(Read(MidiFileOf(0, 96, {Track().End()})), 0).Seconds(192), 1.0);
}

TEST(ReadMidiFile, TrackNamesAsUtf8) {
    struct NameCase {
        std::string_view bytes;
        std::string_view name;
    };
    // The literals are split before the "a" because a hex escape takes in every hex digit after
    // it: "\xADa" would be read as one number. In the row of controls, the tab is dropped and not
    // turned into a blank, which gives "Voz1".
    const NameCase cases[] = {
        {"Melod\xC3\xAD"
         "a",
         "Melodía"},  // UTF-8
        {"Melod\xED"
         "a",
         "Melodía"},                // Latin-1
        {"  Voz\t1\r\n ", "Voz1"},  // controls left out, blanks trimmed
        {"", ""},
    };
    for (const NameCase& c : cases) {
        const MidiFile file = Read(MidiFileOf(0, 96, {Track().Name(0, c.bytes).End()}));
        EXPECT_EQ(file.tracks.at(0).name, c.name);
    }
}

// A track chunk of `data`, and the offset of the data in a file of a header and this chunk.
constexpr std::size_t kFirstEvent = 14 + 8;

// `declared` goes into the header as given, whatever the file holds, so a row can announce 65535
// tracks and supply one.
Bytes WithTrack(const Bytes& data, int format = 0, int declared = 1) {
    Bytes file = Header(format, declared, 96);
    Append(file, Chunk("MTrk", data));
    return file;
}

Bytes Raw(std::initializer_list<int> bytes) {
    Bytes out;
    Append(out, bytes);
    return out;
}

// The shared `note` is 8 bytes with no end-of-track event, and rows built on it expect no remark
// about that: a track may simply stop at the end of its chunk.
TEST(ReadMidiFile, BrokenFilesGiveRemarksAndWhatCouldBeRead) {
    const Bytes note = Track().On(0, 0, 60).Off(10, 0, 60).bytes();
    // The size field claims 4294967295 bytes but the usual six bytes of fields follow, then a
    // track. The reader must still take the fields and find the track, not skip by the claimed
    // size.
    Bytes longHeader = BytesOf("MThd");
    Append(longHeader, Raw({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 96}));
    Append(longHeader, Chunk("MTrk", note));
    Bytes junkFirst = BytesOf("MacBinary junk!");
    Append(junkFirst, WithTrack(note));
    // The last argument replaces the chunk's true length. The remark points at the length field,
    // 14 bytes of header plus 4 of chunk name, and the 8 bytes present are still read as a track.
    Bytes hugeTrack = Header(0, 1, 96);
    Append(hugeTrack, Chunk("MTrk", note, 0xFFFFFFFF));
    // The second track brings two more remarks besides the stray bytes: the header announces one
    // track, and format 0 allows no more than one. The stray bytes start at 30, after 22 bytes of
    // headers and 8 of events.
    Bytes garbageBetween = WithTrack(note);
    Append(garbageBetween, Raw({0x00, 0x01, 0xFE, 0x80}));
    Append(garbageBetween, Chunk("MTrk", Track().On(0, 1, 62).Off(5, 1, 62).bytes()));
    Bytes trailing = WithTrack(note);
    Append(trailing, Raw({0, 0, 0}));
    Bytes noData = BytesOf("RIFF");
    Append(noData, Raw({8, 0, 0, 0}));
    Append(noData, BytesOf("RMIDLIST"));
    Append(noData, Raw({0, 0, 0, 0}));
    // The claimed size is 2 but six bytes of fields are there, and they are read. The two zero
    // bytes after them then lie at offset 14, where a chunk should start, which is the second
    // remark.
    Bytes shortHeader = BytesOf("MThd");
    Append(shortHeader, Raw({0, 0, 0, 2, 0, 0, 0, 1, 0, 96, 0, 0}));
    Append(shortHeader, Chunk("MTrk", note));
    Bytes secondHeader = WithTrack(note);
    Append(secondHeader, Header(0, 1, 96));

    // An event that is not complete does not move the time: the track cut inside a note-off of
    // delta 10 ends its note at 0, not 10. After a fault reading goes on where it can: a status
    // byte among the data starts the next message with no delta of its own, so key 62 starts at 0.
    // An overlong delta counts as 0x0FFFFFFF, the most that four bytes can hold. The sysex length
    // 0x8F 0x7F is 15 × 128 + 127 = 2047.
    const FileCase cases[] = {
        {"nothing", {}, {}, {{0, 0, "falta la cabecera"}}},
        {"a text", BytesOf("Cumple:d=4,o=6,b=125:c"), {}, {{0, 0, "falta la cabecera"}}},
        {"bytes before the header",
         junkFirst,
         {{{0, 60, 100, 0, 10}}},
         {{0, 15, "15 bytes antes de la cabecera"}}},
        {"a header cut short",
         BytesOf(std::string_view("MThd\0\0\0\x06\0\x01", 10)),
         {},
         {{0, 10, "La cabecera «MThd» está incompleta"}}},
        {"a header too short for its fields",
         shortHeader,
         {{{0, 60, 100, 0, 10}}},
         {{4, 4, "dice medir 2 bytes, y son 6"}, {14, 2, "2 bytes que no son ningún bloque"}}},
        {"a header of 4 GB",
         longHeader,
         {{{0, 60, 100, 0, 10}}},
         {{4, 4, "dice medir 4294967295 bytes"}}},
        {"a track of 4 GB",
         hugeTrack,
         {{{0, 60, 100, 0, 10}}},
         {{18, 4, "dice medir 4294967295 bytes, pero solo quedan 8"}}},
        {"a track cut in an event",
         WithTrack(Raw({0, 0x90, 60, 100, 10, 0x80, 60})),
         {{{0, 60, 100, 0, 0}}},
         {{kFirstEvent + 7, 0, "La pista 1 se corta en el byte 29"}}},
        {"a track cut in a delta time",
         WithTrack(Raw({0, 0x90, 60, 100, 0x81})),
         {{{0, 60, 100, 0, 0}}},
         {{kFirstEvent + 5, 0, "se corta"}}},
        {"data without a status byte",
         WithTrack(Raw({0, 60, 100, 0x90, 61, 100, 5, 61, 0})),
         {{{0, 61, 100, 0, 5}}},
         {{kFirstEvent + 1, 2, "falta el byte de estado: se saltan 2"}}},
        {"a message short of its data",
         WithTrack(Raw({0, 0x90, 60, 0x90, 62, 100, 5, 62, 0})),
         {{{0, 62, 100, 0, 5}}},
         {{kFirstEvent + 1, 2, "le faltan datos"}}},
        {"a variable-length number that does not end in four bytes",
         WithTrack(Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100, 0, 60, 0})),
         {{{0, 60, 100, 0x0FFFFFFF, 0x0FFFFFFF}}},
         {{kFirstEvent, 6, "de 6 bytes"}}},
        {"a variable-length number to the end",
         WithTrack(Raw({0, 0x90, 60, 100, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})),
         {{{0, 60, 100, 0, 0}}},
         {{kFirstEvent + 10, 0, "se corta"}}},
        {"a meta event longer than its track",
         WithTrack(Raw({0, 0x90, 60, 100, 4, 0xFF, 0x01, 0x7F, 'a'})),
         {{{0, 60, 100, 0, 0}}},
         {{kFirstEvent + 5, 4, "dice medir 127 bytes"}}},
        {"a sysex longer than its track",
         WithTrack(Raw({0, 0xF0, 0x8F, 0x7F, 1})),
         {{}},
         {{kFirstEvent + 1, 4, "dice medir 2047 bytes"}}},
        {"a real-time message",
         WithTrack(Raw({0, 0xF8, 0, 0x90, 60, 1, 1, 60, 0})),
         {{{0, 60, 1, 0, 1}}},
         {{kFirstEvent + 1, 1, "no va en un archivo"}}},
        {"a bad tempo",
         WithTrack(Raw({0, 0xFF, 0x51, 0x02, 1, 2, 0, 0xFF, 0x51, 3, 0, 0, 0})),
         {{}},
         {{kFirstEvent + 1, 0, "no es válido"}, {kFirstEvent + 7, 0, "no es válido"}}},
        {"a bad time signature",
         WithTrack(Raw({0, 0xFF, 0x58, 0x04, 0, 2, 24, 8})),
         {{}},
         {{kFirstEvent + 1, 0, "El compás del byte 23 no es válido"}}},
        {"garbage between tracks",
         garbageBetween,
         {{{0, 60, 100, 0, 10}}, {{1, 62, 100, 0, 5}}},
         {{10, 2, "anuncia 1 pistas y hay 2"},
          {10, 0, "formato 0 con 2 pistas"},
          {kFirstEvent + 8, 4, "4 bytes que no son ningún bloque"}}},
        {"bytes left at the end",
         trailing,
         {{{0, 60, 100, 0, 10}}},
         {{kFirstEvent + 8, 3, "Sobran 3 bytes al final"}}},
        {"tracks declared that are not there",
         WithTrack(note, 1, 65535),
         {{{0, 60, 100, 0, 10}}},
         {{10, 2, "anuncia 65535 pistas y hay 1"}}},
        {"a second header",
         secondHeader,
         {{{0, 60, 100, 0, 10}}},
         {{kFirstEvent + 8, 4, "segunda cabecera"}}},
        {"an unknown format",
         WithTrack(note, 7),
         {{{0, 60, 100, 0, 10}}},
         {{8, 2, "Formato MIDI 7 desconocido"}}},
        {"a RIFF file without its data", noData, {}, {{0, 4, "no tiene el bloque «data»"}}},
    };
    for (const FileCase& c : cases) Check(c);

    // Format 7 leaves a remark in the table above; the reader then goes on as if the file were
    // format 1, and reports that number.
    const MidiFile unknown = Read(WithTrack(note, 7));
    EXPECT_EQ(unknown.format, 1);
    // A division of zero would leave no length for a beat, so 96 takes its place, with a remark on
    // the two header bytes at offset 12.
    Bytes noDivision = Header(0, 1, 0);
    Append(noDivision, Chunk("MTrk", note));
    const MidiFile zero = Read(noDivision);
    EXPECT_EQ(zero.ticksPerQuarter, 96);
    EXPECT_TRUE(RemarksAre(zero.remarks, {{12, 2, "Cero pulsos por negra"}}));
    // 0xEE00 stands for 18 frames a second, which is no SMPTE rate, and 0 ticks a frame. Both fall
    // back, to 25 and 40, and two remarks are left.
    const MidiFile badFrames = Read(MidiFileOf(0, 0xEE00, {Track().End()}));
    EXPECT_EQ(badFrames.framesPerSecond, 25);
    EXPECT_EQ(badFrames.ticksPerFrame, 40);
    EXPECT_EQ(badFrames.remarks.size(), 2u);
}

// Tracks as many as the bytes hold, whatever the header says, and one remark a fault up to the
// list's limit: memory follows the file's length.
TEST(ReadMidiFile, ManyTracksAndManyFaults) {
    // 65535 is the most the header's 16-bit count can announce. The 200,000 empty tracks go beyond
    // it, and the list must follow the chunks found.
    Bytes many = Header(1, 65535, 96);
    for (int i = 0; i < 200'000; ++i) Append(many, Chunk("MTrk", {}));
    const MidiFile tracks = Read(many);
    EXPECT_EQ(tracks.tracks.size(), 200'000u);
    EXPECT_TRUE(RemarksAre(tracks.remarks, {{10, 2, "anuncia 65535 pistas y hay 200000"}}));

    // Each pair is a delta and a real-time byte, which is one fault. The list stops at kMaxRemarks
    // and the rest are counted, so kept and left out add up to 5000.
    Bytes faults;
    for (int i = 0; i < 5000; ++i) Append(faults, {0, 0xF8});
    const MidiFile broken = Read(WithTrack(faults));
    EXPECT_EQ(broken.remarks.size(), kMaxRemarks);
    EXPECT_EQ(broken.remarksLeftOut, 5000 - kMaxRemarks);
}

}  // namespace
}  // namespace tecloria::ringtone
