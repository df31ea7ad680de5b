// The main window's history commands offscreen: reading a history text, typing draws into
// the digit boxes, deleting the last draw, clearing and the edit command.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "app/main_window/frmmain_grid.h"
#include "common/numbers.h"
#include "common/state.h"
#include "history/history_lines.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "support/history_fixture.h"
#include "support/main_window_fixture.h"

namespace {

class FrmmainHistory : public MainWindowTest {
  protected:
    void SetUp() override { openMainWindow(); }

    QLineEdit* box(int i) const { return window->digitEntry(i); }
    bool historyControls(bool enabled) const {
        return find<QPushButton>("CmdHtyals")->isEnabled() == enabled &&
               find<QAction>("mnuSy")->isEnabled() == enabled &&
               find<QPushButton>("CmdDellst")->isEnabled() == enabled &&
               find<QAction>("mnuDelast")->isEnabled() == enabled;
    }
    int gridRows() const { return window->gridModel().gridRows(); }
    // A copy of the 4096-draw fixture, with its last `drop` lines left out.
    QString fixtureCopy(int drop = 0) {
        QStringList lines = *readGbkLines(history4096(LOTTO3D_FIXTURES));
        for (int i = 0; i < drop; ++i) lines.removeLast();
        const QString path = programPath(k3dHistoryFolder + QStringLiteral("/h.txt"));
        EXPECT_TRUE(writeGbkLines(path, lines));
        return path;
    }
    void scriptRead(const QString& path) {
        ui.messageAnswers.push_back(MsgResult::Ok);
        ui.fileAnswers.push_back(path);
    }
};

TEST_F(FrmmainHistory, ReadEnterDeleteAndClear) {
    scriptRead(fixtureCopy(1));
    find<QPushButton>("cmdRead")->click();
    ASSERT_EQ(g.DrawCount, 4095);
    EXPECT_EQ(gridRows(), 4096);
    const int32_t last = g.DrawDigits[4095][0];
    EXPECT_EQ(text("Label12(1)"), QStringLiteral("在右输入%1 期历史号码:").arg(last + 1));
    EXPECT_EQ(text("Label1(4)"), generalNumber(g.DigitHitPercent[1][4]));
    EXPECT_TRUE(historyControls(true));
    EXPECT_FALSE(barBlank(1, 4));
    EXPECT_EQ(window->historyGrid()->currentIndex().row(), 4094);

    // Typing 3, 5, 4: the focus moves on, the third digit stores the draw.
    box(1)->setText(QStringLiteral("3"));
    EXPECT_EQ(window->focusWidget(), box(2));
    box(2)->setText(QStringLiteral("5"));
    EXPECT_EQ(window->focusWidget(), box(3));
    box(3)->setText(QStringLiteral("4"));
    ASSERT_EQ(g.DrawCount, 4096);
    EXPECT_EQ(gridRows(), 4097);
    EXPECT_EQ(window->gridModel().value(4096, 1), last + 1);
    EXPECT_EQ(window->gridModel().value(4096, 3), 5);
    EXPECT_EQ(text("Label12(1)"), QStringLiteral("在右输入%1 期历史号码:").arg(last + 2));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(box(i)->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), box(1));
    EXPECT_EQ(readGbkLines(userHistoryTextPath(g.CurrentUser))->last(),
              QStringLiteral("%1 354").arg(last + 1));

    find<QAction>("mnuDelast")->trigger();
    EXPECT_EQ(g.DrawCount, 4095);
    EXPECT_EQ(gridRows(), 4096);
    EXPECT_EQ(text("Label12(1)"), QStringLiteral("在右输入%1 期历史号码:").arg(last + 1));

    ui.messageAnswers.push_back(MsgResult::Ok);
    find<QAction>("meuCln")->trigger();
    EXPECT_EQ(ui.messages.back().title, QStringLiteral("清空确认"));
    EXPECT_EQ(g.DrawCount, 0);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(text("Label12(1)"), QStringLiteral("在右输入历史号码:"));
    EXPECT_TRUE(text("Label3(9)").isEmpty());
    EXPECT_TRUE(barBlank(1, 4));
    EXPECT_TRUE(historyControls(false));
    EXPECT_TRUE(QFile::exists(userHistoryTextPath(g.CurrentUser)));  // the clear keeps it
}

TEST_F(FrmmainHistory, DeletingTheOnlyDrawAndTheEntryMenu) {
    box(1)->setText(QStringLiteral("1"));
    box(2)->setText(QStringLiteral("2"));
    box(3)->setText(QStringLiteral("3"));
    ASSERT_EQ(g.DrawCount, 1);
    EXPECT_TRUE(historyControls(true));
    EXPECT_EQ(text("Label12(1)"), QStringLiteral("在右输入2 期历史号码:"));
    EXPECT_EQ(text("Label1(1)"), QStringLiteral("100"));

    find<QPushButton>("CmdDellst")->click();
    EXPECT_EQ(g.DrawCount, 0);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(text("Label1(1)"), QStringLiteral("0"));
    EXPECT_EQ(text("Label12(1)"), QStringLiteral("在右输入1 期历史号码:"));
    EXPECT_TRUE(historyControls(false));

    // A digit typed into box 2 first sends the user back to box 1.
    box(2)->setText(QStringLiteral("7"));
    EXPECT_EQ(window->focusWidget(), box(1));
    EXPECT_EQ(g.DrawCount, 0);
    box(3)->setFocus();
    find<QAction>("mnuLsApp")->trigger();
    EXPECT_EQ(window->focusWidget(), box(1));
}

TEST_F(FrmmainHistory, EditWithoutHistoryTextOffersTheWholeRead) {
    const QString path = fixtureCopy();
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};  // the notice, then "read now?"
    scriptRead(path);
    find<QAction>("mnuEdit")->trigger();
    EXPECT_EQ(g.DrawCount, 4096);
    EXPECT_EQ(gridRows(), 4097);
    EXPECT_TRUE(ui.openedUrls.empty());
}

// A read's boxes stand over the history the read made: while each is up, the grid and the entry
// label already show the draws read, as the box speaks of them.
TEST_F(FrmmainHistory, AReadsBoxesStandOverTheHistoryItMade) {
    struct Seen {
        QString told;
        int rows;
        QString label;
    };
    std::vector<Seen> seen;
    ui.onMessage = [&](const ScriptedUi::Shown& shown) {
        seen.push_back({shown.text, gridRows(), text("Label12(1)")});
    };
    QStringList longer = *readGbkLines(history4096(LOTTO3D_FIXTURES));
    longer << "9999998 123"
           << "9999999 456";
    const struct {
        const char* label;
        QStringList lines;
        QString box;  // how the box of the read's outcome begins
        int rows;
        QString prompt;
    } cases[] = {
        {"a whole read that drops draws",
         {"123"},
         "整体读取后，原来的历史号码中有",
         2,
         "在右输入2 期历史号码:"},
        {"a whole read past the limit", longer, "文件中有 2 期历史号码", 4097,
         QStringLiteral("在右输入%1 期历史号码:").arg(longer[4095].left(7).toInt() + 1)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        for (const char* digits : {"1", "2"}) {  // a history of two draws typed
            box(1)->setText(digits);
            box(2)->setText(digits);
            box(3)->setText(digits);
        }
        const QString path = programPath(k3dHistoryFolder + QStringLiteral("/h.txt"));
        ASSERT_TRUE(writeGbkLines(path, test.lines));
        seen.clear();
        scriptRead(path);
        find<QAction>("mnuRed")->trigger();
        const auto outcome =
            std::ranges::find_if(seen, [&](const Seen& s) { return s.told.contains(test.box); });
        ASSERT_NE(outcome, seen.end()) << (seen.empty() ? "" : seen.back().told.toStdString());
        EXPECT_EQ(outcome->rows, test.rows);
        EXPECT_EQ(outcome->label, test.prompt);
        ui.messageAnswers.push_back(MsgResult::Ok);
        find<QAction>("meuCln")->trigger();
        ASSERT_EQ(g.DrawCount, 0);
        for (const QString& name : QDir(programPath(k3dHistoryFolder)).entryList(QDir::Files))
            QFile::remove(programPath(k3dHistoryFolder + "/" + name));
    }
}

// The user's path on a shown window: the whole read from the menu, digits typed as keys
// into whichever box has the focus, a mistyped box corrected, then delete and clear.
TEST_F(FrmmainHistory, TypingDigitsAfterTheWholeReadOnAShownWindow) {
    window->show();
    scriptRead(fixtureCopy(1));
    find<QAction>("mnuRed")->trigger();
    ASSERT_EQ(g.DrawCount, 4095);
    QTest::qWait(50);
    auto typeKey = [this](char key) { QTest::keyClick(window->focusWidget(), key); };

    // A digit typed into box 2 first stays there and sends the user back to box 1; the
    // digits typed next replace it.
    box(2)->setFocus();
    typeKey('7');
    EXPECT_EQ(box(2)->text(), QStringLiteral("7"));
    EXPECT_EQ(window->focusWidget(), box(1));
    typeKey('3');
    EXPECT_EQ(window->focusWidget(), box(2));
    box(2)->setCursorPosition(1);  // as after a click behind its digit
    typeKey('5');
    EXPECT_EQ(box(2)->text(), QStringLiteral("5"));
    EXPECT_EQ(window->focusWidget(), box(3));
    typeKey('4');
    ASSERT_EQ(g.DrawCount, 4096);
    EXPECT_EQ(window->gridModel().value(4096, 2), 3);
    EXPECT_EQ(window->gridModel().value(4096, 3), 5);
    EXPECT_EQ(window->gridModel().value(4096, 4), 4);
    EXPECT_EQ(window->focusWidget(), box(1));

    // Letters and signs do not get into a box.
    typeKey('x');
    typeKey('+');
    EXPECT_TRUE(box(1)->text().isEmpty());

    find<QPushButton>("CmdDellst")->click();
    EXPECT_EQ(g.DrawCount, 4095);
    ui.messageAnswers.push_back(MsgResult::Ok);
    find<QAction>("meuCln")->trigger();
    EXPECT_EQ(g.DrawCount, 0);
    EXPECT_EQ(gridRows(), 1);
}

}  // namespace
