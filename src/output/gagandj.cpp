/*
 * Scores the table in g.PrizeCheckTable against the latest draw and shows the outcome: bets on the
 * left, filtered-out rows on the right, hit counts between them and the money below. Form_Load
 * must run after construction; it scores, totals and fills the grids, and scored_ then gates
 * sorting, paging and the report. The sort and page buttons only rebind a grid to another query on
 * the same table, without scoring again. betsSorted_ remembers the order last chosen for the bets,
 * and cmdQut_Click writes the report in that order before closing.
 */
#include "output/gagandj.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include "common/state.h"
#include "desktop/busy_cursor.h"
#include "desktop/designed_controls.h"
#include "desktop/fixed_colours.h"
#include "desktop/geometry.h"
#include "desktop/ui_service.h"
#include "output/prize_report.h"
#include "output/prize_setting.h"
#include "selection/text_grid_model.h"
#include "storage/database.h"
#include "storage/shown_name.h"
#include "workbench/combination_model.h"
#include "workbench/workbench_state.h"

namespace {
const QString kPrizeCheckTitle = QStringLiteral("中奖查询");
const QStringList kBetTitles = {QStringLiteral("号码索引"), QStringLiteral("1位"),
                                QStringLiteral("2位"),      QStringLiteral("3位"),
                                QStringLiteral("中号"),     QStringLiteral("奖金")};
// Twips. The designed 500 of the bets' index column and of the prize columns cannot hold
// "号码索引" or a six-digit prize.
const QList<int> kBetWidths = {840, 400, 400, 400, 500, 840};
// Matched by position with kFilteredTitles. The seven widths add up to 7840 twips in a grid 5175
// wide, so the reason column runs past the edge and needs scrolling.
const QList<int> kFilteredWidths = {500, 400, 400, 400, 500, 840, 4800};
const QStringList kFilteredTitles = {QStringLiteral("索引"),    QStringLiteral("1位"),
                                     QStringLiteral("2位"),     QStringLiteral("3位"),
                                     QStringLiteral("中基"),    QStringLiteral("奖金"),
                                     QStringLiteral("过滤缘故")};
const QStringList kSummaryTitles = {QStringLiteral("中奖等级"), QStringLiteral("中奖注数")};
constexpr int kSummaryRows = 22;  // under the title row

QFont songti(double points) {
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    return font;
}

QLabel* placedLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    return label;
}

// A long amount is drawn smaller rather than cut off.
QLabel* moneyLabel(QWidget* parent, const char* name, const QRect& rect) {
    auto* label = new FittingLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rect);
    label->setFont(songti(12));
    label->setStyleSheet(QStringLiteral("color: #FF0000;"));
    return label;
}

QLineEdit* pageBox(QWidget* parent, const char* name, const QRect& rect) {
    auto* box = new QLineEdit(QStringLiteral("1"), parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(songti(12));
    box->setGeometry(rect);
    return box;
}

// Call after the grid has its columns: the header has a section to resize only for a column the
// model offers.
void setWidths(QTableView& grid, const QList<int>& twips) {
    for (int c = 0; c < twips.size(); ++c)
        grid.horizontalHeader()->resizeSection(c, twipsToPixels(twips[c]));
}

QString money(qint64 amount) { return QString::number(amount) + QStringLiteral("元"); }
}  // namespace

GAganDj::GAganDj(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GAganDj"));
    setWindowTitle(kPrizeCheckCaption);
    setFixedSize(twipsRect(0, 0, 11880, 8595).size());
    // Nothing is loaded here: Form_Load reads g.PrizeCheckTable, so the table must be set before
    // that call.
    buildControls();
}

QTableView* GAganDj::makeGrid(const char* name, const QRect& rect) {
    auto* grid = new QTableView(this);
    grid->setObjectName(QLatin1String(name));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    grid->horizontalHeader()->setHighlightSections(false);
    // Without this the style's minimum section size could widen narrow columns such as those of
    // 400 twips.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setGeometry(rect);
    return grid;
}

void GAganDj::buildControls() {
    // As high as the space above the grids (designed 195, too low for the 10.5-point type).
    Label7_[0] = placedLabel(this, QStringLiteral("Label7(0)"),
                             QStringLiteral("投注组合情况排列总表"), twipsRect(0, 0, 5055, 240));
    Label7_[1] =
        placedLabel(this, QStringLiteral("Label7(1)"), QStringLiteral("被过滤滤掉组合情况排列总表"),
                    twipsRect(6600, 0, 5055, 240));
    for (QLabel* label : Label7_) label->setFont(songti(10.5));

    MSFlexGrid1_ = makeGrid("MSFlexGrid1", twipsRect(0, 240, 5175, 7680));
    Data1_ = new CombinationModel(MSFlexGrid1_);
    MSFlexGrid1_->setModel(Data1_);
    MSFlexGrid1_->setFont(songti(9));
    QPalette titleColour = MSFlexGrid1_->palette();
    titleColour.setColor(QPalette::Text, kDarkHighlight);
    MSFlexGrid1_->setPalette(titleColour);
    MSFlexGrid2_ = makeGrid("MSFlexGrid2", twipsRect(5160, 240, 1575, 7680));
    summary_ = new TextGridModel(2, MSFlexGrid2_);
    MSFlexGrid2_->setModel(summary_);
    MSFlexGrid3_ = makeGrid("MSFlexGrid3", twipsRect(6720, 240, 5175, 7680));
    Data2_ = new CombinationModel(MSFlexGrid3_);
    MSFlexGrid3_->setModel(Data2_);
    MSFlexGrid3_->setStyleSheet(QStringLiteral("QTableView { color: #C0C0C0; }"));

    Text1_ = pageBox(this, "Text1", twipsRect(0, 8040, 495, 375));
    placedLabel(this, QStringLiteral("Label2"), QStringLiteral("页"),
                twipsRect(600, 8160, 255, 375));
    placedLabel(this, QStringLiteral("Label5"), QStringLiteral("所需金额:"),
                twipsRect(1320, 8160, 975, 255));
    // The designed balance runs under the right list's page box. From "收入金额:" on, the
    // row moves left just enough for six-digit amounts to stand whole in their 12-point type
    // before that box, a few pixels apart.
    Label6_ = moneyLabel(this, "Label6", twipsRect(2280, 8160, 1410, 375));
    placedLabel(this, QStringLiteral("Label3"), QStringLiteral("收入金额:"),
                twipsRect(3700, 8160, 855, 255));
    Label1_ = moneyLabel(this, "Label1", twipsRect(4560, 8160, 1155, 375));
    placedLabel(this, QStringLiteral("Label4"), QStringLiteral("盈亏金额:"),
                twipsRect(5790, 8160, 795, 255));
    // The width comes from the right edge: 7905 - 6645 = 1260 twips, which ends 15 short of Text2_
    // at 7920.
    Label8_ = moneyLabel(this, "Label8", twipsRect(6645, 8160, 7905 - 6645, 375));
    Text2_ = pageBox(this, "Text2", twipsRect(7920, 8040, 495, 375));
    placedLabel(this, QStringLiteral("Label9"), QStringLiteral("页"),
                twipsRect(8520, 8160, 255, 375));

    struct ButtonDef {
        const char* name;
        const char* caption;
        QRect rect;
        const char* tip;
        void (GAganDj::*handler)();
    };
    const ButtonDef buttons[] = {
        {"Command111", "翻页(&U)", twipsRect(840, 8040, 495, 495), "", &GAganDj::Command111_Click},
        {"Command2", "翻页(&U)", twipsRect(8760, 8040, 495, 495), "", &GAganDj::Command2_Click},
        {"Command1", "中奖排序(&A)", twipsRect(9240, 7920, 1335, 615), "返回主页面",
         &GAganDj::Command1_Click},
        {"cmdQut", "返回(&E)", twipsRect(10560, 7920, 1335, 615), "返回主页面",
         &GAganDj::cmdQut_Click}};
    for (const ButtonDef& def : buttons) {
        // The page buttons are narrow: their captions break into two lines.
        auto* button = new WrapButton(QString::fromUtf8(def.caption), this);
        button->setObjectName(QLatin1String(def.name));
        button->setToolTip(QString::fromUtf8(def.tip));
        // Return in a page box could otherwise set off one of these buttons, and with it sort the
        // lists or leave the dialog.
        button->setAutoDefault(false);
        button->setGeometry(def.rect);
        connect(button, &QPushButton::clicked, this, def.handler);
    }
}

void GAganDj::bindList(QTableView& grid, CombinationModel& model, const NumberListQuery& list,
                       const QStringList& titles, const QList<int>& widths) {
    // A list that cannot be queried keeps what the grid showed; the scoring told the user.
    model.bind(filterDatabase(), list);
    // Set on each bind, because the right grid changes between lists with a reason column and
    // pages without one.
    for (int c = 0; c < titles.size(); ++c) model.setTitle(c, titles[c]);
    setWidths(grid, widths);
}

void GAganDj::Form_Load() {
    BusyCursor busy;
    // A copy of the global, so sorting, paging and the report stay with the table scored here even
    // if g.PrizeCheckTable changes later.
    table_ = g.PrizeCheckTable;
    g.PrizeAmount = readPrizeAmount();
    fitSummaryColumns();
    // The latest draw sits at index DrawCount itself, not one below it; element 0 is its issue and
    // 1 to 3 are its digits, as writeReport reads them too.
    const auto& latest = g.DrawDigits[g.DrawCount];
    try {
        scorePrizeTable(filterDatabase(), table_, {latest[1], latest[2], latest[3]}, g.PrizeAmount);
        totals_ = prizeTotals(filterDatabase(), table_);
        // Set last, so a DbError from either the scoring or the totals skips it.
        scored_ = true;
    } catch (const DbError& error) {
        // Totals from a failed run are dropped, so the summary and the money labels below do not
        // show figures of an earlier or half-done check.
        totals_ = {};
        ui().message(QStringLiteral("中奖查询失败：") + error.message(), kPrizeCheckTitle,
                     MsgIcon::Warning);
    }
    const auto caption = [](const QString& head, int count) {
        return head + QStringLiteral("(合计：%1注)").arg(count);
    };
    if (scored_)
        bindList(*MSFlexGrid3_, *Data2_, prizeListQuery(table_, PrizeSide::RowsOut, false),
                 kFilteredTitles, kFilteredWidths);
    // Follows the bind because the count comes from the model. Sorting and paging leave the
    // caption alone, so it still gives this count while a single page is shown.
    Label7_[1]->setText(caption(QStringLiteral("被过滤滤掉组合情况排列总表"), Data2_->rowCount()));
    if (scored_)
        bindList(*MSFlexGrid1_, *Data1_, prizeListQuery(table_, PrizeSide::RowsIn, false),
                 kBetTitles, kBetWidths);
    Label7_[0]->setText(caption(QStringLiteral("投注组合情况排列总表"), Data1_->rowCount()));
    // Matches the unsorted query just bound; writeReport repeats the bets in the order this flag
    // gives.
    betsSorted_ = false;
    showSummary();
    showMoney();
}

// The summary's two columns share the grid's width, and its titles take the largest type in
// which they fit: the designed widths (700, and 500 after a sort) cannot hold "中奖等级".
void GAganDj::fitSummaryColumns() {
    // An odd width loses a pixel: 105 gives two columns of 52.
    const int half = MSFlexGrid2_->contentsRect().width() / 2;
    QHeaderView& header = *MSFlexGrid2_->horizontalHeader();
    for (int c = 0; c < 2; ++c) header.resizeSection(c, half);
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const QRect room(0, 0, half - margins, QWIDGETSIZE_MAX);  // only the width is tight
    QFont font = MSFlexGrid2_->font();
    // The font found for one title is the starting point for the next, so the header ends with one
    // font chosen with both titles in mind.
    for (const QString& title : kSummaryTitles)
        font = fittingFont(font, room, Qt::AlignCenter | Qt::TextSingleLine, title);
    header.setFont(font);
}

void GAganDj::showSummary() {
    for (int c = 0; c < 2; ++c) summary_->setTitle(c, kSummaryTitles[c]);
    // Rows not filled below stay empty lists and row 10 has a single cell, so the model has to
    // accept rows shorter than two columns. The filtered-out part starts at row 10, leaving nine
    // blank rows after the bets' count.
    std::vector<QStringList> rows(kSummaryRows);
    rows[0] = {QStringLiteral("中奖"), QString::number(totals_.hitsIn)};
    rows[10] = {QStringLiteral("被滤")};
    rows[11] = {QStringLiteral("中奖"), QString::number(totals_.hitsOut)};
    summary_->setRows(std::move(rows));
}

void GAganDj::showMoney() {
    Label6_->setText(money(totals_.cost()));
    Label1_->setText(money(totals_.income));
    Label8_->setText(money(totals_.balance()));
    // Only a gain is green: a balance of exactly 0 is red like a loss. This replaces the style
    // moneyLabel gave the label.
    Label8_->setStyleSheet(totals_.balance() > 0 ? QStringLiteral("color: #00FF00;")
                                                 : QStringLiteral("color: #FF0000;"));
}

void GAganDj::Command1_Click() {
    fitSummaryColumns();
    if (!scored_) return;
    bindList(*MSFlexGrid3_, *Data2_, prizeListQuery(table_, PrizeSide::RowsOut, true),
             kFilteredTitles, kFilteredWidths);
    bindList(*MSFlexGrid1_, *Data1_, prizeListQuery(table_, PrizeSide::RowsIn, true), kBetTitles,
             kBetWidths);
    betsSorted_ = true;
}

void GAganDj::Command111_Click() {
    // A page number that is not one leaves the grid as it was.
    const std::optional<int32_t> start = prizePageStart(Text1_->text());
    if (!start || !scored_) return;
    bindList(*MSFlexGrid1_, *Data1_, prizePageQuery(table_, PrizeSide::RowsIn, *start), kBetTitles,
             kBetWidths);
    // The page query takes no sort flag, so the report goes back to the unsorted order; it still
    // holds the whole list of bets, not just this page.
    betsSorted_ = false;
}

void GAganDj::Command2_Click() {
    const std::optional<int32_t> start = prizePageStart(Text2_->text());
    // betsSorted_ is left alone in this handler, as the report holds only rows of the other list.
    if (!start || !scored_) return;
    // A page of filtered-out rows has no reason column and takes the bets' titles.
    bindList(*MSFlexGrid3_, *Data2_, prizePageQuery(table_, PrizeSide::RowsOut, *start), kBetTitles,
             kFilteredWidths);
}

void GAganDj::cmdQut_Click() {
    // The window closes either way: a report that fails is told in a message, and writeReport does
    // not stop accept().
    if (scored_) writeReport();
    accept();
}

void GAganDj::writeReport() {
    PrizeReport report;
    // One clock reading serves both the report and the file name in path, so the two cannot differ
    // by a second.
    report.when = QDateTime::currentDateTime();
    const auto& latest = g.DrawDigits[g.DrawCount];
    report.issue = latest[0];
    report.draw = {latest[1], latest[2], latest[3]};
    report.hits = totals_.hitsIn;
    report.cost = totals_.cost();
    report.income = totals_.income;
    const QString path =
        prizeReportFolder(g.CurrentUser) + QLatin1Char('/') + prizeReportFileName(report.when);
    // The bets are read before a file is written, so a database error ends here without leaving a
    // report short of its bets.
    try {
        const NumberListQuery bets = prizeListQuery(table_, PrizeSide::RowsIn, betsSorted_);
        // Column 0 is the index, so the three digits start at column 1.
        for (const QVariantList& row : fetchPrizeRows(filterDatabase(), bets).rows)
            report.bets.push_back({row[1].toInt(), row[2].toInt(), row[3].toInt()});
    } catch (const DbError& error) {
        ui().message(QStringLiteral("无法写入兑奖报告：") + shownPath(path) + QLatin1Char('\n') +
                         error.message(),
                     kPrizeCheckTitle, MsgIcon::Warning);
        return;
    }
    if (!writePrizeReport(prizeReportFolder(g.CurrentUser), report))
        ui().message(QStringLiteral("无法写入兑奖报告：") + shownPath(path), kPrizeCheckTitle,
                     MsgIcon::Warning);
}
