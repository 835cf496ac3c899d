#pragma once

// What the window benchmarks share: long melodies made of the demo tunes, and their main().

#include <benchmark/benchmark.h>
#include <ui/demo_melodies.h>

#include <QApplication>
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

// Runs the benchmarks of a window benchmark program, on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
inline int RunWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tecloria::bench
