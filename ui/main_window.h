#pragma once

#include <ui/launcher.h>

#include <conversion/melody_conversion.h>

#include <QMainWindow>
#include <cstdint>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;

namespace tecloria {

class TokenListModel;

// The program's one window: the melody box, the key sequence box, the token list beyond the right
// edge, the note on long presses, and every command in the menu bar. Each command is one handler;
// the menu items carry their names as object names (mnufile, mnutoolsconvert, mnumelody0 ...).
class frmmain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmmain(Launcher& launcher = DefaultLauncher(), QWidget* parent = nullptr);
    ~frmmain() override;

    // Which text box the user is working in: 0 neither, 1 the melody box, 2 the key sequence box.
    std::uint8_t selFocus() const { return SelFocus; }

    // Does exactly what "&Convertir" does (boxes, token list, message on failure, failing token
    // selected). Returns the conversion's result on success, nothing on failure.
    std::optional<ConversionResult> Convert();

    // The command handlers, one per menu item; the menu items call them.
    void mnutoolsconvert_Click();
    void mnumelody_Click(int Index);
    void mnuediterase_Click();
    void mnufileext_Click();
    void mnuhelpproblems_Click();
    void mnuhelpabout_Click();
    void mnueditcut_Click();
    void mnueditcopy_Click();
    void mnueditpaste_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void createControls();
    void createMenus();
    void placeControls();
    QPlainTextEdit* focusedBox() const;
    void showCritical(const QString& text);

    Launcher* launcher_;
    std::uint8_t SelFocus = 0;

    QGroupBox* Frame1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QListView* List1 = nullptr;
    TokenListModel* tokens_ = nullptr;
    QLabel* Label1 = nullptr;
};

}  // namespace tecloria
