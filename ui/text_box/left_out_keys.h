#pragma once

#include <conversion/melody_conversion.h>

#include <QObject>

namespace tecloria {

class BoxMarks;
class TextBox;

// Greys, in the key box, the keys of the notes and rests after the phone's memory is full: the
// composer takes composer::kCapacity symbols, and the keys after them enter nothing. The grey
// stays until the box's text changes.
class LeftOutKeys final : public QObject {
public:
    LeftOutKeys(TextBox* keyBox, BoxMarks* marks);

    // Greys the keys past the phone's memory of a successful conversion whose keys the box now
    // holds; greys nothing for a tune the phone keeps whole.
    void show(const conversion::ConversionResult& result);

private:
    TextBox* box_;
    BoxMarks* marks_;
    bool stale_ = false;  // the text has changed since the keys were greyed
};

}  // namespace tecloria
