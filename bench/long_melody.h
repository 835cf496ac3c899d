#pragma once

// Long melodies for the window benchmarks, made of the demo melodies' tokens.

#include <ui/demo_melodies.h>

#include <QString>
#include <QStringList>
#include <cstddef>

namespace tecloria::bench {

// The demo melodies one after another, their tokens repeated until the melody holds `tokens`
// tokens or reaches `characters` characters, whichever comes first. It converts cleanly.
inline QString LongMelody(std::size_t tokens, qsizetype characters) {
    QStringList pool;
    for (const tecloria::DemoMelody& demo : tecloria::DemoMelodies()) {
        pool << QString::fromUtf16(demo.notes.data(), static_cast<qsizetype>(demo.notes.size()))
                    .split(QLatin1Char(' '));
    }
    QString melody;
    melody.reserve(characters + 8);
    for (std::size_t i = 0; i < tokens; ++i) {
        const QString& token =
            pool[static_cast<qsizetype>(i % static_cast<std::size_t>(pool.size()))];
        if (melody.size() + token.size() + 1 > characters) break;
        if (!melody.isEmpty()) melody += QLatin1Char(' ');
        melody += token;
    }
    return melody;
}

}  // namespace tecloria::bench
