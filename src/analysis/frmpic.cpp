#include "analysis/frmpic.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <cmath>

#include "analysis/digit_grid.h"
#include "analysis/digit_grid_model.h"
#include "common/main_window_api.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/geometry.h"
#include "desktop/ui_service.h"
#include "selection/pick_state.h"

namespace {
QPointer<Frmpic>& slot() {
    static QPointer<Frmpic> window;
    return window;
}

const QString kCountTitle = QStringLiteral("历史次数检索");
const QString kRecountPrompt = QStringLiteral(
    "检索指定历史阶段各位上的各个号码出现的次数。请输入过滤检索历史号码的期数，所填数字表示最近"
    "前若干期，缺省将检索所有期。检索后的统计值将作为本表格的“出现次数”统计项的相应项目。");
const QString kOmissionPrompt =
    QStringLiteral("检索指定历史期号的遗漏期数。请输入过滤检索历史期号。");

// Designed widths in twips: the issue column and every digit or separator column.
constexpr double kIssueColumnWidth = 1500;
constexpr double kDigitColumnWidth = 450;
constexpr double kDesignFontPoints = 7.5;

// The header row of the grid, whose separator cells are as blue as the rest of their
// columns (the style would paint them as a lighter gradient).
class DigitGridHeader : public QHeaderView {
  public:
    explicit DigitGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (isSeparatorColumn(logicalIndex))
            painter->fillRect(rect, DigitGridModel::kSeparatorColor);
        else
            QHeaderView::paintSection(painter, rect, logicalIndex);
    }
};

// Whatever happens to one step of the load, the next one runs.
template <typename Step>
void skipFailure(Step step) {
    try {
        step();
    } catch (const DbError&) {
    }
}
}  // namespace

Frmpic* Frmpic::instance() { return slot().data(); }

Frmpic* Frmpic::reopen() {
    if (Frmpic* open = instance()) {
        open->close();
        slot() = nullptr;
    }
    auto* window = new Frmpic;
    slot() = window;
    window->Form_Load();
    showOnWorkArea(*window);
    return window;
}

Frmpic::Frmpic(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Frmpic"));
    setWindowTitle(QStringLiteral("历史分析"));
    setAttribute(Qt::WA_DeleteOnClose);
    model_ = new DigitGridModel(this);
    MSFlexGrid1_ = new QTableView(this);
    MSFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1_->setHorizontalHeader(new DigitGridHeader(MSFlexGrid1_));
    MSFlexGrid1_->setModel(model_);
    MSFlexGrid1_->setToolTip(QStringLiteral("可以用鼠标选号"));
    MSFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1_->verticalHeader()->hide();
    MSFlexGrid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1_->viewport()->installEventFilter(this);
    // The window gets its final size only once the window manager has maximized and framed
    // it: until the user scrolls, every new size keeps the grid at its end, the pick row.
    QScrollBar* rows = MSFlexGrid1_->verticalScrollBar();
    connect(rows, &QScrollBar::rangeChanged, this, [this, rows](int, int end) {
        if (keepEndInSight_) rows->setValue(end);
    });
    connect(rows, &QScrollBar::actionTriggered, this, [this] { keepEndInSight_ = false; });
    setCentralWidget(MSFlexGrid1_);
    buildMenus();
}

Frmpic::~Frmpic() {
    if (slot() == this) slot() = nullptr;
}

void Frmpic::Form_Load() {
    fitToWorkArea();
    g.HistoryGridBuilt = false;
    if (!g.ParamArraysLoaded && g.dbHistory) skipFailure([] { LoadParamArrays(); });
    MSFlexGrid1_->setUpdatesEnabled(false);
    model_->setDraws(g.DrawDigits, g.DrawCount);
    keepEndInSight_ = true;
    MSFlexGrid1_->scrollToBottom();
    showOmissionRecord();
    refreshPickRow();
    skipFailure([this] { countDigitOccurrences(0); });
    MSFlexGrid1_->setUpdatesEnabled(true);
    g.HistoryGridBuilt = true;
}

// The work-area factors, and a grid whose columns and font grow with the width so that the
// 33 columns fill it.
void Frmpic::fitToWorkArea() {
    const QRect work = screenWorkArea(this);
    WorkScaleX = float(work.width() / double(twipsToPixels(kDesignOuterWidth)));
    WorkScaleY = float(work.height() / double(twipsToPixels(kDesignOuterHeight)));
    setGeometry(work);  // showing it maximized then lets the frame fit the same area
    const double designColumns = kIssueColumnWidth + 32 * kDigitColumnWidth;
    const int room = work.width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
    const double s = std::max(0.8, room / (designColumns / kTwipsPerPixel));

    QFont font(QStringLiteral("SimSun"));
    font.setPointSizeF(kDesignFontPoints * s);
    MSFlexGrid1_->setFont(font);
    MSFlexGrid1_->horizontalHeader()->setFont(font);
    const int digitWidth = int(kDigitColumnWidth / kTwipsPerPixel * s);
    for (int c = 1; c < kDigitGridColumns; ++c) MSFlexGrid1_->setColumnWidth(c, digitWidth);
    MSFlexGrid1_->setColumnWidth(0, int(kIssueColumnWidth / kTwipsPerPixel * s));
    MSFlexGrid1_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
}

void Frmpic::showOmissionRecord() {
    if (!g.dbHistory) return;
    skipFailure([this] {
        const std::optional<OmissionCells> record = lastOmissionRecord(*g.dbHistory);
        if (!record) return;  // no draw: the row stays empty
        for (int p = 1; p <= 3; ++p)
            for (int d = 0; d <= 9; ++d)
                if ((*record)[p][d]) g.CurrentOmission[d][p] = *(*record)[p][d];
        model_->setOmissionRow(*record);
    });
}

void Frmpic::countDigitOccurrences(int16_t bound) {
    if (!g.dbHistory) return;
    model_->setOccurrenceRow(::countDigitOccurrences(*g.dbHistory, bound));
}

void Frmpic::refreshPickRow() {
    for (int k = 1; k <= 30; ++k)
        model_->setPickCell(k, g.DigitPicked[(k - 1) / 10 + 1][(k - 1) % 10]);
}

void Frmpic::toggleDigitPick(int16_t k) {
    if (k < 1 || k > 30) return;
    const int p = (k - 1) / 10 + 1, d = (k - 1) % 10;
    if (MainWindowApi* main = mainWindow())
        main->Clisksel(int16_t(p), int16_t(d));
    else
        togglePick(p, d);
    model_->setPickCell(k, g.DigitPicked[p][d]);
    // The check-mark cell becomes current without scrolling the draws away.
    MSFlexGrid1_->setAutoScroll(false);
    MSFlexGrid1_->setCurrentIndex(model_->cellIndex(model_->pickRow(), cellColumn(k)));
    MSFlexGrid1_->setAutoScroll(true);
}

int Frmpic::currentGridRow() const {
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void Frmpic::setCurrentCell(int row, int column) {
    MSFlexGrid1_->setCurrentIndex(model_->cellIndex(row, column));
}

void Frmpic::MSFlexGrid1_MouseUp() {
    const QModelIndex current = MSFlexGrid1_->currentIndex();
    if (!current.isValid()) return;
    const int row = currentGridRow();
    if (row == model_->omissionRow() || row == model_->occurrenceRow()) return;
    toggleDigitPick(int16_t(cellOfColumn(current.column())));
}

void Frmpic::MSFlexGrid1_DblClick() {
    const int row = currentGridRow();
    if (row == model_->occurrenceRow()) recountOccurrences();
    if (row == model_->omissionRow()) refillOmission();
}

std::optional<double> Frmpic::askPositive(const QString& prompt) {
    for (;;) {
        const GridAnswer answer =
            readGridAnswer(ui().input(prompt, kCountTitle, QString::number(model_->drawCount())));
        if (answer.kind == AnswerKind::Positive) return answer.value;
        const QString complaint = answerComplaint(answer.kind);
        if (complaint.isEmpty()) return std::nullopt;
        if (ui().message(complaint, QStringLiteral("输入错误"), MsgIcon::None,
                         MsgButtons::OkCancel) != MsgResult::Ok)
            return std::nullopt;
    }
}

void Frmpic::recountOccurrences() {
    const std::optional<double> v = askPositive(kRecountPrompt);
    if (!v) return;
    try {
        countDigitOccurrences(int16_t(recountBound(*v, model_->drawCount())));
    } catch (const DbError& error) {
        ui().message(QStringLiteral("出现次数未能统计：") + error.message(), kCountTitle,
                     MsgIcon::Warning);
    }
}

// Shows the omission counts after the draw of the entered issue. Only the load writes
// CurrentOmission: the state of an earlier draw must not become the current state.
void Frmpic::refillOmission() {
    const std::optional<double> v = askPositive(kOmissionPrompt);
    if (!v || !g.dbHistory) return;
    const int32_t answer = roundToInt32(*v).value_or(0);
    std::optional<OmissionCells> record;
    skipFailure([&] { record = omissionRecordFor(*g.dbHistory, answer, model_->drawCount()); });
    if (!record) {
        ui().message(QStringLiteral("历史中没有期号 %1 的遗漏记录。").arg(answer), kCountTitle,
                     MsgIcon::Information);
        return;
    }
    model_->setOmissionRow(*record);
}

void Frmpic::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (MainWindowApi* main = mainWindow()) main->FormPL();
}

void Frmpic::closeEvent(QCloseEvent* event) {
    Form_Unload();
    if (slot() == this) slot() = nullptr;
    event->accept();
}

bool Frmpic::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MSFlexGrid1_->viewport()) {
        // A release over the blank area below the rows has no cell under it: the current
        // cell is still the last one toggled and must not toggle again.
        if (event->type() == QEvent::MouseButtonRelease &&
            MSFlexGrid1_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
            MSFlexGrid1_MouseUp();
        if (event->type() == QEvent::MouseButtonDblClick) MSFlexGrid1_DblClick();
    }
    return QMainWindow::eventFilter(watched, event);
}
