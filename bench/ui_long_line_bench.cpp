// Long lines in the program's text boxes, each timed beside a bare QPlainTextEdit set up the same
// way (see anchored_timing.h): a paste of a million characters without a space (into the melody
// box, and as the notes of an RTTTL tune into the import dialog, whose reading of the tune runs
// too), pastes of other million-character texts, a key typed into a box holding one line of a
// million characters or of 32,767 tokens, and the caret's blink there. Each step is timed until
// the window is painted again.
//   <build dir>/bench/tecloria_ui_long_line_bench  (offscreen unless QT_QPA_PLATFORM says
//   otherwise)

#include <benchmark/benchmark.h>
#include <ui/import/import_dialog.h>
#include <ui/main_window.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <iterator>

#include "anchored_timing.h"
#include "long_melody.h"
#include "qt_benchmark_main.h"

namespace {

using tecloria::bench::BareBox;
using tecloria::bench::Focus;
using tecloria::bench::LongMelody;
using tecloria::bench::PressAndPaint;
using tecloria::bench::Side;
using tecloria::bench::TimeAgainstAnchor;

constexpr qsizetype kMillion = 1'000'000;

// A melody's tokens run together: a million characters with no space and no line break.
QString MelodyWithoutSpaces() {
    QString text = LongMelody(kMillion, 2 * kMillion);
    text.remove(QLatin1Char(' '));
    text.truncate(kMillion);
    return text;
}

// An RTTTL tune whose notes, commas between them and no space, fill a million characters. (No
// rest: the toolkit may break a line after "p,".)
QString RtttlWithoutSpaces(const QString& separator = QStringLiteral(",")) {
    const QString notes[] = {QStringLiteral("8e6"),  QStringLiteral("8f#6"),
                             QStringLiteral("4.g6"), QStringLiteral("32d6"),
                             QStringLiteral("8a5"),  QStringLiteral("2c#7")};
    QString text = QStringLiteral("Tecloria:d=4,o=5,b=125:");
    for (int i = 0; text.size() < kMillion; ++i) {
        if (i > 0) text += separator;
        text += notes[i % 6];
    }
    text.truncate(kMillion);
    return text;
}

QPlainTextEdit* Box(QWidget& window, const char* name) {
    return window.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
}

// Ctrl+V into `box` with `text` on the clipboard, the box emptied beforehand.
Side Paste(QPlainTextEdit* box, const QString& text) {
    return {[box, text] {
                box->clear();
                QGuiApplication::clipboard()->setText(text);
                Focus(box);
            },
            [box] { PressAndPaint(box, Qt::Key_V, Qt::ControlModifier); }};
}

// The anchor of a paste without spaces is the bare box taking as many characters with spaces,
// which the toolkit lays out in linear time: the bare box takes the text without spaces in time
// that grows with its square (BM_BareBoxPasteWithoutSpaces), 97 s for a million characters.
void BM_PasteMillionWithoutSpacesIntoMelodyBox(benchmark::State& state) {
    tecloria::frmmain window;
    window.show();
    QApplication::processEvents();
    QPlainTextEdit* text1 = Box(window, "Text1");
    BareBox bare(text1);
    TimeAgainstAnchor(state, Paste(text1, MelodyWithoutSpaces()),
                      Paste(&bare.box(), LongMelody(kMillion, kMillion)));
    state.counters["chars"] = static_cast<double>(text1->document()->characterCount() - 1);
}
BENCHMARK(BM_PasteMillionWithoutSpacesIntoMelodyBox)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_PasteMillionWithoutSpacesIntoImportDialog(benchmark::State& state) {
    QGuiApplication::clipboard()->clear();
    tecloria::frmImport dialog;
    dialog.show();
    QApplication::processEvents();
    QPlainTextEdit* text1 = Box(dialog, "txtPasted");
    BareBox bare(text1);
    TimeAgainstAnchor(state, Paste(text1, RtttlWithoutSpaces()),
                      Paste(&bare.box(), RtttlWithoutSpaces(QStringLiteral(", "))));
    state.counters["chars"] = static_cast<double>(text1->document()->characterCount() - 1);
    state.counters["symbols"] = static_cast<double>(dialog.reading().symbols.size());
}
BENCHMARK(BM_PasteMillionWithoutSpacesIntoImportDialog)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Other texts of a million characters, which the melody box must take as quickly: the argument
// picks one of kTexts. The anchor is again the bare box pasting a melody with spaces.
struct PastedText {
    const char* name;
    QString (*make)();
};
QString Repeated(const QString& piece) {
    QString text;
    text.reserve(kMillion + piece.size());
    while (text.size() < kMillion) text += piece;
    text.truncate(kMillion);
    return text;
}
const PastedText kTexts[] = {
    {"one token a line", [] { return Repeated(QStringLiteral("8#f2\n")); }},
    {"empty lines", [] { return Repeated(QStringLiteral("\n")); }},
    {"no-break spaces between tokens", [] { return Repeated(QStringLiteral("8#f2\u00A0")); }},
    {"tabs between tokens", [] { return Repeated(QStringLiteral("8#f2\t")); }},
    {"Chinese without spaces", [] { return Repeated(QStringLiteral("\u97F3\u4E50\u7535\u8BDD")); }},
    {"Arabic without spaces", [] { return Repeated(QStringLiteral("\u0644\u062D\u0646")); }},
    {"accents as combining marks", [] { return Repeated(QStringLiteral("e\u0301")); }},
    {"emoji without spaces", [] { return Repeated(QStringLiteral("\U0001F3B5")); }},
};

void BM_PasteMillionCharactersIntoMelodyBox(benchmark::State& state) {
    const PastedText& kind = kTexts[state.range(0)];
    state.SetLabel(kind.name);
    tecloria::frmmain window;
    window.show();
    QApplication::processEvents();
    QPlainTextEdit* text1 = Box(window, "Text1");
    BareBox bare(text1);
    TimeAgainstAnchor(state, Paste(text1, kind.make()),
                      Paste(&bare.box(), LongMelody(kMillion, kMillion)));
}
BENCHMARK(BM_PasteMillionCharactersIntoMelodyBox)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->DenseRange(0, std::size(kTexts) - 1);

// The toolkit's own box on text without a break opportunity, at 1/10 and 3/10 of a million
// characters: ten times as long for three times the text.
void BM_BareBoxPasteWithoutSpaces(benchmark::State& state) {
    tecloria::frmmain window;
    QPlainTextEdit* text1 = Box(window, "Text1");
    window.show();
    QApplication::processEvents();
    BareBox bare(text1);
    const Side paste = Paste(&bare.box(), MelodyWithoutSpaces().left(state.range(0)));
    for (auto _ : state) {
        paste.prepare();
        state.SetIterationTime(tecloria::bench::SecondsOf(paste.step));
    }
}
BENCHMARK(BM_BareBoxPasteWithoutSpaces)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Arg(100'000)
    ->Arg(300'000);

// The box holding `text` (put back only when it changed), its caret in the middle, painted: where
// each step on one long line starts.
void CaretAtMiddle(QPlainTextEdit* box, const QString& text) {
    if (box->document()->characterCount() - 1 != text.size()) box->setPlainText(text);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(static_cast<int>(text.size() / 2));
    box->setTextCursor(cursor);
    Focus(box);
    box->window()->repaint();
}

// A key typed at the middle of one long line of the melody box, which a Convert of a long melody
// leaves there; the line is put back as it was before the next key (not timed).
Side TypeInto(QPlainTextEdit* box, const QString& text) {
    return {[box, text] { CaretAtMiddle(box, text); },
            [box] { PressAndPaint(box, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); }};
}

void KeyPressInOneLine(benchmark::State& state, const QString& line) {
    tecloria::frmmain window;
    window.show();
    QApplication::processEvents();
    QPlainTextEdit* text1 = Box(window, "Text1");
    BareBox bare(text1);
    TimeAgainstAnchor(state, TypeInto(text1, line), TypeInto(&bare.box(), line));
    state.counters["chars"] = static_cast<double>(line.size());
}

void BM_KeyPressInMillionCharacterLine(benchmark::State& state) {
    KeyPressInOneLine(state, LongMelody(kMillion, kMillion));
}
BENCHMARK(BM_KeyPressInMillionCharacterLine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_KeyPressIn32767TokenLine(benchmark::State& state) {
    KeyPressInOneLine(state, LongMelody(32767, kMillion));
}
BENCHMARK(BM_KeyPressIn32767TokenLine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

// The caret's blink in the middle of a million-character line: the caret's place looked up and
// that part of the box painted again.
Side Blink(QPlainTextEdit* box, const QString& text) {
    return {[box, text] { CaretAtMiddle(box, text); },
            [box] { box->viewport()->repaint(box->cursorRect().adjusted(-2, -2, 2, 2)); }};
}

void BM_CaretBlinkInMillionCharacterLine(benchmark::State& state) {
    tecloria::frmmain window;
    window.show();
    QApplication::processEvents();
    QPlainTextEdit* text1 = Box(window, "Text1");
    BareBox bare(text1);
    const QString line = LongMelody(kMillion, kMillion);
    TimeAgainstAnchor(state, Blink(text1, line), Blink(&bare.box(), line));
}
BENCHMARK(BM_CaretBlinkInMillionCharacterLine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return tecloria::bench::RunWindowBenchmarks(argc, argv); }
