#pragma once

#include <conversion/melody_conversion.h>

#include <QString>

class QWidget;

namespace tecloria {

// What "E&xportar..." and "Imp&rimir hoja de teclas..." do once the melody is converted: the
// main window calls these after a Convert() that succeeded, with the conversion's result.
// Within a run of the program the export dialog opens again in the folder and at the type last
// written; nothing of it is kept beyond the run.
class MelodyExporter {
public:
    // Opens the export dialog over `parent` and writes the file the user names, of the type chosen:
    // the key sheet (PDF; of a tune longer than the phone keeps, the part it keeps, or the whole
    // melody when the user asks for it in the dialog), what the phone will play (WAV at
    // `sampleRate`, the first 50 symbols at `tempo`), the whole melody as RTTTL (as "Copiar como
    // &tono RTTTL" gives it), or `melodyText` (the melody box's text). `tuneName` is the name an
    // RTTTL text gave the tune, or empty. A failure to write is said in a message box over the
    // dialog, which stays open. Returns whether a file was written; false at once for a failed
    // conversion.
    static bool exportMelody(QWidget* parent, const conversion::ConversionResult& result,
                             const QString& melodyText, int tempo, const QString& tuneName,
                             int sampleRate);

    // Shows the key sheet of the part the phone keeps in Qt's print preview over `parent`, whose
    // print button opens the print dialog (with or without printers, it offers printing to a PDF
    // file). A PDF file is written as the export writes one, a failure said in a message box over
    // the preview. Returns whether the sheet was printed; false at once for a failed conversion.
    static bool printSheet(QWidget* parent, const conversion::ConversionResult& result, int tempo,
                           const QString& tuneName);

    // The file name the dialogs suggest for a tune: its name (or "Melodía") without the
    // characters a file name cannot hold.
    static QString baseNameFor(const QString& tuneName);
};

}  // namespace tecloria
