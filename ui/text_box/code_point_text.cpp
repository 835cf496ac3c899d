/*
 * Two passes turn code points into UTF-16: the first counts those that need a second unit, so the
 * second can fill a string allocated once.
 */
#include <ui/text_box/code_point_text.h>

#include <QChar>
#include <cstddef>

namespace tecloria {

QString TextOfCodePoints(std::u32string_view codePoints) {
    std::size_t pairs = 0;
    for (const char32_t c : codePoints) {
        if (c > 0xFFFF && c <= QChar::LastValidCodePoint) ++pairs;
    }
    // The units start uninitialized, so both loops must sort values by the same bounds: U+0041 and
    // U+1F600 give 2 + 1 = 3 units, all written below.
    QString text(static_cast<qsizetype>(codePoints.size() + pairs), Qt::Uninitialized);
    QChar* to = text.data();
    for (const char32_t c : codePoints) {
        if (c <= 0xFFFF) {
            *to++ = QChar(static_cast<char16_t>(c));
        } else if (c <= QChar::LastValidCodePoint) {
            *to++ = QChar(QChar::highSurrogate(c));
            *to++ = QChar(QChar::lowSurrogate(c));
        } else {
            *to++ = QChar(QChar::ReplacementCharacter);
        }
    }
    return text;
}

}  // namespace tecloria
