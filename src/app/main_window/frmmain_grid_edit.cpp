// Correcting draws in the history grid: the overlay box Text1 opens over the current cell,
// its keys commit or abandon the entry, and a commit goes through the grid-edit logic.
// Tab and Shift+Tab are taken by event filters, so the focus never leaves the grid or box.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "app/main_window/frmmain.h"
#include "app/main_window/frmmain_grid.h"
#include "app/main_window/frmmain_panel.h"
#include "common/state.h"
#include "desktop/ui_service.h"
#include "history/grid_edit.h"
#include "history/history_view.h"

namespace {

// Routes the grid's and the box's events to the main window's handlers.
class GridEditFilter : public QObject {
  public:
    GridEditFilter(Frmmain* window, QObject* grid, QObject* viewport, QObject* box)
        : QObject(window), window_(window), grid_(grid), viewport_(viewport), box_(box) {
        setObjectName(QStringLiteral("GridEditFilter"));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == grid_ && type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            window_->MSFlexGrid1_KeyDown(key);
            return window_->MSFlexGrid1_KeyPress(key);
        }
        if (watched == viewport_ && type == QEvent::MouseButtonPress) {
            window_->MSFlexGrid1_MouseDown();
            return false;  // the view still moves its current cell
        }
        if (watched == viewport_ && type == QEvent::MouseButtonDblClick) {
            window_->MSFlexGrid1_MouseDown();
            window_->MSFlexGrid1_DblClick();
            return true;
        }
        if (watched == box_ && type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            return window_->Text1_KeyDown(key) || window_->Text1_KeyPress(key);
        }
        return false;
    }

  private:
    Frmmain* window_;
    QObject* grid_;
    QObject* viewport_;
    QObject* box_;
};

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool isTab(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

// Shift alone, without Ctrl or Alt (Backtab always comes with Shift).
bool shiftAlone(const QKeyEvent* key) {
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return held == Qt::ShiftModifier;
}

// Opens the box over the current cell with that cell's text, the caret at its end.
void openWithCellText(Frmmain& window) {
    const QModelIndex current = window.historyGrid()->currentIndex();
    if (!current.isValid()) return;
    window.gridEditBox()->setText(current.data().toString());
    window.gridEditBox()->end(false);
    window.Showtextbox();
}

}  // namespace

void Frmmain::wireHistoryEditing() {
    if (findChild<GridEditFilter*>(QStringLiteral("GridEditFilter"))) return;  // once
    MSFlexGrid1_->setTabKeyNavigation(false);
    auto* filter = new GridEditFilter(this, MSFlexGrid1_, MSFlexGrid1_->viewport(), Text1_);
    MSFlexGrid1_->installEventFilter(filter);
    MSFlexGrid1_->viewport()->installEventFilter(filter);
    Text1_->installEventFilter(filter);
    // F1 opens the help anywhere in the window, whatever key bindings the desktop has.
    if (auto* help = findChild<QAction*>(QStringLiteral("meuHelp")))
        help->setShortcut(QKeySequence(Qt::Key_F1));
}

void Frmmain::MSFlexGrid1_KeyDown(QKeyEvent* event) {
    Text1_->hide();  // any key in the grid abandons an open entry
    ShiftFlag_ = shiftAlone(event);
}

bool Frmmain::MSFlexGrid1_KeyPress(QKeyEvent* event) {
    const QString text = event->text();
    if (isTab(event)) {
        const int column = MSFlexGrid1_->currentIndex().column();
        const int last = gridModel_->columnCount() - 1;
        if (!ShiftFlag_ && column >= 0 && column < last)
            moveCurrentCell(MSFlexGrid1_->currentIndex().row(), column + 1);
        else if (ShiftFlag_ && column > 1)
            moveCurrentCell(MSFlexGrid1_->currentIndex().row(), column - 1);
        Unselect();
        return true;
    }
    if (isEnter(event)) {
        openWithCellText(*this);
        return true;
    }
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) {
        Text1_->setText(text);
        Text1_->setCursorPosition(1);
        Showtextbox();
        return true;
    }
    // Other characters are swallowed; keys without text (arrows, pages) move the cell.
    return !text.isEmpty();
}

// A double click acts as Enter on the draw cells, not on the row labels.
void Frmmain::MSFlexGrid1_DblClick() {
    if (MSFlexGrid1_->currentIndex().column() > 0) openWithCellText(*this);
}

void Frmmain::MSFlexGrid1_MouseDown() { Text1_->hide(); }

bool Frmmain::Text1_KeyDown(QKeyEvent* event) {
    ShiftFlag_ = shiftAlone(event);
    const int step = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
    if (step == 0 || !commitTextBox(false)) return false;
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    const int row = std::clamp(current.row() + step, 0, gridModel_->rowCount() - 1);
    moveCurrentCell(row, current.column());
    return true;
}

bool Frmmain::Text1_KeyPress(QKeyEvent* event) {
    if (isEnter(event) || isTab(event)) {
        commitTextBox(isTab(event));
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        Text1_->hide();
        MSFlexGrid1_->setFocus();
        return true;
    }
    return false;
}

void Frmmain::Showtextbox() {
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    if (!current.isValid()) return;
    Text1_->setFont(MSFlexGrid1_->font());
    Text1_->hide();
    const QRect cell = MSFlexGrid1_->visualRect(current);
    const QWidget* viewport = MSFlexGrid1_->viewport();
    Text1_->setGeometry(
        QRect(viewport->mapTo(Text1_->parentWidget(), cell.topLeft()), cell.size()));
    Text1_->raise();
    Text1_->show();
    Text1_->setFocus();
}

void Frmmain::Unselect() {
    if (!MSFlexGrid1_->isVisible()) return;
    MSFlexGrid1_->setFocus();
    moveCurrentCell(MSFlexGrid1_->currentIndex().row(), MSFlexGrid1_->currentIndex().column());
}

void Frmmain::moveCurrentCell(int row, int column) {
    const QModelIndex target = gridModel_->index(row, column);
    if (!target.isValid()) return;
    MSFlexGrid1_->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    MSFlexGrid1_->scrollTo(target);
}

// Stores the box's value for the current cell. False when nothing was stored: the value
// was out of range or could not be written (the user has been told; the box stays open).
bool Frmmain::commitTextBox(bool byTab) {
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    if (!current.isValid() || !g.dbHistory) return false;
    const int row = current.row() + 1;
    const int column = current.column();
    const std::optional<int32_t> n = gridEntryValue(column, row, Text1_->text(), g.DrawCount);
    if (!n) {
        ui().message(editRangeText(), editRangeTitle(), MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    const EditResult result = commitGridEdit(*g.dbHistory, g.dbFilnum.get(), row, column, *n);
    if (!result.stored) {
        ui().message(QStringLiteral("修改未能保存，历史号码保持原样：\n") + result.error, QString(),
                     MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    showEditedCells(row, column);
    Text1_->hide();
    MSFlexGrid1_->setFocus();
    const int now = MSFlexGrid1_->currentIndex().column();
    if (byTab && now != gridModel_->columnCount() - 1) {
        if (ShiftFlag_ && now >= 2)
            moveCurrentCell(MSFlexGrid1_->currentIndex().row(), now - 1);
        else if (!ShiftFlag_)
            moveCurrentCell(MSFlexGrid1_->currentIndex().row(), now + 1);
        Unselect();
    }
    return true;
}

// Cells show what was stored; the percentages and bars follow the moved hit counts.
void Frmmain::showEditedCells(int row, int column) {
    if (column >= kFirstDigitColumn) {
        gridModel_->setValue(row, column, g.DrawDigits[row][column - 1]);
    } else if (column == kIssueColumn) {
        for (int r = row; r <= g.DrawCount; ++r)
            gridModel_->setValue(r, column, g.DrawDigits[r][0]);
        Label12_->setText(nextIssuePrompt());
        moveCurrentCell(g.DrawCount - 1, column);  // renumbering ends on the last draw
    }
    panel_->showPercentTexts();
    panel_->drawAllBarsPlain();
}
