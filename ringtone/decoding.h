#pragma once

// Bytes of a file as text: the tune files people keep (UTF-8 from any recent editor, Latin-1 from
// old Windows collections, either with a byte order mark or without), and the names inside MIDI
// files, which are written in whatever the program that made them used.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace tecloria::ringtone {

// The bytes as UTF-8, or nothing when they are not well-formed UTF-8 (a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate, anything beyond U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::span<const std::byte> bytes);

// Every byte is the code point of its value.
std::u32string DecodeLatin1(std::span<const std::byte> bytes);

// A text file's characters: after a UTF-8 byte order mark, or with none, UTF-8 when the bytes
// are well-formed UTF-8 and Latin-1 when they are not; after a UTF-16 byte order mark (FF FE or
// FE FF), UTF-16 of that order, a broken pair read as U+FFFD. The mark itself is left out.
std::u32string DecodeText(std::span<const std::byte> bytes);

}  // namespace tecloria::ringtone
