/*
 * Lets the user choose one saved selection from a grid of table SAVE and hands its number back
 * through ChosenSaveIdx. A single dialog lives behind a QPointer: loaded() builds and fills it on
 * demand, and unload() deletes it so that the next use starts afresh. Grid mouse events arrive
 * through eventFilter, which turns a left double-click into the choice and a right release into
 * the menu. Deleting and renaming both work on currentCellText() and then call requery(), even
 * when the write failed.
 */
#include "selection/frmnmfind.h"

#include <QAction>
#include <QDateTime>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "common/main_window_api.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"
#include "selection/saved_selections.h"
#include "selection/selection_widgets.h"
#include "selection/text_grid_model.h"

namespace {

// The QPointer turns null by itself when the dialog is deleted, whether by unload() or by its
// parent window.
QPointer<frmnmFind>& nmFindSlot() {
    static QPointer<frmnmFind> picker;
    return picker;
}

// Column 0 is the name, 1 to 3 are counts, 4 to 33 are three groups of ten. For c = 17, (17 - 4) /
// 10 + 1 is 2 and (17 - 4) % 10 + 1 is 4, giving "2位选4码".
QString columnTitle(int c) {
    if (c == 0) return QStringLiteral("选号保存名");
    if (c <= 3) return QStringLiteral("%1位选号个").arg(c);
    if (c < frmnmFind::kIdxColumn)
        return QStringLiteral("%1位选%2码").arg((c - 4) / 10 + 1).arg((c - 4) % 10 + 1);
    return QStringLiteral("序号");
}

// The 35 fields in the grid's column order.
QString savedFields() {
    QStringList fields{QStringLiteral("[Name]"), QStringLiteral("[bit1]"), QStringLiteral("[bit2]"),
                       QStringLiteral("[bit3]")};
    // f10 to f39 land in columns 4 to 33, so column 17 holds f23. Cells are read by position, so
    // this order must stay in step with columnTitle and kIdxColumn.
    for (int f = 10; f <= 39; ++f) fields << QStringLiteral("[f%1]").arg(f);
    fields << QStringLiteral("[idx]");
    return fields.join(QLatin1Char(','));
}

std::vector<QStringList> savedRows(Database& save) {
    std::vector<QStringList> rows;
    QSqlQuery query =
        save.exec(QStringLiteral("SELECT %1 FROM [SAVE] ORDER BY rowid").arg(savedFields()));
    while (query.next()) {
        QStringList row;
        // A NULL field becomes an empty cell; in the number column such a row later chooses 0.
        for (int c = 0; c < frmnmFind::kColumns; ++c)
            row << (query.value(c).isNull() ? QString() : query.value(c).toString());
        rows.push_back(row);
    }
    return rows;
}

void reportDbError(const DbError& error) {
    ui().message(QStringLiteral("选号结果数据库读写出错，选号结果保持原样：\n") + error.message(),
                 QStringLiteral("数据库错误"), MsgIcon::Warning);
}

}  // namespace

// The reset comes first so that closing the picker without a choice returns 0 and not the number
// of an earlier call. ChosenSaveIdx is not a member of the dialog, so it can still be read after
// unload().
int16_t frmnmFind::choose() {
    ChosenSaveIdx = 0;
    // The double-click hides the picker; anything else (the close box) unloads it.
    if (ui().showModal(loaded()) != QDialog::Accepted) unload();
    return ChosenSaveIdx;
}

frmnmFind& frmnmFind::loaded() {
    if (!nmFindSlot()) {
        MainWindowApi* main = mainWindow();
        nmFindSlot() = new frmnmFind(main ? main->widget() : nullptr);
        nmFindSlot()->Form_Load();
    }
    return *nmFindSlot();
}

bool frmnmFind::isLoaded() { return !nmFindSlot().isNull(); }

void frmnmFind::unload() { delete nmFindSlot().data(); }

frmnmFind::frmnmFind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmnmFind"));
    setWindowTitle(QStringLiteral("历史选号设置保存（双击指定调用该期）"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(twipsToPixels(7875), twipsToPixels(5595));

    Data1_ = new TextGridModel(kColumns, this);
    Data1_->setObjectName(QStringLiteral("Data1"));
    MSFlexGrid1_ = new SelectionGridView(this);
    MSFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    setUpPickerGrid(*MSFlexGrid1_, *Data1_, this);
    // The menu commands act on the text of one cell, so selection goes by cell and not by row.
    MSFlexGrid1_->setSelectionBehavior(QAbstractItemView::SelectItems);

    const PickerMenu menu = makePickerMenu(this);
    Mnu_ = menu.menu;
    mnuDel_ = menu.mnuDel;
    mnuName_ = menu.mnuName;
    connect(mnuDel_, &QAction::triggered, this, &frmnmFind::mnuDel_Click);
    connect(mnuName_, &QAction::triggered, this, &frmnmFind::mnuName_Click);
}

// The result of requery() is not checked: after a failed read the titles and widths are still set
// and the picker can open.
void frmnmFind::Form_Load() {
    requery();
    for (int c = 0; c < kColumns; ++c) Data1_->setTitle(c, columnTitle(c));
    headerColumn_ = kIdxColumn;
    Form_Resize();
}

void frmnmFind::Form_Resize() {
    MSFlexGrid1_->setGeometry(0, 0, width(), height());
    const double gridWidth = MSFlexGrid1_->width();
    // The shares add up to 0.30 + 3 x 0.12 + 30 x 0.10 = 3.66 grid widths, so the columns run past
    // the right edge. In a grid 800 pixels wide they get 240, 96 and 80 pixels. The number column
    // gets no share.
    for (int c = 0; c < kIdxColumn; ++c) {
        const double share = c == 0 ? 0.30 : c <= 3 ? 0.12 : 0.10;
        MSFlexGrid1_->setColumnWidth(c, static_cast<int>(std::lround(gridWidth * share)));
    }
    // Must follow the loop, which would otherwise set the name column back to its plain 30
    // percent.
    widenToLongestName(*MSFlexGrid1_, 0);
}

void frmnmFind::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

// All rows are read before setRows() is called, so an error while reading leaves the grid as it
// was. Without a save database the result is false and no message appears.
bool frmnmFind::requery() {
    if (!g.dbSave) return false;
    try {
        Data1_->setRows(savedRows(*g.dbSave));
        Form_Resize();  // a renamed or removed name changes the names' column
        return true;
    } catch (const DbError& error) {
        reportDbError(error);
        return false;
    }
}

QString frmnmFind::currentCellText() const {
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    if (!current.isValid()) return Data1_->title(headerColumn_);
    return Data1_->text(current.row(), current.column());
}

// Moving the current cell to the number column of the same row makes currentCellText() return that
// row's number, so a double-click on any column chooses the row. The dialog is accepted even when
// the result is 0, and so stays loaded.
void frmnmFind::MSFlexGrid1_DblClick() {
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    if (current.isValid())
        MSFlexGrid1_->setCurrentIndex(Data1_->index(current.row(), kIdxColumn));
    else
        headerColumn_ = kIdxColumn;
    // A row without a number (or no row at all) chooses nothing.
    ChosenSaveIdx = toInt16(currentCellText()).value_or(0);
    accept();
}

void frmnmFind::MSFlexGrid1_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers,
                                    const QPoint& at) {
    if (Button != Qt::RightButton) return;
    ui().popup(*Mnu_, at);
}

void frmnmFind::mnuDel_Click() {
    if (!g.dbSave) return;
    try {
        deleteSavedByName(*g.dbSave, currentCellText());
    } catch (const DbError& error) {
        reportDbError(error);
    }
    requery();
}

// Cancel and an empty answer leave the table alone. The old name is read from the current cell
// only after the question has been answered.
void frmnmFind::mnuName_Click() {
    const std::optional<QString> answer =
        ui().input(QStringLiteral("请输入本次修改的选号名字："), QStringLiteral("选号名字修改"),
                   timestampedName(QStringLiteral("选号名字修改于"), QDateTime::currentDateTime()));
    if (!answer || answer->isEmpty() || !g.dbSave) return;
    try {
        renameSaved(*g.dbSave, currentCellText(), *answer);
    } catch (const DbError& error) {
        reportDbError(error);
    }
    requery();
}

// Returning true keeps an event from the grid; returning false lets the grid handle it as usual.
bool frmnmFind::eventFilter(QObject* watched, QEvent* event) {
    // Only the grid's mouse events are ours; any other event is no QMouseEvent.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (watched != MSFlexGrid1_->viewport() || !mouse) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A right click leaves the current cell where the last left click put it.
            return mouse->button() == Qt::RightButton;
        // buttons() lists those still held after this release, so the menu waits until the last
        // one is up.
        case QEvent::MouseButtonRelease:
            if (mouse->button() != Qt::RightButton || mouse->buttons() != Qt::NoButton)
                return false;
            MSFlexGrid1_MouseUp(mouse->button(), mouse->modifiers(),
                                mouse->globalPosition().toPoint());
            return true;
        // The first press of the pair went through to the grid, so a clicked cell is already
        // current here.
        case QEvent::MouseButtonDblClick:
            if (mouse->button() != Qt::LeftButton) return false;
            MSFlexGrid1_DblClick();
            return true;
        default:
            return QDialog::eventFilter(watched, event);
    }
}
