// The workbench window's grid, paging, reasons view, filter-state buttons, manual
// deletion, group-number template button and print button.
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "common/state.h"
#include "desktop/busy_cursor.h"
#include "desktop/mouse_args.h"
#include "desktop/ui_service.h"
#include "storage/database.h"
#include "workbench/combination_model.h"
#include "workbench/combination_table.h"
#include "workbench/filter_state.h"
#include "workbench/group_template.h"
#include "workbench/template_step_kind.h"
#include "workbench/workbench_window.h"

namespace {
const QStringList kRefreshTitles = {"号码索引", "1位", "2位", "3位"};
const QStringList kReasonTitles = {"号码索引", "1位", "2位", "3位", "4位", "过滤缘故"};

QString refreshCaption(int total) {
    return QStringLiteral("合计：%1注（每页至多显示10000注）：").arg(total);
}

QString clickCaption(int total) {
    return QStringLiteral(
               "复选组合情况排列总表（每页至多显示10000注，双击任意注可删除）   合计：%1注")
        .arg(total);
}

}  // namespace

// Returns false both when the model declines the query and when the database throws. The error is
// not reported here; the callers decide what a failed binding means for titles, caption and number
// list.
bool GAgan::bindGrid(const NumberListQuery& list) {
    try {
        if (!model_->bind(db(), list)) return false;
    } catch (const DbError&) {
        return false;
    }
    // Column widths of the design, set again at every binding.
    grid_->setColumnWidth(0, twipsToPixels(800));
    for (int column = 1; column <= 3; ++column) grid_->setColumnWidth(column, twipsToPixels(500));
    grid_->setColumnWidth(4, twipsToPixels(800));
    return true;
}

// Touches just as many columns as the list has titles, so a shorter list leaves the later columns'
// titles to the model.
void GAgan::writeTitles(const QStringList& titles) {
    for (int column = 0; column < titles.size(); ++column) model_->setTitle(column, titles[column]);
}

// The two refreshes differ in the query and in what a failed binding does: with the parameter
// nothing further changes, without it the titles and the caption are still written from the rows
// the model holds. The number list moves on only after a successful binding.
void GAgan::showRowsIn(bool withParameter) {
    const NumberListQuery list = rowsInQuery(tableName(), withParameter);
    if (bindGrid(list)) {
        setNumberList(list);
    } else if (withParameter) {
        return;  // xianshi leaves the grid and the caption as they were
    }
    writeTitles(kRefreshTitles);
    setWindowTitle(refreshCaption(model_->rowCount()));
}

void GAgan::xianshi() { showRowsIn(true); }
void GAgan::xianshijb() { showRowsIn(false); }

// Shared path of reset, undo and both inversions: the action changes the table, then the grid is
// bound again. After a database error the refresh is skipped and the grid stays as it was.
void GAgan::runFilterAction(void (*action)(Database&, const QString&)) {
    BusyCursor busy;
    try {
        action(db(), tableName());
    } catch (const DbError& error) {
        reportFailure(error);
        return;
    }
    xianshijb();
}

void GAgan::Command1_Click() { runFilterAction(resetAll); }
void GAgan::cmdRetn_Click() { runFilterAction(undoLast); }

void GAgan::popUpTemplateMenu(int16_t stepKind) {
    // Set before the menu opens, because the item that appends a step reads the kind from here.
    state().PendingStepKind = stepKind;
    // The chosen item records the step itself; a dismissed menu writes nothing.
    ui().popup(*mnuAdm_, QCursor::pos());
}

void GAgan::Command2_MouseUp(int16_t Button, int16_t, float, float) {
    // Button 2 opens the template menu and filters nothing; other button numbers invert at once.
    if (Button == 2) return popUpTemplateMenu(StepInvertAll);
    runFilterAction(invertAll);
}

void GAgan::Command3_MouseUp(int16_t Button, int16_t, float, float) {
    if (Button == 2) return popUpTemplateMenu(StepInvertLast);
    runFilterAction(invertLast);
}

void GAgan::MSFlexGrid1_Click() {
    const int row = grid_->currentIndex().row();
    // Without a current row idx is empty; the toggle then reports NoRow and no row is greyed
    // below.
    const std::optional<int> idx = model_->idxAt(row);
    if (idx) grid_->setCurrentIndex(model_->index(row, 0));
    HandToggle toggled = HandToggle::NoRow;
    int total = 0;
    try {
        // Toggle and count both finish before the greying, number list and caption are touched, so
        // an error in either leaves those three unchanged.
        toggled = toggleByHand(db(), tableName(), idx);
        total = countRowsIn(db(), tableName());
    } catch (const DbError& error) {
        reportFailure(error);
        return;
    }
    // The grid is not queried again: the clicked row stays, its index greyed or not.
    if (toggled != HandToggle::NoRow) model_->setGreyed(row, toggled == HandToggle::Deleted);
    // Set again although the grid is not, so that the number list follows the hand deletion.
    setNumberList(rowsInQuery(tableName(), true));
    setWindowTitle(clickCaption(total));
}

void GAgan::Command111_Click() {
    // An answer that is no page number leaves everything as it stands.
    const std::optional<int> page = pageNumber(text1_->text());
    if (!page) return;
    const NumberListQuery list = pageQuery(tableName(), *page);
    // Binding comes first: if it fails, the number list still belongs to the page on screen.
    if (!bindGrid(list)) return;
    setNumberList(list);
    writeTitles(kRefreshTitles);
}

void GAgan::optZzuhe_Click(int Index) {
    if (Index != 1) return;
    // Every row with its reason. rsNumList keeps the rows still in, so printing never
    // takes filtered combinations for bets.
    if (!bindGrid(everyRowQuery(tableName()))) return;
    // bindGrid sets the widths of columns 0 to 4, so the reason column gets its own after each
    // binding.
    grid_->setColumnWidth(5, twipsToPixels(12800));
    writeTitles(kReasonTitles);
}

void GAgan::optZzuhe_Validate(int Index) {
    if (Index != 1) return;
    // Leaving the reasons option hands both the focus and the check mark to optZzuhe0_.
    optZzuhe0_->setFocus();
    optZzuhe0_->setChecked(true);
}

void GAgan::cmdAdmb_Click() {
    // The role decides whether this one button empties the group template or adds to it.
    if (info().clearsTemplate)
        clearTemplate();
    else
        addToTemplate();
}

void GAgan::addToTemplate() {
    const QString question = QStringLiteral(
        "是否把目前组合缩水后的号码加入组号模板里面，以后可以多次加入模板，并通过调用组号模板在模板"
        "基础上"
        "进行缩水过滤（加入到模板的组号如果有与模板相重复的会自动滤除）");
    if (ui().message(question, QStringLiteral("添加组号模板"), MsgIcon::None,
                     MsgButtons::OkCancel) != MsgResult::Ok)
        return;
    // Created after the question is answered, so the message box is not shown under the busy
    // cursor. The grid needs no refresh here, whereas clearTemplate ends with one.
    BusyCursor busy;
    try {
        addToGroupTemplate(db(), tableName());
    } catch (const DbError& error) {
        reportFailure(error);
    }
}

void GAgan::clearTemplate() {
    const QString question =
        QStringLiteral("是否把目前组号模板清空？清空后可以重新添加新的组号模板。)");
    // Any answer but Ok leaves the template untouched.
    if (ui().message(question, QStringLiteral("清空组号模板"), MsgIcon::None,
                     MsgButtons::OkCancel) != MsgResult::Ok)
        return;
    try {
        clearGroupTemplate(db());
    } catch (const DbError& error) {
        reportFailure(error);
        return;
    }
    xianshi();
}

void GAgan::CmdPrint_Click() {
    // The print method is a replaceable hook; while it is unset the button does nothing.
    if (const auto& print = workbenchMethods().PrintNumList) print(g.PrintPerLine);
}

// Routes raw mouse and focus events to the click, mouse-up and validate handlers. The handlers run
// before the watched control sees the event, which is then passed on to QDialog.
bool GAgan::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == grid_->viewport()) {
        // A double click is one click: the release that ends it is not another.
        if (type == QEvent::MouseButtonDblClick) afterDoubleClick_ = true;
        if (type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A double click arrives as press, release, double click, release: the first release
            // toggles the row, the second finds the flag set and is dropped. The exchange also
            // clears the flag, so the next single click counts again.
            const bool repeat = std::exchange(afterDoubleClick_, false);
            if (mouse->button() == Qt::LeftButton && !repeat) {
                // A click beside the rows clears the current index; otherwise the handler would
                // toggle the row selected earlier.
                if (!grid_->indexAt(mouse->position().toPoint()).isValid())
                    grid_->setCurrentIndex(QModelIndex());
                MSFlexGrid1_Click();
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonRelease &&
        watched->objectName().startsWith(QLatin1String("Command"))) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int16_t button = buttonNumber(mouse->button());
        if (button == 0) return QDialog::eventFilter(watched, event);
        const auto x = float(mouse->position().x()), y = float(mouse->position().y());
        // Watched names starting with "Command" other than Command2 end up in Command3_MouseUp, so
        // a further button watched under such a name needs its own branch.
        if (watched->objectName() == QLatin1String("Command2"))
            Command2_MouseUp(button, shiftNumber(mouse->modifiers()), x, y);
        else
            Command3_MouseUp(button, shiftNumber(mouse->modifiers()), x, y);
    }
    // Validation runs when the focus moves to another control of the window, not when
    // the window itself loses the focus.
    if (type == QEvent::FocusOut && watched == optZzuhe1_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            optZzuhe_Validate(1);
    }
    return QDialog::eventFilter(watched, event);
}
