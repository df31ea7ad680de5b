/*
 * Edits and runs a template of selection steps stored in table Xhmb. showWindow() creates the
 * window, lets Form_Load check the database and fill the grid, and keeps the window only if that
 * succeeds. Adding and deleting write to the table first and then refill the grid from it, so the
 * grid is a view and not the source of the steps. Running the template reads the table again and
 * passes the steps to runTemplate. The last parameter given is kept in the static intSelect, which
 * outlives the window.
 */
#include "selection/frmsltnum.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QStyle>
#include <QTableView>

#include "common/main_window_api.h"
#include "common/numbers.h"
#include "common/state.h"
#include "common/user_filter_database.h"
#include "desktop/geometry.h"
#include "desktop/ui_service.h"
#include "selection/frmnmfind.h"
#include "selection/saved_selections.h"
#include "selection/selection_template.h"
#include "selection/selection_widgets.h"
#include "selection/text_grid_model.h"

namespace {

// The window deletes itself on closing (WA_DeleteOnClose). The QPointer then turns null, and the
// next showWindow() loads a new one.
QPointer<frmSltnum>& sltnumSlot() {
    static QPointer<frmSltnum> window;
    return window;
}

// The buttons share left edge and size, in twips: 4560 to 5415, between the list, which ends at
// 4455, and the grid, which starts at 5520.
QPushButton* iconButton(QWidget* parent, const char* name, const char* caption,
                        QStyle::StandardPixmap icon, double top) {
    auto* b = new CaptionUnderIconButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setGeometry(twipsRect(4560, top, 855, 975));
    return b;
}

}  // namespace

frmSltnum* frmSltnum::showWindow() {
    if (!sltnumSlot()) {
        MainWindowApi* main = mainWindow();
        auto* window = new frmSltnum(main ? main->widget() : nullptr);
        // The slot is filled only after a successful load, so instance() stays null when the
        // database cannot be used.
        if (!window->Form_Load()) {
            delete window;
            return nullptr;
        }
        sltnumSlot() = window;
    }
    sltnumSlot()->show();
    sltnumSlot()->raise();
    sltnumSlot()->activateWindow();
    return sltnumSlot().data();
}

frmSltnum* frmSltnum::instance() { return sltnumSlot().data(); }

frmSltnum::frmSltnum(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmSltnum"));
    setWindowTitle(QStringLiteral("选号模板"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twipsToPixels(10020), twipsToPixels(5820));
    buildControls();
}

void frmSltnum::buildControls() {
    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setSelectionMode(QAbstractItemView::SingleSelection);
    List1_->setFont(QFont(QStringLiteral("黑体"), 21.75));
    List1_->setGeometry(twipsRect(0, 0, 4455, 5715));
    // The items go in by the order of stepKinds(), because Command1_Click takes the list row as
    // the step kind and askParameter uses it as an index into the same table.
    for (const StepKind& kind : stepKinds()) List1_->addItem(kind.item);

    Command1_ = iconButton(this, "Command1", "添加到模板(&A)", QStyle::SP_FileDialogNewFolder, 480);
    Command2_ = iconButton(this, "Command2", "从模板删除(&D)", QStyle::SP_TrashIcon, 2280);
    Command3_ =
        iconButton(this, "Command3", "使用模板选号(&M)", QStyle::SP_DialogApplyButton, 4080);
    connect(Command1_, &QPushButton::clicked, this, &frmSltnum::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &frmSltnum::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &frmSltnum::Command3_Click);

    gridModel_ = new TextGridModel(2, this);
    gridModel_->setTitle(0, QStringLiteral("执行步骤"));
    gridModel_->setTitle(1, QStringLiteral("概率选号数目/遗漏最值"));
    MSFlexGrid1_ = new SelectionGridView(this);
    MSFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1_->setModel(gridModel_);
    MSFlexGrid1_->setFont(QFont(QStringLiteral("宋体"), 9));
    MSFlexGrid1_->verticalHeader()->hide();
    MSFlexGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1_->setGeometry(twipsRect(5520, 0, 4455, 5775));
    for (int c = 0; c < 2; ++c) MSFlexGrid1_->setColumnWidth(c, twipsToPixels(2000));

    // Each call places its second widget right after its first, so the calls have to run in chain
    // order.
    setTabOrder(Command1_, Command2_);
    setTabOrder(Command2_, MSFlexGrid1_);
    setTabOrder(MSFlexGrid1_, Command3_);
    setTabOrder(Command3_, List1_);
}

// A missing table is thrown as a DbError of its own so that it ends in the same message and exit
// as a database that cannot be opened.
bool frmSltnum::Form_Load() {
    try {
        DbPtr filnum = userFilterDatabase({QStringLiteral("Xhmb")});
        if (!filnum->hasTable(QStringLiteral("Xhmb")))
            throw DbError(QStringLiteral("缺少数据表 Xhmb"));
    } catch (const DbError&) {
        ui().message(QStringLiteral("数据库读写错误,程序即将退出!"), QStringLiteral("数据库错误"),
                     MsgIcon::Critical);
        // exit() only tells the event loop to end and then returns, so false is still needed to
        // make showWindow() drop the window.
        QCoreApplication::exit(1);
        return false;
    }
    fillGrid();
    return true;
}

// The rows are collected apart from the model, so a read that fails halfway does not leave a
// half-filled grid.
void frmSltnum::fillGrid() {
    std::vector<QStringList> rows;
    try {
        for (const TemplateStep& step : readTemplate(*g.dbFilnum))
            rows.push_back({stepGridText(step.cmd), QString::number(step.nmb)});
    } catch (const DbError&) {
        return;  // the grid keeps what it showed
    }
    // Counted before the empty row is added, so that the current row lands on the last step: with
    // 3 steps it is model row 2, which currentRow() reports as 3.
    const int steps = static_cast<int>(rows.size());
    rows.push_back({});  // one empty row always follows the last step
    gridModel_->setRows(std::move(rows));
    if (steps > 0) MSFlexGrid1_->setCurrentIndex(gridModel_->index(steps - 1, 0));
}

// Model rows count from 0 and steps from 1. With 3 steps, the empty row after them gives 4.
int frmSltnum::currentRow() const {
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// A saved selection is chosen in the picker, where closing without a choice gives 0 and not the
// previous parameter. The other kinds ask for a number. If the previous addition used 6, Cancel
// returns 6 again.
int16_t frmSltnum::askParameter(int kind) {
    if (kind == kSavedSelectionKind) return frmnmFind::choose();
    const StepKind& step = stepKinds()[kind];
    const std::optional<QString> answer = ui().input(step.prompt, step.title, step.defaultAnswer);
    // Cancel or an unreadable answer keeps the parameter of the previous addition.
    if (answer)
        if (const std::optional<int16_t> value = toInt16(*answer)) return *value;
    return intSelect;
}

// The grid then shows what the table holds.
void frmSltnum::reportNotStored(const DbError& error) {
    ui().message(QStringLiteral("选号模板未能保存，模板保持原样：\n") + error.message(),
                 QStringLiteral("数据库错误"), MsgIcon::Warning);
}

void frmSltnum::Command1_Click() {
    const QList<QListWidgetItem*> selected = List1_->selectedItems();
    if (!selected.isEmpty() && g.dbFilnum) {
        const int kind = List1_->row(selected.first());
        // Cancel does not stop the addition: the step is stored with the parameter carried over.
        // The value is remembered before the write, so it stays even if appendStep fails.
        intSelect = askParameter(kind);
        try {
            appendStep(*g.dbFilnum, kind, intSelect);
        } catch (const DbError& error) {
            reportNotStored(error);
        }
    }
    fillGrid();
}

void frmSltnum::Command2_Click() {
    if (g.dbFilnum) {
        try {
            // The step is named by its place in the grid, counted from 1, so the grid has to show
            // the table's present order; the refill below keeps it so.
            deleteStepAt(*g.dbFilnum, currentRow());
        } catch (const DbError& error) {
            reportNotStored(error);
        }
    }
    fillGrid();
}

// Only the main window and the template database are required. The history and save databases go
// on as plain pointers that may be null. If the template cannot be read, nothing is run and no
// message appears.
void frmSltnum::Command3_Click() {
    MainWindowApi* picks = mainWindow();
    if (!picks || !g.dbFilnum) return;
    std::vector<TemplateStep> steps;
    try {
        steps = readTemplate(*g.dbFilnum);
    } catch (const DbError&) {
        return;
    }
    runTemplate(steps, g.dbHistory.get(), g.dbSave.get(), *picks);
}
