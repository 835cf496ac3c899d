// The import dialog on MIDI files built like a song's (midi_song.h): a change of voice in the
// voice list, from the row chosen until the dialog is painted again (its melody read, fitted,
// the notation, remarks and summary shown), on a typical 50 KB file and on a 1 MB one (the
// target: within one frame, 16 ms; the remark list shows its first rows in it and lays out the
// rest a hundred at a time, timed to the last as well); and a file opened, from openFile()
// until painted.
//   <build dir>/bench/tecloria_ui_import_bench   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include <benchmark/benchmark.h>
#include <ui/import/import_dialog.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstddef>

#include "midi_song.h"
#include "qt_benchmark_main.h"

namespace {

// The song of `size` bytes written into `folder`.
QString SongFile(const QTemporaryDir& folder, std::size_t size) {
    const tecloria::testing::Bytes bytes = tecloria::bench::Song(size);
    const QString path = folder.filePath(QStringLiteral("canción.mid"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// Each voice in turn, the drums included, as the user goes down the list and up again. With
// `whole`, until the remark list has laid out all of its rows, not only the first ones it shows.
void ChangeVoice(benchmark::State& state, bool whole) {
    QTemporaryDir folder;
    tecloria::frmImport dialog;
    dialog.openFile(SongFile(folder, static_cast<std::size_t>(state.range(0))));
    dialog.show();
    QApplication::processEvents();
    auto* voices = dialog.findChild<QListWidget*>(QStringLiteral("lstVoices"));
    auto* remarks = dialog.findChild<QListWidget*>(QStringLiteral("lstRemarks"));
    if (voices == nullptr || remarks == nullptr || voices->count() != 4 ||
        dialog.fitted().empty()) {
        state.SkipWithError("the voices were not listed");
        return;
    }
    int row = voices->currentRow();
    std::size_t symbols = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        row = (row + 1) % voices->count();
        voices->setCurrentRow(row);
        QApplication::processEvents();
        dialog.repaint();
        if (whole) {
            QListWidgetItem* last = remarks->item(remarks->count() - 1);
            while (!remarks->visualItemRect(last).isValid()) QApplication::processEvents();
        }
        symbols += dialog.reading().symbols.size();
        rows += static_cast<std::size_t>(remarks->count());
    }
    state.counters["symbols"] =
        benchmark::Counter(static_cast<double>(symbols), benchmark::Counter::kAvgIterations);
    state.counters["remarks"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void BM_ChangeVoice(benchmark::State& state) { ChangeVoice(state, false); }
BENCHMARK(BM_ChangeVoice)->Arg(50'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_ChangeVoiceRemarksLaidOut(benchmark::State& state) { ChangeVoice(state, true); }
BENCHMARK(BM_ChangeVoiceRemarksLaidOut)->Arg(50'000)->Unit(benchmark::kMillisecond);

// A file opened: read, its voices judged and listed, the melody's read, fitted and shown.
void BM_OpenMidiFile(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = SongFile(folder, static_cast<std::size_t>(state.range(0)));
    tecloria::frmImport dialog;
    dialog.show();
    QApplication::processEvents();
    for (auto _ : state) {
        dialog.openFile(path);
        QApplication::processEvents();
        dialog.repaint();
    }
    if (dialog.fitted().empty()) state.SkipWithError("no tune read");
}
BENCHMARK(BM_OpenMidiFile)->Arg(50'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tecloria::bench::RunWindowBenchmarks(argc, argv); }
