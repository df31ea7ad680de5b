// Manual entry through the three digit boxes: the focus protocol, the stored draw in every
// place, the settings section, the rewritten history text and the guards.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include "history/history_text_record.h"
#include "history/keeping/replaced_copies.h"
#include "history/manual_entry.h"
#include "history_fixture.h"
#include "storage/gbk_text.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"
#include "support/box_rules.h"
#include "support/privileges.h"
#include "support/whole_second_disk.h"

namespace {

using Action = EntryResult::Action;

class ManualEntry : public HistoryFixture {
  protected:
    EntryResult type(const char* a, const char* b, const char* c, int box = 3) {
        return entryBoxChanged(box,
                               {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c)},
                               history(), filnum());
    }
    QString typedDigit(int section, int key) {
        return settings().get(QStringLiteral("FDL") + kUser, QString::number(section),
                              QString::number(key));
    }
};

TEST_F(ManualEntry, FocusProtocol) {
    struct Case {
        int box;
        const char* texts[3];
        Action action;
        int focus;
    };
    const Case cases[] = {
        {1, {"5", "_", "_"}, Action::Focus, 2},
        {2, {"5", "7", "_"}, Action::Focus, 3},
        {2, {"_", "7", "_"}, Action::Focus, 1},  // back to box 1, the digit stays
        {3, {"_", "_", "7"}, Action::Focus, 1},
        {3, {"", "4", "7"}, Action::Focus, 1},
        {3, {"5", "_", "7"}, Action::Focus, 2},  // box 2 empty: nothing stored
        {3, {"5", "+", "7"}, Action::Focus, 2},
        {2, {"5", "1", "2"}, Action::Focus, 3},    // only box 3 completes a draw
        {1, {"_", "4", "7"}, Action::Ignored, 0},  // erased
        {2, {"5", "+", "_"}, Action::Ignored, 0},
        {3, {"5", "4", "-"}, Action::Ignored, 0},
        {3, {"5", "4", ""}, Action::Ignored, 0},
        {3, {"5", "4", "12"}, Action::Ignored, 0},
    };
    for (const Case& c : cases) {
        g.HistoryGridBuilt = true;
        const EntryResult r = type(c.texts[0], c.texts[1], c.texts[2], c.box);
        const std::string label =
            std::to_string(c.box) + " " + c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2];
        EXPECT_EQ(r.action, c.action) << label;
        EXPECT_EQ(r.focusBox, c.focus) << label;
        EXPECT_FALSE(r.view) << label;
        EXPECT_EQ(g.HistoryGridBuilt, c.action == Action::Ignored) << label;
    }
    EXPECT_EQ(g.DrawCount, 0);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 0);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ManualEntry, FirstDrawOfAnEmptyHistory) {
    const EntryResult r = type("3", "5", "4");
    ASSERT_EQ(r.action, Action::Stored);
    EXPECT_EQ(r.focusBox, 1);
    ASSERT_TRUE(r.view);
    EXPECT_EQ(r.view->prompt, QStringLiteral("在右输入2 期历史号码:"));
    EXPECT_TRUE(r.view->historyCommandsEnabled);
    EXPECT_EQ(r.view->gridRows, 2);
    EXPECT_EQ(r.view->percentLabels[1][3], QStringLiteral("100"));
    EXPECT_EQ(r.view->percentLabels[1][5], QStringLiteral("0"));

    EXPECT_EQ(storedDraws(), (std::vector<NewDraw>{{1, {3, 5, 4}}}));
    EXPECT_EQ(rows(history(), QStringLiteral("Ylqs")), 1);
    EXPECT_EQ(rows(*filnum(), QStringLiteral("fig")), 1);
    EXPECT_EQ(g.Params.ParamZnumY[1], 3);  // every omission 1 before the first draw
    EXPECT_EQ(g.Params.ParamYlZfnum[1], 0);
    EXPECT_EQ(gailvRow(3)[0], 100);
    EXPECT_EQ(fileBytes(userHistoryTextPath(kUser)), QByteArray("0000001 354\r\n"));
    EXPECT_EQ(typedDigit(1, 1), QStringLiteral("3"));
    EXPECT_EQ(typedDigit(1, 2), QStringLiteral("5"));
    EXPECT_EQ(typedDigit(1, 3), QStringLiteral("4"));
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ManualEntry, NextIssueTextRewriteAndTheLimit) {
    QStringList lines = *readGbkLines(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt"));
    lines.removeLast();
    ASSERT_TRUE(
        AppendDraws(history(), filnum(), parseWholeHistory(lines).draws, AppendMode::ReplaceHistory)
            .ok());
    const int32_t last = g.DrawDigits[4095][0];

    const EntryResult r = type("3", "5", "4");
    ASSERT_EQ(r.action, Action::Stored);
    EXPECT_EQ(g.DrawDigits[4096][0], last + 1);
    EXPECT_EQ(r.view->prompt, QStringLiteral("在右输入%1 期历史号码:").arg(last + 2));
    EXPECT_EQ(r.view->gridRows, 4097);
    EXPECT_EQ(historyGridText(4096, 0), QStringLiteral("4096期"));
    EXPECT_EQ(historyGridText(4096, 1), QString::number(last + 1));
    EXPECT_EQ(historyGridText(4096, 3), QStringLiteral("5"));
    EXPECT_EQ(typedDigit(4096, 2), QStringLiteral("5"));

    lines << QStringLiteral("%1 354").arg(last + 1);
    const QByteArray expected = toGbk(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(fileBytes(userHistoryTextPath(kUser)), expected);

    // The history is full: refused with a message, nothing changes.
    const auto omission = g.CurrentOmission;
    const EntryResult refused = type("1", "2", "3");
    EXPECT_EQ(refused.action, Action::Refused);
    EXPECT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(g.DrawCount, 4096);
    EXPECT_EQ(g.CurrentOmission, omission);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 4096);
    EXPECT_EQ(fileBytes(userHistoryTextPath(kUser)), expected);
}

// At 4096 draws the box says how to go on, naming the commands as the menu shows them and a
// text that holds the history's draws: the history text once an entry wrote it, the file a whole
// read took while the history text still holds the draws the read replaced, and, where neither
// stands any more, the history text written for the box. A text with draws past the limit, or
// with lines other than draws above the first, says how many lines at its top must go and how
// many of them are draws. Followed once (that many of the oldest lines deleted at the
// top of that text, the text read whole), the next draw is taken, and nothing more is told.
TEST_F(ManualEntry, AFullHistorySaysHowToGoOnAndTheWayWorks) {
    const QStringList fixture = *readGbkLines(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt"));
    const QString readFolder = programPath(k3dHistoryFolder);
    const QString readFile = QDir(readFolder).filePath(historyTextName(kUser));
    const QString ownText = userHistoryTextPath(kUser);
    // The player clears the folder the reads take their files from.
    const auto clearReadFolder = [&] {
        for (const QString& name : QDir(readFolder).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(QDir(readFolder).filePath(name)));
    };
    const auto readWhole = [&](const QStringList& lines) {
        clearReadFolder();
        ASSERT_TRUE(read(ReadKind::Whole, writeText(k3dHistoryFolder + "/h.txt", lines)));
    };
    QStringList longer = fixture;  // three draws past the limit at the bottom
    for (int n = 1; n <= 3; ++n)
        longer << historyTextLine(fixture.last().left(7).toInt() + n, {n, n, 0});
    // The same with a title above its draws and a blank line among the oldest, as texts from
    // elsewhere have: the lines to go count them.
    QStringList titled = longer;
    titled.insert(2, QString());
    titled.prepend(QStringLiteral("3D 历史开奖号码"));
    // Titles above exactly 4096 draws: deleting as many lines as draws must go takes titles only.
    const QStringList titledAtTheLimit =
        QStringList{QStringLiteral("3D历史号码"), QStringLiteral("期号 号码"), QString()} + fixture;
    const struct {
        const char* label;
        std::function<void()> fill;  // up to 4096 draws
        QString text;                // the text the box names
        QString opens;               // how the box says to open it
        int mustGo;                  // the top lines the box says must go; 0: as the player likes
        int drawsAmong;              // how many of them the box says are draws
    } cases[] = {
        {"typed up to the limit",
         [&] {
             ASSERT_TRUE(AppendDraws(history(), filnum(), parseWholeHistory(fixture.mid(1)).draws,
                                     AppendMode::ReplaceHistory)
                             .ok());
             ASSERT_EQ(type("3", "5", "4").action, Action::Stored);
         },
         ownText, QStringLiteral("“历史管理”中的“选择修改历史号码文本”"), 0, 0},
        {"typed up to the limit into a text linked in from a folder of the player's",
         [&] {
             const QString linked = dir_.filePath(QStringLiteral("同步/我的 3D号码.TXT"));
             ASSERT_TRUE(QDir(QFileInfo(linked).path()).removeRecursively());
             ASSERT_TRUE(QDir().mkpath(QFileInfo(linked).path()));
             ASSERT_TRUE(writeGbkLines(linked, {}));
             ASSERT_TRUE(QFile::link(linked, ownText));
             ASSERT_TRUE(AppendDraws(history(), filnum(), parseWholeHistory(fixture.mid(1)).draws,
                                     AppendMode::ReplaceHistory)
                             .ok());
             ASSERT_EQ(type("3", "5", "4").action, Action::Stored);
         },
         ownText, QStringLiteral("“历史管理”中的“选择修改历史号码文本”"), 0, 0},
        {"read whole over an older history", [&] { readWhole(fixture); }, readFile,
         QStringLiteral("上次整体读取的文本"), 0, 0},
        {"read whole from a text of more than 4096 lines", [&] { readWhole(longer); }, readFile,
         QStringLiteral("上次整体读取的文本"), 4, 4},
        {"read whole from a titled text of more than 4096 lines", [&] { readWhole(titled); },
         readFile, QStringLiteral("上次整体读取的文本"), 6, 4},
        {"read whole from a titled text of 4096 draws", [&] { readWhole(titledAtTheLimit); },
         readFile, QStringLiteral("上次整体读取的文本"), 4, 1},
        {"read whole, the file read deleted since, no history text",
         [&] {
             readWhole(fixture);
             clearReadFolder();
         },
         ownText, QStringLiteral("“历史管理”中的“选择修改历史号码文本”"), 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        // Each row starts from the history the row before left, without its texts.
        ASSERT_TRUE(QDir(programPath(kDigitHistoryFolder)).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(programPath(kDigitHistoryFolder)));
        clearReadFolder();
        test.fill();
        ASSERT_EQ(g.DrawCount, 4096);
        ui_.messages.clear();
        ASSERT_EQ(type("1", "2", "3").action, Action::Refused);
        const QString told = ui_.lastMessage();
        const QString mustGo =
            test.mustGo > 0 ? QStringLiteral("删去最上面的至少 %1 行（").arg(test.mustGo) +
                                  (test.mustGo > test.drawsAmong ? "其中有" : "") +
                                  QStringLiteral("最早的 %1 期，每行一期").arg(test.drawsAmong)
                            : QStringLiteral("删去最上面的几行（最早的几期，每行一期）");
        for (const QString& step :
             {test.opens, test.text, mustGo, QStringLiteral("“整体读取历史号码文本”")})
            EXPECT_TRUE(told.contains(step)) << step.toStdString() << "\n" << told.toStdString();
        EXPECT_TRUE(boxRuleBreachesOnScreens({ui_.messages.back().markedText}).isEmpty());

        // The text the box names, as the player follows it: as many lines deleted at its top as
        // the box says, one where it leaves the count to the player.
        const std::optional<QStringList> named = readGbkLines(test.text);
        ASSERT_TRUE(named) << "no text at " << test.text.toStdString();
        EXPECT_EQ(parseWholeHistory(*named).draws, memoryDraws());
        QStringList lines = *named;
        const QRegularExpressionMatch count =
            QRegularExpression(QStringLiteral("删去最上面的至少 (\\d+) 行")).match(told);
        const int removed = count.hasMatch() ? count.captured(1).toInt() : 1;
        const size_t dropped = parseWholeHistory(lines.mid(0, removed)).draws.size();
        lines.remove(0, removed);
        ASSERT_TRUE(writeGbkLines(test.text, lines));
        const int32_t next = lines.last().left(7).toInt() + 1;
        ui_.messages.clear();
        ASSERT_TRUE(read(ReadKind::Whole, test.text));
        ASSERT_EQ(type("1", "2", "3").action, Action::Stored);
        EXPECT_EQ(g.DrawCount, 4096);
        EXPECT_EQ(g.DrawDigits[4096][0], next);
        // The read's question, and the box that names the draws it dropped and where they are now.
        ASSERT_EQ(ui_.messages.size(), 2u) << ui_.messages[1].text.toStdString();
        EXPECT_TRUE(ui_.messages[1].text.startsWith(
            QStringLiteral("整体读取后，原来的历史号码中有 %1 期").arg(dropped)))
            << ui_.messages[1].text.toStdString();
        EXPECT_TRUE(ui_.messages[1].text.contains(replacedCopiesFolder()))
            << ui_.messages[1].text.toStdString();
    }
}

// The next entry takes the text the last one put in place as written only while it holds the
// bytes the entry wrote: a digit edited by hand since, in a file saved anew or rewritten in place
// at the same size, is seen and kept, also on a file system of whole-second times where the edit
// lands within the second of the entry, leaving the file's inode, size and times as they were.
TEST_F(ManualEntry, AnEditOfTheTextSinceTheLastEntryIsKept) {
    const QString text = userHistoryTextPath(kUser);
    const struct {
        const char* label;
        bool inPlace;
        bool wholeSeconds;
    } cases[] = {
        {"saved anew", false, false},
        {"rewritten in place", true, false},
        {"rewritten in place within the second, times of whole seconds", true, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        std::optional<WholeSecondDisk> disk;
        if (test.wholeSeconds) {
            disk.emplace(programPath(kDigitHistoryFolder), 8 << 20);
            ASSERT_TRUE(disk->unavailable().isEmpty()) << disk->unavailable().toStdString();
            // The entry and the edit in one second: start as a second begins.
            const qint64 second = QDateTime::currentSecsSinceEpoch();
            while (QDateTime::currentSecsSinceEpoch() == second) QTest::qSleep(1);
        }
        ASSERT_EQ(type("1", "2", "3").action, Action::Stored);
        const ChangeTime placed = changeTime(text);
        QStringList lines = *readGbkLines(text);
        lines.last().replace(lines.last().size() - 3, 3, QStringLiteral("999"));
        if (test.inPlace) {
            if (!test.wholeSeconds) QTest::qWait(20);  // a player's editor saves well after
            QFile file(text);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QByteArray bytes = toGbk(lines.join(QStringLiteral("\r\n")) + "\r\n");
            ASSERT_EQ(file.size(), bytes.size());
            ASSERT_EQ(file.write(bytes), bytes.size());
        } else {
            ASSERT_TRUE(writeGbkLines(text, lines));
        }
        // The file system hides the edit from its times.
        if (test.wholeSeconds) {
            ASSERT_EQ(placed.nanoseconds, 0);
            ASSERT_EQ(changeTime(text), placed);
        }
        ui_.messages.clear();
        ASSERT_EQ(type("4", "5", "6").action, Action::Stored);
        const QDir folder(programPath(kDigitHistoryFolder));
        QStringList kept;
        for (const QString& name : folder.entryList({kUser + QStringLiteral(" 保留 *.TXT")}))
            kept += *readGbkLines(folder.filePath(name));
        EXPECT_TRUE(kept.contains(lines.last())) << lines.last().toStdString();
        EXPECT_FALSE(ui_.messages.empty());
    }
}

TEST_F(ManualEntry, DrawThatCannotBeStoredChangesNothing) {
    ASSERT_EQ(type("1", "2", "3").action, Action::Stored);
    history().exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON Ylqs BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const auto omission = g.CurrentOmission;
    const auto hits = g.DigitHitCount;

    const EntryResult r = type("3", "5", "4");
    EXPECT_EQ(r.action, Action::Failed);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_TRUE(ui_.messages[0].text.contains(QStringLiteral("已保存 0 期")));
    EXPECT_EQ(g.DrawCount, 1);
    EXPECT_EQ(g.CurrentOmission, omission);
    EXPECT_EQ(g.DigitHitCount, hits);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 1);  // the fig row went with its savepoint
    EXPECT_EQ(rows(*filnum(), QStringLiteral("fig")), 1);
    EXPECT_EQ(typedDigit(2, 1), QString());
    EXPECT_EQ(fileBytes(userHistoryTextPath(kUser)), QByteArray("0000001 123\r\n"));
}

// A file made immutable (chattr +i), as a player or an administrator makes one: no one, root
// included, may replace it. Needs root, as in CI; made mutable again at the end.
class ImmutableFile {
  public:
    explicit ImmutableFile(const QString& path) : path_(QFile::encodeName(path)) { set(true); }
    ~ImmutableFile() { set(false); }
    bool made() const { return made_; }

  private:
    void set(bool immutable) {
        const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            made_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && immutable;
        }
        if (fd >= 0) ::close(fd);
    }
    QByteArray path_;
    bool made_ = false;
};

// A settings file that cannot be saved: the typed digits, which nothing reads back, refuse no
// draw; the record of the history text, which keeping the draws needs, does, and either box
// says why, beyond the file's name.
TEST_F(ManualEntry, ASettingsFileThatCannotBeSavedIsToldWithWhy) {
    // CAP_LINUX_IMMUTABLE is the machine's root's alone, never a user namespace's.
    ASSERT_TRUE(
        realRootUnavailable(QStringLiteral("making a file immutable (chattr +i)")).isEmpty());
    ASSERT_EQ(type("1", "2", "3").action, Action::Stored);
    struct Case {
        QString file;
        Action action;
    };
    for (const Case& immutable :
         {Case{settings().filePath(QStringLiteral("FDL") + kUser), Action::Stored},
          Case{textRecordFile(kUser), Action::Failed}}) {
        ui_.messages.clear();
        const int count = g.DrawCount;
        const ImmutableFile locked(immutable.file);
        ASSERT_TRUE(locked.made()) << "chattr +i needs root and a file system that has it";
        EXPECT_EQ(type("3", "5", "4").action, immutable.action);
        EXPECT_EQ(g.DrawCount, count + (immutable.action == Action::Stored ? 1 : 0));
        ASSERT_EQ(ui_.messages.size(), 1u);
        const QString told = withoutNameMarks(ui_.messages[0].text);
        EXPECT_TRUE(told.contains(QStringLiteral("设置文件未能保存：%1，没有权限读写这个文件")
                                      .arg(QDir::toNativeSeparators(immutable.file))))
            << told.toStdString();
    }
}

}  // namespace
