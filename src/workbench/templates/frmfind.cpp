/*
 * Runs the modal picker in which the user chooses, renames or deletes a saved condition set.
 * choose() builds a new dialog for each display; its constructor fills the list, and the answer is
 * left in ChosenSettingName, which stays empty unless a row is double-clicked. Mouse events reach
 * the handlers through eventFilter, which works out the row under the pointer; that row is made
 * current, and the menu actions then work on the current row. After a deletion or renaming the
 * list is read again from the database, not edited in place.
 */
#include "workbench/templates/frmfind.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <cmath>

#include "common/numbers.h"
#include "desktop/ui_service.h"
#include "selection/selection_widgets.h"
#include "selection/text_grid_model.h"
#include "storage/database.h"
#include "storage/shown_name.h"
#include "workbench/templates/condition_sets.h"
#include "workbench/workbench_window.h"

namespace {

const QString kPickerCaption = QStringLiteral("过滤设置保存（双击指定调用该期）");
const QString kRenameTitle = QStringLiteral("选号名字修改");

}  // namespace

frmFind::frmFind(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(kPickerCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The dialog is still hidden, so Qt holds the resize event back until it is shown.
    // Form_Resize, which the event calls, needs MSFlexGrid1_, and that does not exist yet.
    resize(twipsToPixels(5190), twipsToPixels(6630));

    Data1_ = new TextGridModel(1, this);
    Data1_->setObjectName(QStringLiteral("Data1"));
    Data1_->setTitle(0, QStringLiteral("Name"));
    MSFlexGrid1_ = new QTableView(this);
    MSFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    setUpPickerGrid(*MSFlexGrid1_, *Data1_, this);
    MSFlexGrid1_->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    MSFlexGrid1_->horizontalHeader()->setStretchLastSection(false);

    const PickerMenu menu = makePickerMenu(this);
    Mnu_ = menu.menu;
    mnuDel_ = menu.mnuDel;
    mnuName_ = menu.mnuName;
    connect(mnuDel_, &QAction::triggered, this, &frmFind::mnuDel_Click);
    connect(mnuName_, &QAction::triggered, this, &frmFind::mnuName_Click);

    // Both calls use the grid and its model unchecked, so they must stay below the lines that
    // create them.
    Form_Load();
    // Every display is a new picker, activated once: the list is read here.
    Form_Activate();
}

std::optional<QString> frmFind::choose(Database& db, QWidget* parent) {
    frmFind picker(db, parent);
    ui().showModal(picker);
    // The picker lives on the stack, so its answer is copied out before it is destroyed.
    return picker.ChosenSettingName;
}

void frmFind::Form_Load() { Form_Resize(); }

// Runs after each resize and each reload. The column goes back to its base width before
// widenToLongestName adjusts it, so a long name that has since been removed leaves no extra width
// behind.
void frmFind::Form_Resize() {
    MSFlexGrid1_->setGeometry(0, 0, width(), height());
    // The name column takes four fifths of the grid; half a pixel goes to the even one.
    MSFlexGrid1_->setColumnWidth(0, int(std::nearbyint(MSFlexGrid1_->width() * 0.8)));
    widenToLongestName(*MSFlexGrid1_, 0);
}

void frmFind::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmFind::Form_Activate() {
    std::vector<QStringList> rows;
    try {
        for (const QString& name : conditionSetNames(db_)) rows.push_back({name});
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
    }
    // conditionSetNames returns the full list or throws before the loop begins, so after a failure
    // the grid is emptied, not left with part of the names.
    Data1_->setRows(std::move(rows));
    Form_Resize();  // a new, renamed or removed name changes the names' column
}

std::optional<QString> frmFind::currentName() const {
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    if (!current.isValid()) return std::nullopt;
    return Data1_->text(current.row(), 0);
}

void frmFind::MSFlexGrid1_DblClick() {
    const std::optional<QString> name = currentName();
    if (!name) return;
    ChosenSettingName = name;
    accept();  // hides the picker, which ends the opener's modal display
}

void frmFind::MSFlexGrid1_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, const QPoint& at) {
    if (Button != Qt::RightButton) return;
    // The menu acts on the row the user pointed at, never on another.
    const QModelIndex under = MSFlexGrid1_->indexAt(at);
    if (!under.isValid()) return;
    MSFlexGrid1_->setCurrentIndex(under);
    ui().popup(*Mnu_, MSFlexGrid1_->viewport()->mapToGlobal(at));
}

void frmFind::mnuDel_Click() {
    const std::optional<QString> name = currentName();
    if (!name) return;
    try {
        // Deletion goes by name, not by row: if two rows bear the name, both disappear.
        deleteConditionSet(db_, *name);
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
    }
    // Reached after a failure as well, so the grid is brought back in line with the table either
    // way.
    Form_Activate();
}

void frmFind::mnuName_Click() {
    const std::optional<QString> name = currentName();
    if (!name) return;
    const std::optional<QString> answer =
        ui().input(QStringLiteral("请输入本次修改的选号名字："), kRenameTitle,
                   defaultRenameName(QDateTime::currentDateTime()));
    // Cancel, or an emptied box, renames nothing.
    if (!answer || answer->isEmpty() || *answer == *name) return;
    try {
        // A refusal leaves both sets alone. The unchanged name was ruled out above; otherwise the
        // user would be asked whether a set may replace itself.
        if (!replaceAgreed(db_, *answer, kRenameTitle)) return;
        renameConditionSet(db_, *name, *answer);
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
    }
    Form_Activate();
}

// Returning true ends the event here, and false lets the grid handle it too. A left release
// therefore still reaches the grid, while a right release and a left double-click do not.
bool frmFind::eventFilter(QObject* watched, QEvent* event) {
    // Only the grid's mouse events are ours; any other event is no QMouseEvent.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    // An item view receives its mouse events on the viewport, and their positions are in the
    // coordinates indexAt expects.
    if (watched != MSFlexGrid1_->viewport() || !mouse) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (mouse->button() != Qt::RightButton) return false;
            MSFlexGrid1_MouseUp(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
            return true;
        case QEvent::MouseButtonDblClick: {
            if (mouse->button() != Qt::LeftButton) return false;
            // A double-click off the rows chooses nothing.
            const QModelIndex under = MSFlexGrid1_->indexAt(mouse->position().toPoint());
            if (under.isValid()) {
                MSFlexGrid1_->setCurrentIndex(under);
                MSFlexGrid1_DblClick();
            }
            return true;
        }
        default:
            return QDialog::eventFilter(watched, event);
    }
}

bool replaceAgreed(Database& db, const QString& name, const QString& title) {
    // A free name needs no question. Where one is asked, any result other than Yes counts as a
    // refusal.
    if (!conditionSetExists(db, name)) return true;
    return ui().message(QStringLiteral("已有名为“%1”的过滤设置，要用本次的设置替换它吗？")
                            .arg(shownName(name)),
                        title, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}
