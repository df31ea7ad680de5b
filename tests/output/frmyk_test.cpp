// The profit-and-loss viewer: listing, showing by tick, stepping, deleting and printing.
#include "output/frmyk.h"

#include <QListWidget>
#include <QTextEdit>

#include "output/prize_report.h"
#include "output_fixture.h"
#include "storage/gbk_text.h"
#include "storage/settings_store.h"

namespace {

// Drives the profit-and-loss viewer over a folder of small report files. A test writes its reports
// first and then calls open(), since the viewer lists the folder while it is being constructed.
// The tests tell apart two things the viewer keeps: the report in the box, which a tick changes,
// and the step position, which the step buttons move. Deletion is answered through the ui object's
// queued message replies and rebuilds the list from the files that remain.
class FrmYkTest : public OutputTest {
  public:
    // Reports named R0, R1, ... written one second apart, oldest first.
    void writeReports(int n) {
        const QString folder = prizeReportFolder("tester");
        QDir().mkpath(folder);
        const QDateTime base(QDate(2020, 1, 1), QTime(12, 0));
        for (int i = 0; i < n; ++i) {
            const QString path = folder + QString("/R%1兑奖.txt").arg(i);
            ASSERT_TRUE(
                writeGbkLines(path, {QString("兑奖日期:R%1").arg(i), "兑奖时间:t", "body"}));
            QFile file(path);
            // Setting a file time needs an open file; ReadWrite opens it without cutting the
            // content, as WriteOnly alone would.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Files written in a quick loop could share a time stamp, so each gets its own: R0 at
            // 12:00:00, R1 at 12:00:01.
            file.setFileTime(base.addSecs(i), QFileDevice::FileModificationTime);
        }
    }

    frmYk& open() {
        window = std::make_unique<frmYk>();
        return *window;
    }
    // The report the box shows, by its first line.
    QString shown() const {
        // For a first line "兑奖日期:R2" this gives "R2"; an empty box gives an empty string.
        return window->textBox().toPlainText().section('\n', 0, 0).remove("兑奖日期:");
    }
    void tick(int item, bool on) {
        window->list().item(item)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    QStringList items() const {
        QStringList texts;
        for (int i = 0; i < window->list().count(); ++i) texts << window->list().item(i)->text();
        return texts;
    }

    std::unique_ptr<frmYk> window;
};

TEST_F(FrmYkTest, NoReportsLeaveEverythingEmpty) {
    open();
    EXPECT_EQ(window->list().count(), 0);
    window->Command2_Click();
    window->Command1_Click();
    EXPECT_TRUE(window->textBox().toPlainText().isEmpty());
    EXPECT_EQ(window->windowTitle(), "盈亏报告");
}

TEST_F(FrmYkTest, OpeningShowsTheLastWhileStepsStartFromTheFirst) {
    writeReports(3);
    open();
    // An item joins the first two lines of its report with five spaces; the body stays out of the
    // list.
    EXPECT_EQ(items(), QStringList({"兑奖日期:R0     兑奖时间:t", "兑奖日期:R1     兑奖时间:t",
                                    "兑奖日期:R2     兑奖时间:t"}));
    EXPECT_EQ(shown(), "R2");
    EXPECT_EQ(window->reportPos(), 0);
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        // From position 0 the steps go 1, 2 and then stay at 2; back they go 1, 0 and stay at 0.
        // There is no wrap at either end.
        window->Command2_Click();
        seen << shown();
    }
    for (int i = 0; i < 3; ++i) {
        window->Command1_Click();
        seen << shown();
    }
    EXPECT_EQ(seen, QStringList({"R1", "R2", "R2", "R1", "R0", "R0"}));
}

TEST_F(FrmYkTest, TickingOrUntickingShowsThatReport) {
    writeReports(3);
    open();
    tick(1, true);
    EXPECT_EQ(shown(), "R1");
    // Had the tick moved the position to 1, this step would show R2.
    window->Command2_Click();  // the position did not move with the tick
    EXPECT_EQ(shown(), "R1");
    tick(0, true);
    tick(1, false);
    EXPECT_EQ(shown(), "R1");
}

TEST_F(FrmYkTest, DeletingTickedReportsListsAgain) {
    writeReports(5);
    open();
    tick(1, true);
    tick(3, true);
    ui.messageAnswers = {MsgResult::No};
    window->Command6_Click();
    EXPECT_EQ(window->list().count(), 5);

    ui.messageAnswers = {MsgResult::Yes};
    // The ticks survive the refused question, so this click deletes R1 and R3 and leaves R0, R2
    // and R4, with the last one shown.
    window->Command6_Click();
    EXPECT_EQ(ui.messages.back().title, "删除清空");
    EXPECT_EQ(ui.messages.back().icon, MsgIcon::Question);
    EXPECT_EQ(items().size(), 3);
    EXPECT_EQ(shown(), "R4");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window->list().item(i)->checkState(), Qt::Unchecked);
    // Item 1 is now R2, so ticking must follow the new list and not the old numbering.
    tick(1, true);
    EXPECT_EQ(shown(), "R2");
    window->Command2_Click();
    EXPECT_EQ(shown(), "R2");  // position 1 again
    EXPECT_EQ(window->reportCount(), 3);
}

TEST_F(FrmYkTest, DeletingAllEmptiesListBoxAndFolder) {
    writeReports(3);
    // A file that is not a report, to show that deleting all reports spares the rest of the
    // folder.
    QFile other(prizeReportFolder("tester") + "/keep.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    open();
    ui.messageAnswers = {MsgResult::Yes};
    window->Command5_Click();
    EXPECT_EQ(window->list().count(), 0);
    EXPECT_TRUE(window->textBox().toPlainText().isEmpty());
    EXPECT_TRUE(listPrizeReports(prizeReportFolder("tester")).empty());
    EXPECT_TRUE(other.exists());
    EXPECT_EQ(settings().get("tester", "Money", "Default"), "0");
    window->Command2_Click();  // the old positions lead to deleted files
    EXPECT_TRUE(window->textBox().toPlainText().isEmpty());
}

TEST_F(FrmYkTest, PrintsTheShownReportWhenThePrinterIsChosen) {
    writeReports(1);
    open();
    QTemporaryDir out;
    ui.printerPdfFile = out.filePath("report.pdf");
    // The first click meets a cancelled printer dialog and writes no file; the second one prints.
    ui.printerAnswers = {false, true};
    window->Command4_Click();
    EXPECT_FALSE(QFile::exists(out.filePath("report.pdf")));
    window->Command4_Click();
    EXPECT_GT(QFileInfo(out.filePath("report.pdf")).size(), 0);
}

}  // namespace
