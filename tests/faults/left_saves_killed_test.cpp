// A save writes its new bytes to a temporary file of the program's own name beside its file,
// ".<file>.lotto3d." and six characters, and renames it over the file; a process ended before the
// rename leaves it there, and no save ever reads it. Here each save of an action runs in a child
// process ended at the save's write and at its rename, on a file system without unnamed files (a
// filter in the child refuses them, as network, user-space and FAT-like ones do), where a library
// that names its own temporary files beside the file would leave "<file>.XXXXXX"; the program
// started again and the user entered, nothing of either kind is left in the settings folder, the
// history text's folder, the replaced copies' folder, the user's folder or the folder a whole read
// read from. A file of the player's,
// whatever its name, and one of the program's form that another process still holds open, stay as
// they are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <map>

#include "app/program_start.h"
#include "faults/golden.h"
#include "faults/killed_child.h"
#include "faults/outcome.h"
#include "faults/writer_table.h"
#include "history/history_lines.h"
#include "history/keeping/replaced_copies.h"
#include "storage/all_or_nothing.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "support/write_faults.h"

namespace {

using write_faults::Kind;

// From now on this process is refused unnamed files (open with O_TMPFILE), as a file system
// without them refuses them: Qt's saves then write to named files.
void refuseUnnamedFiles() {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "the flags are the argument's low word");
    // O_TMPFILE is O_DIRECTORY with a bit of its own, which alone tells it from an open folder.
    constexpr unsigned kUnnamed = O_TMPFILE & ~O_DIRECTORY;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        qFatal("cannot refuse unnamed files");
}

QString settingsFolder() { return settingsDir(); }
QString historyFolder() { return programPath(kDigitHistoryFolder); }
QString goldenUserFolder() { return programPath(kGoldenUser); }
QString readFolder() { return programPath(k3dHistoryFolder); }

// Files of the player's beside the program's: copies named like what a library's save leaves
// ("<file>." and six letters: words as players choose them, other characters, another length,
// another case, another file's name), and names close to the program's own temporary files but
// not of them (no leading dot, five or seven characters, another file's name). Each stays as it
// is, and so does one of the program's form held open by another program.
std::map<QString, QByteArray> lookAlikes() {
    const QString text = historyTextName(kGoldenUser);
    std::map<QString, QByteArray> files;
    for (const QString& name :
         {QStringLiteral("NVRTK3D.ini.abc123"), QStringLiteral("NVRTK3D.ini.bak"),
          QStringLiteral("NVRTK3D.ini.abcdefg"), QStringLiteral("nvrtk3d.ini.abcdef"),
          QStringLiteral("笔记.ini.abcdef"), kGoldenUser + QStringLiteral(".ini.new.abcdef"),
          QStringLiteral("NVRTK3D.ini.backup"), kGoldenUser + QStringLiteral(".ini.before"),
          QStringLiteral("NVRTK3D.ini.lotto3d.abcdef"),
          QStringLiteral(".NVRTK3D.ini.lotto3d.abcde"), QStringLiteral(".笔记.ini.lotto3d.abcdef"),
          "." + kGoldenUser + QStringLiteral(".ini.new.lotto3d.abcdef")})
        files[QDir(settingsFolder()).filePath(name)] = name.toUtf8();
    for (const QString& name :
         {text + QStringLiteral(".abc123"), text + QStringLiteral(".abcdefg"),
          text + QStringLiteral(".old"), text.toLower() + QStringLiteral(".abcdef"),
          QStringLiteral("笔记.TXT.abcdef"), kGoldenUser + QStringLiteral(" 保留 备用.TXT.abcdef"),
          text + QStringLiteral(".backup"), text + QStringLiteral(".Backup"),
          text + QStringLiteral(".edited"), "." + text + QStringLiteral(".lotto3d.abcdefg"),
          QStringLiteral(".笔记.TXT.lotto3d.abcdef"),
          "." + kGoldenUser + QStringLiteral(" 保留 备用.TXT.lotto3d.abcdef")})
        files[QDir(historyFolder()).filePath(name)] = name.toUtf8();
    return files;
}
QString heldSave() {
    return QDir(settingsFolder()).filePath("." + kGoldenUser + ".ini.lotto3d.HeLdAb");
}

// The names in the settings folder, the history text's folder, the replaced copies', the user's
// and the read's of the form the program's saves leave (".<name>.lotto3d." and six characters), or
// of the form a library's own save would leave ("<name>." and six letters), the player's files
// aside; and the hidden folders of the user's folder, where an online update downloads.
QStringList leftSaves() {
    static const QRegularExpression form(
        QStringLiteral("(^\\..+\\.lotto3d\\.[A-Za-z0-9]{6}|\\.[A-Za-z]{6})$"));
    const std::map<QString, QByteArray> own = lookAlikes();
    QStringList left;
    for (const QString& folder : {settingsFolder(), historyFolder(), replacedCopiesFolder(),
                                  goldenUserFolder(), readFolder()})
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            const QString path = QDir(folder).filePath(name);
            if (form.match(name).hasMatch() && !own.contains(path) && path != heldSave())
                left << path;
        }
    for (const QString& name : QDir(goldenUserFolder()).entryList(QDir::Dirs | QDir::Hidden))
        if (name.startsWith('.') && name != "." && name != "..")
            left << QDir(goldenUserFolder()).filePath(name);
    return left;
}

struct KilledSave {
    const char* name;
    const char* row;             // of the writer table
    const char* only = nullptr;  // the end of the name of the file whose save's steps end the
                                 // child, where not every save's do
};

void PrintTo(const KilledSave& c, std::ostream* out) { *out << c.name; }

// Saves of every file of the folders: the program's settings (a new user), the user's
// settings and the staged history text (an entry), a kept file (an entry beside a text edited by
// hand), the history text copied from a kept file (a whole read of it), the backup a whole read
// makes beside the file it reads, a copy written among the replaced copies (a clear), and the
// downloads of a game's history text and of an online update, ended at their own steps only (the
// update's other saves repeat an entry's).
const std::vector<KilledSave>& killedSaves() {
    static const std::vector<KilledSave> cases = {
        {"ProgramSettings", "NewUser"},
        {"UserSettingsAndStagedText", "ManualEntry"},
        {"KeptFile", "ManualEntryBesideAnEditedText"},
        {"TextCopiedFromAKeptFile", "WholeReadOfAKeptFile"},
        {"BackupOfAWholeRead", "WholeRead"},
        {"CopyAmongTheReplaced", "ClearHistory"},
        {"DownloadedText", "TextDownload", ".Txt"},
        {"DownloadOfAnUpdate", "OnlineUpdate", "download"},
    };
    return cases;
}

// The row of the writer table, or the whole read of a kept file, which copies it to the user's
// history text where none stands.
WriterRow rowOf(const KilledSave& c) {
    if (QLatin1String(c.row) == QLatin1String("WholeReadOfAKeptFile"))
        return {c.row,
                [](WriterSession& s) {
                    s.openMain();
                    const QString text = userHistoryTextPath(kGoldenUser);
                    const QString kept =
                        QDir(historyFolder()).filePath(kGoldenUser + " 保留 20240101-000000.TXT");
                    QStringList lines = *readGbkLines(text);
                    if (!writeGbkLines(kept, lines << QStringLiteral("2099001 555")) ||
                        !QFile::remove(text))
                        qFatal("cannot leave a kept file alone");
                },
                [](WriterSession& s) {
                    s.ui.messageAnswers.push_back(MsgResult::Ok);
                    s.ui.fileAnswers.push_back(
                        QDir(historyFolder()).filePath(kGoldenUser + " 保留 20240101-000000.TXT"));
                    s.main->mnuRed_Click();
                },
                historyMemory};
    for (const WriterRow& row : everyWriter())
        if (QLatin1String(row.name) == QLatin1String(c.row)) return row;
    qFatal("no such row");
}

// The child's part: the row until its write `at`, on a file system without unnamed files.
[[noreturn]] void saveUntilKilled(const WriterRow& row, const killed_child::Orders& orders) {
    write_faults::install();
    {
        WriterSession session(WriterSession::LeftIn{orders.root});
        row.setUp(session);
        refuseUnnamedFiles();
        write_faults::arm(orders.at, Kind::Kill);
        row.act(session);
        write_faults::disarm();
    }
    _exit(0);
}

class KilledSaves : public ::testing::TestWithParam<KilledSave> {
  protected:
    static void SetUpTestSuite() { write_faults::install(); }
};

TEST_P(KilledSaves, TheNextStartAndEntryLeaveNothingOfThem) {
    const WriterRow row = rowOf(GetParam());
    if (const auto orders = killed_child::ordersFor(QString::fromLatin1(row.name)))
        saveUntilKilled(row, *orders);

    // The saves of the action: each write and rename of a save.
    std::vector<int> points;
    {
        WriterSession session;
        row.setUp(session);
        write_faults::arm(0, Kind::IoError);
        row.act(session);
        const int writes = write_faults::disarm();
        const QStringList made = write_faults::writesMade();
        const QString only = QString::fromUtf8(GetParam().only);
        for (int n = 1; n <= writes; ++n)
            if ((made[n - 1].startsWith("save ") || made[n - 1].startsWith("rename ")) &&
                (only.isEmpty() || made[n - 1].endsWith(only)))
                points.push_back(n);
        ASSERT_FALSE(points.empty()) << made.join(", ").toStdString();
    }
    std::printf("[ killed   ] at %zu saves' steps\n", points.size());

    int leftByKills = 0;
    for (const int n : points) {
        SCOPED_TRACE(QStringLiteral("ended before write %1").arg(n).toStdString());
        WriterSession session;
        const std::map<QString, QByteArray> planted = lookAlikes();
        for (const auto& [path, bytes] : planted) ASSERT_TRUE(saveFile(path, bytes));
        ASSERT_TRUE(saveFile(heldSave(), "held"));
        const QTemporaryDir childTemp;
        QProcessEnvironment golden;
        golden.insert(kGoldenFolderEnv, goldenFolder());
        ASSERT_EQ(killed_child::run(QString::fromLatin1(row.name), {session.root(), n},
                                    childTemp.path(), golden),
                  write_faults::kKilledStatus)
            << "the child was not ended at its write";
        if (!leftSaves().isEmpty()) ++leftByKills;

        QFile holder(heldSave());
        ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
        {
            WriterSession restarted(WriterSession::LeftIn{session.root()});
            prepareProgramStart();
            restarted.openMain();
        }
        const QStringList left = leftSaves();
        EXPECT_TRUE(left.isEmpty()) << "left by the saves: " << left.join(", ").toStdString();
        for (const auto& [path, bytes] : planted) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
                << path.toStdString() << " is not as the player left it";
        }
        EXPECT_TRUE(QFile::exists(heldSave())) << "a file another process holds was removed";
        if (HasFailure()) break;  // one point shows the fault; the rest would repeat it
    }
    EXPECT_GT(leftByKills, 0) << "no end of a save left its file: the test shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Rows, KilledSaves, ::testing::ValuesIn(killedSaves()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
