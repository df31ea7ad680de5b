/*
 * Fills a grid with nine probability moments for each of the three digit positions. Form_Load does
 * the work before the window is shown: it makes sure the shared draw arrays in g are loaded,
 * computes the moments from them, then sizes and fills the model behind the view.
 */
#include "analysis/frmgl.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "analysis/cell_grid.h"
#include "analysis/moments.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"

frmGl::frmGl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGl"));
    setWindowTitle(QStringLiteral("高级概率参数"));
    resize(twipsToPixels(11880), twipsToPixels(8595));
    model_ = new CellGridModel(this, {QColor(128, 128, 255), std::nullopt, std::nullopt});
    MSFlexGrid1_ = makeCellGridView(this, model_);
    QFont font(QStringLiteral("SimSun"));
    font.setPointSizeF(10.5);
    MSFlexGrid1_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MSFlexGrid1_);
}

void frmGl::open(QWidget* parent) {
    frmGl window(parent);
    window.Form_Load();
    ui().showModal(window);
}

void frmGl::Form_Load() {
    if (!g.ParamArraysLoaded && g.dbHistory) {
        try {
            LoadParamArrays();
        } catch (const DbError&) {
            // The moments are then those of the history the main window holds.
        }
    }
    // Has to follow the load above, which may replace the arrays it reads.
    const auto moments = probabilityMoments(g.DrawDigits, g.DrawCount);
    // Sized before the widths and heights are set, because a header ignores sections it does not
    // have.
    model_->reset(10, 8);
    for (int r = 1; r <= 9; ++r) MSFlexGrid1_->setRowHeight(r, twipsToPixels(500));
    MSFlexGrid1_->setColumnWidth(0, twipsToPixels(1800));
    for (int p = 1; p <= 3; ++p) {
        MSFlexGrid1_->setColumnWidth(p, twipsToPixels(2000));
        model_->setText(0, p, QStringLiteral("第%1位").arg(p));
    }
    for (int r = 1; r <= 9; ++r) {
        model_->setText(r, 0, momentLabels()[r - 1]);
        // Positions count from 1 in moments but the moments themselves from 0: row 1, column 2
        // shows moments[2][0].
        for (int p = 1; p <= 3; ++p) model_->setText(r, p, generalNumber(moments[p][r - 1]));
    }
    // Fifteen significant digits need more room than designed in some fonts.
    for (int p = 1; p <= 3; ++p) {
        // Saved first, since fitting to the contents overwrites the width. Designed 133 and fitted
        // 150 gives 150; fitted 90 goes back to 133.
        const int designed = MSFlexGrid1_->columnWidth(p);
        MSFlexGrid1_->resizeColumnToContents(p);
        MSFlexGrid1_->setColumnWidth(p, std::max(designed, MSFlexGrid1_->columnWidth(p)));
    }
}
