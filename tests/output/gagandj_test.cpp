// The prize-check window: what it shows after the load, the sort and the page buttons, and
// the report its return button writes.
#include "output/gagandj.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "common/numbers.h"
#include "desktop/designed_controls.h"
#include "output/prize_report.h"
#include "output_fixture.h"
#include "storage/gbk_text.h"
#include "storage/settings_store.h"
#include "support/contrast.h"

namespace {

// Checks the prize-check window against a draw of 3 5 4 and small bet tables. A test sets rows,
// filters, prize and draw first and then calls open(), because loading reads them and fills the
// grids and money labels. The sort, page and return buttons then work on that loaded state, and
// the tests read the results back from the widgets, the message list and the report folder. The
// child widgets are found by object name, so renaming one breaks the helpers here.
class GAganDjTest : public OutputTest {
  public:
    void SetUp() override {
        OutputTest::SetUp();
        setLatestDraw(2004001, 3, 5, 4);
        g.PrizeCheckTable = "zuhe";
    }

    // Calls Form_Load itself, so whatever the check reads must be in place before. A second call
    // replaces the window, after which widget pointers taken from the old one are invalid.
    GAganDj& open() {
        window = std::make_unique<GAganDj>();
        window->Form_Load();
        return *window;
    }
    QString text(const QString& label) const { return window->findChild<QLabel*>(label)->text(); }
    // Returns the whole style sheet, so callers search it for a colour value.
    QString colour(const QString& label) const {
        return window->findChild<QLabel*>(label)->styleSheet();
    }
    QTableView& grid(const QString& name) const { return *window->findChild<QTableView*>(name); }
    // Columns count from 0, and a cell without data comes back as an empty string.
    QStringList column(const QString& name, int c) const {
        QStringList values;
        const QAbstractItemModel* m = grid(name).model();
        for (int r = 0; r < m->rowCount(); ++r) values << m->index(r, c).data().toString();
        return values;
    }
    QStringList titles(const QString& name) const {
        QStringList values;
        const QAbstractItemModel* m = grid(name).model();
        for (int c = 0; c < m->columnCount(); ++c)
            values << m->headerData(c, Qt::Horizontal).toString();
        return values;
    }
    void setPage(const QString& box, const QString& page) {
        window->findChild<QLineEdit*>(box)->setText(page);
    }
    // A folder that does not exist gives an empty list, so no report and no folder look the same
    // here.
    QStringList reports() const {
        return QDir(programPath("tester/duijiang")).entryList({"*兑奖.txt"}, QDir::Files);
    }

    std::unique_ptr<GAganDj> window;
};

TEST_F(GAganDjTest, LoadShowsBothListsTheWinnersAndTheMoney) {
    // Rows 5 and 6 are filtered out below, leaving four bets. Row 5 repeats the drawn 3 5 4, so
    // that a winner is also found among the filtered rows.
    fillRows("zuhe", {{3, 5, 4}, {3, 5, 9}, {9, 5, 4}, {3, 9, 4}, {3, 5, 4}, {1, 1, 1}});
    filterOut("zuhe", {5, 6}, "和值");
    open();
    EXPECT_EQ(window->windowTitle(), kPrizeCheckCaption);
    EXPECT_EQ(column("MSFlexGrid1", 0), QStringList({"1", "2", "3", "4"}));
    // Matching goes by place. 3 5 9 and 9 5 4 agree with the draw in two adjoining places and
    // count 2; 3 9 4 agrees in the first and third places and is expected to count 1.
    EXPECT_EQ(column("MSFlexGrid1", 4), QStringList({"3", "2", "2", "1"}));
    EXPECT_EQ(column("MSFlexGrid1", 5), QStringList({"980", "", "", ""}));
    EXPECT_EQ(titles("MSFlexGrid1"),
              QStringList({"号码索引", "1位", "2位", "3位", "中号", "奖金"}));
    EXPECT_EQ(titles("MSFlexGrid3"),
              QStringList({"索引", "1位", "2位", "3位", "中基", "奖金", "过滤缘故"}));
    EXPECT_EQ(column("MSFlexGrid3", 6), QStringList({"和值", "和值"}));
    EXPECT_EQ(text("Label7(0)"), "投注组合情况排列总表(合计：4注)");
    EXPECT_EQ(text("Label7(1)"), "被过滤滤掉组合情况排列总表(合计：2注)");
    EXPECT_EQ(titles("MSFlexGrid2"), QStringList({"中奖等级", "中奖注数"}));
    EXPECT_EQ(column("MSFlexGrid2", 0)[0], "中奖");
    EXPECT_EQ(column("MSFlexGrid2", 1)[0], "1");
    // Row 10 heads the part for the filtered-out rows, and row 11 holds their winners.
    EXPECT_EQ(column("MSFlexGrid2", 0)[10], "被滤");
    EXPECT_EQ(column("MSFlexGrid2", 0)[11], "中奖");
    EXPECT_EQ(column("MSFlexGrid2", 1)[11], "1");
    EXPECT_EQ(column("MSFlexGrid2", 1).join(""), "11");  // every other cell empty
    // Four bets at 2 each cost 8, and the one exact hit earns 980, so the balance is 980 - 8 =
    // 972.
    EXPECT_EQ(text("Label6"), "8元");
    EXPECT_EQ(text("Label1"), "980元");
    EXPECT_EQ(text("Label8"), "972元");
    EXPECT_TRUE(colour("Label8").contains("#00FF00"));
    EXPECT_EQ(g.PrizeAmount, 980);
}

// Under a light highlight, as Linux themes have it, the list of bets still reads on its cells.
TEST_F(GAganDjTest, TheBetListReadsOnItsCells) {
    const LightHighlight theme;
    fillRows("zuhe", {{3, 5, 4}});
    open();
    const QPalette colours = grid("MSFlexGrid1").palette();
    EXPECT_GE(contrastRatio(colours.color(QPalette::Text), colours.color(QPalette::Base)),
              kLeastReadableContrast);
}

TEST_F(GAganDjTest, EverythingFilteredOutCostsAndEarnsNothing) {
    fillRows("zuhe", {{3, 5, 4}, {3, 5, 9}, {9, 5, 4}, {3, 9, 4}});
    filterOut("zuhe", {1, 2, 3, 4});
    open();
    EXPECT_EQ(grid("MSFlexGrid1").model()->rowCount(), 0);
    EXPECT_EQ(text("Label7(0)"), "投注组合情况排列总表(合计：0注)");
    EXPECT_EQ(text("Label6"), "0元");
    EXPECT_EQ(text("Label1"), "0元");
    EXPECT_EQ(text("Label8"), "0元");
    // A balance of zero takes the same colour as a loss; the gain colour needs more than zero.
    EXPECT_TRUE(colour("Label8").contains("#FF0000"));
    // The filtered 3 5 4 is still counted as a winner here, though it earns nothing.
    EXPECT_EQ(column("MSFlexGrid2", 1)[11], "1");
}

// The balance stands whole in its designed 12-point type, beside the right list's page box
// and clear of every other control.
TEST_F(GAganDjTest, ALongBalanceStaysWholeInItsDesignedType) {
    settings().set("NVRTK3D", "", "PRIZE", "123456");
    std::vector<std::array<int, 3>> rows(1000, {0, 0, 0});
    // 1000 bets cost 2000. Without a hit the balance is -2000; with one it is 123456 - 2000 =
    // 121456.
    for (const auto& [hits, shown] : {std::pair{0, "-2000元"}, {1, "121456元"}}) {
        // Only the last row changes between the passes; 0 0 0 agrees with 3 5 4 in no place.
        rows.back() = hits ? std::array<int, 3>{3, 5, 4} : std::array<int, 3>{0, 0, 0};
        fillRows("zuhe", rows);
        open();
        // The window must be shown, or isVisible() below would be false for its children and the
        // overlap check would pass without testing anything.
        window->show();
        auto* balance = window->findChild<FittingLabel*>("Label8");
        ASSERT_NE(balance, nullptr);
        EXPECT_EQ(balance->text(), shown);
        // The font really in use is checked, so a balance that fits only because its type was made
        // smaller fails.
        EXPECT_EQ(balance->shownFont().pointSizeF(), 12.0) << shown;
        EXPECT_LE(QFontMetrics(balance->font()).horizontalAdvance(balance->text()),
                  balance->contentsRect().width())
            << shown;
        // Direct children share the window's coordinates, so their geometries can be compared as
        // they are.
        for (const QWidget* other : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != balance && other->isVisible()) {
                EXPECT_FALSE(balance->geometry().intersects(other->geometry()))
                    << other->objectName().toStdString();
            }
    }
}

TEST_F(GAganDjTest, ThePrizeSettingIsReadAtEveryLoadAndAnEmptyHistoryChecksZeros) {
    fillRows("zuheMoban", {{0, 0, 0}, {3, 5, 4}});
    g.PrizeCheckTable = "zuheMoban";
    settings().set("NVRTK3D", "", "PRIZE", "1000");
    // The digits 3 5 4 from set-up are still stored, but with a count of 0 the check must use 0 0
    // 0: the first row wins and the second does not.
    g.DrawCount = 0;
    open();
    EXPECT_EQ(column("MSFlexGrid1", 5), QStringList({"1000", ""}));
    // 1000 - 2 bets at 2 each = 996.
    EXPECT_EQ(text("Label8"), "996元");
    // A negative prize is taken as it stands: the winner earns -5, the two bets cost 4 and the
    // balance shows as a loss.
    settings().set("NVRTK3D", "", "PRIZE", "-5");
    open();
    EXPECT_EQ(text("Label1"), "-5元");
    EXPECT_TRUE(colour("Label8").contains("#FF0000"));
}

// The summary keeps its columns across the sort (the designed 500 would cut its titles).
TEST_F(GAganDjTest, SortPutsExactHitsFirstAndKeepsTheSummaryColumns) {
    fillRows("zuhe", {{4, 3, 5}, {3, 9, 4}, {3, 5, 4}, {3, 5, 9}});
    open();
    QHeaderView& summary = *grid("MSFlexGrid2").horizontalHeader();
    // Read before the sort. The second column is compared with it afterwards, so the test also
    // expects both columns to be equally wide.
    const int width = summary.sectionSize(0);
    window->Command1_Click();
    // The hits fall from 3 to 0: 3 5 4, 3 5 9, 3 9 4 and 4 3 5. The rows keep their own index
    // numbers.
    EXPECT_EQ(column("MSFlexGrid1", 0), QStringList({"3", "4", "2", "1"}));
    EXPECT_EQ(summary.sectionSize(1), width);
    EXPECT_EQ(column("MSFlexGrid2", 1)[0], "1");
    EXPECT_EQ(text("Label8"), "972元");
}

TEST_F(GAganDjTest, PagesAreBlocksOfIndexValuesAndABadPageChangesNothing) {
    fillRows("zuhe", {{3, 5, 4}, {1, 2, 3}, {4, 5, 6}});
    filterOut("zuhe", {3}, "R");
    open();
    // Page 2 covers index values beyond these three rows, so the grid becomes empty and does not
    // keep the rows of page 1.
    setPage("Text1", "2");
    window->Command111_Click();
    EXPECT_EQ(grid("MSFlexGrid1").model()->rowCount(), 0);
    setPage("Text1", "1");
    window->Command111_Click();
    EXPECT_EQ(column("MSFlexGrid1", 0), QStringList({"1", "2"}));
    // Not a page: the grid keeps its rows, never the other list's.
    setPage("Text1", "abc");
    window->Command111_Click();
    EXPECT_EQ(column("MSFlexGrid1", 0), QStringList({"1", "2"}));
    setPage("Text2", "1");
    window->Command2_Click();
    // Paging the right list gives it the six titles of the left one; the reason column from the
    // load is gone.
    EXPECT_EQ(titles("MSFlexGrid3"),
              QStringList({"号码索引", "1位", "2位", "3位", "中号", "奖金"}));
    // The filtered row keeps its index 3 and is not numbered again from 1.
    EXPECT_EQ(column("MSFlexGrid3", 0), QStringList({"3"}));
}

TEST_F(GAganDjTest, ReturnWritesTheReportOfTheBetsWhateverTheGridsLastShowed) {
    fillRows("zuhe", {{3, 9, 4}, {3, 5, 4}, {9, 9, 9}, {3, 5, 9}, {9, 5, 4}});
    filterOut("zuhe", {3});
    open();
    window->Command1_Click();
    // A page of filtered-out rows does not turn them into bets.
    window->Command2_Click();
    window->cmdQut_Click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    ASSERT_EQ(reports().size(), 1);
    const QStringList lines = *readGbkLines(programPath("tester/duijiang/") + reports()[0]);
    // The first three lines are left unchecked. Row 3 is filtered out, so four bets cost 8, and
    // 980 - 8 = 972.
    EXPECT_EQ(lines.mid(3, 8),
              QStringList({"开奖期数:2004001", "开奖结果3 5 4", "中出1注", "购买4注", "支出8圆",
                           "收入980圆", "盈亏972圆", "个人购买情况如下:"}));
    // Sorted as the left list last showed them: the exact hit first.
    ASSERT_EQ(lines.size(), 12);
    // 359 and 954 both count 2 and stay in index order; the filtered 999 does not appear.
    EXPECT_EQ(lines[11], "    354         359         954         394     ");
}

TEST_F(GAganDjTest, AFailedCheckIsToldAndWritesNoReport) {
    // Without its table the query fails at load.
    db().exec("DROP TABLE [zuheMoban]");
    g.PrizeCheckTable = "zuheMoban";
    open();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.lastMessage().startsWith("中奖查询失败"));
    EXPECT_EQ(text("Label6"), "0元");
    EXPECT_EQ(text("Label7(0)"), "投注组合情况排列总表(合计：0注)");
    window->Command1_Click();
    window->cmdQut_Click();
    EXPECT_TRUE(reports().isEmpty());
    // Sorting and returning after the failed load add no second message.
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(GAganDjTest, AReportThatCannotBeWrittenIsTold) {
    fillRows("zuhe", {{3, 5, 4}});
    // A plain file takes the name of the report folder, so the folder cannot be made and the write
    // fails.
    QFile blocker(programPath("tester/duijiang"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open();
    window->cmdQut_Click();
    EXPECT_TRUE(ui.lastMessage().startsWith("无法写入兑奖报告"));
    // The failed write does not hold the user back: the window still closes as accepted.
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

}  // namespace
