// Which copies of the draws the history absorbs, and how one it does not is kept.
#include "history/keeping/kept_draws.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include "history/draws_change.h"
#include "history/history_fixture.h"
#include "history/keeping/kept_notices.h"
#include "history/keeping/replaced_copies.h"
#include "storage/file_hooks.h"
#include "storage/gbk_text.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"
#include "support/box_rules.h"
#include "support/whole_second_disk.h"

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
    // Past the limit, counted as draws: each once, and not where the history holds it.
    const auto past = [&](std::vector<NewDraw> draws, std::vector<NewDraw> beyond) {
        DrawsCopy made = copy(0, false, std::move(draws));
        made.beyondLimit = int(beyond.size());
        made.beyond = std::move(beyond);
        return made;
    };
    DrawsCopy oversized = copy(0, false, {});
    oversized.oversized = true;
    // heldWhole: every line a draw the history holds, not absorbed on a sign alone.
    const struct {
        const char* label;
        DrawsCopy copy;
        bool absorbed;
        int lacking;
        bool heldWhole;
    } cases[] = {
        {"an earlier state of the history", copy(3, true, {x}), true, 0, false},
        {"a number the history never held, its draws all held", copy(5, true, {a, b}), true, 0,
         true},
        {"a number below the history's is not enough", copy(5, true, {a, x, y}), false, 2, false},
        {"the history's own number is not enough once edited", edited, false, 1, false},
        {"the same digits under another issue", copy(0, false, {{2004009, a.digits}}), false, 1,
         false},
        {"lines that are no draws", withBadLines, false, 0, false},
        {"draws past the limit", past({a}, {x, y}), false, 2, false},
        {"draws past the limit the history holds", past({x}, {a, b, c}), false, 1, false},
        {"only the history's draws, the last lines given twice", past({a, b, c}, {b, c}), true, 0,
         true},
        {"a draw given twice past the limit", past({a}, {y, y, x, y}), false, 2, false},
        {"a file too large to read", oversized, false, 0, false},
        {"no draws at all", copy(0, false, {}), true, 0, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        const CopyVerdict verdict = judge(test.copy);
        EXPECT_EQ(verdict.absorbed, test.absorbed);
        EXPECT_EQ(verdict.lacking, test.lacking);
        EXPECT_EQ(verdict.heldWhole, test.heldWhole);
    }
    // The lowest and the highest issue lacking, whatever the lines' order.
    const CopyVerdict unordered = judge(past({a}, {y, x, y}));
    EXPECT_EQ(std::pair(unordered.firstLacking, unordered.lastLacking),
              std::pair(x.issue, y.issue));
}

// A copy let go on a sign (its number, here) goes among the replaced copies, a text moved, a
// database copy written out; one held whole, or whose draws a replaced copy holds already, adds
// nothing. Files leave the folder by what they hold and by the program's own order, never by the
// time in their names: 30 files named in the future stay beside a new one.
TEST_F(KeptDraws, ACopyLetGoOnASignGoesAmongTheReplaced) {
    const QString folder = replacedCopiesFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each holds a draw of its own that nothing else holds.
    for (int n = 1; n <= 30; ++n)
        ASSERT_TRUE(writeGbkLines(
            QDir(folder).filePath(
                kUser +
                QStringLiteral(" 替换 20991231-1200%1.TXT").arg(n, 2, 10, QLatin1Char('0'))),
            {QStringLiteral("20990%1 123").arg(n, 2, 10, QLatin1Char('0'))}));
    const QString others = QDir(folder).filePath(kUser + "乙 替换 20250101-120000.TXT");
    ASSERT_TRUE(writeGbkLines(others, {"2004001 123"}));
    const auto numbered = [this](const QString& path, std::vector<NewDraw> draws) {
        DrawsCopy copy = text(path, std::move(draws));
        copy.kind = DrawsCopy::Kind::HistoryText;
        copy.change = 3;
        copy.numbered = true;
        return copy;
    };
    const QString first = writeText(kDigitHistoryFolder + "/t.txt", {"2004004 000"});
    const DrawsCopy earlier = numbered(first, {x});
    setAsideReplaced(earlier, judge(earlier), kUser);
    EXPECT_FALSE(QFile::exists(first));
    QStringList copies = replacedCopies(kUser);
    ASSERT_EQ(copies.size(), 31) << "the file just put there is the newest, whatever the clock";
    EXPECT_EQ(readGbkLines(copies.last()), QStringList{"2004004 000"});
    EXPECT_TRUE(copies.last().endsWith(" 第1份.TXT")) << copies.last().toStdString();
    EXPECT_TRUE(QFile::exists(others));

    const QString again = writeText(kDigitHistoryFolder + "/u.txt", {"2004004 000"});
    DrawsCopy filterCopy = numbered(programPath(kUser + "/filnum.mdb"), {x, y});
    filterCopy.kind = DrawsCopy::Kind::FilterCopy;
    const DrawsCopy held = numbered(again, {a, b});
    for (const DrawsCopy& copy : {numbered(again, {x}), held, filterCopy})
        setAsideReplaced(copy, judge(copy), kUser);
    EXPECT_TRUE(QFile::exists(again)) << "its draws are there already, or the history holds them";
    copies = replacedCopies(kUser);
    ASSERT_EQ(copies.size(), 31) << "the file of x alone goes: the newer file of x and y holds it";
    EXPECT_EQ(readGbkLines(copies.last()), (QStringList{"2004004 000", "2004005 111"}));
    EXPECT_TRUE(copies.last().endsWith(" 第2份.TXT")) << copies.last().toStdString();
}

// Which files a tidy lets go: those whose every draw the history, a kept file or a newer file of
// the folder holds, and those older than 90 days (by name and by times) with 30 newer beside
// them; never another user's.
TEST_F(KeptDraws, TheReplacedCopiesGoOnlyWhereTheirDrawsStayElsewhere) {
    const QString folder = replacedCopiesFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    WholeSecondDisk disk(folder, 8 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    const auto put = [&folder](const QString& name, const QStringList& lines) {
        const QString path = QDir(folder).filePath(kUser + " 替换 " + name);
        EXPECT_TRUE(writeGbkLines(path, lines));
        return path;
    };
    const QString old = QDateTime::currentDateTime().addDays(-100).toString("yyyyMMdd-HHmmss");
    const QString recent = QDateTime::currentDateTime().addDays(-10).toString("yyyyMMdd-HHmmss");
    const struct {
        const char* label;
        int newer;  // files of other draws after it
        QString name;
        QStringList lines;
        QString keptLines;  // a kept file of the user's holds these
        bool stays;
    } cases[] = {
        {"only the history's draws",
         0,
         recent + " 第1份.TXT",
         {"2004001 123", "2004002 456"},
         {},
         false},
        {"a draw only it holds",
         0,
         recent + " 第1份.TXT",
         {"2004001 123", "2004004 000"},
         {},
         true},
        {"a draw a kept file holds",
         0,
         recent + " 第1份.TXT",
         {"2004004 000"},
         "2004004 000",
         false},
        {"a draw an older file holds", -1, recent + " 第2份.TXT", {"2004004 000"}, {}, true},
        {"a name from before the numbers, a draw a newer file holds",
         1,
         recent + ".TXT",
         {"2004004 000"},
         {},
         false},
        {"100 days old, 30 newer", 30, old + " 第1份.TXT", {"2004005 111"}, {}, false},
        {"100 days old, 29 newer", 29, old + " 第1份.TXT", {"2004005 111"}, {}, true},
        {"10 days old, 40 newer", 40, recent + " 第1份.TXT", {"2004005 111"}, {}, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(QDir(folder).filePath(name)));
        for (const QString& kept : QDir(programPath(kDigitHistoryFolder)).entryList({"*保留*"}))
            QFile::remove(programPath(kDigitHistoryFolder + "/" + kept));
        const QString file = put(test.name, test.lines);
        // Untouched since the time in its name, as a copy the program let go then.
        if (test.name.startsWith(old)) {
            ASSERT_EQ(disk.setTimesBack({file}, 100 * 86400LL), QString());
        }
        // The newer files: one that holds x (after "an older file" case: one before it), and
        // files of draws of their own.
        if (test.newer < 0) put(recent + " 第1份.TXT", {"2004004 000"});
        for (int n = 1; n <= test.newer; ++n)
            put(recent + QStringLiteral(" 第%1份.TXT").arg(n + 1),
                {n == 1 ? "2004004 000"
                        : QStringLiteral("20060%1 999").arg(n, 2, 10, QLatin1Char('0'))});
        if (!test.keptLines.isEmpty())
            writeText(kDigitHistoryFolder + "/" + kUser + " 保留 20260101-120000.TXT",
                      {test.keptLines});
        const QString othersFile = QDir(folder).filePath(kUser + "乙 替换 " + old + " 第1份.TXT");
        ASSERT_TRUE(writeGbkLines(othersFile, {"2004001 123"}));
        tidyReplacedCopies(kUser, drawKeysOf({a, b, c}));
        EXPECT_EQ(QFile::exists(file), test.stays);
        EXPECT_TRUE(QFile::exists(othersFile));
    }
}

// Where the history's draws and the copy's go together, the kept file holds both by issue, so
// that one whole read of it brings every draw back; a copy holding anything else is kept as it
// is (a text renamed, a read's file left where it is). Each notice names the file and says how
// many draws the history lacks.
TEST_F(KeptDraws, KeepsTheCopySoThatOneReadBringsItsDrawsBack) {
    const QString folder = programPath(kDigitHistoryFolder);
    const auto keptIn = [](const QString& in) {
        QStringList paths;
        for (const QString& name : QDir(in).entryList({kUser + " 保留 *.TXT"}))
            paths << QDir(in).filePath(name);
        return paths;
    };
    const auto keep = [this](DrawsCopy::Kind kind, const QString& path, std::vector<NewDraw> draws,
                             const QStringList& skipped = {}) {
        DrawsCopy copy = text(path, std::move(draws));
        copy.kind = kind;
        copy.unreadable = int(skipped.size());
        copy.skipped = skipped;
        return keepCopy(copy, judge(copy), kUser);
    };
    const QStringList together{"2004001 123", "2004002 456", "2004003 789", "2004004 000"};
    const struct {
        const char* label;
        DrawsCopy::Kind kind;
        QStringList lines;
        std::vector<NewDraw> draws;
        QStringList skipped;
        QStringList keptLines;  // empty: the file kept is the copy itself
        bool copyStays;
        QStringList said;
    } cases[] = {
        {"a text of draws",
         DrawsCopy::Kind::HistoryText,
         {"2004004 000", "2004001 123"},
         {x, a},
         {},
         together,
         false,
         {"中有 1 期", "已与现在的历史号码合在一起另存为", "请用“读取历史”整体读取", "再读取一次",
          "包括现在没有的这 1 期（第 2004004 期）"}},
        {"a text with a line that is no draw",
         DrawsCopy::Kind::HistoryText,
         {"2004004 000", "2004005 1x1"},
         {x},
         {"2004005 1x1"},
         together,
         false,
         {"请用“读取历史”整体读取", "即可读回这 4 期历史号码", "1 行不是历史号码，原文本另存为"}},
        {"a text whose only lack is a line that is no draw",
         DrawsCopy::Kind::HistoryText,
         {"2004001 123", "2004005 1x1"},
         {a},
         {"2004005 1x1"},
         {},
         false,
         {"中有 1 行不是历史号码，已另存为"}},
        {"a read's file of draws",
         DrawsCopy::Kind::ReadFile,
         {"2004004 000"},
         {x},
         {},
         together,
         true,
         {"请用“读取历史”整体读取", "即可读回这 4 期历史号码"}},
        {"a read's file giving an issue other digits",
         DrawsCopy::Kind::ReadFile,
         {"2004002 999"},
         {{2004002, {9, 9, 9}}},
         {},
         {},
         true,
         {"这个文本保持原样", "第 2004002 期现在的历史号码为 456"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        const QString path = writeText(kDigitHistoryFolder + "/t.txt", test.lines);
        const QString told = keep(test.kind, path, test.draws, test.skipped);
        for (const QString& said : test.said)
            EXPECT_TRUE(told.contains(said)) << told.toStdString();
        // Advice to read a file back only where reading it brings draws back.
        if (!test.said.join(' ').contains("请用“读取历史”整体读取")) {
            EXPECT_FALSE(told.contains("用“读取历史”整体读取")) << told.toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(path), test.copyStays);
        QStringList kept = keptIn(folder);
        // A text's lines that are no draws stay in the text itself, kept as it is beside the
        // draws: a read of those then takes every line, and vouches for its file.
        if (!test.skipped.isEmpty() && !test.keptLines.isEmpty()) {
            ASSERT_EQ(kept.size(), 2);
            const qsizetype original = readGbkLines(kept[0]) == test.lines ? 0 : 1;
            EXPECT_EQ(readGbkLines(kept[original]), test.lines);
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(kept[original])))
                << told.toStdString();
            QFile::remove(kept.takeAt(original));
        }
        if (test.keptLines.isEmpty() && test.copyStays) {
            EXPECT_TRUE(kept.isEmpty());
        } else {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(kept[0]))) << told.toStdString();
            EXPECT_EQ(readGbkLines(kept[0]),
                      test.keptLines.isEmpty() ? test.lines : test.keptLines);
            QFile::remove(kept[0]);
        }
        QFile::remove(path);
    }

    // A database's copy is written out as a text in its folder; a second copy kept within the
    // same second takes a name of its own; a copy whose draws a file kept before holds already
    // is kept once.
    const QString userFolder = QFileInfo(history().path()).path();
    EXPECT_FALSE(keep(DrawsCopy::Kind::FilterCopy, history().path(), {a, x, y}).isEmpty());
    EXPECT_FALSE(
        keep(DrawsCopy::Kind::FilterCopy, history().path(), {a, b, c, {2004006, {2, 2, 2}}})
            .isEmpty());
    EXPECT_EQ(keptIn(userFolder).size(), 2);
    EXPECT_TRUE(keep(DrawsCopy::Kind::FilterCopy, history().path(), {a, x}).isEmpty());
    EXPECT_EQ(keptIn(userFolder).size(), 2);
}

// A text edited by hand that gives an issue other digits and adds draws the history lacks: the
// notice counts the clashing draws and the added ones apart, names the added ones by issue, and
// its advice is one whole read of the kept file, which takes the digits of the clashing issues
// from it and brings the added draws back. Only where that read would replace other draws of the
// history does it advise none, and it still names the added draws.
TEST_F(KeptDraws, AClashingNoticeNamesTheDrawsTheTextAdds) {
    const NewDraw clash{b.issue, {9, 9, 9}};
    const NewDraw earlier{2004000, {5, 5, 5}};
    const QString clashSaid =
        "其中有 1 期的号码与现在的历史号码不同"
        "（第 2004002 期现在的历史号码为 456，该文本中为 999）";
    const QString check =
        "请核对后再决定：如该文本中的号码是对的，可用“读取历史”整体读取这个文本，";
    const struct {
        const char* label;
        std::vector<NewDraw> draws;
        int lacking;
        QString told;  // what follows the kept file's name
    } cases[] = {
        {"a clash alone",
         {a, clash, c},
         1,
         clashSaid + "。" + check + "读取后这 1 期以该文本为准。"},
        {"a clash and two draws added after the history",
         {a, clash, c, x, y},
         3,
         clashSaid + "，其余 2 期（第 2004004 期至第 2004005 期）的期号是现在的历史号码中没有的。" +
             check + "读回其余的 2 期，读取后号码不同的这 1 期以该文本为准。"},
        {"a draw added on each side of the clash",
         {earlier, a, clash, c, x},
         3,
         clashSaid + "，其余 2 期（第 2004000 期至第 2004004 期）的期号是现在的历史号码中没有的。" +
             check + "读回其余的 2 期，读取后号码不同的这 1 期以该文本为准。"},
        {"a clash and an added draw, the history's first and last draws left out",
         {clash, x},
         2,
         clashSaid + "，其余 1 期（第 2004004 期）的期号是现在的历史号码中没有的。"
                     "一次“读取历史”不能同时读回这 2 期和现在的 3 期历史号码："
                     "整体读取这个文本会以其中的历史号码代替现在的，"
                     "现在的历史号码中有 3 期不在这个文本中，就会不见，"
                     "因此请不要整体读取这个文本；"
                     "这 2 期（第 2004002 期至第 2004004 期）保存在这个文本中。"
                     "要读回这 2 期，请把这个文本中这 2 期的行复制到历史号码文本中："
                     "用“历史管理”中的“选择修改历史号码文本”打开历史号码文本，"
                     "把这些行按期号放在各自的位置（上早下晚），"
                     "号码不同的 1 期核对后只留号码对的一行，"
                     "保存后用“历史管理”中的“整体读取历史号码文本”选择历史号码文本整体读取。"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        DrawsCopy copy = text(writeText(k3dHistoryFolder + "/t.txt", {"2004002 999"}), test.draws);
        copy.kind = DrawsCopy::Kind::HistoryText;
        const CopyVerdict verdict = judge(copy);
        EXPECT_EQ(verdict.lacking, test.lacking);
        const QString told = keepCopy(copy, verdict, kUser);
        const QStringList kept =
            QDir(programPath(k3dHistoryFolder)).entryList({kUser + " 保留 *.TXT"});
        ASSERT_EQ(kept.size(), 1);
        const QString keptPath = shownPath(programPath(k3dHistoryFolder + "/" + kept[0]));
        const QString said =
            QStringLiteral("%1中有 %2 期历史号码是现在的历史号码中没有的，已另存为 %3。")
                .arg(describeCopy(copy))
                .arg(test.lacking)
                .arg(keptPath) +
            test.told;
        EXPECT_EQ(told.toStdString(), said.toStdString());
        EXPECT_EQ(boxRuleBreachesOnScreens({told}).join('\n').toStdString(), "");
        QFile::remove(programPath(k3dHistoryFolder + "/" + kept[0]));
    }
}

// Where no whole read of the kept file brings the draws the history lacks back without replacing
// some of the history's, the notice still says how each comes back: an append read of the kept
// file where that takes exactly them (each above the history's last issue, no issue twice, none
// the user removed), else their lines copied into the history text, which is then read whole.
// An append read of a file that is not read where it stands asks the rename question first.
TEST_F(KeptDraws, ANoticeAdvisingNoWholeReadSaysHowItsDrawsComeBack) {
    const NewDraw earlier{2004000, {5, 5, 5}};
    const QString stays =
        "一次“读取历史”不能同时读回这 1 期和现在的 3 期历史号码："
        "整体读取这个文本会以其中的历史号码代替现在的，"
        "现在的历史号码中有 2 期不在这个文本中，就会不见，因此请不要整体读取这个文本；"
        "这 1 期（第 %1 期）保存在这个文本中。";
    const QString append = "请用“历史管理”中的“追加读取历史号码文本”读取这个文本%1，读回这 1 期。";
    const QString byHand =
        "要读回这 1 期，请把这个文本中这 1 期的行复制到历史号码文本中："
        "用“历史管理”中的“选择修改历史号码文本”打开历史号码文本，"
        "把这些行按期号放在各自的位置（上早下晚），"
        "保存后用“历史管理”中的“整体读取历史号码文本”选择历史号码文本整体读取。";
    const QString renameAsked = "（读取时如问是否将 " + shownName(historyTextName(kUser)) +
                                " 改名，请点“确定”，再读取一次）";
    const struct {
        const char* label;
        DrawsCopy::Kind kind;
        std::vector<NewDraw> draws;
        std::vector<NewDraw> removed;  // from the history after the copy was made
        QString told;                  // what follows the kept file's name
    } cases[] = {
        {"a line given twice, a draw added after the history's last",
         DrawsCopy::Kind::HistoryText,
         {b, b, x},
         {},
         stays.arg(x.issue) + append.arg(QString())},
        {"a line given twice, a draw added before the history's last",
         DrawsCopy::Kind::HistoryText,
         {earlier, b, b},
         {},
         stays.arg(earlier.issue) + byHand},
        {"a draw added after one the user removed, which an append read would bring back too",
         DrawsCopy::Kind::HistoryText,
         {b, b, y, x},
         {y},
         stays.arg(x.issue) + byHand},
        {"a read's file beside a file of the history text's name",
         DrawsCopy::Kind::ReadFile,
         {b, b, x},
         {},
         stays.arg(x.issue) + append.arg(renameAsked)},
    };
    const QString folder = programPath(k3dHistoryFolder);
    ASSERT_TRUE(writeGbkLines(folder + "/" + historyTextName(kUser), {"2004001 123"}));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        DrawsCopy copy = text(writeText(k3dHistoryFolder + "/t.txt", {"2004002 456"}), test.draws);
        copy.kind = test.kind;
        const CopyVerdict verdict = judgeByDraws(copy, {a, b, c}, test.removed);
        ASSERT_EQ(verdict.lacking, 1);
        const QString told = keepCopy(copy, verdict, kUser);
        const QStringList kept = QDir(folder).entryList({kUser + " 保留 *.TXT"});
        const QString keptPath =
            test.kind == DrawsCopy::Kind::ReadFile ? copy.path : folder + "/" + kept.value(0);
        const QString said =
            QStringLiteral("%1中有 1 期历史号码是现在的历史号码中没有的，%2。")
                .arg(describeCopy(copy))
                .arg(test.kind == DrawsCopy::Kind::ReadFile
                         ? QStringLiteral("这个文本保持原样")
                         : QStringLiteral("已另存为 %1").arg(shownPath(keptPath))) +
            test.told;
        EXPECT_EQ(told.toStdString(), said.toStdString());
        EXPECT_EQ(boxRuleBreachesOnScreens({told}).join('\n').toStdString(), "");
        for (const QString& name : kept) QFile::remove(folder + "/" + name);
        QFile::remove(copy.path);
    }
}

// Texts past the limit, as hand edits leave them. The notice counts draws, each once, lacking
// only where the history lacks them, names their lowest and highest issue whatever the lines'
// order, never one issue twice in a row, and keeps the box rules.
TEST_F(KeptDraws, ANoticePastTheLimitCountsDrawsNotLines) {
    std::vector<NewDraw> held, newer;
    for (int n = 1; n <= kMaxDraws; ++n) held.push_back({2001000 + n, {n % 10, n / 10 % 10, 1}});
    for (int n = 1; n <= 6; ++n) newer.push_back({2009000 + n, {n, n, n}});
    const auto at = [&held](int fromEnd) { return held[kMaxDraws - fromEnd]; };
    std::vector<NewDraw> newerOnTop = newer;
    newerOnTop.insert(newerOnTop.end(), held.begin(), held.end() - 6);
    const struct {
        const char* label;
        std::vector<NewDraw> draws, beyond;
        int lacking;
        QStringList said;
    } cases[] = {
        {"six newer draws pasted at the top, the history's newest six past the limit out of "
         "order, a newer line given twice",
         newerOnTop,
         {at(1), at(6), at(5), at(4), at(3), at(2), newer.back()},
         6,
         {"中有 6 期历史号码是现在的历史号码中没有的", "这个文本有 4102 期历史号码",
          "其后的 6 期（第 2005091 期至第 2005096 期）不会读入",
          "这 6 期（第 2009001 期至第 2009006 期）保存在这个文本中。"
          "要读回这 6 期，请把这个文本中这 6 期的行复制到历史号码文本中："
          "用“历史管理”中的“选择修改历史号码文本”打开历史号码文本，"
          "把这些行按期号放在各自的位置（上早下晚），"
          "再删去最上面的 6 行（最早的 6 期，每行一期），保存后用"}},
        {"one newer draw past the limit",
         held,
         {newer[0]},
         1,
         {"这个文本有 4097 期历史号码", "其后的 1 期（第 2009001 期）不会读入",
          "这 1 期保存在这个文本中。要读回这 1 期，",
          "再删去最上面的 1 行（最早的 1 期，每行一期）"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        DrawsCopy copy =
            text(writeText(kDigitHistoryFolder + "/t.txt", {"2009001 111"}), test.draws);
        copy.kind = DrawsCopy::Kind::HistoryText;
        copy.beyond = test.beyond;
        copy.beyondLimit = int(copy.beyond.size());
        const CopyVerdict verdict = judgeByDraws(copy, held);
        EXPECT_EQ(verdict.lacking, test.lacking);
        const QString told = keepCopy(copy, verdict, kUser);
        for (const QString& said : test.said)
            EXPECT_TRUE(told.contains(said)) << said.toStdString() << "\n" << told.toStdString();
        EXPECT_EQ(boxRuleBreachesOnScreens({told}).join('\n').toStdString(), "");
        for (const QString& name : QDir(programPath(kDigitHistoryFolder)).entryList(QDir::Files))
            QFile::remove(QDir(programPath(kDigitHistoryFolder)).filePath(name));
    }
}

// A copy is passed over as kept before only where a file under one of the user's own kept names
// holds its draws: a name holding "[", "*" or "?" takes no other user's file, and a file of
// another form is no kept file.
TEST_F(KeptDraws, OnlyTheUsersOwnKeptFilesHoldWhatWasKeptBefore) {
    const struct {
        const char* user;
        const char* other;  // a file holding the copy's draws
        bool keptBefore;
    } cases[] = {
        {"[张三]", "张 保留 20240101-000000.TXT", false},
        {"张*", "张三 保留 20240101-000000.TXT", false},
        {"张?", "张三 保留 20240101-000000-2.TXT", false},
        {"张三", "张三 保留 说明.TXT", false},
        {"张三", "张三 保留 20240101-000000-2.TXT", true},
    };
    QDir folder(programPath(kDigitHistoryFolder));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.other);
        const QString user = QString::fromUtf8(test.user);
        writeText(kDigitHistoryFolder + "/" + test.other, {"2004004 000"});
        DrawsCopy copy = text(writeText(kDigitHistoryFolder + "/t.txt", {"2004004 000"}), {x});
        copy.kind = DrawsCopy::Kind::HistoryText;
        EXPECT_EQ(keepCopy(copy, judge(copy), user).isEmpty(), test.keptBefore);
        QStringList kept = folder.entryList(QDir::Files);
        kept = kept.filter(QRegularExpression("^" + QRegularExpression::escape(user) + " 保留 2"));
        kept.removeOne(test.other);
        EXPECT_EQ(kept.size(), test.keptBefore ? 0 : 1) << kept.join(", ").toStdString();
        for (const QString& name : folder.entryList(QDir::Files)) folder.remove(name);
    }
}

// A notice is stored before its file is made and forgotten once its box is answered: a process
// ended in between, or while the box is up (which closes it unanswered), leaves it to the next
// start, unless its file never came to be.
TEST_F(KeptDraws, ANoticeOutlivesAProcessEndedBeforeItsBox) {
    DrawsCopy copy = text(writeText(kDigitHistoryFolder + "/t.txt", {"2004004 000"}), {x});
    copy.kind = DrawsCopy::Kind::HistoryText;
    const QString told = keepCopy(copy, judge(copy), kUser);
    EXPECT_EQ(leftKeptNotices(kUser), QStringList{told});
    ui_.messageAnswers = {MsgResult::Unanswered};
    tellKept(told);
    EXPECT_EQ(leftKeptNotices(kUser), QStringList{told});
    tellKept(told);
    EXPECT_EQ(ui_.messages.back().markedText, told);
    EXPECT_TRUE(leftKeptNotices(kUser).isEmpty());

    storeKeptNotice(kUser, programPath("never made.TXT"), "told of nothing");
    EXPECT_TRUE(leftKeptNotices(kUser).isEmpty());
    EXPECT_TRUE(settings().keys(kUser, "KeptNotices").isEmpty());
}

// A move is proven without reading whole a file far larger than any history text: by what the
// file system says of it, which the move keeps and no other file shares.
TEST_F(KeptDraws, AMoveOfAFileTooLargeForAHistoryTextIsProvenWithoutReadingIt) {
    const QString from = writeText(kDigitHistoryFolder + "/big.TXT", {"2004004 000"});
    const QString to = programPath(kDigitHistoryFolder + "/moved.TXT");
    ASSERT_TRUE(QFile::resize(from, qint64(4) << 30));
    const QString other = writeText(kDigitHistoryFolder + "/other.TXT", {"2004004 000"});
    ASSERT_TRUE(QFile::resize(other, qint64(4) << 30));
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "never moved, another file of its size put there");
        QElapsedTimer stored;
        stored.start();
        storeMoveNotice(kUser, from, to, "moved");
        EXPECT_LT(stored.elapsed(), 1000) << "the file was read whole";
        // The mark names no device: a disk plugged in again after a kill may get another. An
        // older version's mark, which named it, is read all the same.
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(from).constData(), &status), 0);
        QString markKey, mark;
        for (const QString& key : settings().keys(kUser, "KeptNotices"))
            if (key.endsWith("Moved")) markKey = key;
        mark = settings().get(kUser, "KeptNotices", markKey);
        const QString file = QStringLiteral(":file %1 ").arg(qulonglong(status.st_ino));
        ASSERT_TRUE(mark.contains(file)) << mark.toStdString();
        if (moved)
            settings().set(kUser, "KeptNotices", markKey,
                           mark.replace(file, QStringLiteral(":file %1 %2 ")
                                                  .arg(qulonglong(status.st_dev))
                                                  .arg(qulonglong(status.st_ino))));
        ASSERT_TRUE(QFile::rename(moved ? from : other, to));
        EXPECT_EQ(leftKeptNotices(kUser), moved ? QStringList{"moved"} : QStringList());
        ASSERT_TRUE(QFile::rename(to, moved ? from : other));
    }
}

// A copy that cannot be kept is left exactly where it was, and the writer is told why.
// A copy kept in part, its draws the user removed left out of the kept file of both, puts those
// among the replaced copies: a filter copy as a text does.
TEST_F(KeptDraws, ACopyKeptInPartPutsItsRemovedDrawsAmongTheReplaced) {
    for (const DrawsCopy::Kind kind : {DrawsCopy::Kind::FilterCopy, DrawsCopy::Kind::HistoryText}) {
        SCOPED_TRACE(int(kind));
        ASSERT_TRUE(QDir(replacedCopiesFolder()).removeRecursively());
        for (const QString& name :
             QDir(programPath(kDigitHistoryFolder)).entryList({"*保留*"}, QDir::Files))
            ASSERT_TRUE(QFile::remove(programPath(kDigitHistoryFolder + "/" + name)));
        const QString path = kind == DrawsCopy::Kind::FilterCopy
                                 ? programPath(kDigitHistoryFolder + "/filnum.mdb")
                                 : writeText(kDigitHistoryFolder + "/t.txt",
                                             {"2004001 123", "2004004 000", "2004005 111"});
        DrawsCopy copy = text(path, {a, x, y});
        copy.kind = kind;
        const CopyVerdict verdict = judgeByDraws(copy, {a, b, c}, {y});
        ASSERT_FALSE(verdict.together.empty());
        EXPECT_FALSE(keepCopy(copy, verdict, kUser).isEmpty());
        const QStringList copies = replacedCopies(kUser);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(readGbkLines(copies.last())->contains("2004005 111"));
    }
}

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
