/*
 * Reads a Standard MIDI File, bare or inside a RIFF wrapper, into tracks of notes, programs and
 * tempos, and converts ticks to seconds. MidiReader finds the header, walks the chunks, reads each
 * track event by event and, once all tracks are in, merges their tempos and meters. Damaged bytes
 * are noted as remarks and reading goes on where it can; positions count from the start of the
 * whole input, even inside a wrapper. The lists of sounding notes are shared by the tracks, so
 * each track must close its notes before the next begins. MidiClock then works from the finished
 * MidiFile alone.
 */
#include <ringtone/midi/midi_file.h>

#include <ringtone/decoding.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tecloria::ringtone {
namespace {

// The largest variable-length number: four bytes of seven bits.
constexpr std::uint32_t kLargestVariableLength = 0x0FFF'FFFF;

// The meta events that are acted on; the others are passed over by their length.
constexpr int kMetaTrackName = 0x03;
constexpr int kMetaEndOfTrack = 0x2F;
constexpr int kMetaTempo = 0x51;
constexpr int kMetaTimeSignature = 0x58;

std::string Number(std::size_t n) { return std::to_string(n); }

// Helps tell a chunk id from junk: four ASCII characters from blank to tilde.
bool IsPrintable(std::uint8_t b) { return b >= 0x20 && b <= 0x7E; }

// A track's name as UTF-8 (or Latin-1 when it is not), control characters left out, blanks at
// both ends trimmed.
std::string NameOf(std::span<const std::byte> bytes) {
    std::optional<std::u32string> utf8 = DecodeUtf8(bytes);
    const std::u32string text = utf8 ? std::move(*utf8) : DecodeLatin1(bytes);
    std::u32string kept;
    kept.reserve(text.size());
    for (const char32_t c : text) {
        // Drops the control characters below 0x20, DEL, and 0x80 to 0x9F, which the Latin-1
        // reading yields for bytes of those values.
        if (c >= 0x20 && !(c >= 0x7F && c < 0xA0)) kept += c;
    }
    const auto blank = [](char32_t c) { return IsBlank(c); };
    const auto first = std::find_if_not(kept.begin(), kept.end(), blank);
    // base() turns the last character that is not blank into the position just after it: "  Bass "
    // gives first 2 and last 6, so four characters. When all are blank, or none are left, first is
    // not before last and nothing is dereferenced.
    const auto last = std::find_if_not(kept.rbegin(), kept.rend(), blank).base();
    return first < last
               ? ToUtf8(std::u32string_view(&*first, static_cast<std::size_t>(last - first)))
               : std::string();
}

// Serves for one reading, since Read moves the result out. It keeps a view of the bytes, not a
// copy, so they must outlive it.
class MidiReader {
public:
    explicit MidiReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    // Each way out goes through Finish, which hands over the remarks, so a file without a header
    // still says why it is empty. The tempos are gathered last because they may come from any
    // track.
    MidiFile Read() {
        std::size_t begin = 0;
        std::size_t end = bytes_.size();
        if (IsRmid()) {
            if (!UnwrapRmid(begin, end)) return Finish();
        }
        const std::optional<std::size_t> header = FindHeader(begin, end);
        if (!header) return Finish();
        const std::size_t chunks = ReadHeader(*header, end);
        ReadChunks(chunks, end);
        GatherTempos();
        return Finish();
    }

private:
    // Where the bytes cannot be read, the reader moves on; the remark says where and what.
    template <typename Text>
    void Remark(std::size_t position, std::size_t length, Text&& text) {
        // The text is either a plain string or a function that builds one; it is forwarded as it
        // came.
        remarks_.Add(position, length, std::forward<Text>(text));
    }

    // Neither this nor the number readers below check bounds: the caller has to know that the
    // bytes exist.
    std::uint8_t At(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
    std::uint32_t Big16(std::size_t i) const { return (At(i) << 8) | At(i + 1); }
    // The top byte is made unsigned before its shift, as a byte of 0x80 or more moved up 24 bits
    // would reach the sign bit of an int.
    std::uint32_t Big32(std::size_t i) const {
        return (static_cast<std::uint32_t>(At(i)) << 24) | (At(i + 1) << 16) | (At(i + 2) << 8) |
               At(i + 3);
    }
    // For the lengths of RIFF chunks, which are little-endian, while the numbers of MIDI are
    // big-endian.
    std::uint32_t Little32(std::size_t i) const {
        return (static_cast<std::uint32_t>(At(i + 3)) << 24) | (At(i + 2) << 16) |
               (At(i + 1) << 8) | At(i);
    }
    bool Holds(std::size_t i, std::string_view id, std::size_t end) const {
        // The first test keeps end - i from wrapping round below zero.
        if (i > end || end - i < id.size()) return false;
        for (std::size_t k = 0; k < id.size(); ++k) {
            if (At(i + k) != static_cast<std::uint8_t>(id[k])) return false;
        }
        return true;
    }
    std::string IdAt(std::size_t i) const {
        std::string id;
        for (std::size_t k = 0; k < 4; ++k) id += static_cast<char>(At(i + k));
        return id;
    }
    // Where `id` next stands from `from` on, before `end`.
    std::optional<std::size_t> Find(std::string_view id, std::size_t from, std::size_t end) const {
        // The result counts from the start of the input, not from `from`. Testing from >= end
        // first keeps the subtraction from wrapping.
        if (from >= end || end - from < id.size()) return std::nullopt;
        const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(from);
        const auto last = bytes_.begin() + static_cast<std::ptrdiff_t>(end);
        const auto at = std::search(first, last, id.begin(), id.end(), [](std::byte b, char c) {
            return static_cast<std::uint8_t>(b) == static_cast<std::uint8_t>(c);
        });
        if (at == last) return std::nullopt;
        return static_cast<std::size_t>(at - bytes_.begin());
    }

    // Of the two beginnings LooksLikeMidiFile accepts, "RIFF" is the wrapped one. A RIFF file of
    // another kind is not unwrapped; FindHeader searches it like any other bytes.
    bool IsRmid() const { return LooksLikeMidiFile(bytes_) && Holds(0, "RIFF", bytes_.size()); }

    // The music of a RIFF "RMID" file is its "data" chunk, a whole Standard MIDI File.
    bool UnwrapRmid(std::size_t& begin, std::size_t& end) {
        // Past "RIFF", the length and "RMID", four bytes each; IsRmid has made sure that these
        // twelve exist.
        std::size_t pos = 12;
        while (end - pos >= 8) {
            const std::uint32_t length = Little32(pos + 4);
            const std::size_t left = end - pos - 8;
            if (Holds(pos, "data", end)) {
                if (length > left) {
                    Remark(pos + 4, 4, [&] {
                        return "El bloque «data» del archivo RIFF dice medir " + Number(length) +
                               " bytes, pero solo quedan " + Number(left) + ": se lee lo que hay";
                    });
                }
                // From here on `begin` and `end` bound the music alone, so chunks after "data" are
                // not taken for tracks. `left` was measured with the old end, before this changes
                // it.
                begin = pos + 8;
                end = begin + std::min<std::size_t>(length, left);
                return true;
            }
            // The last chunk reaches the end, or claims to. Stopping here also keeps pos from
            // passing `end`, where end - pos would wrap; a chunk of 5 bytes moves it by 8 + 5 + 1
            // = 14.
            if (length >= left) break;
            pos += 8 + length + (length % 2);  // chunks are padded to an even length
        }
        Remark(0, 4, "El archivo RIFF no tiene el bloque «data» con la música");
        return false;
    }

    std::optional<std::size_t> FindHeader(std::size_t begin, std::size_t end) {
        if (Holds(begin, "MThd", end)) return begin;
        // Bytes before the header do not make the file unreadable: the first "MThd" after them is
        // taken.
        const std::optional<std::size_t> header = Find("MThd", begin, end);
        if (!header) {
            Remark(begin, 0, "No es un archivo MIDI: falta la cabecera «MThd»");
            return std::nullopt;
        }
        Remark(begin, *header - begin, [&] {
            return "Hay " + Number(*header - begin) +
                   " bytes antes de la cabecera «MThd»: se saltan";
        });
        return header;
    }

    // Reads the header at `at`; returns where the chunks after it begin.
    std::size_t ReadHeader(std::size_t at, std::size_t end) {
        // The id and the length take four bytes each, and the fields follow.
        const std::size_t fields = at + 8;
        // With fewer than eight bytes from `at`, `fields` lies beyond `end`; the minimum makes
        // `left` 0 instead of a huge number.
        const std::size_t left = end - std::min(end, fields);
        const std::uint32_t length = end - at >= 8 ? Big32(at + 4) : 0;
        // A header longer than six bytes is respected: with length 10 the chunks begin at fields +
        // 10, and the four extra bytes are passed over.
        std::size_t next = fields + std::min<std::size_t>(length, left);
        if (left < 6) {
            Remark(at, end - at, "La cabecera «MThd» está incompleta: no hay pistas");
            file_.format = 1;
            file_.ticksPerQuarter = kFallbackTicksPerQuarter;
            // Returning `end` leaves ReadChunks nothing to read. declaredTracksAt_ stays empty, so
            // there is no second remark about the number of tracks.
            return end;
        }
        if (length < 6 || length > left) {
            // Its six bytes are read all the same; the tracks are looked for after them.
            Remark(at + 4, 4, [&] {
                return "La cabecera «MThd» dice medir " + Number(length) +
                       " bytes, y son 6: se leen 6";
            });
            next = fields + 6;
        }
        const std::uint32_t format = Big16(fields);
        if (format > 2) {
            Remark(fields, 2, [&] {
                return "Formato MIDI " + Number(format) + " desconocido: se lee como formato 1";
            });
            file_.format = 1;
        } else {
            file_.format = static_cast<int>(format);
        }
        // Kept with its position until ReadChunks has counted the tracks really there.
        declaredTracks_ = Big16(fields + 2);
        declaredTracksAt_ = fields + 2;
        const std::uint32_t division = Big16(fields + 4);
        // The top bit marks SMPTE time: the high byte is the negative frame rate, the low byte the
        // ticks in a frame. 0xE728 has 0xE7, which is -25 as a signed byte, and 0x28, so 25 frames
        // of 40 ticks. ticksPerQuarter is not set on this path, and MidiClock takes 0 there as the
        // sign of SMPTE time.
        if ((division & 0x8000) != 0) {
            const int frames = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
            int ticks = static_cast<int>(division & 0xFF);
            if (frames != 24 && frames != 25 && frames != 29 && frames != 30) {
                Remark(fields + 4, 1, [&] {
                    return "Velocidad SMPTE de " + std::to_string(frames) +
                           " cuadros por segundo no válida: se toman 25";
                });
                file_.framesPerSecond = 25;
            } else {
                file_.framesPerSecond = frames;
            }
            if (ticks == 0) {
                Remark(fields + 5, 1, "Cero pulsos por cuadro SMPTE: se toman 40");
                ticks = 40;
            }
            file_.ticksPerFrame = ticks;
        } else if (division == 0) {
            Remark(fields + 4, 2, [&] {
                return "Cero pulsos por negra: se toman " + Number(kFallbackTicksPerQuarter);
            });
            // A zero here must not be kept: MidiClock would read it as SMPTE time.
            file_.ticksPerQuarter = kFallbackTicksPerQuarter;
        } else {
            file_.ticksPerQuarter = static_cast<int>(division);
        }
        return next;
    }

    void ReadChunks(std::size_t pos, const std::size_t end) {
        // pos never passes `end`, as each step below is cut to what is left, so the subtraction
        // cannot wrap.
        while (end - pos >= 8) {
            const std::uint32_t length = Big32(pos + 4);
            const std::size_t left = end - pos - 8;
            const bool isTrack = Holds(pos, "MTrk", end);
            const bool isChunk = isTrack || (IsPrintable(At(pos)) && IsPrintable(At(pos + 1)) &&
                                             IsPrintable(At(pos + 2)) && IsPrintable(At(pos + 3)));
            // Any four printable characters pass for a chunk, so kinds not known here are skipped
            // by their length instead of searched through.
            if (!isChunk) {
                // Not a chunk: the length of the one before was wrong, or this is junk. The
                // next track, if there is one, is read from where it stands.
                const std::optional<std::size_t> track = Find("MTrk", pos + 1, end);
                // The search began one byte after pos, so each turn moves forward.
                const std::size_t skipped = (track ? *track : end) - pos;
                Remark(pos, skipped, [&] {
                    return "En el byte " + Number(pos) + " hay " + Number(skipped) +
                           " bytes que no son ningún bloque: se saltan";
                });
                if (!track) return;
                pos = *track;
                continue;
            }
            if (length > left) {
                Remark(pos + 4, 4, [&] {
                    return "El bloque «" + IdAt(pos) + "» del byte " + Number(pos) +
                           " dice medir " + Number(length) + " bytes, pero solo quedan " +
                           Number(left) + ": se lee lo que hay";
                });
            }
            // A length too large is cut to the bytes there are, so the last track of a shortened
            // file is still read.
            const std::size_t dataEnd = pos + 8 + std::min<std::size_t>(length, left);
            if (isTrack) {
                ReadTrack(pos + 8, dataEnd);
            } else if (Holds(pos, "MThd", end)) {
                Remark(pos, 4, [&] {
                    return "Una segunda cabecera «MThd» en el byte " + Number(pos) + ": se salta";
                });
            }
            // The next chunk follows at once, without the padding byte of RIFF chunks. The place
            // comes from the length, not from where ReadTrack stopped, so bytes after an
            // end-of-track event are passed over.
            pos = dataEnd;
        }
        // One to seven bytes are too few for a chunk's id and length.
        if (pos < end) {
            Remark(pos, end - pos,
                   [&] { return "Sobran " + Number(end - pos) + " bytes al final: se ignoran"; });
        }
        const std::size_t found = file_.tracks.size();
        if (declaredTracksAt_ && found != declaredTracks_) {
            Remark(*declaredTracksAt_, 2, [&] {
                return "La cabecera anuncia " + Number(declaredTracks_) + " pistas y hay " +
                       Number(found);
            });
        }
        // The format stays 0; GatherTempos merges the tracks of every format but 2.
        if (file_.format == 0 && found > 1) {
            Remark(declaredTracksAt_.value_or(0), 0, [&] {
                return "Un archivo de formato 0 con " + Number(found) +
                       " pistas: se leen todas a la vez";
            });
        }
    }

    // A variable-length number from `pos`: returns false when the track ends within it.
    bool ReadVariable(std::size_t& pos, std::size_t end, std::uint32_t& value) {
        // Each byte gives seven bits, the highest first, and its top bit says that another
        // follows: 81 48 is 1 × 128 + 72 = 200. On success pos stands after the number; on failure
        // it stands at `end`.
        const std::size_t start = pos;
        value = 0;
        for (int k = 0; k < 4; ++k) {
            if (pos >= end) return false;
            const std::uint8_t b = At(pos++);
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        // A number of more than four bytes: every byte up to the one that ends it is skipped.
        while (pos < end && (At(pos) & 0x80) != 0) ++pos;
        if (pos >= end) return false;
        ++pos;
        // The largest value stands in, so the result keeps within the range of a regular number.
        value = kLargestVariableLength;
        Remark(start, pos - start, [&] {
            return "Un número de longitud variable de " + Number(pos - start) +
                   " bytes en el byte " + Number(start) + " (son 4 a lo sumo): se toma el mayor";
        });
        return true;
    }

    void CutShort(std::size_t pos) {
        // The remark has length 0: it marks the place where bytes run out.
        Remark(pos, 0, [&] {
            return "La pista " + Number(trackNumber_) + " se corta en el byte " + Number(pos) +
                   " en medio de un evento";
        });
    }

    void ReadTrack(std::size_t pos, const std::size_t end) {
        // The reference holds for the whole call, as no other track is added before it returns.
        MidiTrack& track = file_.tracks.emplace_back();
        trackNumber_ = file_.tracks.size();
        // A note takes two events of three bytes or more, mostly: room for them at once.
        track.notes.reserve((end - pos) / 6);
        bool named = false;
        // `tick` adds up the delta times; `lastTick` follows only when an event has been read
        // whole or the end of the track is met. A track cut off in an event thus ends at the last
        // good one, not at the time of the broken one.
        std::int64_t tick = 0;
        std::int64_t lastTick = 0;
        // 0 means no status yet, which no channel status can be confused with, as they start at
        // 0x80.
        std::uint8_t running = 0;
        bool statusNext = false;  // the event at pos comes without its delta time
        while (pos < end) {
            if (!statusNext) {
                std::uint32_t delta = 0;
                if (!ReadVariable(pos, end, delta)) {
                    CutShort(pos);
                    break;
                }
                tick += delta;
                if (pos >= end) {
                    CutShort(pos);
                    break;
                }
            }
            statusNext = false;
            const std::size_t eventAt = pos;
            std::uint8_t status = At(pos);
            // A byte below 0x80 is data: the event leaves out its status and repeats that of the
            // last channel message. pos stays put, because this byte is the first data byte.
            if (status < 0x80) {
                if (running == 0) {
                    std::size_t next = pos;
                    while (next < end && At(next) < 0x80) ++next;
                    Remark(pos, next - pos, [&] {
                        return "En el byte " + Number(pos) + " falta el byte de estado: se " +
                               "saltan " + Number(next - pos) + " bytes";
                    });
                    // `next` stands at a status byte or at the end. That status is read as an
                    // event without a delta time, since the bytes before it can no longer be told
                    // apart.
                    pos = next;
                    statusNext = true;
                    continue;
                }
                status = running;
            } else {
                ++pos;
            }

            if (status < 0xF0) {
                // Only channel messages set the running status; the system and meta events below
                // leave it as it was.
                running = status;
                const int kind = status & 0xF0;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                const std::size_t count = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
                std::array<int, 2> data{};
                bool complete = true;
                for (std::size_t k = 0; k < count; ++k) {
                    if (pos >= end) {
                        complete = false;
                        break;
                    }
                    // A status byte among the data means that the message was cut. It is not
                    // consumed: the next turn reads it as an event of its own, at the same tick.
                    if (At(pos) >= 0x80) {
                        Remark(eventAt, pos - eventAt, [&] {
                            return "Al mensaje del byte " + Number(eventAt) +
                                   " le faltan datos: se salta";
                        });
                        complete = false;
                        statusNext = true;
                        break;
                    }
                    data[k] = At(pos++);
                }
                if (!complete) {
                    // The two failures part here: a status byte in the way lets reading go on,
                    // while the end of the bytes ends the track.
                    if (statusNext) continue;
                    CutShort(pos);
                    break;
                }
                ChannelMessage(track, status, data, tick);
            } else if (status == 0xF0 || status == 0xF7) {
                std::uint32_t length = 0;
                if (!ReadVariable(pos, end, length)) {
                    CutShort(pos);
                    break;
                }
                // System exclusive data is passed over by its length; nothing of it is kept.
                if (!Skip(pos, end, length, eventAt)) break;
            } else if (status == 0xFF) {
                if (pos >= end) {
                    CutShort(pos);
                    break;
                }
                const int type = At(pos++);
                std::uint32_t length = 0;
                if (!ReadVariable(pos, end, length)) {
                    CutShort(pos);
                    break;
                }
                const std::size_t dataAt = pos;
                const bool whole = Skip(pos, end, length, eventAt);
                // Taken after Skip has moved pos, so the span holds only bytes of this track, even
                // when the stated length is larger.
                const std::span<const std::byte> data = bytes_.subspan(dataAt, pos - dataAt);
                // Tested before `whole`, so an end-of-track event with a wrong length still
                // counts. Its delta time does too: notes still held last until this tick.
                if (type == kMetaEndOfTrack) {
                    lastTick = tick;
                    break;
                }
                if (!whole) break;
                // The first name stands; later ones in the same track are ignored, even when the
                // first came out empty.
                if (type == kMetaTrackName && !named) {
                    track.name = NameOf(data);
                    named = true;
                } else if (type == kMetaTempo) {
                    Tempo(track, data, tick, eventAt);
                } else if (type == kMetaTimeSignature) {
                    Meter(data, tick, eventAt);
                }
            } else {
                // System common and real-time messages belong on a cable, not in a file.
                const std::size_t count = status == 0xF2                     ? 2
                                          : status == 0xF1 || status == 0xF3 ? 1
                                                                             : 0;
                // Skips the data bytes the message should have, but stops at a status byte, which
                // belongs to the next event.
                const std::size_t from = pos;
                while (pos < end && pos - from < count && At(pos) < 0x80) ++pos;
                Remark(eventAt, pos - eventAt, [&] {
                    return "El mensaje de sistema del byte " + Number(eventAt) +
                           " no va en un archivo: se salta";
                });
            }
            lastTick = tick;
        }
        // Needed however the loop ended, as the slots hold indices into this track's notes. It
        // must also come before the sort, which would make those indices point at other notes.
        CloseNotes(track, lastTick);
        track.endTick = lastTick;
        // The notes stand in the order they start; only those starting together may need moving.
        const auto order = [](const MidiNote& a, const MidiNote& b) {
            // After the start come key, channel and end, so chords have a fixed order that does
            // not depend on how the file wrote them.
            if (a.startTick != b.startTick) return a.startTick < b.startTick;
            if (a.key != b.key) return a.key < b.key;
            if (a.channel != b.channel) return a.channel < b.channel;
            return a.endTick < b.endTick;
        };
        if (!std::is_sorted(track.notes.begin(), track.notes.end(), order)) {
            std::sort(track.notes.begin(), track.notes.end(), order);
        }
    }

    // Moves `pos` past `length` bytes of an event; false, with a remark, when the track ends
    // first (`pos` then stands at its end).
    bool Skip(std::size_t& pos, std::size_t end, std::uint32_t length, std::size_t eventAt) {
        // Compares with what is left instead of adding to pos first, so pos never goes beyond
        // `end`.
        if (length <= end - pos) {
            pos += length;
            return true;
        }
        Remark(eventAt, end - eventAt, [&] {
            return "El evento del byte " + Number(eventAt) + " dice medir " + Number(length) +
                   " bytes, más que lo que queda de la pista " + Number(trackNumber_);
        });
        pos = end;
        return false;
    }

    void ChannelMessage(MidiTrack& track, std::uint8_t status, const std::array<int, 2>& data,
                        std::int64_t tick) {
        const int channel = status & 0x0F;
        switch (status & 0xF0) {
            case 0x90:
                // A note-on with velocity 0 is by convention a note-off, so it falls through to
                // that case.
                if (data[1] > 0) {
                    NoteOn(track, channel, data[0], data[1], tick);
                    break;
                }
                [[fallthrough]];
            case 0x80:
                NoteOff(track, channel, data[0], tick);
                break;
            case 0xC0:
                track.programs.push_back({tick, channel, data[0]});
                break;
            // Controllers, pressure and pitch bend have been read to keep in step with the bytes,
            // but are not kept.
            default:
                break;
        }
    }

    // The notes still sounding of each channel and key: indices into the track's notes, the
    // earliest at `head`. Shared by all tracks; `touched` lists the slots in use.
    struct Sounding {
        // A queue: NoteOn appends and NoteOff takes from `head`, so when a key is struck twice
        // before its release, the first release ends the earlier note.
        std::vector<std::size_t> notes;
        std::size_t head = 0;
    };

    void NoteOn(MidiTrack& track, int channel, int key, int velocity, std::int64_t tick) {
        // One slot for each channel and key: channel 2, key 60 is slot 316. Data bytes are below
        // 0x80, so the index stays under 16 × 128.
        Sounding& slot = sounding_[static_cast<std::size_t>(channel * 128 + key)];
        // A slot that emptied and fills again is listed twice; the second visit of CloseNotes then
        // finds it cleared and does nothing.
        if (slot.notes.empty()) touched_.push_back(static_cast<std::size_t>(channel * 128 + key));
        slot.notes.push_back(track.notes.size());
        // The end equals the start until NoteOff or CloseNotes sets it.
        track.notes.push_back({channel, key, velocity, tick, tick});
    }

    void NoteOff(MidiTrack& track, int channel, int key, std::int64_t tick) {
        Sounding& slot = sounding_[static_cast<std::size_t>(channel * 128 + key)];
        if (slot.head == slot.notes.size()) return;  // nothing sounds: nothing to end
        track.notes[slot.notes[slot.head++]].endTick = tick;
        // Once all its notes have ended, the slot starts afresh, so a repeated key does not pile
        // up the indices of the whole track.
        if (slot.head == slot.notes.size()) {
            slot.notes.clear();
            slot.head = 0;
        }
    }

    void CloseNotes(MidiTrack& track, std::int64_t lastTick) {
        // Visits only the slots this track used, not all 2048, and leaves them empty for the next
        // track.
        for (const std::size_t at : touched_) {
            Sounding& slot = sounding_[at];
            for (std::size_t k = slot.head; k < slot.notes.size(); ++k) {
                track.notes[slot.notes[k]].endTick = lastTick;
            }
            slot.notes.clear();
            slot.head = 0;
        }
        touched_.clear();
    }

    void Tempo(MidiTrack& track, std::span<const std::byte> data, std::int64_t tick,
               std::size_t at) {
        // Three bytes, the highest first, give the microseconds of a quarter note: 07 A1 20 is
        // 500000, or 120 quarters a minute. Data of any other size becomes 0 and is rejected with
        // the true zeros.
        const int value = data.size() == 3
                              ? (static_cast<int>(data[0]) << 16) |
                                    (static_cast<int>(data[1]) << 8) | static_cast<int>(data[2])
                              : 0;
        if (data.size() != 3 || value == 0) {
            Remark(at, 0, [&] {
                return "El cambio de tempo del byte " + Number(at) + " no es válido: se ignora";
            });
            return;
        }
        track.tempos.push_back({tick, value});
    }

    void Meter(std::span<const std::byte> data, std::int64_t tick, std::size_t at) {
        const int numerator = data.size() >= 2 ? static_cast<int>(data[0]) : 0;
        // 99 fails the test below, so data that is too short is refused in the same place as a bad
        // value.
        const int power = data.size() >= 2 ? static_cast<int>(data[1]) : 99;
        if (numerator == 0 || power > 7) {
            Remark(at, 0,
                   [&] { return "El compás del byte " + Number(at) + " no es válido: se ignora"; });
            return;
        }
        // The lower number is stored as a power of two in the file: 6 and 3 stand for 6/8, as 1 <<
        // 3 is 8. The track counts from 0 here, unlike trackNumber_.
        meters_.push_back({trackNumber_ - 1, {tick, numerator, 1 << power}});
    }

    void GatherTempos() {
        if (file_.tracks.empty()) return;
        // The tracks of format 2 are separate pieces, so merging their times would mix them; the
        // file's own lists then come from the first track alone.
        const bool together = file_.format != 2;
        for (std::size_t t = 0; t < file_.tracks.size() && (together || t == 0); ++t) {
            const auto& own = file_.tracks[t].tempos;
            file_.tempos.insert(file_.tempos.end(), own.begin(), own.end());
        }
        // Stable, so changes at the same tick stay in track order, and MidiClock lets the last of
        // them count.
        std::stable_sort(
            file_.tempos.begin(), file_.tempos.end(),
            [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        for (const auto& [track, meter] : meters_) {
            if (together || track == 0) file_.timeSignatures.push_back(meter);
        }
        std::stable_sort(
            file_.timeSignatures.begin(), file_.timeSignatures.end(),
            [](const TimeSignature& a, const TimeSignature& b) { return a.tick < b.tick; });
    }

    MidiFile Finish() {
        remarks_.MoveInto(file_.remarks, file_.remarksLeftOut);
        // A member is not moved on return by itself, hence the explicit move. The remarks have to
        // be in file_ before it.
        return std::move(file_);
    }

    static constexpr int kFallbackTicksPerQuarter = 96;

    std::span<const std::byte> bytes_;
    MidiFile file_;
    RemarkList remarks_;
    std::size_t declaredTracks_ = 0;
    // Empty when the header was too short to state a number of tracks.
    std::optional<std::size_t> declaredTracksAt_;
    std::size_t trackNumber_ = 0;  // of the track being read, from 1
    // Made once for the 16 channels of 128 keys and reused by each track.
    std::vector<Sounding> sounding_ = std::vector<Sounding>(16 * 128);
    std::vector<std::size_t> touched_;
    std::vector<std::pair<std::size_t, TimeSignature>> meters_;  // by track
};

}  // namespace

// Looks at the first twelve bytes at most. ReadMidiFile accepts more than this does, as it also
// finds a header that stands after other bytes.
bool LooksLikeMidiFile(std::span<const std::byte> bytes) {
    const auto holds = [&](std::size_t at, std::string_view id) {
        if (bytes.size() < at + id.size()) return false;
        for (std::size_t k = 0; k < id.size(); ++k) {
            if (static_cast<char>(bytes[at + k]) != id[k]) return false;
        }
        return true;
    };
    return holds(0, "MThd") || (holds(0, "RIFF") && holds(8, "RMID"));
}

MidiFile ReadMidiFile(std::span<const std::byte> bytes) { return MidiReader(bytes).Read(); }

const std::vector<TempoChange>& TemposOf(const MidiFile& file, std::size_t track) {
    // Format 2 has its own tempos for each track; a track number out of range falls back to the
    // file's list. The reference is valid only as long as `file` is.
    if (file.format == 2 && track < file.tracks.size()) return file.tracks[track].tempos;
    return file.tempos;
}

MidiClock::MidiClock(const MidiFile& file, std::size_t track) {
    // In SMPTE time tempo changes have no effect, so one point serves for the whole file: 25
    // frames of 40 ticks make 1000 ticks a second. The rate written as 29 stands for 29.97.
    if (file.ticksPerQuarter == 0) {
        const double frames = file.framesPerSecond == 29 ? 29.97 : file.framesPerSecond;
        const double perSecond = frames * std::max(file.ticksPerFrame, 1);
        points_.push_back({0, 0.0, perSecond > 0 ? 1.0 / perSecond : 0.0});
        return;
    }
    // Turns microseconds per quarter into seconds per tick: with 96 ticks to the quarter, 500000
    // gives 0.5 / 96, about 0.0052 s.
    const double quarter = 1e-6 / file.ticksPerQuarter;
    // The default tempo holds from tick 0 until the first change.
    points_.push_back({0, 0.0, kMidiDefaultMicrosecondsPerQuarter * quarter});
    for (const TempoChange& change : TemposOf(file, track)) {
        const Point& last = points_.back();
        // Each point carries the time already passed, so the changes must come in order of tick.
        // `last` is used up before push_back, which may move the points and leave the reference
        // dangling.
        const double seconds =
            last.seconds + static_cast<double>(change.tick - last.tick) * last.secondsPerTick;
        const double perTick = change.microsecondsPerQuarter * quarter;
        // A change at the tick of the last point replaces its rate, so ticks never repeat; a tempo
        // at tick 0 takes the place of the default this way.
        if (change.tick == last.tick) {
            points_.back().secondsPerTick = perTick;
        } else {
            points_.push_back({change.tick, seconds, perTick});
        }
    }
}

double MidiClock::Seconds(std::int64_t tick) const {
    // Finds the first point after `tick` and steps back one, so a tick right on a change already
    // uses the new point. At 96 ticks to the quarter, with 500000 from 0 and 250000 from 960, tick
    // 1152 is 5 s plus two quarters of 0.25 s, 5.5 s. A negative tick counts back from the first
    // point.
    const auto after = std::upper_bound(points_.begin(), points_.end(), tick,
                                        [](std::int64_t t, const Point& p) { return t < p.tick; });
    const Point& p = after == points_.begin() ? points_.front() : *(after - 1);
    return p.seconds + static_cast<double>(tick - p.tick) * p.secondsPerTick;
}

}  // namespace tecloria::ringtone
