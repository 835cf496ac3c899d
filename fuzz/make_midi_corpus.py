#!/usr/bin/env python3
"""Writes the MIDI fuzzer's seed files into fuzz/midi_corpus/: small files of every form the
reader knows (formats 0 to 2, running status, sysex, meta events, SMPTE timing, RIFF RMID, a
karaoke file) and broken ones of every kind it says something about. Run it again after changing
it; the seeds are committed."""

import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "midi_corpus")


def var(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


def chunk(cid, data, length=None):
    return cid + struct.pack(">I", len(data) if length is None else length) + data


def header(fmt, tracks, division):
    return chunk(b"MThd", struct.pack(">HHH", fmt, tracks, division))


def meta(delta, kind, data):
    return var(delta) + bytes([0xFF, kind]) + var(len(data)) + data


def tempo(delta, us):
    return meta(delta, 0x51, us.to_bytes(3, "big"))


def end(delta=0):
    return meta(delta, 0x2F, b"")


def notes(keys, length=240, channel=0, running=True):
    out = b""
    status = 0x90 | channel
    first = True
    for key in keys:
        out += var(0) + (bytes([status]) if first or not running else b"") + bytes([key, 100])
        out += var(length) + (b"" if running else bytes([status])) + bytes([key, 0])
        first = False
    return out


def midi(fmt, division, tracks, declared=None):
    data = header(fmt, len(tracks) if declared is None else declared, division)
    for track in tracks:
        data += chunk(b"MTrk", track)
    return data


def rmid(data):
    """The file wrapped as RIFF RMID: little-endian lengths, chunks padded to an even length."""
    body = b"RMID" + b"data" + struct.pack("<I", len(data)) + data + b"\0" * (len(data) % 2)
    return b"RIFF" + struct.pack("<I", len(body)) + body


TUNE = [76, 74, 72, 74, 76, 76, 76, 74, 74, 74, 76, 79, 79]

SEEDS = {
    "format0.mid": midi(0, 480, [meta(0, 0x03, b"Tono") + tempo(0, 500000) + notes(TUNE) + end()]),
    "format1.mid": midi(1, 96, [
        meta(0, 0x03, b"Canci\xf3n") + tempo(0, 600000) + meta(0, 0x58, b"\x03\x02\x18\x08")
        + tempo(384, 400000) + end(),
        meta(0, 0x03, b"Melod\xc3\xada") + bytes([0, 0xC0, 73]) + notes(TUNE, 48) + end(),
        bytes([0, 0xC1, 33]) + notes([36, 43, 36, 43], 96, 1, running=False) + end(),
        notes([36, 42, 38, 42], 24, 9) + end(),
    ]),
    "format2.mid": midi(2, 96, [tempo(0, 300000) + notes([72, 74]) + end(),
                                tempo(0, 700000) + notes([60, 62]) + end()]),
    "chords.mid": midi(0, 96, [b"\x00\x90\x3c\x64\x00\x40\x64\x00\x43\x64\x60\x3c\x00\x00\x40\x00"
                               b"\x00\x43\x00" + notes([77, 79]) + end()]),
    "sysex.mid": midi(0, 96, [b"\x00\xf0\x05\x7e\x7f\x09\x01\xf7\x00\xf7\x02\x01\x02"
                              + b"\x00\xb0\x07\x64\x00\xe0\x00\x40" + notes([72]) + end()]),
    "smpte.mid": midi(0, 0xE728, [notes([72, 74], 500) + end()]),
    "rmid.rmi": rmid(midi(0, 96, [notes(TUNE) + end()])),
    "karaoke.kar": midi(1, 120, [
        meta(0, 0x03, b"Karaoke") + tempo(0, 500000) + end(),
        meta(0, 0x01, b"@KMIDI KARAOKE FILE") + meta(0, 0x01, b"@LES") + meta(0, 0x01, b"/La")
        + meta(10, 0x05, b"la") + end(),
        notes(TUNE, 120) + end(),
    ]),
    "truncated.mid": midi(0, 96, [notes(TUNE)])[:-7],
    "huge_lengths.mid": header(1, 65535, 96) + chunk(b"MTrk", notes([72]) + end(), 0xFFFFFFFF),
    "long_number.mid": midi(0, 96, [b"\xff\xff\xff\xff\xff\xff\x7f\x90\x3c\x64\x00\x3c\x00"]),
    "no_status.mid": midi(0, 96, [b"\x00\x3c\x64\x00\x90\x3e\x64\x10\x3e\x00\x00\xf8"
                                  b"\x00\xff\x51\x02\x01\x02" + end()]),
    "garbage.mid": b"junk" + midi(0, 96, [notes([72]) + end()]) + b"\x00\x01\xfe\x80"
                   + chunk(b"MTrk", notes([74]) + end()) + b"\x01\x02",
    "percussion.mid": midi(0, 96, [notes([36, 38, 42, 46], 24, 9) + end()]),
    "rtttl.txt": "Canci\u00f3n:d=4,o=6,b=125:8d.,16d,e,d,g,2f#".encode("latin-1"),
}


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
