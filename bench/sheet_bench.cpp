// Speed of the key sheet: from a converted melody to the whole PDF, as "E&xportar..." writes it
// (the sheet's rows and texts made from the conversion, laid out and painted by Qt's PDF writer).
// Targets: a tune of 50 symbols within 100 ms, a melody of 32,767 tokens within 3 s. Also the
// print preview of the long melody.
//   <build dir>/bench/tecloria_sheet_bench   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include <benchmark/benchmark.h>
#include <sheet/key_sheet.h>
#include <ui/export/key_sheet_document.h>
#include <ui/export/melody_files.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include "long_melody.h"
#include "qt_benchmark_main.h"

namespace {

using tecloria::bench::LongMelody;

tecloria::conversion::ConversionResult Converted(std::size_t tokens) {
    return tecloria::conversion::ConvertMelody(LongMelody(tokens, 1'000'000).toStdU32String());
}

// The sheet made and painted into a PDF in memory.
void SheetToPdf(benchmark::State& state, std::size_t tokens) {
    const tecloria::conversion::ConversionResult result = Converted(tokens);
    std::size_t bytes = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        const tecloria::KeySheetDocument document(tecloria::sheet::MakeKeySheet(result, 125, U""));
        {
            QPdfWriter writer(&buffer);
            document.setUpDevice(writer);
            document.paint(writer);
        }
        bytes = static_cast<std::size_t>(pdf.size());
        rows = document.sheet().rows.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1000;
}

void BM_Sheet50Symbols(benchmark::State& state) { SheetToPdf(state, 50); }
BENCHMARK(BM_Sheet50Symbols)->Unit(benchmark::kMillisecond);

void BM_Sheet32767Tokens(benchmark::State& state) { SheetToPdf(state, 32767); }
BENCHMARK(BM_Sheet32767Tokens)->Unit(benchmark::kMillisecond)->Iterations(3);

// The sheet's rows and texts alone, without Qt.
void BM_MakeKeySheet32767Tokens(benchmark::State& state) {
    const tecloria::conversion::ConversionResult result = Converted(32767);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tecloria::sheet::MakeKeySheet(result, 125, U"").rows.data());
    }
}
BENCHMARK(BM_MakeKeySheet32767Tokens)->Unit(benchmark::kMillisecond);

// What the export dialog does once it is accepted: the sheet written to a file through QSaveFile.
void BM_SaveSheet32767Tokens(benchmark::State& state) {
    const tecloria::conversion::ConversionResult result = Converted(32767);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("hoja.pdf"));
    for (auto _ : state) {
        const QString error = tecloria::SaveKeySheet(
            path, tecloria::KeySheetDocument(tecloria::sheet::MakeKeySheet(result, 125, U"")));
        if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
    }
}
BENCHMARK(BM_SaveSheet32767Tokens)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Imp&rimir hoja de teclas...": Qt's print preview takes the sheet's pages as they are painted
// for the printer, all of them before it shows the first.
void BM_PrintPreview32767Tokens(benchmark::State& state) {
    const tecloria::conversion::ConversionResult result = Converted(32767);
    int pages = 0;
    for (auto _ : state) {
        const tecloria::KeySheetDocument document(tecloria::sheet::MakeKeySheet(result, 125, U""));
        QPrinter printer(QPrinter::HighResolution);
        document.setUpDevice(printer);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                         [&document](QPrinter* target) { document.paint(*target); });
        preview.updatePreview();
        pages = preview.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintPreview32767Tokens)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return tecloria::bench::RunWindowBenchmarks(argc, argv); }
