// "&Escuchar" on a melody of 32,767 tokens: the time from choosing it to the first samples handed
// to the sound output (the conversion, the composer's replay and the output's start included),
// and how much more memory the process holds while the melody plays than the window holds with
// the same melody converted ("rss_above_window_MB", the most over the runs). Both are measured
// after handing back to the system what the allocator keeps free (malloc_trim), so that the figure
// is what playing holds and not what the conversions before it left free. Then the memory over
// seven Escuchar and Detener cycles (BM_MemoryOverListenCycles). Needs a sound server,
// for example the tests' private one:
//   tests/sound/with_private_pulse.sh /tmp/tecloria-pulse <build dir>/bench/tecloria_listen_bench

#include <benchmark/benchmark.h>
#include <ui/listen/melody_player.h>
#include <ui/main_window.h>

#include <malloc.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>
#include <vector>

#include "long_melody.h"
#include "qt_benchmark_main.h"

namespace {

// The process's resident memory in kilobytes.
double ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble();
    }
    return 0;
}

void Settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        // What the event loop deletes later, as the program's own loop does.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_ListenToFirstSamples(benchmark::State& state) {
    tecloria::frmmain window;
    window.show();
    auto* text1 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* convert = window.findChild<QAction*>(QStringLiteral("mnutoolsconvert"));
    auto* listen = window.findChild<QAction*>(QStringLiteral("mnutoolslisten"));
    auto* stop = window.findChild<QAction*>(QStringLiteral("mnutoolsstop"));
    auto* player = window.findChild<tecloria::MelodyPlayer*>();
    if (!player->available()) {
        state.SkipWithError("no sound output: run it under tests/sound/with_private_pulse.sh");
        return;
    }
    text1->setPlainText(tecloria::bench::LongMelody(32767, 1'000'000));
    convert->trigger();
    Settle(200);
    ::malloc_trim(0);
    const double windowOwn = ResidentKilobytes();

    double aboveWindow = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        listen->trigger();
        if (!player->isPlaying()) {
            state.SkipWithError("Escuchar did not start the melody");
            return;
        }
        while (player->handedFrames() == 0 && clock.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);

        Settle(1000);  // a second of playing
        ::malloc_trim(0);
        aboveWindow = std::max(aboveWindow, ResidentKilobytes() - windowOwn);
        stop->trigger();
        Settle(100);  // the stopped output goes
    }
    state.counters["tokens"] = 32767;
    state.counters["rss_above_window_MB"] = aboveWindow / 1024;
}
BENCHMARK(BM_ListenToFirstSamples)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Blocks in use in the heap's arenas, and the large blocks malloc maps on their own, in MiB.
double HeapInUseMiB() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024 * 1024);
}

// Seven times Escuchar, half a second of the melody, Detener, on the same 32,767-token melody in
// one window: the heap in use and the resident memory after the 2nd and after the 7th cycle
// (after malloc_trim), and how much they grew in between. Nothing a cycle makes should be left
// to the next.
void BM_MemoryOverListenCycles(benchmark::State& state) {
    constexpr int kCycles = 7;
    for (auto _ : state) {
        tecloria::frmmain window;
        window.show();
        auto* text1 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        auto* listen = window.findChild<QAction*>(QStringLiteral("mnutoolslisten"));
        auto* stop = window.findChild<QAction*>(QStringLiteral("mnutoolsstop"));
        // Looking at Herramientas finds the output, as a user choosing Escuchar does.
        QMenu* tools = window.findChild<QAction*>(QStringLiteral("mnutools"))->menu();
        tools->popup(window.mapToGlobal(QPoint(0, 0)));
        Settle(50);
        tools->hide();
        if (!listen->isEnabled()) {
            state.SkipWithError("no sound output: run it under tests/sound/with_private_pulse.sh");
            return;
        }
        text1->setPlainText(tecloria::bench::LongMelody(32767, 1'000'000));
        std::vector<double> heap;
        std::vector<double> resident;
        for (int cycle = 1; cycle <= kCycles; ++cycle) {
            listen->trigger();
            Settle(500);
            stop->trigger();
            Settle(200);  // the stopped output goes
            ::malloc_trim(0);
            heap.push_back(HeapInUseMiB());
            resident.push_back(ResidentKilobytes() / 1024);
        }
        state.counters["heap_after_2nd_MiB"] = heap[1];
        state.counters["heap_after_7th_MiB"] = heap[kCycles - 1];
        state.counters["heap_growth_MiB"] = heap[kCycles - 1] - heap[1];
        state.counters["rss_after_2nd_MiB"] = resident[1];
        state.counters["rss_after_7th_MiB"] = resident[kCycles - 1];
        state.counters["rss_growth_MiB"] = resident[kCycles - 1] - resident[1];
    }
}
BENCHMARK(BM_MemoryOverListenCycles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return tecloria::bench::RunWindowBenchmarks(argc, argv); }
