/*
 * Drives the tips window through its buttons and checks the counter and the tip text after each
 * step. Each test writes its own tips file, or none, into a temporary program folder before the
 * window is built, because the tips are read once and kept. The counter reads as the number of
 * tips, a dash and the current position from 1. The last test looks at the tips file shipped in
 * the resources instead of a window.
 */
#include "app/frmtips.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "storage/gbk_text.h"
#include "storage/program_folder.h"

namespace {

// Members are destroyed in reverse order, so the window goes before the temporary folder it was
// built on.
struct TipsWindow {
    QTemporaryDir dir;
    std::unique_ptr<frmTips> window;

    // lines == nullopt: no tips file at all.
    explicit TipsWindow(const std::optional<QStringList>& lines) {
        // The folders must be set before programDir() and programPath() are used and before the
        // window looks for its file.
        setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
        QDir().mkpath(programDir());
        if (lines) {
            EXPECT_TRUE(writeGbkLines(programPath(kTipsFile), *lines));
        }
        window = std::make_unique<frmTips>();
        window->Show();
    }
    QString counter() const { return window->findChild<QLabel*>("Label3")->text(); }
    QString text() const { return window->findChild<QLabel*>("lblTipText")->text(); }
    void click(const char* name) { window->findChild<QPushButton*>(name)->click(); }
};

}  // namespace

TEST(Tips, StepsForwardAndBackWithWrapAround) {
    TipsWindow w(QStringList{"第一条", "第二条", "第三条"});
    EXPECT_EQ(w.window->windowTitle(), "新手上路");
    EXPECT_EQ(w.counter(), "3-1");
    EXPECT_EQ(w.text(), "第一条");
    const std::pair<const char*, const char*> steps[] = {
        {"3-2", "第二条"}, {"3-3", "第三条"}, {"3-1", "第一条"}};
    for (const auto& [counter, text] : steps) {
        w.click("cmdNextTip");
        EXPECT_EQ(w.counter(), counter);
        EXPECT_EQ(w.text(), text);
    }
    // Stepping back from the first of three tips wraps to the last, giving 3-3.
    w.click("cmdLastTip");
    EXPECT_EQ(w.counter(), "3-3");
    EXPECT_EQ(w.text(), "第三条");
}

TEST(Tips, OneTipEmptyLinesAndEmptyFile) {
    TipsWindow one(QStringList{"唯一"});
    one.click("cmdNextTip");
    EXPECT_EQ(one.counter(), "1-1");
    one.click("cmdLastTip");
    EXPECT_EQ(one.counter(), "1-1");
    EXPECT_EQ(one.text(), "唯一");

    TipsWindow blanks(QStringList{"甲", "", "乙"});
    EXPECT_EQ(blanks.counter(), "3-1");
    blanks.click("cmdNextTip");
    EXPECT_EQ(blanks.text(), "");  // an empty line is a tip of its own

    TipsWindow empty(QStringList{});
    EXPECT_EQ(empty.counter(), "0-1");
    EXPECT_EQ(empty.text(), "");  // no not-found text for an existing file
    // With no tips the last position is 0, so stepping back from 0-1 shows 0-0, and stepping
    // forward returns to 0-1.
    const std::pair<const char*, const char*> steps[] = {
        {"cmdNextTip", "0-1"}, {"cmdLastTip", "0-0"}, {"cmdNextTip", "0-1"}};
    for (const auto& [button, counter] : steps) {
        empty.click(button);
        EXPECT_EQ(empty.counter(), counter);
        EXPECT_EQ(empty.text(), "");
    }
}

TEST(Tips, MissingFileShowsTheNotFoundText) {
    TipsWindow w(std::nullopt);
    EXPECT_EQ(w.counter(), "0-1");
    EXPECT_EQ(w.text(),
              "文件 Newuser.TXT 没有被找到吗? \r\n\r\n创建文本文件名为 Newuser.TXT "
              "使用记事本每行写一条提示。 然后将它存放在应用程序所在的目录 ");
    // Stepping must not clear the explanation, although there are no tips to step through.
    w.click("cmdNextTip");
    EXPECT_TRUE(w.text().startsWith("文件 Newuser.TXT"));
}

TEST(Tips, OkKeepsThePlaceClosingStartsOverAndTheFileIsReadOnce) {
    TipsWindow w(QStringList{"一", "二", "三"});
    w.click("cmdNextTip");
    w.click("cmdOK");
    EXPECT_FALSE(w.window->isVisible());
    // Edits of the file while the program runs take effect only at the next start.
    ASSERT_TRUE(writeGbkLines(programPath(kTipsFile), {"新"}));
    // A title set from outside has to survive Show.
    w.window->setWindowTitle("使用说明");
    w.window->Show();
    EXPECT_EQ(w.counter(), "3-2");
    EXPECT_EQ(w.text(), "二");
    EXPECT_EQ(w.window->windowTitle(), "使用说明");

    w.window->close();  // the title bar's close unloads it
    EXPECT_EQ(w.window->tips().TipIndex, 0);
    w.window->Show();
    // Still three tips, although the file now holds one: closing resets the position but does not
    // read the file again.
    EXPECT_EQ(w.counter(), "3-1");
    EXPECT_EQ(w.text(), "一");
}

TEST(Tips, ShippedTipsAreGbkWithCrLf) {
    Q_INIT_RESOURCE(resources);
    QFile file(":/ship/Newuser.TXT");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that every line feed has a carriage return before it.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    const QString text = fromGbk(bytes);
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    // Converting back to the same bytes shows that decoding lost or replaced nothing.
    EXPECT_EQ(toGbk(text), bytes);
    EXPECT_GE(text.count("\r\n"), 5);
}
