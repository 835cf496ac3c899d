#pragma once

// Where each token's keys lie in a conversion's key sequence.
//
// STAND-IN: the conversion is to report these spans itself, as ConversionResult::tokenKeys with
// a tecloria::KeySpan of the same two members. Once it does, KeySpan here becomes
// `using KeySpan = ::tecloria::KeySpan;` and the callers of TokenKeySpans read result.tokenKeys
// instead; nothing else in the guide changes.

#include <conversion/melody_conversion.h>

#include <cstddef>
#include <vector>

namespace tecloria::guide {

struct KeySpan {
    std::size_t begin = 0;  // [begin, end) in the key sequence, in characters
    std::size_t end = 0;
    bool operator==(const KeySpan&) const = default;
};

// One span per token on success; on failure one per token before the failing one and one for
// the failing token (the keys it wrote before its failing check). The spans cover the keys
// exactly, in order, from 0; a token that gives no keys has begin == end.
//
// Every note token starts its keys with a note key (1 to 7, or a long press), every rest with 0,
// and the keys 8, 9, * and # only ever follow them; so a token's keys run from its own note or
// rest key to the next token's.
std::vector<KeySpan> TokenKeySpans(const ConversionResult& result);

}  // namespace tecloria::guide
