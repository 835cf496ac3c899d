#pragma once

#include <QString>
#include <vector>

namespace tecloria {

// Where a token lies in a box's text, in UTF-16 units as the box counts them.
struct TokenPlace {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
};

// Where each token of a text lies: the tokens are the text cut at every space, as the
// conversion cuts its normalised text, so place i is that of the conversion's token i.
std::vector<TokenPlace> TokenPlaces(const QString& text);

}  // namespace tecloria
