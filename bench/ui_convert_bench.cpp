// Speed of the window's Convert command on large melodies: from choosing "&Convertir" to the
// melody box, the token list and the key box all filled and the window painted again, beside a
// bare box showing the same keys; and the heap the window holds after converting the same long
// melody again and again.
//   <build dir>/bench/tecloria_ui_bench      (offscreen unless QT_QPA_PLATFORM says otherwise)

#include <benchmark/benchmark.h>
#include <conversion/melody_conversion.h>
#include <ui/main_window.h>

#include <malloc.h>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QListView>
#include <QPlainTextEdit>

#include "anchored_timing.h"
#include "long_melody.h"
#include "qt_benchmark_main.h"

namespace {

using tecloria::bench::BareBox;
using tecloria::bench::LongMelody;
using tecloria::bench::Side;
using tecloria::bench::TimeAgainstAnchor;
using tecloria::conversion::ConvertMelody;

// Each Convert is timed beside its anchor: a bare QPlainTextEdit as large as the key box given the
// same keys with setPlainText() and painted (see anchored_timing.h). The melody box holds the
// melody with two spaces before it, which the Convert writes back without them; or, with
// `again`, the melody as a Convert has written it back, as when Convertir is chosen once more.
void ConvertInWindow(benchmark::State& state, const QString& melody, bool again = false) {
    tecloria::frmmain window;
    window.show();
    QApplication::processEvents();
    auto* text1 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* text2 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    auto* list = window.findChild<QListView*>(QStringLiteral("List1"));
    QAction* convert = window.findChild<QAction*>(QStringLiteral("mnutoolsconvert"));

    const QString keys = QString::fromStdU32String(ConvertMelody(melody.toStdU32String()).keys);
    BareBox bare(text2);
    const QString typed = again ? melody : QStringLiteral("  ") + melody;
    const Side program{[&] {
                           if (text1->toPlainText() != typed) text1->setPlainText(typed);
                           text2->clear();
                           QApplication::processEvents();
                       },
                       [&] {
                           convert->trigger();
                           QApplication::processEvents();
                           window.repaint();
                       }};
    const Side anchor{[&] {
                          bare.box().clear();
                          QApplication::processEvents();
                      },
                      [&] {
                          bare.box().setPlainText(keys);
                          QApplication::processEvents();
                          bare.box().repaint();
                      }};
    TimeAgainstAnchor(state, program, anchor);
    state.counters["tokens"] = list->model()->rowCount();
    state.counters["melody_chars"] = static_cast<double>(melody.size());
    state.counters["key_chars"] = static_cast<double>(text2->document()->characterCount() - 1);
}

void BM_Convert32767Tokens(benchmark::State& state) {
    ConvertInWindow(state, LongMelody(32767, 1'000'000));
}
BENCHMARK(BM_Convert32767Tokens)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_ConvertMillionCharacters(benchmark::State& state) {
    ConvertInWindow(state, LongMelody(1'000'000, 1'000'000));
}
BENCHMARK(BM_ConvertMillionCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_ConvertMillionCharactersAgain(benchmark::State& state) {
    ConvertInWindow(state, LongMelody(1'000'000, 1'000'000), true);
}
BENCHMARK(BM_ConvertMillionCharactersAgain)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The most tokens a million characters hold: 250,000 short notes.
void BM_ConvertQuarterMillionShortNotes(benchmark::State& state) {
    QString melody;
    melody.reserve(1'000'000);
    for (int i = 0; i < 250'000; ++i)
        melody += i % 2 == 0 ? QStringLiteral("8c1 ") : QStringLiteral("8d1 ");
    melody.chop(1);
    ConvertInWindow(state, melody);
}
BENCHMARK(BM_ConvertQuarterMillionShortNotes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Heap in use after 2 and after 20 Converts of the same melody of a million characters, as a
// user converts it again and again: the window must not keep what each Convert replaced.
void BM_HeapAfterRepeatedConverts(benchmark::State& state) {
    const QString melody = LongMelody(1'000'000, 1'000'000);
    // Blocks in use in the heap's arenas, and the large blocks malloc maps on their own.
    auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    double afterTwo = 0;
    double afterTwenty = 0;
    for (auto _ : state) {
        tecloria::frmmain window;
        window.show();
        QApplication::processEvents();
        auto* text1 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        QAction* convert = window.findChild<QAction*>(QStringLiteral("mnutoolsconvert"));
        text1->setPlainText(QStringLiteral("  ") + melody);  // the first Convert writes it back
        for (int run = 1; run <= 20; ++run) {
            convert->trigger();
            QApplication::processEvents();
            window.repaint();
            malloc_trim(0);
            if (run == 2) afterTwo = heapInUse();
        }
        afterTwenty = heapInUse();
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["heap_after_2_MiB"] = afterTwo / kMiB;
    state.counters["heap_after_20_MiB"] = afterTwenty / kMiB;
    state.counters["growth_2_to_20_pct"] = (afterTwenty / afterTwo - 1.0) * 100.0;
}
BENCHMARK(BM_HeapAfterRepeatedConverts)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return tecloria::bench::RunWindowBenchmarks(argc, argv); }
