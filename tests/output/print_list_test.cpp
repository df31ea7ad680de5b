// The printed bet list: numbering width, line layout with perLine, header and closing, and
// the print button's route through "Print.txt" into the editor or the preview.
#include "output/print_list.h"

#include <QTextEdit>

#include "output/frmprint.h"
#include "output/print_num_list.h"
#include "output_fixture.h"
#include "storage/gbk_text.h"

namespace {

// Checks the printed bet list in two layers. The plain tests feed made-up bets to the functions
// that number, lay out and frame the lines. The fixture tests go through PrintNumList, which takes
// its bets from the query given to setNumberList, writes Print.txt and offers it to the editor,
// with the preview as the fallback. The made-up bets take their first two digits from their place
// in the list, so bet 13 (i = 12) is 2 1 7 and can be recognised in the output.
std::vector<Bet> bets(int n) {
    std::vector<Bet> list;
    for (int i = 0; i < n; ++i) list.push_back({i % 10, (i / 10) % 10, 7});
    return list;
}

// The width is the number of digits in the total, so 9 bets need one digit and 10 need two, which
// turns the first number into <01>.
TEST(PrintList, NumbersArePaddedToTheWidthOfTheTotal) {
    const struct {
        int total;
        QString first, last;
    } cases[] = {{1, "<1>", "<1>"},    {9, "<1>", "<9>"},       {10, "<01>", "<10>"},
                 {99, "<01>", "<99>"}, {100, "<001>", "<100>"}, {1000, "<0001>", "<1000>"}};
    for (const auto& c : cases) {
        // With as many bets per line as there are bets, the whole list falls on one line.
        const QString text = betLines(bets(c.total), c.total).join("");
        EXPECT_TRUE(text.startsWith(c.first)) << c.total;
        EXPECT_EQ(text.count('<'), c.total);
        EXPECT_TRUE(text.contains(c.last)) << c.total;
    }
    EXPECT_EQ(betItem(5, 3, {3, 8, 4}), "<005>3 8 4   ");
}

TEST(PrintList, LinesHoldPerLineItemsAndTheLastTheRest) {
    const struct {
        int total, perLine;
        QList<int> itemsPerLine;
    } cases[] = {{12, 6, {6, 6}}, {13, 6, {6, 6, 1}}, {5, 6, {5}},
                 {5, 5, {5}},     {3, 1, {1, 1, 1}},  {7, 0, {6, 1}},  // below 1: the default 6
                 {7, -3, {6, 1}}, {0, 6, {}}};
    for (const auto& c : cases) {
        const QStringList lines = betLines(bets(c.total), c.perLine);
        QList<int> items;
        for (const QString& line : lines) {
            // Each item has exactly one '<', so counting them counts the items.
            items << int(line.count('<'));
            EXPECT_TRUE(line.endsWith("   "));
        }
        EXPECT_EQ(items, c.itemsPerLine) << c.total << " per " << c.perLine;
    }
    EXPECT_EQ(betLines(bets(13), 6).last(), "<13>2 1 7   ");
}

TEST(PrintList, FileLinesAreHeaderBetsAndClosing) {
    const QDateTime when(QDate(2008, 10, 18), QTime(9, 5, 7));
    // The header names the issue after the latest draw, 2004001 + 1. In the closing line the hour
    // has no leading zero, while minutes and seconds have two digits.
    const QStringList lines = printFileLines(bets(3), 2, 2004001, when);
    EXPECT_EQ(lines, QStringList({"购买期数:2004002", "<1>0 0 7   <2>1 0 7   ", "<3>2 0 7   ",
                                  "打印时间:2008-10-18 9:05:07"}));
    EXPECT_EQ(printHeader(0), "购买期数:1");
    // The largest 32-bit issue must still count up by one, so the sum needs a wider type.
    EXPECT_EQ(printHeader(2147483647), "购买期数:2147483648");
}

class PrintNumListTest : public OutputTest {};

TEST_F(PrintNumListTest, WritesThePrintFileAndOpensItInTheEditor) {
    fillRows("zuhe", {{3, 5, 4}, {1, 2, 3}});
    setNumberList(rowsInQuery("zuhe", false));
    PrintNumList(6);
    const QString path = programPath("tester/Print.txt");
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(path));
    // The file is read as raw bytes to check its GBK text and CR LF line ends. The test sets no
    // draw, so the issue counts up from 0 to 1.
    EXPECT_TRUE(fromGbk(fileBytes(path)).startsWith("购买期数:1\r\n<1>3 5 4   <2>1 2 3   \r\n"));
    EXPECT_TRUE(ui.modalsShown.isEmpty());  // no preview while the editor has it
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrintNumListTest, WithoutAnEditorThePreviewShowsThePrintFile) {
    fillRows("zuhe", {{3, 5, 4}, {1, 2, 3}, {9, 9, 9}, {0, 0, 1}});
    filterOut("zuhe", {2});
    // The list's own order numbers the bets, whatever their idx.
    setNumberList(
        {"SELECT [idx],[fig1],[fig2],[fig3] FROM [zuhe] WHERE [unslt] = 0 "
         "ORDER BY [idx] DESC",
         {}});
    setLatestDraw(2004001, 3, 5, 4);
    QString shown;
    ui.onModal = [&](QDialog& dialog) {
        // The text is taken while the dialog is open, since it cannot be read after the preview is
        // gone. The cast relies on the preview being the one dialog shown, which is checked below.
        shown = static_cast<frmPrint&>(dialog).textBox().toPlainText();
        return 0;
    };
    ui.openUrlAnswers = {false};  // no text editor could be started
    PrintNumList(2);

    const QByteArray bytes = fileBytes(programPath("tester/Print.txt"));
    const QStringList lines = fromGbk(bytes).split("\r\n");
    ASSERT_EQ(lines.size(), 5);  // four lines and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], "购买期数:2004002");
    EXPECT_EQ(lines[1], "<1>0 0 1   <2>9 9 9   ");
    EXPECT_EQ(lines[2], "<3>3 5 4   ");
    EXPECT_TRUE(lines[3].startsWith("打印时间:"));
    EXPECT_TRUE(lines[4].isEmpty());
    EXPECT_EQ(ui.modalsShown, QStringList{"frmPrint"});
    EXPECT_EQ(shown, QStringList(lines.mid(0, 4)).join('\n'));
}

TEST_F(PrintNumListTest, NothingToPrintOrAnUnwritableFileShowsNoPreview) {
    fillRows("zuhe", {{3, 5, 4}});
    // With its single row filtered out the list is empty, so a message appears and no file is
    // written.
    filterOut("zuhe", {1});
    setNumberList(rowsInQuery("zuhe", false));
    PrintNumList(6);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(programPath("tester/Print.txt")));

    // An old print file stays unseen when the new one cannot be written.
    fillRows("zuhe", {{3, 5, 4}});
    // A folder named Print.txt makes the write fail. The refilled row is in the list again, so
    // this message comes from the file and not from an empty list.
    QDir().mkpath(programPath("tester/Print.txt"));
    PrintNumList(6);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.lastMessage().contains("Print.txt"));
    EXPECT_TRUE(ui.modalsShown.isEmpty());
}

TEST_F(PrintNumListTest, RegistrationGivesTheWorkbenchItsPrintService) {
    // The service starts out empty, so the call further down proves that registration filled it.
    EXPECT_FALSE(workbenchMethods().PrintNumList);
    registerCandidatePrinting();
    fillRows("zuhe", {{1, 2, 3}});
    setNumberList(rowsInQuery("zuhe", false));
    workbenchMethods().PrintNumList(6);
    EXPECT_EQ(ui.openedUrls.size(), 1u);
}

}  // namespace
