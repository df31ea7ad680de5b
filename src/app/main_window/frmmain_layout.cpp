// The main window's controls at their designed places, and the fitting to the screen's
// work area with the scaling of every control (load steps 2 to 4).
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "app/main_window/frmmain.h"
#include "app/main_window/frmmain_grid.h"
#include "app/main_window/frmmain_load.h"
#include "app/main_window/frmmain_panel.h"
#include "common/numbers.h"
#include "desktop/geometry.h"

namespace {

struct ButtonDesign {
    const char* name;
    const char* caption;
    const char* tip;
    double left;
    void (Frmmain::*handler)();
};

}  // namespace

void Frmmain::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    buildTopRow(client);
    buildGrid(client);
    panel_ = new DigitPanel(client, scaler_);

    // The grid's overlay edit box waits hidden left of the window, as designed.
    Text1_ = new QLineEdit(client);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setGeometry(twipsToPixelRect(QRectF(-720, 4800, 1215, 375)));
    Text1_->hide();

    outer_ = QRect(0, 0, twipsToPixels(kDesignOuterWidth), twipsToPixels(kDesignOuterHeight));
    resize(outer_.size());
    scaler_.place();
}

namespace {

// A one-digit entry box: a typed digit always replaces the box's digit. With the cursor
// behind the digit (a click there, End) the mask would refuse the key, yet the box still
// reports a change with the old digit, which the entry would then store.
class DigitEntryBox : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0).isDigit()) setCursorPosition(0);
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

void Frmmain::buildTopRow(QWidget* client) {
    Label12_ = new FittingLabel(client);
    Label12_->setObjectName(indexedName(QStringLiteral("Label12"), 1));
    scaler_.add(Label12_, QRectF(240, 240, 2565, 255), ControlKind::Label);

    for (int i = 1; i <= 3; ++i) {
        QLineEdit* box = MaskEdBox1_[i] = new DigitEntryBox(client);
        box->setObjectName(indexedName(QStringLiteral("MaskEdBox1"), i));
        box->setInputMask(QStringLiteral("9;_"));  // one digit; "_" marks the empty place
        box->setAlignment(Qt::AlignCenter);
        connect(box, &QLineEdit::textChanged, this,
                [this, i] { MaskEdBox1_Change(static_cast<int16_t>(i)); });
        scaler_.add(box, QRectF(3000 + 1020 * (i - 1), 120, 330, 555), ControlKind::MaskedEdit,
                    18.0);
    }

    const ButtonDesign buttons[] = {
        {"CmdSupLst", "超级组合排列(&I)", "超级排列列表过滤", 120, &Frmmain::CmdSupLst_Click},
        {"Command53", "历史号码更新(&W)", "在线更新历史号码数据库", 1320,
         &Frmmain::Command53_Click},
        {"CmdDellst", "删除上次号码(&D)", "删除上次输入的历史号码组", 2520,
         &Frmmain::CmdDellst_Click},
        {"cmdRead", "读取历史号码(&E)", "从历史号码文本文件中读取历史号", 3720,
         &Frmmain::cmdRead_Click},
        {"CmdHtyals", "历史统计分析(&S)", "提供多种历史分析图表供参考", 4920,
         &Frmmain::CmdHtyals_Click},
    };
    QPushButton** targets[] = {&CmdSupLst_, &Command53_, &CmdDellst_, &cmdRead_, &CmdHtyals_};
    for (int i = 0; i < 5; ++i) {
        const ButtonDesign& design = buttons[i];
        auto* button = new WrapButton(QString::fromUtf8(design.caption), client);
        button->setObjectName(QLatin1String(design.name));
        button->setToolTip(QString::fromUtf8(design.tip));
        connect(button, &QPushButton::clicked, this, design.handler);
        scaler_.add(button, QRectF(design.left, 720, 1125, 615), ControlKind::Button);
        *targets[i] = button;
    }
    CmdSupLst_->setEnabled(false);  // until every position has a pick
}

void Frmmain::buildGrid(QWidget* client) {
    gridModel_ = new HistoryGridModel(this);
    MSFlexGrid1_ = new QTableView(client);
    MSFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1_->setModel(gridModel_);
    MSFlexGrid1_->verticalHeader()->hide();
    MSFlexGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1_->horizontalHeader()->setHighlightSections(false);
    MSFlexGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1_->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1_->setWordWrap(false);
    scaler_.add(MSFlexGrid1_, kDesignGrid, ControlKind::Grid);
}

// Steps 2 to 4 of the load. False when the window has no size to take factors from.
bool Frmmain::fitAndScale() {
    const QRect work = screenWorkArea(this);
    const std::optional<WorkFactors> factors = workFactors(work.size(), outer_.size());
    if (!factors) return false;
    WorkScaleX = factors->x;
    WorkScaleY = factors->y;

    QRect outer(frameGeometry().topLeft(), outer_.size());
    if (work.width() != outer.width()) {
        outer.setLeft(work.left());
        outer.setWidth(work.width());
    }
    if (work.height() != outer.height()) {
        outer.setTop(work.top());
        outer.setHeight(work.height());
    }
    applyOuterGeometry(outer);

    scaler_.scale(WorkScaleX, WorkScaleY);
    scaler_.place();
    // The header row is part of the grid: it takes the grid's font.
    MSFlexGrid1_->horizontalHeader()->setFont(MSFlexGrid1_->font());
    panel_->setWorkScaleY(fittedScale().height());
    return true;
}

// A load after the first (the one an online update makes) finds the window fitted already, and
// its work-area factors are then 1: what is drawn to the window's scale takes the scale the
// controls have reached, read from the grid's rectangle.
QSizeF Frmmain::fittedScale() const {
    const QRectF grid = scaler_.twipsOf(MSFlexGrid1_);
    return {grid.width() / kDesignGrid.width(), grid.height() / kDesignGrid.height()};
}

// Places the window so that its frame, as far as it is known yet, covers `outer`.
void Frmmain::applyOuterGeometry(const QRect& outer) {
    outer_ = outer;
    fittedFrame_ = frameMargins(*this);
    move(outer.topLeft());  // a window's position is its frame's
    resize(clientInside(outer, fittedFrame_).size());
}

// A window manager frames the window only after it is shown (and may frame it anew): the
// frame, not the client area, has to keep covering the fitted rectangle, or the bottom edge
// falls off the screen.
void Frmmain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (frameMargins(*this) != fittedFrame_) applyOuterGeometry(outer_);
}
