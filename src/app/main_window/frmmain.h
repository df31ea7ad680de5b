#pragma once
// Frmmain, the main window: the entry row and command buttons, the digit panel, the history
// grid and the menus that open every other window. Its creation opens the user's databases
// (Form_Initialize) and loads the history (Form_Load); closing it ends the program.
//
// The handlers are defined beside the feature they serve (frmmain_history.cpp,
// frmmain_selection.cpp, frmmain_workbench.cpp, ...).
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>

#include "app/main_window/frmmain_controls.h"
#include "common/main_window_api.h"
#include "selection/pick_state.h"

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class DigitPanel;
class HistoryGridModel;
struct HistoryView;
enum class ReadKind;

class Frmmain : public QMainWindow, public MainWindowApi {
    Q_OBJECT
  public:
    // Designed outer size of the window in twips (client area 11880 x 8190).
    static constexpr double kDesignOuterWidth = 12000;
    static constexpr double kDesignOuterHeight = 8880;
    // The history grid's designed place in the client area, in twips.
    static constexpr QRectF kDesignGrid{6120, 0, 5655, 8055};

    // Runs Form_Initialize and, when the databases are open, Form_Load.
    explicit Frmmain(QWidget* parent = nullptr);
    ~Frmmain() override;

    // True when the initialisation failed so that the program has to end.
    bool mustEnd() const { return mustEnd_; }

    // --- Creation, load and closing ---
    void Form_Initialize();
    void Form_Load();
    void Form_Unload(int& Cancel);

    // --- Pick operations and the panel (MainWindowApi) ---
    void Clisksel(int16_t Bt, int16_t Idxnum) override;
    void CliskselCmd(int16_t Bt, int16_t Idxnum) override;
    void CliskselAdd(int16_t Bt, int16_t Idxnum) override;
    void Selagan(int16_t Bt, int16_t Idxnum) override;
    void FormPL() override;
    void ShowPickLooks() override;
    float workScaleX() const override { return WorkScaleX; }
    float workScaleY() const override { return WorkScaleY; }
    QWidget* widget() override { return this; }

    // --- What the history commands share with the load ---
    DigitPanel& panel() const { return *panel_; }
    HistoryGridModel& gridModel() const { return *gridModel_; }
    QTableView* historyGrid() const { return MSFlexGrid1_; }
    QLabel* promptLabel() const { return Label12_; }
    QLineEdit* digitEntry(int index) const { return MaskEdBox1_[index]; }
    QLineEdit* gridEditBox() const { return Text1_; }
    // CmdHtyals, mnuSy, CmdDellst and mnuDelast follow whether the history has draws.
    void setHistoryControlsEnabled(bool enabled);
    // The grid from g.DrawDigits: rows in draw order, current cell on the last draw's
    // column 0, scrolled to the end.
    void fillHistoryGrid();
    // The scale of the controls against their designed sizes, whatever loads made it.
    QSizeF fittedScale() const;
    // The clean-up of a failed load: header row only, bars blank, percentages empty.
    void clearHistoryView();
    QString helpFile() const { return helpFile_; }
    const ControlScaler& scaler() const { return scaler_; }

    // Work-area factors taken by the load step.
    float WorkScaleX = 1;
    float WorkScaleY = 1;

  public slots:
    // Buttons forwarding to menu commands, and the window openers.
    void cmdRead_Click();
    void Command53_Click();
    void CmdHtyals_Click();
    void mnuSuplst_Click();
    // User settings.
    void meuReg_Click();
    void mnuPtset_Click();
    void mnuName_Click();

    // Digit selection tools.
    void mnuCall_Click();
    void mnuSave_Click();
    void mnuCallAdd_Click();
    void mnuYHigh_Click();
    void mnuYLow_Click();
    void Gaoge_Click();
    void Gao1_Click();
    void Gao2_Click();
    void Gao3_Click();
    void Dige_Click();
    void Di1_Click();
    void Di2_Click();
    void Di3_Click();
    void mnusltmoban_Click();

    // Combination workbench and text import.
    void CmdSupLst_Click();
    void mnuCallfd_Click();
    void mnuCallZhmb_Click();
    void mnuCatxt_Click();
    void mnuRdtxt_Click();

    // Draw history: reading, entry, deleting and clearing.
    void mnuRed_Click();
    void mnuRead_Click();
    void mnuEdit_Click();
    void mnuLsApp_Click();
    void mnuDelast_Click();
    void meuCln_Click();
    void CmdDellst_Click();
    void MaskEdBox1_Change(int16_t Index);

    // Downloads, help, links and the about box.
    void mnuNew_Click();
    void mnuNewol_Click();
    void meuAbt_Click();
    void meuHelp_Click();
    void meuDtl_Click();
    void mnuCont_Click();
    void mnuMsg_Click();
    void mnuPage_Click();
    void mnuDmodn_Click();
    void mnuBszT_Click(int16_t Index);
    void mnuBszD_Click(int16_t Index);
    void mnuBsz_Click(int16_t Index);

    // In-grid editing of draws (frmmain_grid_edit.cpp): the grid's and Text1's key and
    // mouse handlers, run by event filters that wireHistoryEditing installs once.
    void wireHistoryEditing();
    void MSFlexGrid1_KeyDown(QKeyEvent* event);
    bool MSFlexGrid1_KeyPress(QKeyEvent* event);  // true when the key was taken
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_MouseDown();
    bool Text1_KeyDown(QKeyEvent* event);
    bool Text1_KeyPress(QKeyEvent* event);
    void Showtextbox();
    void Unselect();

    // History analysis, reports, prize check and fortune windows.
    void mnuSy_Click();
    void mnuYk_Click();
    void mnuzhInq_Click();
    void mnuMbInq_Click();
    void mnuYsfx_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    // frmmain_layout.cpp
    void buildControls();
    void buildTopRow(QWidget* client);
    void buildGrid(QWidget* client);
    bool fitAndScale();
    void applyOuterGeometry(const QRect& outer);
    // frmmain_menus.cpp
    void buildMenus();

    // frmmain.cpp
    void loadHistoryAndPanel();
    void finishPickOperation(int position, TouchedDigits touched);
    void showWorkbenchEnabling();

    // frmmain_history.cpp
    // Grid, percentage labels, bars (all plain, or blank after a clear), prompt, the
    // history commands' enabling and the pointer, as a history command left them.
    void RefreshAfterNewDraws(const HistoryView& view);
    void readHistory(ReadKind kind);
    // After an online update: the window loaded anew; false when the program must end.
    bool reloadAfterUpdate();

    // frmmain_grid_edit.cpp
    bool commitTextBox(bool byTab);
    void showEditedCells(int row, int column);
    void moveCurrentCell(int row, int column);
    bool ShiftFlag_ = false;  // the latest key-down in the grid or Text1 was Shift alone

    bool mustEnd_ = false;
    std::optional<int> drawsLoaded_;  // draws the open step placed, until the load takes them
    QRect outer_;           // the window's outer rectangle in pixels as the load step left it
    QMargins fittedFrame_;  // the frame that outer_ was fitted with
    QString helpFile_;
    ControlScaler scaler_;

    QLabel* Label12_ = nullptr;
    std::array<QLineEdit*, 4> MaskEdBox1_{};
    QPushButton* CmdSupLst_ = nullptr;
    QPushButton* Command53_ = nullptr;
    QPushButton* CmdDellst_ = nullptr;
    QPushButton* cmdRead_ = nullptr;
    QPushButton* CmdHtyals_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    HistoryGridModel* gridModel_ = nullptr;
    DigitPanel* panel_ = nullptr;
    QAction* mnuSuplst_ = nullptr;
    QAction* mnuSy_ = nullptr;
    QAction* mnuDelast_ = nullptr;
};
