#pragma once

#include <composer/composer.h>
#include <conversion/melody_conversion.h>
#include <ui/launcher.h>

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QTextEdit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;

namespace tecloria {

class MelodyPlayer;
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
    frmGuide* guide() const { return guide_; }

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
    void mnueditcopyrtttl_Click();

    // The tempo "&Escuchar" plays at and "Copiar como &tono RTTTL" writes, in beats per minute:
    // one of the "&Tempo" choices. setTempo chooses the one nearest to `bpm`.
    int tempo() const { return tempo_; }
    void setTempo(int bpm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Marks the guide's current token in the melody box and its keys in the key box.
    void updateGuideSelections();
    void placeGuide();

    void Form_Load();
    void createControls();
    void createMenus();
    void placeControls();
    QPlainTextEdit* focusedBox() const;
    void showCritical(const QString& text);
    void showHeardSymbol(std::ptrdiff_t index);
    void forgetHeardTokens();
    // Gives each text box the extra selections of every source (the token being heard ...).
    void refreshExtraSelections();

    Launcher* launcher_;
    std::uint8_t SelFocus = 0;

    QGroupBox* Frame1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QListView* List1 = nullptr;
    TokenListModel* tokens_ = nullptr;
    QLabel* Label1 = nullptr;

    // "&Escuchar": the player, the tempo, and where in Text1 the token of each symbol lies while
    // a melody plays (empty once the text has changed).
    struct TokenSpan {
        int start = 0;
        int length = 0;
    };
    // Where each token of a box's text lies: the tokens are the text cut at every space.
    static std::vector<TokenSpan> TokenPlaces(const QString& text);
    MelodyPlayer* player_ = nullptr;
    int tempo_ = composer::kDefaultTempo;
    QAction* mnutoolslisten = nullptr;
    QAction* mnutoolsstop = nullptr;
    QActionGroup* tempoChoices_ = nullptr;
    std::vector<TokenSpan> heardTokens_;
    QList<QTextEdit::ExtraSelection> heardSelection_;  // in Text1

    frmGuide* guide_ = nullptr;
    bool guideOpen_ = false;
    // What the boxes held when the guide took its melody, and where each token starts in the
    // melody box; the marks are drawn only while a box still holds that text.
    QString guideText1_;
    QString guideText2_;
    std::vector<TokenSpan> guideTokens_;
    bool text1Changed_ = false;
    bool text2Changed_ = false;
    bool text1HoldsGuide_ = false;
    bool text2HoldsGuide_ = false;
    QList<QTextEdit::ExtraSelection> guideSelections1_;
    QList<QTextEdit::ExtraSelection> guideSelections2_;
};

}  // namespace tecloria
