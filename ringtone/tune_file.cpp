/*
 * Turns a file's bytes into a TuneFile, choosing the reader by content. The checks run in a fixed
 * order, and the first that holds decides: too large, empty, MIDI, binary, text. MIDI has to be
 * tested before the NUL bytes, since a MIDI file holds zero bytes and would be turned away as
 * binary. Both readers leave their melody in `reading`; when it has no symbols, `problem` says
 * why.
 */
#include <ringtone/tune_file.h>

#include <ringtone/decoding.h>
#include <ringtone/ringtone.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tecloria::ringtone {
namespace {

bool StartsWithUtf16Mark(std::span<const std::byte> bytes) {
    if (bytes.size() < 2) return false;
    const auto a = static_cast<std::uint8_t>(bytes[0]);
    const auto b = static_cast<std::uint8_t>(bytes[1]);
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

// No text file holds a NUL byte (but one in UTF-16, which says so by its mark).
bool IsBinary(std::span<const std::byte> bytes) {
    return !StartsWithUtf16Mark(bytes) &&
           std::find(bytes.begin(), bytes.end(), std::byte{0}) != bytes.end();
}

void ReadMidi(TuneFile& tune, std::span<const std::byte> bytes) {
    tune.midi = true;
    tune.file = ReadMidiFile(bytes);
    tune.voices = DescribeVoices(tune.file);
    // tune.voice keeps its initial value when no voice is marked as the melody; if several were,
    // the last would win.
    for (const VoiceFacts& facts : tune.voices) {
        if (facts.melody) tune.voice = facts.voice;
    }
    tune.reading = ReadMidiMelody(tune.file, tune.voice);
    // `file` and `voices` stay filled even without a melody, so that another voice can still be
    // chosen.
    if (!tune.reading.symbols.empty()) return;
    if (tune.voices.empty()) {
        tune.problem = "El archivo MIDI no tiene notas";
    } else {
        tune.problem = "El archivo MIDI solo tiene percusión: se puede elegir una de sus voces";
    }
}

}  // namespace

TuneFile ReadTuneFile(std::span<const std::byte> bytes) {
    TuneFile tune;
    if (bytes.size() > kMaxTuneFileBytes) {
        tune.problem = "El archivo mide más de 16 MB: no es una melodía";
    } else if (bytes.empty()) {
        tune.problem = "El archivo está vacío";
    } else if (LooksLikeMidiFile(bytes)) {
        ReadMidi(tune, bytes);
    } else if (IsBinary(bytes)) {
        tune.problem = "El archivo no es de texto ni MIDI: no es una melodía";
    } else {
        tune.text = DecodeText(bytes);
        tune.reading = ReadRingtone(tune.text);
        if (tune.reading.symbols.empty()) tune.problem = "El archivo no tiene ninguna melodía";
    }
    return tune;
}

}  // namespace tecloria::ringtone
