#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace tecloria {

// The one failure of a conversion. Its message is fixed (UTF-8); it carries the keys that were
// already written when the melody could not be read, and the index of the token being read.
class RecognitionError : public std::runtime_error {
public:
    static constexpr const char* kMessage =
        "No se puede reconocer correctamente de la melodia!. Revísela. :(";

    RecognitionError() : std::runtime_error(kMessage) {}
    RecognitionError(std::u32string keys, std::size_t tokenIndex)
        : std::runtime_error(kMessage), keys_(std::move(keys)), tokenIndex_(tokenIndex) {}

    const std::u32string& keys() const noexcept { return keys_; }
    std::size_t tokenIndex() const noexcept { return tokenIndex_; }

private:
    std::u32string keys_;
    std::size_t tokenIndex_ = 0;
};

}  // namespace tecloria
