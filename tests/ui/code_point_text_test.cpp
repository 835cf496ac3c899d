// Code points from the conversion into the boxes' text: each one kept as it is.

#include <ui/text_box/code_point_text.h>

#include <QTest>
#include <string>

using namespace tecloria;

// Qt turns each row's text into UTF-32 and TextOfCodePoints must turn it back unchanged; values
// beyond Unicode are tested apart, since no QString can supply them.
class CodePointTextTest : public QObject {
    Q_OBJECT

private slots:
    void keepsEveryCodePoint_data() {
        QTest::addColumn<QString>("text");  // code points as the box holds them
        QTest::newRow("empty") << QString();
        QTest::newRow("notation and keys") << QStringLiteral("8#f2 4.e2 16- 1 8 (2) * # 0");
        QTest::newRow("accents and the last character before the surrogates")
            << QStringLiteral("áéíóúñ ¿\uD7FF\uE000\uFFFD\uFFFF");
        // A decoder that takes a leading U+FEFF for a byte order mark would drop it.
        QTest::newRow("a zero width no-break space first, and inside")
            << QStringLiteral("\uFEFF8c1\uFEFF");
        // Each of these is one UTF-32 element but a surrogate pair in the QString.
        QTest::newRow("beyond U+FFFF") << QStringLiteral("\U0001F3B5 8c1 \U0010FFFF\U00010000");
        QTest::newRow("NUL") << QString(QChar(0));
    }

    void keepsEveryCodePoint() {
        QFETCH(QString, text);
        QCOMPARE(TextOfCodePoints(text.toStdU32String()), text);
    }

    void noCharacterBecomesTheReplacementCharacter() {
        // 0x110000 is one past the last code point, U+10FFFF; each such value must give exactly
        // one U+FFFD.
        const std::u32string codePoints = {U'8', 0x110000, U'c', 0xFFFFFFFF};
        QCOMPARE(TextOfCodePoints(codePoints), QStringLiteral("8\uFFFDc\uFFFD"));
    }
};

QTEST_MAIN(CodePointTextTest)
#include "code_point_text_test.moc"
