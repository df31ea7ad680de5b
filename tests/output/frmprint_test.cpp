// The print preview: the print file shown, copying, fonts, the pop-up menu and printing the
// selection or the whole text.
#include "output/frmprint.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "output/print_list.h"
#include "output/print_text.h"
#include "output_fixture.h"
#include "storage/gbk_text.h"

namespace {

// Checks the print preview against a three-line print file that set-up writes before a window is
// built, because the preview shows its text as soon as it is constructed. The tests call the click
// methods directly, while the dialogs and the pop-up menu take their answers from the shared ui
// object, which must be filled before the click. What would go to paper is checked through
// documentToPrint.
class FrmPrintTest : public OutputTest {
  public:
    void SetUp() override {
        OutputTest::SetUp();
        ASSERT_TRUE(writeGbkLines(printFilePath("tester"), {"购买期数:2004002", "<1>3 5 4   ",
                                                            "打印时间:2008-10-18 9:05:07"}));
    }
    // Selects the second line of the box.
    static void selectSecondLine(QTextEdit& box) {
        // Block numbers start at 0, so 1 is the second line, the bet line between header and
        // closing.
        QTextCursor cursor(box.document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // The cursor is a copy, so the box has no selection until the cursor is set back on it.
        box.setTextCursor(cursor);
    }
};

TEST_F(FrmPrintTest, ShowsThePrintFileAndCopiesAllOfIt) {
    frmPrint window;
    EXPECT_EQ(window.textBox().toPlainText(),
              "购买期数:2004002\n<1>3 5 4   \n打印时间:2008-10-18 9:05:07");
    EXPECT_EQ(window.textBox().font().pointSize(), 9);
    // A selection is made first to show that copying ignores it and takes the whole text.
    selectSecondLine(window.textBox());
    window.mnuCopy_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window.textBox().toPlainText());

    QFile::remove(printFilePath("tester"));
    frmPrint empty;
    EXPECT_TRUE(empty.textBox().toPlainText().isEmpty());
}

TEST_F(FrmPrintTest, RightButtonReleasePopsUpTheCopyMenu) {
    frmPrint window;
    QGuiApplication::clipboard()->clear();
    ui.popupAnswers = {"mnuCopy"};
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    // A text edit gets its mouse events through its viewport; sendEvent returns after delivery, so
    // the results can be checked at once.
    QCoreApplication::sendEvent(window.textBox().viewport(), &release);
    EXPECT_EQ(ui.popupsShown, QStringList{"mnuContl"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window.textBox().toPlainText());
}

TEST_F(FrmPrintTest, AChosenFontAppliesToTheWholeTextAndToWhatIsPrinted) {
    frmPrint window;
    QFont struck(QStringLiteral("宋体"), 14);
    struck.setStrikeOut(true);
    // The first click meets a cancelled font dialog and must leave the font alone; the second
    // applies the chosen one.
    ui.fontAnswers = {std::nullopt, struck};
    window.Command3_Click();
    EXPECT_FALSE(window.textBox().font().strikeOut());
    window.Command3_Click();
    EXPECT_TRUE(window.textBox().font().strikeOut());
    EXPECT_TRUE(window.textBox().document()->defaultFont().strikeOut());
    EXPECT_TRUE(documentToPrint(window.textBox())->defaultFont().strikeOut());
    EXPECT_EQ(documentToPrint(window.textBox())->defaultFont().pointSize(), 14);
}

TEST_F(FrmPrintTest, PrintsTheSelectionWhenThereIsOneElseEverything) {
    frmPrint window;
    EXPECT_EQ(documentToPrint(window.textBox())->toPlainText(), window.textBox().toPlainText());
    selectSecondLine(window.textBox());
    EXPECT_EQ(documentToPrint(window.textBox())->toPlainText(), "<1>3 5 4   ");

    QTemporaryDir out;
    ui.printerPdfFile = out.filePath("list.pdf");
    ui.printerAnswers = {false};
    window.Command1_Click();  // cancelled
    EXPECT_FALSE(QFile::exists(out.filePath("list.pdf")));
    ui.printerAnswers = {true};
    window.Command1_Click();
    EXPECT_GT(QFileInfo(out.filePath("list.pdf")).size(), 0);
}

}  // namespace
