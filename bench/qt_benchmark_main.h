#pragma once

// The main function of the window benchmarks: a Qt application (offscreen unless QT_QPA_PLATFORM
// says otherwise) around Google Benchmark's runner.

#include <benchmark/benchmark.h>

#include <QApplication>

namespace tecloria::bench {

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
