#pragma once

// The files "E&xportar..." writes, one function per type. Each writes through QSaveFile: the
// contents go to a temporary file beside the target, which takes the target's name only once
// all of it is written, so a failure (a full disk, a folder without permission, a folder of that
// name) leaves a file that was there whole. Each returns what went wrong as a Spanish sentence
// for a message box, or an empty text once the file is written.

#include <composer/composer.h>
#include <conversion/melody_conversion.h>

#include <QString>
#include <functional>
#include <span>
#include <vector>

class QIODevice;
class QPageLayout;
class QPageRanges;

namespace tecloria {

class KeySheetDocument;

// The four types of "E&xportar...", in the order its file dialog offers them.
enum class ExportType { KeySheet, Sound, Rtttl, Melody };

// The melody as "Copiar como &tono RTTTL" gives it: every symbol its keys enter (the whole
// melody, also beyond what the phone keeps), named "Tecloria", at `tempo`. Throws std::bad_alloc.
QString RtttlText(const conversion::ConversionResult& result, int tempo);

// What the phone will play: the first composer::kCapacity symbols that the conversion's keys
// enter.
std::vector<composer::Symbol> PhoneSymbols(const conversion::ConversionResult& result);

// "No se pudo guardar «name.pdf»: <why>", and that a file of that name stays as it was when there
// is one.
QString SaveFailureText(const QString& path, const QString& why);

// Writes `path` with what `write` puts into the open device; `write` returns false when it could
// not write everything. The error text names the file and says why, and that a file that was
// there stays as it was.
[[nodiscard]] QString SaveFile(const QString& path, const std::function<bool(QIODevice&)>& write);

// "Hoja de teclas (*.pdf)": the sheet as a PDF of A4 pages, made by Qt's PDF writer.
[[nodiscard]] QString SaveKeySheet(const QString& path, const KeySheetDocument& document);
// The same on the pages of `layout`, only those of `ranges` (all when it is empty): a print to a
// PDF file as the print dialog set it up.
[[nodiscard]] QString SaveKeySheet(const QString& path, const KeySheetDocument& document,
                                   const QPageLayout& layout, const QPageRanges& ranges);

// "Sonido del teléfono (*.wav)": the symbols at `tempo` as 16-bit mono PCM at `sampleRate`.
[[nodiscard]] QString SaveSound(const QString& path, std::span<const composer::Symbol> symbols,
                                int tempo, int sampleRate);

// "Tono RTTTL (*.rtttl)" and "Melodía (*.txt)": the text in UTF-8, each line break as the
// platform writes one ("\n" here; "\r\n" on Windows), whatever kind the text holds.
[[nodiscard]] QString SaveText(const QString& path, const QString& text);

}  // namespace tecloria
