/*
 * Lists the stored statistics of the draws and lets the user sort them again or export them to a
 * workbook. Both loading and sorting go through showList, which reads the rows afresh from
 * g.dbHistory, swaps them into ParameterListModel and scrolls to the end. Mouse input on the cells
 * comes in through eventFilter, and double-clicks on the header through a signal; either way the
 * view's current cell carries the column to sort by. The export takes the model's rows as they
 * stand, so it keeps the order on screen.
 */
#include "analysis/frmjcsarr.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/state.h"
#include "desktop/busy_cursor.h"
#include "desktop/spreadsheet_notice.h"
#include "desktop/ui_service.h"
#include "storage/program_folder.h"

int ParameterListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: cells have no children, so any valid parent reports 0 rows, and likewise 0
    // columns below.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ParameterListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kParameterColumns;
}

QVariant ParameterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole)
        return parameterText(rows_[index.row()][index.column()], index.column());
    if (role == Qt::BackgroundRole) return QColor(192, 255, 192);
    if (role == Qt::ForegroundRole) return QColor(0, 0, 255);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    // An empty value for the remaining roles leaves the view to its defaults.
    return {};
}

QVariant ParameterListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections out of range go to the base class, which also protects the
    // lookup in parameterListHeaders().
    if (orientation != Qt::Horizontal || section < 0 || section >= kParameterColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return parameterListHeaders()[section];
    if (role == Qt::ForegroundRole) return QColor(0, 0, 192);
    return {};
}

void ParameterListModel::setRows(std::vector<ParameterRow> rows) {
    // The reset makes attached views drop their current cell and selection, so callers must read
    // what they need from these first.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

FrmJcsarr::FrmJcsarr(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmJcsarr"));
    setWindowTitle(
        QStringLiteral("列表排序(双击任意参数列可对该参数进行历史排序,鼠标右键调用Excel打印预览)"));
    resize(twipsToPixels(11880), twipsToPixels(8595));
    model_ = new ParameterListModel(this);
    MSFlexGrid1_ = new QTableView(this);
    MSFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1_->setModel(model_);
    MSFlexGrid1_->setToolTip(QStringLiteral("双击任意参数可以按照该参数列表排序"));
    MSFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1_->verticalHeader()->hide();
    MSFlexGrid1_->verticalHeader()->setDefaultSectionSize(MSFlexGrid1_->fontMetrics().height() + 4);
    QPalette colours = MSFlexGrid1_->palette();
    colours.setColor(QPalette::Base, QColor(128, 128, 128));  // beyond the last cell
    colours.setColor(QPalette::HighlightedText, QColor(255, 192, 192));
    MSFlexGrid1_->setPalette(colours);
    MSFlexGrid1_->setGridStyle(Qt::SolidLine);
    // Each column as wide as its header text (the values are shorter).
    const QFontMetrics headerMetrics(MSFlexGrid1_->horizontalHeader()->font());
    // The 16 pixels added are room around the header text.
    for (int c = 0; c < kParameterColumns; ++c)
        MSFlexGrid1_->setColumnWidth(
            c, headerMetrics.horizontalAdvance(parameterListHeaders()[c]) + 16);
    // An item view gets its mouse events on the viewport, so a filter on the view itself would not
    // see clicks on cells.
    MSFlexGrid1_->viewport()->installEventFilter(this);
    connect(MSFlexGrid1_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) {
                // MSFlexGrid1_DblClick takes its column from the current cell, so a header
                // double-click first makes the top cell of that column current. In an empty list
                // there is no such cell and column 0 is used.
                MSFlexGrid1_->setCurrentIndex(model_->index(0, column));
                MSFlexGrid1_DblClick();
            });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MSFlexGrid1_);

    mnuMlp_ = new QMenu(QStringLiteral("操作(&M)"), this);
    mnuMlp_->setObjectName(QStringLiteral("mnuMlp"));
    QAction* print = mnuMlp_->addAction(QStringLiteral("打印预览(&P)"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    connect(print, &QAction::triggered, this, &FrmJcsarr::mnuPrint_Click);
}

void FrmJcsarr::open(QWidget* parent) {
    FrmJcsarr window(parent);
    window.Form_Load();
    ui().showModal(window);
}

void FrmJcsarr::Form_Load() { showList(std::nullopt); }

// Sorting is left to readParameterList; the model keeps rows in the order it is given.
void FrmJcsarr::showList(std::optional<int> sortColumn) {
    std::vector<ParameterRow> rows;
    if (g.dbHistory) {
        try {
            rows = readParameterList(*g.dbHistory, sortColumn);
        } catch (const DbError&) {
            rows.clear();  // the header row alone
        }
    }
    model_->setRows(std::move(rows));
    xianshi();
}

// Headers come from the model; what is left is showing the end of the list.
void FrmJcsarr::xianshi() { MSFlexGrid1_->scrollToBottom(); }

void FrmJcsarr::MSFlexGrid1_DblClick() {
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    // Taken before showList, whose model reset clears the current cell.
    const int column = current.isValid() ? current.column() : 0;
    showList(column);
    // Goes to the last row, where xianshi has scrolled, so the sorted column stays marked. With no
    // rows the row is -1, which gives an invalid index and no current cell.
    MSFlexGrid1_->setCurrentIndex(model_->index(model_->rowCount() - 1, column));
}

void FrmJcsarr::MSFlexGrid1_MouseDown(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::RightButton) ui().popup(*mnuMlp_, globalPos);
}

// Writes the workbook and asks the desktop to open it; the message appears if either step fails.
void FrmJcsarr::mnuPrint_Click() {
    const QString path = programPath(parameterWorkbookName());
    QString error;
    {
        // The inner block ends the life of busy before the file is opened or a message waits for
        // the user.
        BusyCursor busy;
        error = writeParameterWorkbook(path, model_->rows());
    }
    // The file is opened only if writing it reported no error.
    if (error.isEmpty() && ui().openUrl(QUrl::fromLocalFile(path))) return;
    // The path is passed on only when the file was written but could not be opened; after a failed
    // write the text gets an empty one.
    ui().message(noSpreadsheetText(error.isEmpty() ? path : QString()),
                 QStringLiteral("列表显示错误"), MsgIcon::None, MsgButtons::Ok);
}

bool FrmJcsarr::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MSFlexGrid1_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The press still goes on to the view below, which makes the clicked cell current; a
            // following double-click relies on that.
            MSFlexGrid1_MouseDown(mouse->button(), mouse->globalPosition().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            MSFlexGrid1_DblClick();
            // Stops here: the rows were just replaced, so the view must not handle the same
            // double-click against the new list.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
