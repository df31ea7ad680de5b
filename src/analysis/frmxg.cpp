/*
 * Shows digit pair counts as a triangle in a modal dialog. open() fills the grid through
 * Form_Load() before the dialog appears, starting with the pair table. A right press travels from
 * the event filter to the popup menu, whose two items lead to XG2() or XG3(). Both compute a fresh
 * count table from the global draws and hand it to fillGrid(), so the dialog keeps no counts of
 * its own.
 */
#include "analysis/frmxg.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "analysis/cell_grid.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"

FrmXg::FrmXg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmXg"));
    setWindowTitle(QStringLiteral("列表排序(鼠标右键可以切换2/3个码的历史相关)"));
    resize(twipsToPixels(11880), twipsToPixels(8595));
    model_ = new CellGridModel(this, tableColours());
    MSFlexGrid1_ = makeCellGridView(this, model_);
    // The filter sits on the viewport because a table view's mouse presses are delivered there and
    // not to the view itself.
    MSFlexGrid1_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MSFlexGrid1_);

    mnuXiang_ = new QMenu(this);
    mnuXiang_->setObjectName(QStringLiteral("mnuXiang"));
    for (int16_t index : {int16_t(2), int16_t(3)}) {
        QAction* item = mnuXiang_->addAction(index == 2 ? QStringLiteral("2项相关")
                                                        : QStringLiteral("3项相关"));
        item->setObjectName(QStringLiteral("mnuXiangguan(%1)").arg(index));
        // index is captured by value, since the loop variable is gone by the time the item is
        // chosen.
        connect(item, &QAction::triggered, this, [this, index] { mnuXiangguan_Click(index); });
    }
}

// The window lives on the stack, so it is destroyed as soon as showModal() returns.
void FrmXg::open(QWidget* parent) {
    FrmXg window(parent);
    window.Form_Load();
    ui().showModal(window);
}

void FrmXg::Form_Load() { XG2(); }

void FrmXg::XG2() { fillGrid(pairTable(g.DrawDigits, g.DrawCount)); }

// Asks again after each unusable answer, with a message saying why. Cancelling or leaving the
// answer empty returns without touching the grid, so the table shown before stays.
void FrmXg::XG3() {
    for (;;) {
        const TripleAnswer answer = readTripleAnswer(
            ui().input(QStringLiteral("请输入其中的1个相关数,然后与剩余2个组成相关列表"),
                       QStringLiteral("相关数输入"), QString()));
        switch (answer.kind) {
            case TripleAnswerKind::Cancelled:
                return;
            case TripleAnswerKind::NotNumber:
                ui().message(QStringLiteral("请输入数字"), QStringLiteral("输入错误"),
                             MsgIcon::None, MsgButtons::OkCancel);
                continue;
            case TripleAnswerKind::OutOfRange:
                ui().message(QStringLiteral("请输入0~9之间的数字"), QStringLiteral("输入错误"),
                             MsgIcon::None, MsgButtons::OkCancel);
                continue;
            case TripleAnswerKind::Digit:
                fillGrid(tripleTable(g.DrawDigits, g.DrawCount, answer.digit));
                return;
        }
    }
}

// Row 0 and column 0 hold the headings, so digit d stands at index d + 1: the count for 7 and 2
// goes to row 8, column 3.
void FrmXg::fillGrid(const DigitPairCounts& counts) {
    // Painting is held back until the whole table is in place; the matching call at the end must
    // be reached or the grid stays frozen.
    MSFlexGrid1_->setUpdatesEnabled(false);
    model_->reset(11, 11);
    model_->setText(0, 0, QStringLiteral("相关参数"));
    for (int c = 1; c <= 10; ++c) {
        MSFlexGrid1_->setColumnWidth(c, twipsToPixels(900));
        model_->setText(0, c, QString::number(c - 1));
    }
    for (int r = 1; r <= 10; ++r) {
        model_->setText(r, 0, QString::number(r - 1));
        // The column stops at the row's own number because the counts are stored as
        // [larger][smaller]; the cells above the diagonal would only show zeros.
        for (int c = 1; c <= r; ++c) model_->setText(r, c, QString::number(counts[r - 1][c - 1]));
    }
    MSFlexGrid1_->setUpdatesEnabled(true);
}

void FrmXg::MSFlexGrid1_MouseDown(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::RightButton) ui().popup(*mnuXiang_, globalPos);
}

void FrmXg::mnuXiangguan_Click(int16_t Index) {
    if (Index == 2) XG2();
    if (Index == 3) XG3();
}

bool FrmXg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MSFlexGrid1_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        MSFlexGrid1_MouseDown(mouse->button(), mouse->globalPosition().toPoint());
    }
    // The press is passed on after the popup, so the grid still handles the click itself.
    return QDialog::eventFilter(watched, event);
}
