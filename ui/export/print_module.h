#pragma once

#include <ui/export/sheet_print_job.h>

#include <QString>

namespace tecloria {

// The print module, loaded the first time it is asked for and kept for the rest of the run.
// It is looked for at one place only, fixed when the program is built and relative to the
// program's folder: as installed, bin/../lib/tecloria/plugins/ (or lib/<arch>/...), and the
// same in the build folder.
class PrintModule {
public:
    // The module's entry point, or nullptr with the reason in `error` (in Spanish, for the user).
    static PrintSheetFunction entry(QString* error);

    // Where the module is looked for.
    static QString path();

    // Another place, for a program that is not laid out as installed (the tests); before the
    // first entry() only.
    static void setPath(const QString& path);
};

}  // namespace tecloria
