// Which copies of the draws the history absorbs, and how one it does not is kept.
#include "history/kept_draws.h"

#include "history/draws_change.h"
#include "history_fixture.h"

namespace {

class KeptDraws : public HistoryFixture {
  protected:
    const NewDraw a{2004001, {1, 2, 3}}, b{2004002, {4, 5, 6}}, c{2004003, {7, 8, 9}};
    const NewDraw x{2004004, {0, 0, 0}}, y{2004005, {1, 1, 1}};

    void SetUp() override {
        HistoryFixture::SetUp();
        // The history passed through numbers 3 and 7, and holds a, b, c.
        startRebuiltDrawsChange(history(), {3}, 7);
    }
    CopyVerdict judge(const DrawsCopy& copy) {
        return judgeCopy(copy, history(), [this] { return std::vector<NewDraw>{a, b, c}; });
    }
    static DrawsCopy text(const QString& path, std::vector<NewDraw> draws) {
        DrawsCopy copy;
        copy.path = path;
        copy.draws = std::move(draws);
        return copy;
    }
};

TEST_F(KeptDraws, AbsorbedOnlyWhereNothingOfTheCopyWouldBeLost) {
    const auto copy = [](qint64 change, bool numbered, std::vector<NewDraw> draws) {
        DrawsCopy made = text(QString(), std::move(draws));
        made.change = change;
        made.numbered = numbered;
        return made;
    };
    DrawsCopy edited = copy(3, false, {a, x});
    edited.edited = true;
    DrawsCopy withBadLines = copy(0, false, {a});
    withBadLines.unreadable = 1;
    DrawsCopy pastTheLimit = copy(0, false, {a});
    pastTheLimit.beyondLimit = 2;
    DrawsCopy oversized = copy(0, false, {});
    oversized.oversized = true;
    const struct {
        const char* label;
        DrawsCopy copy;
        bool absorbed;
        int lacking;
    } cases[] = {
        {"an earlier state of the history", copy(3, true, {x}), true, 0},
        {"a number the history never held, its draws all held", copy(5, true, {a, b}), true, 0},
        {"a number below the history's is not enough", copy(5, true, {a, x, y}), false, 2},
        {"the history's own number is not enough once edited", edited, false, 1},
        {"the same digits under another issue", copy(0, false, {{2004009, a.digits}}), false, 1},
        {"lines that are no draws", withBadLines, false, 0},
        {"draws past the limit", pastTheLimit, false, 2},
        {"a file too large to read", oversized, false, 0},
        {"no draws at all", copy(0, false, {}), true, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        const CopyVerdict verdict = judge(test.copy);
        EXPECT_EQ(verdict.absorbed, test.absorbed);
        EXPECT_EQ(verdict.lacking, test.lacking);
    }
}

// A text is renamed to a dated name beside it, a database's copy written out as a text the
// whole read takes back, a read's file left where it is; each notice names the file and says
// how many draws the history lacks.
TEST_F(KeptDraws, KeepsTheCopyUnderADatedNameAndSaysWhere) {
    const QString folder = programPath(kDigitHistoryFolder);
    const QString textPath =
        writeText(kDigitHistoryFolder + "/t.txt", {"2004001 123", "2004004 000"});
    DrawsCopy kept = text(textPath, {a, x});
    kept.kind = DrawsCopy::Kind::HistoryText;
    const CopyVerdict verdict = judge(kept);
    const QString told = keepCopy(kept, verdict, kUser);
    EXPECT_FALSE(QFileInfo::exists(textPath));
    const QStringList dated = QDir(folder).entryList({kUser + " 保留 *.TXT"});
    ASSERT_EQ(dated.size(), 1);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folder + "/" + dated[0])))
        << told.toStdString();
    EXPECT_TRUE(told.contains("中有 1 期历史号码是现在的历史号码中没有的")) << told.toStdString();
    EXPECT_TRUE(told.contains("整体读取历史号码文本")) << told.toStdString();

    // A second copy kept within the same second takes a name of its own.
    DrawsCopy copy = text(history().path(), {a, x, y});
    copy.kind = DrawsCopy::Kind::FilterCopy;
    keepCopy(copy, judge(copy), kUser);
    const QStringList written =
        QDir(QFileInfo(history().path()).path()).entryList({kUser + " 保留 *.TXT"});
    ASSERT_EQ(written.size(), 1);
    const auto lines = readGbkLines(QFileInfo(history().path()).path() + "/" + written[0]);
    ASSERT_TRUE(lines);
    EXPECT_EQ(parseWholeHistory(*lines).draws, copy.draws);

    DrawsCopy read = text(writeText("r.txt", {"2004005 111"}), {y});
    read.kind = DrawsCopy::Kind::ReadFile;
    EXPECT_TRUE(keepCopy(read, judge(read), kUser).contains("这个文本保持原样"));
    EXPECT_TRUE(QFileInfo::exists(read.path));
}

// A copy that cannot be kept is left exactly where it was, and the writer is told why.
TEST_F(KeptDraws, ACopyThatCannotBeKeptStaysWhereItWas) {
    const QString textPath = writeText(kDigitHistoryFolder + "/t.txt", {"2004004 000"});
    DrawsCopy kept = text(textPath, {x});
    kept.kind = DrawsCopy::Kind::HistoryText;
    setSaveFaultHook([](const QString&, SaveStep step) { return step == SaveStep::Rename; });
    EXPECT_THROW(keepCopy(kept, judge(kept), kUser), DbError);
    setSaveFaultHook(nullptr);
    EXPECT_EQ(readGbkLines(textPath), QStringList{"2004004 000"});
    EXPECT_TRUE(
        QDir(programPath(kDigitHistoryFolder)).entryList({kUser + " 保留 *.TXT"}).isEmpty());
}

}  // namespace
