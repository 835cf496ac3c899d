#pragma once

#include <sheet/key_sheet.h>
#include <ui/export/melody_files.h>

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;

namespace tecloria {

// The file dialog of "E&xportar...": the four types to choose from, the file name's extension
// following the type chosen, and the dialog's own question before an existing file is replaced.
// The file is written as the dialog is accepted; should that fail, a message box over the dialog
// says why and the dialog stays open for another name or place. Qt's own dialog, so that it can
// stay open (the desktop's would already have closed); without a platform theme it is Qt's own
// anyway. Below the file box, for a tune longer than the phone keeps, the choice of listing the
// whole melody on the key sheet, rather than the part the phone keeps.
class ExportDialog final : public QFileDialog {
    Q_OBJECT

public:
    // Writes a file of the type at the path, a key sheet of the rows chosen; returns the error
    // text, or an empty text once written.
    using Save =
        std::function<QString(const QString& path, ExportType type, sheet::SheetRows rows)>;

    // Suggests `baseName` with the first type's extension. `cut`: the tune is longer than the
    // phone keeps, and the choice of the sheet's rows is offered.
    ExportDialog(QWidget* parent, const QString& baseName, Save save, bool cut = false);

    // "Hoja de teclas (*.pdf)" ... in the order of ExportType.
    static const QStringList& typeFilters();
    // "pdf", "wav", "rtttl", "txt"
    static QString suffixOf(ExportType type);

    ExportType type() const;
    // Chooses a type as the user would in the dialog's list of types.
    void setType(ExportType type);

    // The rows the key sheet lists: the whole melody only when offered and checked.
    sheet::SheetRows sheetRows() const;
    void setSheetRows(sheet::SheetRows rows);

    // The file written, once the dialog was accepted.
    const QString& writtenFile() const { return written_; }

protected:
    void done(int result) override;

private:
    void followType(ExportType type);

    Save save_;
    QString written_;
    QCheckBox* chkWholeMelody = nullptr;  // "Toda la melodía en la hoja de teclas"
};

}  // namespace tecloria
