// The user list: load rules, name checks, and the create, delete and enter commands.
#include "app/users.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/state.h"
#include "history/keeping/kept_notices.h"
#include "storage/database.h"
#include "storage/file_hooks.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/program_folder_fixture.h"

namespace {

// Works on the program folder, settings and scripted boxes that ProgramFolderTest supplies. Two
// countings meet here: the settings keys, g.UserNames, Ftopt and intIdx number users from 1, while
// UserList and the row passed to deleteUser and enterUser count from 0.
class Users : public ProgramFolderTest {
  protected:
    QString prog() const { return programDir(); }
    // Writes only the settings, so a test has to call loadUsers afterwards to get a matching
    // UserList. The password list may be shorter than the names: QStringList::value gives an empty
    // string past the end, which means a user without a password.
    void storeUsers(const QStringList& names, const QStringList& passwords = {}) {
        settings().set(kApp, "Option", "Usernum", QString::number(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            settings().set(kApp, QString("Username%1").arg(i + 1), "Name", names[i]);
            settings().set(kApp, QString("Username%1").arg(i + 1), "Password", passwords.value(i));
        }
    }
    // The fallback tells a key that was never written from one stored empty, as the password of a
    // user without one is.
    QString stored(const QString& section, const QString& key) const {
        return settings().get(kApp, section, key, "<none>");
    }

    // Passed where the command must finish or stop without asking for a password. Being called is
    // itself the failure; the false only gives the command an answer to go on with.
    const PasswordCheck never = [] {
        ADD_FAILURE() << "no password expected";
        return false;
    };
};

// The stored Ftopt is clamped to the number of users, so 5 of 3 becomes 3 and -4 becomes 0, and
// text that is no number counts as 1. The row is found by name: in the last case Ftopt 3 stands
// for the second "甲", yet row 0 is selected because the first equal entry wins. With no remembered
// user the row is -1.
TEST_F(Users, LoadRulesDefaultsClampingAndPreselection) {
    struct Case {
        const char* usernum;  // nullptr: not stored
        const char* ftopt;
        QStringList names;  // stored names of users 1..n
        QStringList expected;
        int lastIdx;
        int row;
    };
    const QStringList three{"甲", "乙", "丙"};
    const Case cases[] = {
        {nullptr, nullptr, {}, {"新用户1"}, 1, 0},
        {"0", nullptr, {}, {}, 0, -1},
        {"3", "5", three, three, 3, 2},
        {"3", "2", {"甲", "", "丙"}, {"甲", "新用户2", "丙"}, 2, 1},
        {"abc", "x", {"甲"}, {"甲"}, 1, 0},
        {"2.5", "-4", {"甲", "乙"}, {"甲", "乙"}, 0, -1},  // 2.5 reads as 2 (halves to even)
        {"-3", "1", {}, {}, 0, -1},
        {"3", "3", {"甲", "乙", "甲"}, {"甲", "乙", "甲"}, 3, 0},  // first equal entry
    };
    for (const Case& c : cases) {
        // Each case has to start without the keys of the one before, since a nullptr field means
        // that the key is absent. The program state is reset as well, because loadUsers also
        // writes to globals that are checked below.
        QFile::remove(settings().filePath(kApp));
        resetProgramState();
        if (c.usernum) settings().set(kApp, "Option", "Usernum", c.usernum);
        if (c.ftopt) settings().set(kApp, "Option", "Ftopt", c.ftopt);
        for (int i = 0; i < c.names.size(); ++i)
            settings().set(kApp, QString("Username%1").arg(i + 1), "Name", c.names[i]);
        const UserList users = loadUsers(settings());
        const std::string label =
            std::string(c.usernum ? c.usernum : "-") + "/" + (c.ftopt ? c.ftopt : "-");
        EXPECT_EQ(users.names, c.expected) << label;
        EXPECT_EQ(g.LastUserIdx, c.lastIdx) << label;
        EXPECT_EQ(preselectedRow(users), c.row) << label;
        EXPECT_EQ(frmpreVars().intUsernum, c.expected.size()) << label;
        // The global array counts from 1, so entry 0 of the list is expected in UserNames[1].
        for (int i = 0; i < c.expected.size(); ++i) EXPECT_EQ(g.UserNames[i + 1], c.expected[i]);
    }

    // A count above the limit is cut to 1023 and not refused. No names are stored for most of
    // these users, which does not shorten the list.
    settings().set(kApp, "Option", "Usernum", "5000");
    EXPECT_EQ(loadUsers(settings()).count(), 1023);
}

TEST_F(Users, NamesThatCannotBeFolders) {
    // A plain file in the program folder blocks its name, since no user folder could be made
    // there, while an existing folder such as 旧用户 may be taken over by a new user.
    QFile stray(QDir(prog()).filePath("notes.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    QDir(prog()).mkdir("旧用户");
    // The longest file name made from a name adds 46 bytes to it: the temporary file a save of
    // a kept file writes first, ".<name> 保留 <date-time>-nn.TXT.lotto3d." and six characters.
    const QString longest = QString(69, QChar(0x7532));  // 207 bytes
    const struct {
        QString name;
        bool accepted;
    } cases[] = {
        {"用户甲[北京体彩7位数]", true},
        {"旧用户", true},
        {longest, true},
        {" a b ", true},
        {"", false},
        {"   ", false},
        {"a/b", false},
        {"a\\b", false},
        {"a\tb", false},
        {QString("a") + QChar(0x7f), false},
        {".", false},
        {"..", false},
        {"filnum", false},
        {"FILNUM", false},
        {"numsave", false},
        {"Gailv", false},
        {"Lishihaoma", false},
        {"Lishihaoma.mdb", false},
        {"数字历史号码", false},
        {"3D历史号码", false},
        {"Newuser.TXT", false},
        {"lotto3d.lock", false},
        {"notes.txt", false},
        {longest + QChar(0x7532), false},
        {QString(209, 'a'), true},
        {QString(210, 'a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!userNameProblem(c.name, prog()).has_value(), c.accepted) << c.name.toStdString();
}

// Below a deep program folder a name that fits a file name still makes paths too long.
TEST_F(Users, NamesWhosePathsWouldNotFitAreRefusedWithTheLimit) {
    // Each round adds 201 bytes, so the folder ends between 3800 and 4000 bytes long. A name
    // occurs twice in a path such as 乙/乙.mdb: 150 letters add at least 306 bytes and pass the 4096
    // that Linux allows, while 20 letters add 46 and still fit.
    QString deep = prog();
    while (deep.toUtf8().size() < 3800) deep += "/" + QString(200, 'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    EXPECT_FALSE(userNameProblem(QString(20, 'a'), deep));
    const auto problem = userNameProblem(QString(150, 'a'), deep);
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->startsWith("用户名太长")) << problem->toStdString();
    // The limits quoted are those of a file name: 255 - 46 = 209 single-byte letters, and 209 / 3
    // rounded down gives 69 Chinese characters.
    EXPECT_TRUE(problem->contains("最多 209 个字母或数字，或 69 个汉字")) << problem->toStdString();
}

TEST_F(Users, CreateAsksAgainForTakenOrRefusedNamesAndDifferingPasswords) {
    storeUsers({"甲"});
    UserList users = loadUsers(settings());
    // The answers in order: "甲" is taken, ".." is refused, "乙" is accepted, "Pw" and "pw" differ
    // in case and so do not match, then "pw" twice agrees. That makes seven boxes and three
    // messages. After differing passwords only the password is asked for again, not the name. The
    // result 2 is the new user's number counted from 1.
    ui.inputAnswers = {"甲", "..", "乙", "Pw", "pw", "pw", "pw"};
    ASSERT_EQ(createUser(ui, settings(), prog(), users), 2);

    ASSERT_EQ(ui.inputs.size(), 7u);
    // The suggestion comes from the next free number, so it stays the same after a refused name.
    for (int i : {0, 1, 2}) EXPECT_EQ(ui.inputs[i].defaultText, "新用户2");
    EXPECT_EQ(ui.inputs[3].title, "用户密码设置");
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, "此用户名已经被注册，请换用其他的名字");
    EXPECT_EQ(ui.messages[2].text, "您两次设置的密码不同，请确认后再次输入");

    // One creation has to reach the list, the globals and the settings alike; otherwise the user
    // would be missing until the next load or lost after it.
    EXPECT_EQ(users.names, QStringList({"甲", "乙"}));
    EXPECT_EQ(g.UserNames[2], "乙");
    EXPECT_EQ(stored("Option", "Usernum"), "2");
    EXPECT_EQ(stored("Username2", "Name"), "乙");
    EXPECT_EQ(stored("Username2", "Password"), "pw");
    for (const char* file : {"乙.mdb", "filnum.mdb", "numsave.mdb", "Gailv.mdb"})
        EXPECT_TRUE(QFile::exists(QDir(prog()).filePath(QString("乙/") + file))) << file;
    EXPECT_TRUE(Database::open(QDir(prog()).filePath("乙/乙.mdb"))->hasTable("fig"));
}

TEST_F(Users, CreateKeepsDatabasesAlreadyInTheFolder) {
    // Stands for a folder left by an earlier user of the same name. The extra table marks the old
    // database and the removed numsave.mdb is a gap, so the test shows that creating fills in what
    // is missing and replaces nothing.
    fillUserFolder(prog(), "丙");
    Database::open(QDir(prog()).filePath("丙/丙.mdb"))->exec("CREATE TABLE mine(x)");
    QFile::remove(QDir(prog()).filePath("丙/numsave.mdb"));
    UserList users = loadUsers(settings());
    // Two empty answers agree with each other, so they are accepted as having no password and
    // stored as an empty string.
    ui.inputAnswers = {"丙", "", ""};
    ASSERT_EQ(createUser(ui, settings(), prog(), users), 2);
    EXPECT_TRUE(Database::open(QDir(prog()).filePath("丙/丙.mdb"))->hasTable("mine"));
    EXPECT_TRUE(QFile::exists(QDir(prog()).filePath("丙/numsave.mdb")));
    EXPECT_EQ(stored("Username2", "Password"), "");
}

TEST_F(Users, CreateEndsOnCancelOrAFullList) {
    UserList users = loadUsers(settings());
    ui.inputAnswers = {""};  // an empty name is refused, then the box is cancelled
    EXPECT_FALSE(createUser(ui, settings(), prog(), users));
    EXPECT_EQ(ui.inputs.size(), 2u);
    EXPECT_EQ(users.count(), 1);
    // The one user in the list is the default that loadUsers makes up in memory; neither loading
    // nor a cancelled creation writes it to the settings.
    EXPECT_EQ(stored("Option", "Usernum"), "<none>");

    // Fills the list in memory up to the limit. The refusal has to come before the first input
    // box, so that nobody types a name in vain.
    for (int i = users.count(); i < 1023; ++i) users.names << QString("u%1").arg(i);
    ui.inputs.clear();
    EXPECT_FALSE(createUser(ui, settings(), prog(), users));
    EXPECT_TRUE(ui.inputs.empty());
    EXPECT_TRUE(ui.lastMessage().contains("1023"));
}

TEST_F(Users, DeleteShiftsLaterUsersAndRemovesOnlyFiles) {
    storeUsers({"甲", "乙", "丙", "丁"}, {"", "", "p3", ""});
    for (const char* name : {"甲", "乙", "丙", "丁"}) fillUserFolder(prog(), name);
    QDir(prog()).mkpath("乙/duijiang");
    UserList users = loadUsers(settings());
    ui.messageAnswers = {MsgResult::Ok};
    // Row 1 is "乙". The records of 丙 and 丁 move down to numbers 2 and 3, each password with its
    // name, and Usernum drops to 3. The old fourth record stays in the file but is no longer read,
    // as loading stops at Usernum.
    ASSERT_TRUE(deleteUser(ui, settings(), prog(), users, 1, never));

    EXPECT_EQ(ui.messages[0].text, "确实要删除该用户吗？删除之后将不可恢复其数据！");
    EXPECT_EQ(ui.messages[0].title, "读入历史");
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(frmpreVars().intIdx, 2);
    EXPECT_EQ(users.names, QStringList({"甲", "丙", "丁"}));
    EXPECT_EQ(users.passwords, QStringList({"", "p3", ""}));
    EXPECT_EQ(frmpreVars().intUsernum, 3);
    EXPECT_EQ(stored("Option", "Usernum"), "3");
    EXPECT_EQ(stored("Username2", "Name"), "丙");
    EXPECT_EQ(stored("Username2", "Password"), "p3");
    EXPECT_EQ(stored("Username3", "Name"), "丁");
    EXPECT_EQ(stored("Username4", "Name"), "丁");  // beyond Usernum, left as it was
    QDir folder(QDir(prog()).filePath("乙"));
    // Only the files directly in the user's folder go; a subfolder, and therefore the folder
    // itself, remains.
    EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(folder.exists("duijiang"));
    EXPECT_TRUE(QFile::exists(QDir(prog()).filePath("丙/丙.mdb")));
}

// The notices of a deleted user that no box showed yet go with the user, or a new user of the
// name would be told of the old draws; the kept files stay. Where either settings file cannot be
// saved, the user stays, notices and all.
TEST_F(Users, DeleteForgetsTheUsersNoticesOrKeepsTheUser) {
    storeUsers({"甲", "乙"});
    for (const char* name : {"甲", "乙"}) fillUserFolder(prog(), name);
    const QString kept = QDir(prog()).filePath("乙 保留 20240101-000000.TXT");
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::WriteOnly));
    keptFile.close();
    storeKeptNotice("乙", kept, "乙的号码已另存");
    // A delete writes two settings files, the program's and the one named after the user. Refusing
    // each in turn shows that a failure of either leaves the user count and the notice as they
    // were, whichever is saved first.
    for (const QString& refused : {settings().filePath(kApp), settings().filePath("乙")}) {
        SCOPED_TRACE(refused.toStdString());
        setSaveFaultHook([refused](const QString& path, SaveStep step) {
            return step == SaveStep::Write && path == refused;
        });
        UserList users = loadUsers(settings());
        ui.messageAnswers = {MsgResult::Ok};
        EXPECT_FALSE(deleteUser(ui, settings(), prog(), users, 1, never));
        // The hook has to be gone before the last delete below, which needs both files to save.
        setSaveFaultHook(nullptr);
        EXPECT_EQ(users.count(), 2);
        EXPECT_EQ(stored("Option", "Usernum"), "2");
        EXPECT_EQ(leftKeptNotices("乙"), QStringList{"乙的号码已另存"});
    }
    UserList users = loadUsers(settings());
    ui.messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(deleteUser(ui, settings(), prog(), users, 1, never));
    EXPECT_TRUE(leftKeptNotices("乙").isEmpty());
    // The kept file lies beside the user's folder and not in it, so removing the folder's files
    // does not reach it.
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(Users, DeleteStopsWithoutSelectionConfirmationOrPassword) {
    storeUsers({"甲", "乙"}, {"pw", ""});
    fillUserFolder(prog(), "甲");
    UserList users = loadUsers(settings());

    EXPECT_FALSE(deleteUser(ui, settings(), prog(), users, -1, never));
    EXPECT_EQ(ui.messages.back().text, "请选择一个用户名然后再删除。");
    EXPECT_EQ(ui.messages.back().title, "用户名错误");

    ui.messageAnswers = {MsgResult::Cancel};
    EXPECT_FALSE(deleteUser(ui, settings(), prog(), users, 0, never));

    QString asked;
    ui.messageAnswers = {MsgResult::Ok};
    // The check gets no argument, so deleteUser has to put the stored password into strPword
    // before calling it. It is asked for only after the confirmation, as the cancelled attempt
    // above shows.
    EXPECT_FALSE(deleteUser(ui, settings(), prog(), users, 0, [&] {
        asked = frmpreVars().strPword;
        return false;
    }));
    EXPECT_EQ(asked, "pw");
    EXPECT_EQ(ui.lastMessage(), "密码有误，没有权限删除该用户");
    EXPECT_EQ(users.count(), 2);
    EXPECT_EQ(stored("Option", "Usernum"), "2");
    EXPECT_TRUE(QFile::exists(QDir(prog()).filePath("甲/甲.mdb")));
}

TEST_F(Users, DeleteNeverTouchesFilesOutsideTheProgramFolder) {
    QFile outside(dir.filePath("keep.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    storeUsers({"..", ""});  // names edited by hand: the parent and the program folder itself
    UserList users = loadUsers(settings());
    // Loading replaces an empty stored name with a default one, so the empty name has to be put
    // into the list directly.
    users.names[1] = "";
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    // Both entries leave the list and the command reports success, but no file is removed through
    // them: ".." would lead to keep.txt in the parent folder and "" to the program folder's own
    // databases.
    EXPECT_TRUE(deleteUser(ui, settings(), prog(), users, 1, never));
    EXPECT_TRUE(deleteUser(ui, settings(), prog(), users, 0, never));
    EXPECT_TRUE(QFile::exists(dir.filePath("keep.txt")));
    EXPECT_TRUE(QFile::exists(QDir(prog()).filePath("filnum.mdb")));
}

TEST_F(Users, EnterChecksPasswordThenRecordsTheUser) {
    storeUsers({"甲", "乙"}, {"", "Secret"});
    UserList users = loadUsers(settings());

    EXPECT_FALSE(enterUser(ui, settings(), prog(), users, -1, never));
    EXPECT_EQ(ui.lastMessage(), "请建立或选择一个用户名然后再进入。");

    bool answer = false;
    int asked = 0;
    // Reads the password that enterUser has put into strPword, and answers with a variable so that
    // the same check can first refuse and then accept.
    const PasswordCheck check = [&] {
        ++asked;
        EXPECT_EQ(frmpreVars().strPword, "Secret");
        return answer;
    };
    EXPECT_FALSE(enterUser(ui, settings(), prog(), users, 1, check));
    // A refused password must leave no trace: neither the remembered user nor the current one may
    // change.
    EXPECT_EQ(stored("Option", "Ftopt"), "<none>");
    EXPECT_TRUE(g.CurrentUser.isEmpty());

    answer = true;
    EXPECT_TRUE(enterUser(ui, settings(), prog(), users, 1, check));
    EXPECT_EQ(asked, 2);
    // The number is stored counted from 1 and is what loadUsers later reads as the user to
    // preselect. The database path starts with a slash because it is relative to the program
    // folder.
    EXPECT_EQ(stored("Option", "Ftopt"), "2");
    EXPECT_EQ(g.CurrentUser, "乙");
    EXPECT_EQ(g.UserDbRelPath, "/乙/乙.mdb");
    EXPECT_EQ(frmpreVars().intIdx, 2);

    EXPECT_TRUE(enterUser(ui, settings(), prog(), users, 0, never));  // no password, no dialog
    EXPECT_EQ(g.CurrentUser, "甲");
}

TEST_F(Users, EnterRefusesANameThatLeadsOutsideTheProgramFolder) {
    // Such a name can only come from settings edited by hand, as createUser refuses a slash.
    // Entering has to check the name again, and does so before any password is asked for.
    storeUsers({"../elsewhere"});
    UserList users = loadUsers(settings());
    EXPECT_FALSE(enterUser(ui, settings(), prog(), users, 0, never));
    EXPECT_EQ(ui.messages.back().title, "用户名错误");
    EXPECT_EQ(ui.messages.back().icon, MsgIcon::Warning);
    EXPECT_TRUE(g.CurrentUser.isEmpty());
}

}  // namespace
