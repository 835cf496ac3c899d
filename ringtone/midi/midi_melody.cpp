#include <ringtone/midi/midi_melody.h>

#include <ringtone/decoding.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <queue>
#include <utility>

namespace tecloria::ringtone {
namespace {

using composer::Symbol;

// Lengths are counted in units of a sixty-fourth note, 1/16 of a beat: the phone's shortest
// symbol, a 1/32, is 2 units, a dotted one 3, a whole 64 and a dotted whole 96.
constexpr double kUnitsPerBeat = 16;
constexpr int kLongestNote = 96;
constexpr int kWholeRest = 64;
constexpr int kShortestRest = 2;
// The longest silence inside a tune that is kept as it is: 16 beats, four whole rests.
constexpr int kLongestSilence = 4 * kWholeRest;
// Notes starting closer together than this, 1/32 of a beat, start together: a chord.
constexpr double kTogether = 0.5;
// A note that the phone's lengths start further than this from where the file has it (a fifth of
// a 1/64) was rounded.
constexpr double kOnBeat = 0.2;
// The furthest a note may start from where the file has it, a quarter of a beat: what a rounding
// carries on is made up by the next notes, never by moving one a whole beat.
constexpr double kDrift = 4;
// The phone's octaves in the notation's numbering, and what key 72 (C5) is in it.
constexpr int kLowestOctave = 1;
constexpr int kHighestOctave = 3;
constexpr int kFirstKeyOfOctaveOne = 72;

// The General MIDI instruments by program, as a Spanish musician names them (a synthesizer's
// lead sounds and pads, "solista" and "colchón", by what they sound like).
constexpr std::array<std::string_view, 128> kInstruments{
    "Piano de cola",
    "Piano brillante",
    "Piano eléctrico de cola",
    "Piano honky-tonk",
    "Piano eléctrico 1",
    "Piano eléctrico 2",
    "Clave",
    "Clavinet",
    "Celesta",
    "Glockenspiel",
    "Caja de música",
    "Vibráfono",
    "Marimba",
    "Xilófono",
    "Campanas tubulares",
    "Salterio",
    "Órgano Hammond",
    "Órgano percusivo",
    "Órgano de rock",
    "Órgano de iglesia",
    "Armonio",
    "Acordeón",
    "Armónica",
    "Bandoneón",
    "Guitarra española",
    "Guitarra acústica",
    "Guitarra eléctrica de jazz",
    "Guitarra eléctrica limpia",
    "Guitarra eléctrica apagada",
    "Guitarra saturada",
    "Guitarra distorsionada",
    "Armónicos de guitarra",
    "Contrabajo de jazz",
    "Bajo eléctrico",
    "Bajo eléctrico con púa",
    "Bajo sin trastes",
    "Bajo slap 1",
    "Bajo slap 2",
    "Bajo de sintetizador 1",
    "Bajo de sintetizador 2",
    "Violín",
    "Viola",
    "Violonchelo",
    "Contrabajo",
    "Cuerdas en trémolo",
    "Cuerdas en pizzicato",
    "Arpa",
    "Timbales",
    "Cuerdas 1",
    "Cuerdas 2",
    "Cuerdas de sintetizador 1",
    "Cuerdas de sintetizador 2",
    "Coro",
    "Voces",
    "Voz de sintetizador",
    "Golpe de orquesta",
    "Trompeta",
    "Trombón",
    "Tuba",
    "Trompeta con sordina",
    "Trompa",
    "Sección de metales",
    "Metales de sintetizador 1",
    "Metales de sintetizador 2",
    "Saxo soprano",
    "Saxo alto",
    "Saxo tenor",
    "Saxo barítono",
    "Oboe",
    "Corno inglés",
    "Fagot",
    "Clarinete",
    "Flautín",
    "Flauta",
    "Flauta dulce",
    "Flauta de pan",
    "Botella soplada",
    "Shakuhachi",
    "Silbido",
    "Ocarina",
    "Sintetizador solista de onda cuadrada",
    "Sintetizador solista de diente de sierra",
    "Sintetizador solista calíope",
    "Sintetizador solista soplado",
    "Sintetizador solista de guitarra",
    "Sintetizador solista de voz",
    "Sintetizador solista en quintas",
    "Sintetizador solista con bajo",
    "Colchón de fantasía",
    "Colchón cálido",
    "Colchón polifónico",
    "Colchón de coro",
    "Colchón de arco",
    "Colchón metálico",
    "Colchón de halo",
    "Colchón de barrido",
    "Efecto de lluvia",
    "Efecto de banda sonora",
    "Efecto de cristal",
    "Efecto de atmósfera",
    "Efecto de brillo",
    "Efecto de duendes",
    "Efecto de ecos",
    "Efecto de ciencia ficción",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Gaita",
    "Violín folk",
    "Shehnai",
    "Campanillas",
    "Agogó",
    "Tambores de acero",
    "Caja china",
    "Taiko",
    "Tom melódico",
    "Tambor de sintetizador",
    "Platillo al revés",
    "Roce de trastes",
    "Respiración",
    "Olas del mar",
    "Pájaros",
    "Timbre de teléfono",
    "Helicóptero",
    "Aplausos",
    "Disparo",
};

// The drum kits of the percussion channel by their program (the kits of GS and XG sound modules,
// each from its first program to the next kit's).
struct DrumKit {
    int program;
    std::string_view name;
};
constexpr DrumKit kDrumKits[] = {
    {0, "Batería estándar"},           {8, "Batería de sala"},
    {16, "Batería de potencia"},       {24, "Batería electrónica"},
    {25, "Batería de caja de ritmos"}, {26, "Batería electrónica"},
    {32, "Batería de jazz"},           {40, "Batería con escobillas"},
    {48, "Percusión de orquesta"},     {56, "Efectos de sonido"},
    {57, "Batería estándar"},          {127, "Batería de MT-32"},
};

// Words of track names, in Spanish and English, that say what a voice is.
constexpr std::string_view kTuneWords[] = {
    "melod",    "lead", "solo",  "vocal", "voice", "voz",       "canto",
    "cantante", "tema", "theme", "tune",  "sing",  "principal", "main",
};
constexpr std::string_view kAccompanimentWords[] = {
    "bass", "bajo",   "drum",   "bater",  "perc",  "chord",  "acorde", "acomp", "accomp",
    "pad",  "string", "cuerda", "rhythm", "ritmo", "harmon", "armon",  "fondo", "backing",
};

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

template <std::size_t N>
bool HoldsAnyOf(const std::string& lowered, const std::string_view (&words)[N]) {
    return std::any_of(std::begin(words), std::end(words), [&](std::string_view word) {
        return lowered.find(word) != std::string::npos;
    });
}

// Names that sequencers and notation programs give a track of their own accord, numbered or
// not ("Track 1", "Staff 2", "control track"): no song's title.
constexpr std::string_view kGenericNames[] = {
    "track",           "pista",         "tempo",      "tempo track", "tempo map",  "conductor",
    "conductor track", "control track", "control",    "sequence",    "secuencia",  "seq",

    "untitled",        "sin título",    "sin titulo", "staff",       "pentagrama", "midi",
    "new song",        "system",        "meta",       "instrument",
};

// Whether a track's name can be a song's title: something beyond blanks, dashes and numbers, and
// not a generic name.
bool IsTitle(std::string_view name) {
    std::string lowered = Lowered(name);
    // What a name is beyond its blanks, dashes, dots and numbers at either end.
    const auto filler = [](char c) {
        return c == ' ' || c == '\t' || c == '-' || c == '_' || c == '.' || c == '#' || c == '*' ||
               c == ':' || (c >= '0' && c <= '9');
    };
    while (!lowered.empty() && filler(lowered.back())) lowered.pop_back();
    std::size_t start = 0;
    while (start < lowered.size() && filler(lowered[start])) ++start;
    lowered.erase(0, start);
    if (lowered.empty()) return false;
    return std::find(std::begin(kGenericNames), std::end(kGenericNames), lowered) ==
           std::end(kGenericNames);
}

// "0:12,5": minutes, seconds and tenths.
std::string TimeText(double seconds) {
    // Ten million hours is longer than any file lasts but a broken one.
    const long long tenths = std::llround(std::clamp(seconds, 0.0, 3.6e10) * 10);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld,%lld", tenths / 600, tenths % 600 / 10,
                  tenths % 10);
    return text;
}

std::string BeatsText(double units) {
    const double beats = std::min(units / kUnitsPerBeat, 1e15);
    const long long whole = std::llround(beats);
    if (std::abs(beats - static_cast<double>(whole)) < 0.05) return std::to_string(whole);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", beats);
    std::string out = text;
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

std::string OctavesText(int octaves) {
    return octaves == 1 ? std::string("una octava") : std::to_string(octaves) + " octavas";
}

int BeatsPerMinute(int microsecondsPerQuarter) {
    return std::max(1, static_cast<int>(std::lround(60e6 / std::max(microsecondsPerQuarter, 1))));
}

// The tempo in force at `tick`.
int MicrosecondsAt(const std::vector<TempoChange>& tempos, std::int64_t tick) {
    const auto after =
        std::upper_bound(tempos.begin(), tempos.end(), tick,
                         [](std::int64_t t, const TempoChange& change) { return t < change.tick; });
    return after == tempos.begin() ? kMidiDefaultMicrosecondsPerQuarter
                                   : (after - 1)->microsecondsPerQuarter;
}

// The note length (plain or dotted) nearest to `units`; on a tie the plain one.
int NearestNoteLength(double units) {
    constexpr std::array<int, 12> kLengths{2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96};
    int best = kLengths.front();
    for (const int length : kLengths) {
        const double distance = std::abs(units - length);
        const double bestDistance = std::abs(units - best);
        const bool plain = (length & (length - 1)) == 0;
        if (distance < bestDistance || (distance == bestDistance && plain)) best = length;
    }
    return best;
}

// The longest note length (plain or dotted) of `units` or less; the shortest when none is.
int LongestNoteWithin(double units) {
    constexpr std::array<int, 12> kLengths{96, 64, 48, 32, 24, 16, 12, 8, 6, 4, 3, 2};
    for (const int length : kLengths) {
        if (length <= units) return length;
    }
    return kLengths.back();
}

// A silence of `units` in the phone's rests: to the nearest 1/32 (a tie to the shorter). Any
// silence beyond the longest kept counts as that and a little more.
int RoundedRest(double units) {
    if (units <= 0) return 0;
    units = std::min<double>(units, 2 * kLongestSilence);
    return static_cast<int>(std::ceil(units / kShortestRest - 0.5)) * kShortestRest;
}

// The notes of a voice, in the order of the track's.
std::vector<MidiNote> NotesOf(const MidiFile& file, MidiVoice voice) {
    std::vector<MidiNote> notes;
    if (voice.track >= file.tracks.size()) return notes;
    const std::vector<MidiNote>& all = file.tracks[voice.track].notes;
    const auto ofVoice = [&](const MidiNote& note) { return note.channel == voice.channel; };
    notes.reserve(static_cast<std::size_t>(std::count_if(all.begin(), all.end(), ofVoice)));
    std::copy_if(all.begin(), all.end(), std::back_inserter(notes), ofVoice);
    return notes;
}

// The program changes of each channel in all tracks together, by tick.
using ProgramsByChannel = std::array<std::vector<ProgramChange>, 16>;

ProgramsByChannel GatherPrograms(const MidiFile& file) {
    ProgramsByChannel programs;
    for (const MidiTrack& track : file.tracks) {
        for (const ProgramChange& change : track.programs) {
            programs[static_cast<std::size_t>(change.channel)].push_back(change);
        }
    }
    for (auto& changes : programs) {
        std::stable_sort(
            changes.begin(), changes.end(),
            [](const ProgramChange& a, const ProgramChange& b) { return a.tick < b.tick; });
    }
    return programs;
}

// The instrument a voice plays: the last program change of its channel in its track at or before
// its first note, else the first one after; else, where tracks play together, the same from all
// the tracks; else 0, General MIDI's piano.
int ProgramOf(const MidiFile& file, const ProgramsByChannel& all, MidiVoice voice,
              std::int64_t firstTick) {
    std::optional<int> before;
    std::optional<int> after;
    for (const ProgramChange& change : file.tracks[voice.track].programs) {
        if (change.channel != voice.channel) continue;
        if (change.tick <= firstTick) {
            before = change.program;
        } else if (!after) {
            after = change.program;
        }
    }
    if (before || after) return before ? *before : *after;
    const std::vector<ProgramChange>& changes = all[static_cast<std::size_t>(voice.channel)];
    if (file.format == 2 || changes.empty()) return 0;
    const auto next = std::upper_bound(
        changes.begin(), changes.end(), firstTick,
        [](std::int64_t tick, const ProgramChange& change) { return tick < change.tick; });
    return next == changes.begin() ? next->program : (next - 1)->program;
}

// What judging a voice needs beyond its facts.
struct Measures {
    double meanKey = 0;        // weighted by how long each note sounds
    double soundingTicks = 0;  // with one note or more
    // Semitones from one note to the next, the highest of those starting together taken: how far
    // the line leaps, on average.
    double meanLeap = 0;
    std::int64_t firstTick = 0;
    std::int64_t lastTick = 0;
};

Measures Measure(const std::vector<MidiNote>& track, int channel, VoiceFacts& facts) {
    Measures m;
    double weighted = 0;
    double weights = 0;
    double chordTicks = 0;
    double leaps = 0;
    std::size_t steps = 0;
    std::optional<int> previousTop;
    std::optional<MidiNote> onset;  // the highest note of those starting at the same tick so far
    facts.lowestKey = 127;
    facts.highestKey = 0;
    // The notes sounding, the earliest end on top, and how many of each key: how many keys sound,
    // from one start or end to the next. The same key struck twice at once (a doubled note, a
    // unison of two parts) is one key, no chord.
    using End = std::pair<std::int64_t, int>;
    std::priority_queue<End, std::vector<End>, std::greater<>> sounding;
    std::array<int, 128> ofKey{};
    int keys = 0;
    std::int64_t previous = 0;
    const auto advance = [&](std::int64_t to) {
        const auto span = static_cast<double>(to - previous);
        if (keys >= 1) m.soundingTicks += span;
        if (keys >= 2) chordTicks += span;
        previous = to;
    };
    const auto release = [&](std::int64_t upTo) {
        while (!sounding.empty() && sounding.top().first <= upTo) {
            advance(sounding.top().first);
            if (--ofKey[static_cast<std::size_t>(sounding.top().second)] == 0) --keys;
            sounding.pop();
        }
    };
    const auto step = [&] {
        if (!onset) return;
        if (previousTop) {
            leaps += std::abs(onset->key - *previousTop);
            ++steps;
        }
        previousTop = onset->key;
    };
    for (const MidiNote& note : track) {
        if (note.channel != channel) continue;
        if (facts.notes++ == 0) {
            m.firstTick = note.startTick;
            m.lastTick = note.endTick;
            previous = note.startTick;
        }
        facts.lowestKey = std::min(facts.lowestKey, note.key);
        facts.highestKey = std::max(facts.highestKey, note.key);
        const double length = static_cast<double>(note.endTick - note.startTick) + 1;
        weighted += note.key * length;
        weights += length;
        m.lastTick = std::max(m.lastTick, note.endTick);
        if (!onset || onset->startTick != note.startTick) {
            step();
            onset = note;
        } else if (note.key > onset->key) {
            onset = note;
        }
        release(note.startTick);
        advance(note.startTick);
        sounding.push({note.endTick, note.key});
        if (ofKey[static_cast<std::size_t>(note.key)]++ == 0) ++keys;
    }
    step();
    release(std::numeric_limits<std::int64_t>::max());
    if (facts.notes == 0) return m;
    m.meanKey = weighted / weights;
    m.meanLeap = steps > 0 ? leaps / static_cast<double>(steps) : 0;
    facts.chordShare = m.soundingTicks > 0 ? chordTicks / m.soundingTicks : 0;
    return m;
}

std::string PercentText(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + " %";
}

// How much a voice looks like the tune; higher is likelier. Weighed on pop songs whose tune is
// known, their track names taken away (scripts/midi_voice_evaluation.sh), and kept to what a
// tune is: a sung line is one note at a time, so chords weigh most; it moves by steps and small
// leaps (two semitones on average, where a second melody line leaps three or four and an
// accompaniment eight); it sounds through much of the song; it lies above the bass. Its height
// above that counts for nothing: the second line of those songs lies above the tune more often
// than not.
double Score(const VoiceFacts& facts, const Measures& m, double fileTicks) {
    if (facts.notes == 0) return -std::numeric_limits<double>::infinity();
    double score = 8 * (1 - facts.chordShare);
    if (fileTicks > 0) score += 2 * std::min(1.0, m.soundingTicks / fileTicks);
    score -= 0.5 * std::max(0.0, m.meanLeap - 2);
    score += 1.5 * std::clamp((m.meanKey - 60) / 12, -2.0, 0.0);
    if (facts.notes < 16) score -= 0.25 * static_cast<double>(16 - facts.notes);
    const int range = facts.highestKey - facts.lowestKey;
    if (range > 36) score -= (range - 36) / 12.0;
    // A track named for the tune is the tune in nearly every file that names its tracks.
    const std::string name = Lowered(facts.name);
    if (HoldsAnyOf(name, kTuneWords)) score += 3;
    if (HoldsAnyOf(name, kAccompanimentWords)) score -= 2;
    if (facts.program >= 32 && facts.program <= 39) score -= 2;  // basses
    if (facts.program >= 88 && facts.program <= 95) score -= 1;  // pads
    if (facts.program >= 80 && facts.program <= 87) score += 1;  // leads
    return score;
}

// Whether a voice could be a tune at all: one note at a time through most of it, above the bass.
bool CouldBeATune(const VoiceFacts& facts, const Measures& m) {
    const bool bass = (facts.program >= 32 && facts.program <= 39) || m.meanKey < 48;
    return facts.notes > 0 && !facts.percussion && !bass && facts.chordShare < 0.5;
}

struct Judged {
    std::vector<VoiceFacts> facts;
    std::vector<double> scores;
    bool anyTune = false;  // some voice could be a tune
};

Judged Judge(const MidiFile& file) {
    Judged judged;
    const std::vector<MidiVoice> voices = Voices(file);
    const ProgramsByChannel programs = GatherPrograms(file);
    std::vector<Measures> measures;
    std::int64_t first = std::numeric_limits<std::int64_t>::max();
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    for (const MidiVoice& voice : voices) {
        VoiceFacts facts;
        facts.voice = voice;
        const MidiTrack& track = file.tracks[voice.track];
        facts.name = track.name.empty() ? "Pista " + std::to_string(voice.track + 1) : track.name;
        const Measures m = Measure(track.notes, voice.channel, facts);
        facts.percussion = voice.channel == kPercussionChannel;
        facts.program = ProgramOf(file, programs, voice, m.firstTick);
        facts.instrument = std::string(facts.percussion ? DrumKitName(facts.program)
                                                        : InstrumentName(facts.program));
        facts.range = facts.lowestKey == facts.highestKey
                          ? NoteName(facts.lowestKey)
                          : NoteName(facts.lowestKey) + " a " + NoteName(facts.highestKey);
        if (!facts.percussion) {
            first = std::min(first, m.firstTick);
            last = std::max(last, m.lastTick);
        }
        judged.facts.push_back(std::move(facts));
        measures.push_back(m);
    }
    for (std::size_t i = 0; i < judged.facts.size(); ++i) {
        // In format 2 each track is a song of its own: a voice is measured against its track.
        double span = last > first ? static_cast<double>(last - first) : 0;
        if (file.format == 2)
            span = static_cast<double>(measures[i].lastTick - measures[i].firstTick);
        judged.scores.push_back(Score(judged.facts[i], measures[i], span));
        judged.anyTune = judged.anyTune || CouldBeATune(judged.facts[i], measures[i]);
    }
    return judged;
}

class MelodyReader {
public:
    MelodyReader(const MidiFile& file, MidiVoice voice)
        : file_(file), voice_(voice), clock_(file, voice.track) {}

    Reading Read() {
        reading_.format = Format::Midi;
        for (const Remark& remark : file_.remarks) remarks_.Add(0, 0, remark.text);
        remarks_.CountLeftOut(file_.remarksLeftOut);
        const std::vector<MidiNote> notes = NotesOf(file_, voice_);
        ReadName();
        reading_.noTune = !Judge(file_).anyTune;
        ReadTempo(notes);
        if (notes.empty()) {
            remarks_.Add(0, 0,
                         voice_.track < file_.tracks.size() ? "Esta voz del archivo no tiene notas"
                                                            : "El archivo no tiene esa voz");
        } else {
            unitsPerTick_ = UnitsPerTick();
            const std::vector<Kept> line = Line(notes);
            // A note and a rest or two after it, mostly.
            symbols_.reserve(line.size() * 2);
            written_.reserve(line.size() * 2);
            ticks_.reserve(line.size() * 2);
            Place(line);
            PlaceOctaves();
            if (symbols_.size() > composer::kCapacity) {
                remarks_.Add(composer::kCapacity, symbols_.size() - composer::kCapacity,
                             [&] { return BeyondCapacity("el tono", symbols_.size()); });
            }
        }
        reading_.notation = composer::NotationOf(symbols_);
        reading_.symbols = std::move(symbols_);
        reading_.written = std::move(written_);
        remarks_.MoveInto(reading_);
        return std::move(reading_);
    }

private:
    // A note of the tune as it is kept: the highest of those starting together, cut where the
    // next one starts. `chords` counts the notes left out at it.
    struct Kept {
        std::int64_t startTick;
        std::int64_t endTick;
        int key;
        std::size_t chords = 0;
    };

    // A run of notes that deserve the same remark, said once.
    struct Run {
        std::size_t firstSymbol = 0;
        std::size_t lastSymbol = 0;
        std::size_t notes = 0;
        std::int64_t tick = 0;
        bool open = false;
    };

    // The song's name: a format 1 file's first track, when it holds no notes and its name is a
    // title; else the voice's track's; else none (the window then names it after the file).
    void ReadName() {
        std::string name;
        if (file_.format == 1 && !file_.tracks.empty() && file_.tracks.front().notes.empty() &&
            IsTitle(file_.tracks.front().name)) {
            name = file_.tracks.front().name;
        } else if (voice_.track < file_.tracks.size() && IsTitle(file_.tracks[voice_.track].name)) {
            name = file_.tracks[voice_.track].name;
        }
        const auto* bytes = reinterpret_cast<const std::byte*>(name.data());
        reading_.name = DecodeUtf8({bytes, name.size()}).value_or(U"");
    }

    // The phone keeps one tempo: the file's under which the voice's notes sound for the most
    // seconds (an intro's slowing down, a spike at the first note, a ritardando at the end are
    // passages of the song, not its tempo), the phone's nearest to it. The changes while the
    // voice plays are said in one remark.
    void ReadTempo(const std::vector<MidiNote>& notes) {
        const std::vector<TempoChange>& tempos = TemposOf(file_, voice_.track);
        const std::int64_t firstTick = notes.empty() ? 0 : notes.front().startTick;
        int beats = BeatsPerMinute(MicrosecondsAt(tempos, firstTick));
        const int atFirst = beats;
        int lowest = beats;
        int highest = beats;
        std::size_t changes = 0;
        std::vector<std::pair<int, double>> heard;  // each stretch sounding: its tempo, its seconds
        auto next = std::upper_bound(
            tempos.begin(), tempos.end(), firstTick,
            [](std::int64_t t, const TempoChange& change) { return t < change.tick; });
        // From `from` to `to`, through the changes on the way; the seconds counted if it sounds.
        const auto walk = [&](std::int64_t from, std::int64_t to, bool sounding) {
            while (from < to) {
                const std::int64_t until =
                    next != tempos.end() && next->tick < to ? next->tick : to;
                if (sounding && until > from) {
                    heard.emplace_back(beats, clock_.Seconds(until) - clock_.Seconds(from));
                }
                for (; next != tempos.end() && next->tick == until && until < to; ++next) {
                    const int now = BeatsPerMinute(next->microsecondsPerQuarter);
                    if (now == beats) continue;
                    beats = now;
                    ++changes;
                    lowest = std::min(lowest, beats);
                    highest = std::max(highest, beats);
                }
                from = until;
            }
        };
        // The stretches where one note or more sounds, and the silences between them.
        std::int64_t start = firstTick;
        std::int64_t end = firstTick;
        for (const MidiNote& note : notes) {
            if (note.startTick > end) {
                walk(start, end, true);
                walk(end, note.startTick, false);
                start = note.startTick;
            }
            end = std::max(end, note.endTick);
        }
        walk(start, end, true);
        // The seconds of each tempo together, the longest the tune's (on a tie the slower).
        std::sort(heard.begin(), heard.end());
        reading_.beatsPerMinute = atFirst;
        double longest = 0;
        for (std::size_t i = 0; i < heard.size();) {
            double seconds = 0;
            std::size_t j = i;
            for (; j < heard.size() && heard[j].first == heard[i].first; ++j) {
                seconds += heard[j].second;
            }
            if (seconds > longest) {
                longest = seconds;
                reading_.beatsPerMinute = heard[i].first;
            }
            i = j;
        }
        reading_.tempo = composer::NearestTempo(reading_.beatsPerMinute);
        if (notes.empty()) return;
        const std::string played = std::to_string(*reading_.tempo) + " ppm";
        if (changes == 1) {
            remarks_.Add(0, 0,
                         "El archivo cambia de tempo una vez, de " + std::to_string(atFirst) +
                             " a " + std::to_string(beats) + " ppm; se toca a " + played);
        } else if (changes > 1) {
            remarks_.Add(0, 0,
                         "El archivo cambia de tempo " + std::to_string(changes) + " veces, de " +
                             std::to_string(lowest) + " a " + std::to_string(highest) +
                             " ppm; se toca a " + played);
        } else if (*reading_.tempo != reading_.beatsPerMinute) {
            remarks_.Add(0, 0,
                         "El teléfono no tiene " + std::to_string(reading_.beatsPerMinute) +
                             " ppm: se toca a " + played);
        }
    }

    double UnitsPerTick() const {
        if (file_.ticksPerQuarter > 0) return kUnitsPerBeat / file_.ticksPerQuarter;
        // Timed in frames: a tick is a fixed part of a second, a beat what the tempo says.
        const double secondsPerTick = clock_.Seconds(1'000'000) / 1'000'000;
        const double units = secondsPerTick * reading_.beatsPerMinute / 60 * kUnitsPerBeat;
        return units > 0 ? units : kUnitsPerBeat / 96;
    }

    std::string TimeAt(std::int64_t tick) const { return TimeText(clock_.Seconds(tick)); }

    double Units(std::int64_t ticks) const { return static_cast<double>(ticks) * unitsPerTick_; }

    // The voice one note at a time: of the notes starting together the highest, each cut where
    // the next starts; a note starting under a higher one that holds through most of it is left
    // out (a lower part beneath the tune).
    std::vector<Kept> Line(const std::vector<MidiNote>& notes) const {
        std::vector<Kept> line;
        const double together = kTogether / unitsPerTick_;
        std::size_t i = 0;
        while (i < notes.size()) {
            const std::int64_t start = notes[i].startTick;
            std::size_t highest = i;
            std::bitset<128> keys;
            std::size_t j = i;
            for (; j < notes.size() && static_cast<double>(notes[j].startTick - start) < together;
                 ++j) {
                keys.set(static_cast<std::size_t>(notes[j].key));
                const MidiNote& h = notes[highest];
                if (notes[j].key > h.key ||
                    (notes[j].key == h.key && notes[j].endTick > h.endTick)) {
                    highest = j;
                }
            }
            i = j;
            const MidiNote& top = notes[highest];
            const std::size_t cut = keys.count() - 1;
            if (!line.empty() && line.back().endTick > start) {
                Kept& held = line.back();
                const double through =
                    std::max(together, static_cast<double>(top.endTick - start) / 2);
                if (held.key > top.key && static_cast<double>(held.endTick - start) >= through) {
                    held.chords += keys.count();
                    continue;
                }
                held.endTick = start;
            }
            line.push_back({start, std::max(top.endTick, start), top.key, cut});
        }
        return line;
    }

    // The bar at the voice's first note, in units (4/4 when the file gives none).
    double BarUnits(std::int64_t tick) const {
        const auto& meters = file_.timeSignatures;
        const auto after = std::upper_bound(
            meters.begin(), meters.end(), tick,
            [](std::int64_t t, const TimeSignature& meter) { return t < meter.tick; });
        if (after == meters.begin()) return 64;
        return (after - 1)->numerator * 64.0 / (after - 1)->denominator;
    }

    void AddSymbol(const Symbol& symbol, int writtenOctave, std::int64_t tick) {
        symbols_.push_back(symbol);
        Symbol written = symbol;
        if (!symbol.rest) written.octave = writtenOctave;
        written_.push_back(written);
        ticks_.push_back(tick);
    }

    void AddRests(int units, std::int64_t tick) {
        for (int length = kWholeRest; length >= kShortestRest; length /= 2) {
            while (units >= length) {
                Symbol rest;
                rest.rest = true;
                rest.duration = kWholeRest / length;
                AddSymbol(rest, 0, tick);
                units -= length;
                emitted_ += length;
            }
        }
    }

    void AddNote(int key, int length, std::int64_t tick) {
        Symbol note;
        const bool dotted = (length & (length - 1)) != 0;
        note.dotted = dotted;
        note.duration = kWholeRest / (dotted ? length * 2 / 3 : length);
        const composer::Spelling spelling = composer::SpellingOf(key % 12);
        note.letter = spelling.letter;
        note.sharp = spelling.sharp;
        const int octave = key / 12 - kFirstKeyOfOctaveOne / 12 + 1;
        note.octave = octave;
        lowest_ = std::min(lowest_, octave);
        highest_ = std::max(highest_, octave);
        AddSymbol(note, octave, tick);
        emitted_ += length;
    }

    // A silence of `units` from where the symbols stand: the nearest rests, a long one cut short.
    void Silence(double units, std::int64_t tick) {
        if (units > kLongestSilence + kTogether) {
            remarks_.Add(symbols_.size(), 0, [&] {
                return TimeAt(tick) + ": un silencio de " + BeatsText(units) +
                       " tiempos: se acorta a " + BeatsText(kLongestSilence);
            });
            skipped_ += units - kLongestSilence;
            units = kLongestSilence;
        }
        AddRests(RoundedRest(units), tick);
    }

    void Flush(Run& run, bool chords) {
        if (!run.open) return;
        run.open = false;
        const std::size_t length = run.lastSymbol - run.firstSymbol + 1;
        remarks_.Add(run.firstSymbol, length, [&] {
            const std::string at = TimeAt(run.tick) + ": ";
            if (chords) {
                return run.notes == 1
                           ? at + "un acorde: se toca su nota más alta"
                           : at + std::to_string(run.notes) +
                                 " acordes seguidos: se toca la nota más alta de cada uno";
            }
            return run.notes == 1
                       ? at + "una duración que el teléfono no tiene (un tresillo u otra): se "
                              "redondea"
                       : at + std::to_string(run.notes) +
                             " notas con duraciones que el teléfono no tiene (tresillos u "
                             "otras): se redondean";
        });
    }

    void Extend(Run& run, bool chords, bool previousToo, std::size_t symbol, std::int64_t tick) {
        if (run.open && !previousToo) Flush(run, chords);
        if (!run.open) {
            run = {symbol, symbol, 0, tick, true};
        }
        run.lastSymbol = symbol;
        ++run.notes;
    }

    // The kept notes as symbols, each silence and length rounded with its error carried on.
    void Place(const std::vector<Kept>& line) {
        const double bar = BarUnits(line.front().startTick);
        // The silence before the voice's first note is no part of the tune: a ring tone starts
        // with its first note.
        const std::int64_t origin = line.front().startTick;
        if (RoundedRest(Units(origin)) > 0) {
            remarks_.Add(0, 0, [&] {
                const std::string beats = BeatsText(Units(origin));
                return "La voz empieza a " + TimeAt(origin) + ": se " +
                       (beats == "1" ? std::string("deja fuera el tiempo")
                                     : "dejan fuera los " + beats + " tiempos") +
                       " de silencio de antes";
            });
        }
        Run rounded;
        Run chords;
        bool previousRounded = false;
        bool previousChord = false;
        bool heldOver = false;
        std::int64_t previousEnd = origin;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Kept& note = line[i];
            const double start = Units(note.startTick - origin) - skipped_;
            // A silence of the file's own becomes rests, the rounding carried so far with it;
            // where the file has none, the next note's length makes up for the rounding (but for
            // what a note too long for the phone could not hold, or a rounding that would move
            // this note by more than a quarter of a beat).
            if (heldOver || RoundedRest(Units(note.startTick - previousEnd)) > 0 ||
                start - emitted_ > kDrift) {
                Silence(start - emitted_, previousEnd);
            }
            const double onset = Units(note.startTick - origin) - skipped_;
            const bool off = std::abs(onset - emitted_) > kOnBeat;
            const double length = Units(note.endTick - origin) - skipped_ - emitted_;
            const std::size_t symbol = symbols_.size();
            heldOver = length > kLongestNote + kTogether;
            int phoneLength = NearestNoteLength(length);
            // Nor may the next note start more than a quarter of a beat late: a note between two
            // of the phone's lengths (5 beats, between a whole and a dotted whole) takes the
            // shorter and a rest makes up the rest.
            if (!heldOver && i + 1 < line.size()) {
                const double room = Units(line[i + 1].startTick - origin) - skipped_ - emitted_;
                phoneLength = std::min(phoneLength, LongestNoteWithin(room + kDrift));
            }
            AddNote(note.key, phoneLength, note.startTick);
            if (heldOver) {
                remarks_.Add(symbol, 1, [&] {
                    return TimeAt(note.startTick) + ": una nota de " + BeatsText(length) +
                           " tiempos, más larga que la redonda con puntillo: suena 6 y el resto "
                           "es silencio";
                });
            }
            if (off) Extend(rounded, false, previousRounded, symbol, note.startTick);
            if (note.chords > 0) Extend(chords, true, previousChord, symbol, note.startTick);
            previousRounded = off;
            previousChord = note.chords > 0;
            previousEnd = note.endTick;
        }
        Flush(rounded, false);
        Flush(chords, true);
        // A silence at the end shorter than a bar is the tune's; a longer one the others'.
        const std::int64_t trackEnd = file_.tracks[voice_.track].endTick;
        const double after = Units(trackEnd - previousEnd);
        if ((heldOver || RoundedRest(after) > 0) && after < bar - kTogether) {
            Silence(Units(trackEnd - origin) - skipped_ - emitted_, previousEnd);
        }
    }

    // The whole octaves the notes move by: all into the phone's three when they fit there, else
    // as many as can be (on a tie the smaller move, then the upward one), so that the intervals of
    // all those kept in keep.
    int OctaveShift() const {
        if (lowest_ >= kLowestOctave && highest_ <= kHighestOctave) return 0;
        if (highest_ - lowest_ <= kHighestOctave - kLowestOctave) {
            return lowest_ < kLowestOctave ? kLowestOctave - lowest_ : kHighestOctave - highest_;
        }
        // Keys 0 to 127 are octaves -5 to 5 here.
        std::array<std::size_t, 16> notes{};
        for (const Symbol& symbol : symbols_) {
            if (!symbol.rest) ++notes[static_cast<std::size_t>(symbol.octave + 5)];
        }
        int best = 0;
        std::size_t bestInside = 0;
        for (int shift = kLowestOctave - highest_; shift <= kHighestOctave - lowest_; ++shift) {
            std::size_t inside = 0;
            for (int octave = kLowestOctave; octave <= kHighestOctave; ++octave) {
                const int from = octave - shift + 5;
                if (from >= 0 && from < 16) inside += notes[static_cast<std::size_t>(from)];
            }
            const bool nearer = std::abs(shift) < std::abs(best) ||
                                (std::abs(shift) == std::abs(best) && shift > best);
            if (inside > bestInside || (inside == bestInside && nearer)) {
                best = shift;
                bestInside = inside;
            }
        }
        return best;
    }

    // Moves the notes into the phone's three octaves: by whole octaves, then any still outside
    // one by one to the nearest end.
    void PlaceOctaves() {
        const int shift = OctaveShift();
        if (shift != 0) {
            std::optional<std::size_t> first;
            for (std::size_t i = 0; i < symbols_.size(); ++i) {
                if (!first && !symbols_[i].rest &&
                    (symbols_[i].octave < kLowestOctave || symbols_[i].octave > kHighestOctave)) {
                    first = i;
                }
            }
            const int octaveOffset = 4;  // the phone's octave 1 is the fifth of the MIDI numbering
            const std::string range =
                lowest_ == highest_ ? "la octava " + std::to_string(lowest_ + octaveOffset)
                                    : "las octavas " + std::to_string(lowest_ + octaveOffset) +
                                          " a " + std::to_string(highest_ + octaveOffset);
            remarks_.Add(
                first.value_or(0), 1,
                [&] {
                    return "La melodía usa " + range + ": se toca " +
                           OctavesText(shift < 0 ? -shift : shift) +
                           (shift > 0 ? " más alta" : " más baja");
                },
                true);
        }
        for (std::size_t i = 0; i < symbols_.size(); ++i) {
            Symbol& symbol = symbols_[i];
            if (symbol.rest) continue;
            symbol.octave += shift;
            if (symbol.octave >= kLowestOctave && symbol.octave <= kHighestOctave) continue;
            const int played = std::clamp(symbol.octave, kLowestOctave, kHighestOctave);
            remarks_.Add(
                i, 1,
                [&] {
                    return TimeAt(ticks_[i]) + ": octava " +
                           std::to_string(symbol.octave - shift + 4) +
                           " fuera del teléfono (5 a 7): se toca en la " +
                           std::to_string(played + 4);
                },
                true);
            symbol.octave = played;
        }
    }

    const MidiFile& file_;
    MidiVoice voice_;
    MidiClock clock_;
    Reading reading_;
    RemarkList remarks_;
    std::vector<Symbol> symbols_;
    std::vector<Symbol> written_;
    std::vector<std::int64_t> ticks_;  // where each symbol starts in the file
    double unitsPerTick_ = 0;
    double skipped_ = 0;  // units of long silences left out so far
    double emitted_ = 0;  // units of the symbols so far
    int lowest_ = std::numeric_limits<int>::max();
    int highest_ = std::numeric_limits<int>::min();
};

}  // namespace

std::vector<MidiVoice> Voices(const MidiFile& file) {
    std::vector<MidiVoice> voices;
    std::vector<MidiVoice> percussion;
    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
        std::array<bool, 16> used{};
        for (const MidiNote& note : file.tracks[t].notes) {
            used[static_cast<std::size_t>(note.channel)] = true;
        }
        for (int channel = 0; channel < 16; ++channel) {
            if (!used[static_cast<std::size_t>(channel)]) continue;
            (channel == kPercussionChannel ? percussion : voices).push_back({t, channel});
        }
    }
    voices.insert(voices.end(), percussion.begin(), percussion.end());
    return voices;
}

std::vector<VoiceFacts> DescribeVoices(const MidiFile& file) {
    Judged judged = Judge(file);
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < judged.facts.size(); ++i) {
        if (judged.facts[i].percussion) continue;
        if (!best || judged.scores[i] > judged.scores[*best]) best = i;
    }
    if (best) judged.facts[*best].melody = true;
    return std::move(judged.facts);
}

std::string Describe(const VoiceFacts& facts) {
    std::string line = facts.name + " (canal " + std::to_string(facts.voice.channel + 1) +
                       "): " + facts.instrument + ", " + std::to_string(facts.notes) +
                       (facts.notes == 1 ? " nota, " : " notas, ") + facts.range + ", ";
    if (facts.chordShare < 0.005) return line + "sin acordes";
    return line + "acordes el " + PercentText(facts.chordShare) + " del tiempo";
}

MidiVoice DefaultVoice(const MidiFile& file) {
    for (const VoiceFacts& facts : DescribeVoices(file)) {
        if (facts.melody) return facts.voice;
    }
    return {};
}

Reading ReadMidiMelody(const MidiFile& file, MidiVoice voice) {
    return MelodyReader(file, voice).Read();
}

std::string NoteName(int key) {
    static constexpr std::array<std::string_view, 12> kNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                             "F#", "G",  "G#", "A",  "A#", "B"};
    key = std::clamp(key, 0, 127);
    return std::string(kNames[static_cast<std::size_t>(key % 12)]) + std::to_string(key / 12 - 1);
}

std::string_view InstrumentName(int program) {
    return kInstruments[static_cast<std::size_t>(std::clamp(program, 0, 127))];
}

std::string_view DrumKitName(int program) {
    const auto after = std::upper_bound(std::begin(kDrumKits), std::end(kDrumKits), program,
                                        [](int p, const DrumKit& kit) { return p < kit.program; });
    return after == std::begin(kDrumKits) ? kDrumKits[0].name : (after - 1)->name;
}

}  // namespace tecloria::ringtone
