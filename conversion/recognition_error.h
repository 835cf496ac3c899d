#pragma once

#include <stdexcept>

namespace tecloria::conversion {

// The one failure of a conversion, with its fixed message (UTF-8). Where the melody could not be
// read and which keys were written by then is told by the conversion's result, not by this.
class RecognitionError : public std::runtime_error {
public:
    static constexpr const char* kMessage =
        "No se puede reconocer correctamente de la melodia!. Revísela. :(";

    RecognitionError() : std::runtime_error(kMessage) {}
};

}  // namespace tecloria::conversion
