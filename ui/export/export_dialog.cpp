/*
 * Asks where and as which type to export a melody, and has the file written before it lets the
 * dialog close. The type chosen lives in the dialog's selected filter: type() reads it back, while
 * setType and the filterSelected handler both end in followType, which brings the default
 * extension, the check box and the name box into line with it. On acceptance done() hands path,
 * type and rows to the caller's save function and closes only if that returns an empty text.
 */
#include <ui/busy_pointer.h>
#include <ui/export/export_dialog.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <array>
#include <exception>
#include <utility>

namespace tecloria {

namespace {

// Position i here belongs to filter i of typeFilters(), and setType uses the enum's own value as
// that same index, so the three orders must change together.
constexpr std::array kTypes{ExportType::KeySheet, ExportType::Sound, ExportType::Rtttl,
                            ExportType::Melody};

// The file name without an extension of one of the types, so that another can take its place.
QString WithoutTypeSuffix(const QString& name) {
    // At most one extension goes: "a.pdf.wav" becomes "a.pdf". A name that is nothing but an
    // extension, such as ".pdf", is kept, or its base would be empty.
    for (const ExportType type : kTypes) {
        const QString suffix = QLatin1Char('.') + ExportDialog::suffixOf(type);
        if (name.endsWith(suffix, Qt::CaseInsensitive) && name.size() > suffix.size()) {
            return name.chopped(suffix.size());
        }
    }
    return name;
}

}  // namespace

ExportDialog::ExportDialog(QWidget* parent, const QString& baseName, Save save, bool cut)
    : QFileDialog(parent, QStringLiteral("Exportar")), save_(std::move(save)) {
    setObjectName(QStringLiteral("exportDialog"));
    // Set ahead of the other properties, as Qt asks; the grid below and the name box that
    // followType looks for belong to Qt's own dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(typeFilters());
    selectNameFilter(typeFilters().front());
    setDefaultSuffix(suffixOf(ExportType::KeySheet));
    selectFile(baseName + QLatin1Char('.') + suffixOf(ExportType::KeySheet));

    chkWholeMelody = new QCheckBox(QStringLiteral("&Toda la melodía en la hoja de teclas"), this);
    chkWholeMelody->setObjectName(QStringLiteral("chkWholeMelody"));
    chkWholeMelody->setAccessibleName(QStringLiteral("Toda la melodía en la hoja de teclas"));
    chkWholeMelody->setAccessibleDescription(
        QStringLiteral("La hoja de teclas lista también las notas y silencios que el teléfono no "
                       "guarda, tras la línea donde se acaba su memoria"));
    chkWholeMelody->setToolTip(chkWholeMelody->accessibleDescription());
    chkWholeMelody->setVisible(cut);
    // Qt's own dialog lays its controls out in a grid: the choice goes on a row of its own below.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(chkWholeMelody, grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Qt emits this when the user picks a filter; a choice made in code goes through setType,
    // which calls followType itself.
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        const auto index = typeFilters().indexOf(filter);
        if (index >= 0) followType(kTypes[static_cast<std::size_t>(index)]);
    });
}

const QStringList& ExportDialog::typeFilters() {
    static const QStringList filters{
        QStringLiteral("Hoja de teclas (*.pdf)"), QStringLiteral("Sonido del teléfono (*.wav)"),
        QStringLiteral("Tono RTTTL (*.rtttl)"), QStringLiteral("Melodía (*.txt)")};
    return filters;
}

QString ExportDialog::suffixOf(ExportType type) {
    switch (type) {
        case ExportType::KeySheet:
            return QStringLiteral("pdf");
        case ExportType::Sound:
            return QStringLiteral("wav");
        case ExportType::Rtttl:
            return QStringLiteral("rtttl");
        case ExportType::Melody:
            return QStringLiteral("txt");
    }
    return {};
}

ExportType ExportDialog::type() const {
    const auto index = typeFilters().indexOf(selectedNameFilter());
    return index >= 0 ? kTypes[static_cast<std::size_t>(index)] : ExportType::KeySheet;
}

// isVisibleTo asks whether the box would show along with the dialog, so the answer also holds
// before the dialog is opened. With `cut` false the box is hidden, and a check set through
// setSheetRows has no effect.
sheet::SheetRows ExportDialog::sheetRows() const {
    return chkWholeMelody->isVisibleTo(this) && chkWholeMelody->isChecked()
               ? sheet::SheetRows::Whole
               : sheet::SheetRows::Kept;
}

void ExportDialog::setSheetRows(sheet::SheetRows rows) {
    chkWholeMelody->setChecked(rows == sheet::SheetRows::Whole);
}

void ExportDialog::setType(ExportType type) {
    selectNameFilter(typeFilters()[static_cast<qsizetype>(type)]);
    followType(type);
}

// The default extension is what a name without one gets; a name that ends in another type's
// extension takes this one's instead, as the user sees in the name box.
void ExportDialog::followType(ExportType type) {
    setDefaultSuffix(suffixOf(type));
    chkWholeMelody->setEnabled(type == ExportType::KeySheet);
    // Qt's own object name for the file name box. With RTTTL chosen, "tune.pdf" becomes
    // "tune.rtttl", while "tune" stays as typed and gets its extension from the default suffix on
    // acceptance.
    auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameBox == nullptr) return;
    const QString name = nameBox->text();
    const QString base = WithoutTypeSuffix(name);
    if (base != name) nameBox->setText(base + QLatin1Char('.') + suffixOf(type));
}

// Accepting and rejecting both end here; a rejected dialog skips the write and leaves written_ as
// it was.
void ExportDialog::done(int result) {
    if (result == QDialog::Accepted) {
        const QStringList files = selectedFiles();
        if (files.isEmpty()) return;
        const QString path = files.front();
        QString error;
        {
            // The block ends the busy pointer before the warning appears, also when save_ throws.
            // A standard exception becomes an error text like any failed write, so the dialog
            // stays open for it too.
            BusyPointer busy;
            try {
                error = save_(path, type(), sheetRows());
            } catch (const std::exception&) {
                error = SaveFailureText(path, QStringLiteral("no se pudo preparar su contenido."));
            }
        }
        if (!error.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), error);
            return;  // open still, for another name or place
        }
        written_ = path;
    }
    QFileDialog::done(result);
}

}  // namespace tecloria
