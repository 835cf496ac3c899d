// Speed of the key guide on long melodies: "&Guía paso a paso..." from the click to both windows
// painted, and one step (a key forward) with the guide and the marks in the main window's boxes
// painted again. Targets: opening within 0.2 s on 32,767 tokens, a step within 16 ms.
//   <build dir>/bench/tecloria_ui_guide_bench   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include <benchmark/benchmark.h>
#include <ui/guide/guide_window.h>
#include <ui/main_window.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

#include "long_melody.h"
#include "qt_benchmark_main.h"

namespace {

using tecloria::bench::LongMelody;

// 32,767 tokens that each give a remark: sharps on e and b, and tokens the notation ignores.
QString MelodyOfRemarks() {
    const QString kinds[] = {QStringLiteral("8#e2"), QStringLiteral("c"), QStringLiteral("4.#b1"),
                             QStringLiteral("8c18d1x")};
    QStringList tokens;
    for (int i = 0; i < 32767; ++i) tokens << kinds[i % 4];
    return tokens.join(QLatin1Char(' '));
}

void OpenGuide(benchmark::State& state, const QString& melody) {
    tecloria::frmmain window;
    window.show();
    QApplication::processEvents();
    auto* text1 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    QAction* guideItem = window.findChild<QAction*>(QStringLiteral("mnutoolsguide"));
    for (auto _ : state) {
        state.PauseTiming();
        if (window.guide() != nullptr) window.guide()->close();
        text1->setPlainText(melody);
        QApplication::processEvents();
        state.ResumeTiming();

        guideItem->trigger();
        QApplication::processEvents();
        window.guide()->repaint();
        window.repaint();
    }
    state.counters["steps"] = static_cast<double>(window.guide()->steps().size());
    state.counters["remarks"] = static_cast<double>(window.guide()->check().remarks.size());
}

void BM_OpenGuide32767Tokens(benchmark::State& state) {
    OpenGuide(state, LongMelody(32767, 1'000'000));
}
BENCHMARK(BM_OpenGuide32767Tokens)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenGuide32767Remarks(benchmark::State& state) { OpenGuide(state, MelodyOfRemarks()); }
BENCHMARK(BM_OpenGuide32767Remarks)->Unit(benchmark::kMillisecond)->Iterations(10);

// The guide's own part of opening: the tune of a finished conversion into the guide, painted.
void BM_GuideTakesMelody32767Tokens(benchmark::State& state) {
    const tecloria::conversion::ConversionResult result =
        tecloria::conversion::ConvertMelody(LongMelody(32767, 1'000'000).toStdU32String());
    tecloria::frmGuide guide;
    guide.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        tecloria::conversion::ConversionResult copy = result;
        state.ResumeTiming();
        guide.setMelody(std::move(copy));
        QApplication::processEvents();
        guide.repaint();
    }
}
BENCHMARK(BM_GuideTakesMelody32767Tokens)->Unit(benchmark::kMillisecond)->Iterations(10);

// The main window with the guide open on a 32,767-token melody.
struct GuideOnLongMelody {
    GuideOnLongMelody() {
        window.show();
        window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))
            ->setPlainText(LongMelody(32767, 1'000'000));
        window.findChild<QAction*>(QStringLiteral("mnutoolsguide"))->trigger();
        QApplication::processEvents();
    }
    tecloria::frmGuide& guide() { return *window.guide(); }
    tecloria::frmmain window;
};

// One key forward, as the user goes through the tune, from its middle on: the guide and the
// marks in the main window's boxes updated and painted as the event loop paints them.
void BM_GuideStep32767Tokens(benchmark::State& state) {
    GuideOnLongMelody open;
    tecloria::frmGuide& guide = open.guide();
    guide.setPosition(guide.steps().pressCount() / 2);
    QApplication::processEvents();
    for (auto _ : state) {
        guide.next();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GuideStep32767Tokens)->Unit(benchmark::kMillisecond)->Iterations(200);

// A jump to another part of the tune (a remark chosen, Home, End): the boxes scroll to the marks.
void BM_GuideJump32767Tokens(benchmark::State& state) {
    GuideOnLongMelody open;
    tecloria::frmGuide& guide = open.guide();
    const std::size_t presses = guide.steps().pressCount();
    std::size_t position = 0;
    for (auto _ : state) {
        position = (position + presses / 7 + 1) % presses;
        guide.setPosition(position);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GuideJump32767Tokens)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) { return tecloria::bench::RunWindowBenchmarks(argc, argv); }
