// The filter database's copy of the draws: a write of it that the disk refuses keeps the
// history, is told once, and the copy is taken again from the history at the next change of
// the copy or the next opening of a workbench window.
#include "history/keeping/draw_copy.h"

#include "history/draws_change.h"
#include "history/grid_edit.h"
#include "history/history_fixture.h"
#include "history/manual_entry.h"
#include "storage/gbk_text.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

class DrawCopy : public HistoryFixture {
  protected:
    const std::vector<NewDraw> draws_{
        {2004001, {3, 8, 4}}, {2004002, {3, 5, 4}}, {2004003, {0, 1, 9}}, {2004004, {7, 7, 7}}};

    void SetUp() override {
        HistoryFixture::SetUp();
        ASSERT_TRUE(AppendDraws(history(), filnum(), {draws_[0], draws_[1]}).ok());
    }

    // Every write of the filter database refused, as by a full disk or a read-only file.
    void refuseCopyWrites() { filnum()->exec("PRAGMA query_only = ON"); }
    void allowCopyWrites() { filnum()->exec("PRAGMA query_only = OFF"); }

    // idx, fig0..fig3 of the copy and of the history, row by row in draw order.
    QStringList copyRows() { return drawRows(*filnum(), "idx"); }
    QStringList historyRows() { return drawRows(history(), "Idx"); }
    static QStringList drawRows(Database& db, const char* idx) {
        QStringList rows;
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT %1, fig0, fig1, fig2, fig3 FROM fig ORDER BY %1").arg(idx));
        while (q.next())
            rows << QStringLiteral("%1 %2 %3%4%5")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toInt())
                        .arg(q.value(4).toInt());
        return rows;
    }
};

TEST_F(DrawCopy, ARefusedCopyIsToldOnceAndTakenAgainWhenAWorkbenchWindowOpens) {
    const std::pair<const char*, std::function<bool()>> writers[] = {
        {"new draws",
         [&] {
             return AppendDraws(history(), filnum(), {draws_[2], draws_[3]}).ok();
         }},
        {"grid edit of a digit",
         [&] { return commitGridEdit(history(), filnum(), 1, 2, 6).stored; }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        refuseCopyWrites();
        ui_.messages.clear();
        ASSERT_TRUE(write());
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(
            ui_.messages[0].text,
            drawCopyRefusedText() + QStringLiteral("\n文件或它所在的文件夹是只读的，无法写入。"));
        EXPECT_EQ(ui_.messages[0].title, QStringLiteral("数据库错误"));
        EXPECT_EQ(storedDraws(), memoryDraws());  // the history is kept whole
        EXPECT_NE(copyRows(), historyRows());
        EXPECT_TRUE(drawCopyBehind(*filnum()));

        // An opening that cannot copy either saved nothing, and says only what is left to do.
        ui_.messages.clear();
        if (std::unique_ptr<GAgan> refused = loadWorkbench(WorkbenchRole::GAganMB))
            refused->Form_Unload();
        ASSERT_FALSE(ui_.messages.empty());
        EXPECT_EQ(ui_.messages[0].text,
                  drawCopyRefusedText(CopyFollows::AtOpening) +
                      QStringLiteral("\n文件或它所在的文件夹是只读的，无法写入。"));
        EXPECT_FALSE(ui_.messages[0].text.contains(QStringLiteral("已保存")));

        allowCopyWrites();
        ui_.messages.clear();
        std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAganMB);
        ASSERT_TRUE(window);
        window->Form_Unload();
        EXPECT_EQ(copyRows(), historyRows());
        EXPECT_FALSE(drawCopyBehind(*filnum()));
        EXPECT_TRUE(ui_.messages.empty());
    }
}

// A change applies to the copy of the history just before it. A copy at any other number (one
// an older version left a draw behind, with no refusal seen in this session) is copied whole,
// so the change never lands on a copy with a hole in it.
TEST_F(DrawCopy, ACopyNotAtTheHistorysNumberIsCopiedWhole) {
    filnum()->exec("DELETE FROM fig WHERE idx = 2");
    setDrawsChangeNumber(*filnum(), 0);
    ASSERT_FALSE(drawCopyBehind(*filnum()));
    ASSERT_TRUE(AppendDraws(history(), filnum(), {draws_[2]}).ok());
    EXPECT_EQ(copyRows(), historyRows());
    EXPECT_EQ(drawsChangeNumber(*filnum()), drawsChangeNumber(history()));
}

TEST_F(DrawCopy, EveryWriterLeavesTheCopyEqualToTheHistory) {
    auto enter = [&](const char* digits) {
        const QString d = QString::fromLatin1(digits);
        return entryBoxChanged(3, {d.mid(0, 1), d.mid(1, 1), d.mid(2, 1)}, history(), filnum())
                   .action == EntryResult::Action::Stored;
    };
    auto clear = [&] {
        ui_.messageAnswers.push_back(MsgResult::Ok);
        return clearHistory(history(), filnum()).has_value();
    };
    const std::vector<NewDraw> full =
        parseWholeHistory(*readGbkLines(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt")))
            .draws;
    // In order, each from where the one before left the history (two draws at the start).
    const std::pair<const char*, std::function<bool()>> steps[] = {
        {"clear three draws, then enter one",
         [&] {
             return AppendDraws(history(), filnum(), {draws_[2]}).ok() && clear() && enter("354");
         }},
        {"whole read over the history",
         [&] { return AppendDraws(history(), filnum(), draws_, AppendMode::ReplaceHistory).ok(); }},
        {"issue edit",
         [&] { return commitGridEdit(history(), filnum(), 2, kIssueColumn, 2010001).stored; }},
        {"digit edit", [&] { return commitGridEdit(history(), filnum(), 3, 4, 6).stored; }},
        {"delete the last draw", [&] { return deleteLastDraw(history(), filnum()).has_value(); }},
        {"delete, then enter one, on 4096 draws",
         [&] {
             return AppendDraws(history(), filnum(), full, AppendMode::ReplaceHistory).ok() &&
                    deleteLastDraw(history(), filnum()) && enter("111");
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(step());
        EXPECT_EQ(copyRows().join(u'\n').toStdString(), historyRows().join(u'\n').toStdString());
        EXPECT_EQ(copyRows().size(), g.DrawCount);
    }
    EXPECT_EQ(g.DrawCount, 4096);
}

TEST_F(DrawCopy, TheNextChangeOfTheCopyTakesEveryDrawAgain) {
    refuseCopyWrites();
    ASSERT_TRUE(AppendDraws(history(), filnum(), {draws_[2]}).ok());
    allowCopyWrites();
    ASSERT_TRUE(AppendDraws(history(), filnum(), {draws_[3]}).ok());
    EXPECT_EQ(copyRows(), historyRows());
    EXPECT_EQ(copyRows().size(), 4);
    EXPECT_FALSE(drawCopyBehind(*filnum()));
}

}  // namespace
