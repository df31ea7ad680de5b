#include "app/main_window/frmmain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <cmath>
#include <utility>

#include "app/main_window/frmmain_grid.h"
#include "app/main_window/frmmain_load.h"
#include "app/main_window/frmmain_panel.h"
#include "app/user_databases.h"
#include "app/user_settings.h"
#include "common/numbers.h"
#include "common/product.h"
#include "common/state.h"
#include "history/dropped_draws.h"
#include "history/history_text.h"
#include "storage/program_folder.h"

namespace {
// Widths of the grid's label and issue columns in twips at design size.
constexpr double kGridLabelColumnWidth = 1700;
constexpr double kGridIssueColumnWidth = 2050;
constexpr double kGridDigitColumnWidth = 500;
}  // namespace

Frmmain::Frmmain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Frmmain"));
    setWindowTitle(kProductName);
    startUserDatabaseChecks();  // they run while the controls are built
    buildControls();
    buildMenus();
    wireHistoryEditing();
    connect(panel_, &DigitPanel::digitBoxReleased, this,
            [this](int p, int d) { CliskselCmd(int16_t(p), int16_t(d)); });
    connect(panel_, &DigitPanel::digitClicked, this,
            [this](int p, int d) { Clisksel(int16_t(p), int16_t(d)); });
    connect(panel_, &DigitPanel::wholePositionClicked, this,
            [this](int p, int op) { Selagan(int16_t(p), int16_t(op)); });
    setMainWindow(this);
    Form_Initialize();
    if (mustEnd_) return;
    Form_Load();
    // A change that replaced the history and ended before the player answered the box of the
    // draws it dropped left that box to this start, once the history it made is loaded.
    if (g.dbHistory) tellDroppedDraws(*g.dbHistory, g.CurrentUser);
}

Frmmain::~Frmmain() {
    if (mainWindow() == this) setMainWindow(nullptr);
}

void Frmmain::Form_Initialize() {
    drawsLoaded_.reset();
    mustEnd_ = InitializeUserDatabases(&drawsLoaded_) == InitOutcome::EndProcess;
}

// The load step: print setting, fitting and scaling (a failure ends it silently), the draws
// and the prompt (failures passed over), then the rest, whose failure clears the history view.
void Frmmain::Form_Load() {
    // The draws the open step has just placed are fig's: they are not read a second time.
    const std::optional<int> drawsLoaded = std::exchange(drawsLoaded_, std::nullopt);
    g.PrintPerLine = readPrintPerLine(g.CurrentUser);
    if (!fitAndScale()) return;
    g.DrawCount = static_cast<int16_t>(drawsLoaded   ? *drawsLoaded
                                       : g.dbHistory ? readDrawsFromFig(*g.dbHistory)
                                                     : 0);
    Label12_->setText(loadPrompt());
    bringHistoryTextInLine();
    try {
        loadHistoryAndPanel();
    } catch (const LoadFailure&) {
        clearHistoryView();
    } catch (const DbError&) {
        clearHistoryView();
    }
}

void Frmmain::loadHistoryAndPanel() {
    const bool hasDraws = g.DrawCount >= 1;
    setHistoryControlsEnabled(hasDraws);
    if (!hasDraws)
        for (auto& digit : g.CurrentOmission) digit.fill(1);
    countDigitHitsOrFail();
    if (!g.dbHistory) throw LoadFailure("no history database");
    readStoredPercents(*g.dbHistory);
    panel_->showPercentTexts();
    fillHistoryGrid();
    helpFile_ = programPath(kHelpFile);
    FormPL();
}

void Frmmain::Form_Unload(int& Cancel) {
    Cancel = 0;
    QCoreApplication::quit();  // closing the main window ends the program
}

void Frmmain::closeEvent(QCloseEvent* event) {
    int cancel = 0;
    Form_Unload(cancel);
    event->accept();
}

void Frmmain::setHistoryControlsEnabled(bool enabled) {
    CmdHtyals_->setEnabled(enabled);
    mnuSy_->setEnabled(enabled);
    CmdDellst_->setEnabled(enabled);
    mnuDelast_->setEnabled(enabled);
}

void Frmmain::fillHistoryGrid() {
    gridModel_->fill(g.DrawDigits, g.DrawCount);
    const double scaleX = fittedScale().width();
    QHeaderView* header = MSFlexGrid1_->horizontalHeader();
    header->resizeSection(0, twipsToPixels(kGridLabelColumnWidth * scaleX));
    header->resizeSection(1, twipsToPixels(kGridIssueColumnWidth * scaleX));
    const int digitWidth = twipsToPixels(std::round(kGridDigitColumnWidth * scaleX));
    for (int column = 2; column <= 4; ++column) header->resizeSection(column, digitWidth);
    MSFlexGrid1_->verticalHeader()->setDefaultSectionSize(MSFlexGrid1_->fontMetrics().height() + 4);
    if (g.DrawCount < 1) return;
    MSFlexGrid1_->setCurrentIndex(gridModel_->index(g.DrawCount - 1, 0));
    MSFlexGrid1_->scrollToBottom();
}

void Frmmain::clearHistoryView() {
    gridModel_->cutToHeader();
    panel_->clearAllBars();
    panel_->clearPercentTexts();
}

// --- Picks ---

void Frmmain::finishPickOperation(int position, TouchedDigits touched) {
    if (!validPosition(position)) return;
    for (int d = 0; d <= 9; ++d)
        if (touched.test(d)) panel_->showLook(position, d);
    panel_->showPickLabel(position);
    showWorkbenchEnabling();
}

void Frmmain::Clisksel(int16_t Bt, int16_t Idxnum) {
    finishPickOperation(Bt, togglePick(Bt, Idxnum));
}

void Frmmain::CliskselCmd(int16_t Bt, int16_t Idxnum) {
    finishPickOperation(Bt, togglePick(Bt, Idxnum));
}

void Frmmain::CliskselAdd(int16_t Bt, int16_t Idxnum) {
    finishPickOperation(Bt, addPick(Bt, Idxnum));
}

void Frmmain::Selagan(int16_t Bt, int16_t Idxnum) {
    finishPickOperation(Bt, pickWholePosition(Bt, Idxnum));
}

void Frmmain::showWorkbenchEnabling() {
    const bool enabled = everyPositionPicked();
    CmdSupLst_->setEnabled(enabled);
    mnuSuplst_->setEnabled(enabled);
}

// Every bar plain first, then the picked digits' bars in the pick colour.
void Frmmain::FormPL() {
    unsetCursor();
    panel_->drawAllBarsPlain();
    for (int p = 1; p <= 3; ++p) {
        rebuildPickedText(p);
        panel_->showPickLabel(p);
    }
    showWorkbenchEnabling();
    for (int p = 1; p <= 3; ++p)
        for (int j = 1; j <= std::min<int>(g.PickedCount[p], 10); ++j) {
            const int d = g.PickedDigits[p][j];
            if (validDigit(d)) panel_->drawBar(p, d, g.DigitPicked[p][d]);
        }
}

void Frmmain::ShowPickLooks() {
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d) panel_->showLook(p, d);
}

// --- Forwarders and user settings ---

void Frmmain::cmdRead_Click() { mnuRed_Click(); }
void Frmmain::Command53_Click() { mnuNewol_Click(); }
void Frmmain::CmdHtyals_Click() { mnuSy_Click(); }
void Frmmain::mnuSuplst_Click() { CmdSupLst_Click(); }

void Frmmain::meuReg_Click() { runPrizeSetting(); }
void Frmmain::mnuPtset_Click() { runPrintLineSetting(); }
void Frmmain::mnuName_Click() { runUserNameSetting(); }
