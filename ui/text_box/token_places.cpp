/*
 * Splits at every space and keeps empty tokens, so "a  b" with two spaces gives (0,1), (2,0),
 * (3,1).
 */
#include <ui/text_box/token_places.h>

#include <QStringView>
#include <cstddef>

namespace tecloria {

std::vector<TokenPlace> TokenPlaces(const QString& text) {
    std::vector<TokenPlace> places;
    places.reserve(static_cast<std::size_t>(text.count(u' ')) + 1);
    for (const QStringView token : QStringView(text).tokenize(u' ')) {
        // Tokens are views into the text, so subtracting pointers gives the start.
        places.push_back(
            {static_cast<int>(token.data() - text.constData()), static_cast<int>(token.size())});
    }
    return places;
}

}  // namespace tecloria
