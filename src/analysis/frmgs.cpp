/*
 * Counts which digit follows which at a chosen distance and lays the result out in one grid.
 * Form_Load builds the full table from the draws in g, derives the outlook from that table, and
 * writes both into the model before the window is shown.
 */
#include "analysis/frmgs.h"

#include <QTableView>
#include <QVBoxLayout>

#include "analysis/cell_grid.h"
#include "analysis/pair_tables.h"
#include "analysis/view_params.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"

FrmGs::FrmGs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmGs"));
    setWindowTitle(QStringLiteral("历史变换统计"));
    resize(twipsToPixels(11880), twipsToPixels(8595));
    model_ = new CellGridModel(this, tableColours());
    MSFlexGrid1_ = makeCellGridView(this, model_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MSFlexGrid1_);
}

void FrmGs::open(QWidget* parent) {
    FrmGs window(parent);
    window.Form_Load();
    ui().showModal(window);
}

void FrmGs::Form_Load() {
    // Read once, so the counts, the outlook and the headings all speak of the same distance.
    const int lag = FollowLag;
    const DigitPairCounts counts = followTable(g.DrawDigits, g.DrawCount, lag);
    const FollowOutlook outlook = followOutlook(g.DrawDigits, g.DrawCount, lag, counts);
    // The lag counts from 0: a lag of 0 is labelled as 1 draw back.
    const QString span = QString::number(lag + 1);

    // Row 0 holds the headings, 1 to 10 the digits 0 to 9, 11 stays blank, 12 is a title, 13 to 15
    // the three positions and 16 the totals.
    model_->reset(17, 11);
    model_->setText(0, 0, QStringLiteral("前期\\下期"));
    for (int c = 1; c <= 10; ++c) {
        MSFlexGrid1_->setColumnWidth(c, twipsToPixels(800));
        model_->setText(0, c, QString::number(c - 1));
    }
    for (int r = 1; r <= 10; ++r) {
        model_->setText(r, 0, QString::number(r - 1));
        // Cells sit one past their digit: 7 following 3 is counts[3][7], shown in row 4, column 8.
        for (int c = 1; c <= 10; ++c) model_->setText(r, c, QString::number(counts[r - 1][c - 1]));
    }
    model_->setText(12, 0, QStringLiteral("上") + span + QStringLiteral("期跟随"));
    // Without a draw s there is nothing to line up: rows 13..15 stay empty.
    if (outlook.hasDraw)
        for (int p = 1; p <= 3; ++p) {
            model_->setText(12 + p, 0, QString::number(outlook.digits[p - 1]));
            for (int c = 1; c <= 10; ++c)
                model_->setText(12 + p, c, QString::number(outlook.rows[p - 1][c - 1]));
        }
    // Written even without a draw to follow, unlike the three rows above it.
    model_->setText(16, 0, QStringLiteral("上") + span + QStringLiteral("期总跟随"));
    for (int c = 1; c <= 10; ++c) model_->setText(16, c, QString::number(outlook.totals[c - 1]));
}
