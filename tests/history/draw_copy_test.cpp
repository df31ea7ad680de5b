// The filter database's copy of the draws: a write of it that the disk refuses keeps the
// history, is told once, and the copy is taken again from the history at the next change of
// the copy or the next opening of a workbench window.
#include "history/draw_copy.h"

#include "history/grid_edit.h"
#include "history_fixture.h"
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

    // Every write of the copy refused, as by a full disk; dropping the table ends it.
    void refuseCopyWrites() {
        for (const char* change : {"INSERT", "UPDATE", "DELETE"})
            filnum()->exec(QStringLiteral("CREATE TRIGGER refuse%1 BEFORE %1 ON fig BEGIN "
                                          "SELECT RAISE(ABORT, 'disk full'); END")
                               .arg(QLatin1String(change)));
    }
    void allowCopyWrites() {
        for (const char* change : {"INSERT", "UPDATE", "DELETE"})
            filnum()->exec(QStringLiteral("DROP TRIGGER refuse%1").arg(QLatin1String(change)));
    }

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
        // The trigger's refusal is no failure SQLite names: an unexpected error, by its code.
        EXPECT_EQ(ui_.messages[0].text,
                  drawCopyRefusedText() + QStringLiteral("\n数据库出现意外的错误（错误码 19）。"));
        EXPECT_EQ(ui_.messages[0].title, QStringLiteral("数据库错误"));
        EXPECT_EQ(storedDraws(), memoryDraws());  // the history is kept whole
        EXPECT_NE(copyRows(), historyRows());
        EXPECT_TRUE(drawCopyBehind(*filnum()));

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
