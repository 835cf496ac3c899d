#pragma once

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <ui/launcher.h>

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <optional>

class QAction;
class QActionGroup;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QListView;

namespace tecloria {

class BoxMarks;
class GuideLink;
class HeardTokenFollower;
class LeftOutKeys;
class MelodyPlayer;
class TextBox;
class TokenListModel;
class frmGuide;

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

    // The key guide, once "&Guía paso a paso..." has opened it; nullptr before.
    frmGuide* guide() const;

    // Does exactly what "&Convertir" does (boxes, token list, message on failure, failing token
    // selected). Returns the conversion's result on success, nothing on failure.
    std::optional<conversion::ConversionResult> Convert();

    // The command handlers, one per menu item; the menu items call them.
    void mnutoolsconvert_Click();
    void mnutoolsguide_Click();
    void mnumelody_Click(int Index);
    void mnuediterase_Click();
    void mnufileext_Click();
    void mnuhelpproblems_Click();
    void mnuhelpabout_Click();
    void mnueditcut_Click();
    void mnueditcopy_Click();
    void mnueditpaste_Click();
    void mnutoolslisten_Click();
    void mnutoolsstop_Click();
    void mnufileimport_Click();
    // The import dialog, opened with `file` read when one is given (a file dropped on the
    // window); what it takes goes into the melody box as "&Importar melodía..." puts it there.
    void openImport(const QString& file = QString());
    void mnufileexport_Click();
    void mnufileprint_Click();
    void mnueditcopyrtttl_Click();

    // The tempo "&Escuchar" plays at and "Copiar como &tono RTTTL" writes, in beats per minute:
    // one of the "&Tempo" choices. setTempo chooses the one nearest to `bpm`.
    int tempo() const { return tempo_; }
    void setTempo(int bpm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A file dropped anywhere on the window, its text boxes included, opens the import with it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Form_Load();
    void createControls();
    void createMenus();
    void placeControls();
    TextBox* focusedBox() const;
    void showCritical(const QString& text);

    Launcher* launcher_;
    std::uint8_t SelFocus = 0;

    QGroupBox* Frame1 = nullptr;
    TextBox* Text1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    TextBox* Text2 = nullptr;
    QListView* List1 = nullptr;
    TokenListModel* tokens_ = nullptr;
    QLabel* Label1 = nullptr;

    // "&Escuchar" and "&Detener", and the tempo they, the guide and "Copiar como &tono RTTTL"
    // share: one of the "&Tempo" choices.
    QAction* mnutoolslisten = nullptr;
    QAction* mnutoolsstop = nullptr;
    QActionGroup* tempoChoices_ = nullptr;
    int tempo_ = composer::kDefaultTempo;
    // The name of the tune in the melody box, when it came in from a file or text that named it
    // (an RTTTL, a MIDI file); empty for a melody of the user's own.
    QString tuneName_;
    bool importOpen_ = false;  // the import dialog is up: a second drop waits for it to close

    // The features the menu items hand off to.
    MelodyPlayer* player_ = nullptr;
    BoxMarks* melodyMarks_ = nullptr;  // on Text1
    BoxMarks* keyMarks_ = nullptr;     // on Text2
    HeardTokenFollower* heard_ = nullptr;
    LeftOutKeys* leftOutKeys_ = nullptr;  // greys in Text2 the keys the phone does not take
    GuideLink* guideLink_ = nullptr;
};

}  // namespace tecloria
