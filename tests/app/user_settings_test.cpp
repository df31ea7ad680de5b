// The three user settings of the main window's menu: prize, numbers per line, user name.
#include "app/user_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/users.h"
#include "common/state.h"
#include "output/prize_setting.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/program_folder_fixture.h"

namespace {

class UserSettings : public ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        g.CurrentUser = "甲";
    }
    QString prize() const { return settings().get(kApp, "", "PRIZE", "<none>"); }
    QString dayin() const { return settings().get("FDL甲", "setup", "dayin", "<none>"); }
};

TEST_F(UserSettings, PrizeStoresWholeAnswersOtherThanZero) {
    const struct {
        std::optional<QString> answer;
        QString stored;
    } cases[] = {
        {"0", "<none>"},   {"", "<none>"},     {std::nullopt, "<none>"},
        {"abc", "<none>"}, {"1e12", "<none>"}, {"1000", "1000"},
        {"12.5", "12"},    {"13.5", "14"},     {"-5", "-5"},
    };
    for (const auto& c : cases) {
        QFile::remove(settings().filePath(kApp));
        ui.inputAnswers = {c.answer};
        runPrizeSetting();
        EXPECT_EQ(prize(), c.stored) << c.answer.value_or("<cancel>").toStdString();
    }
    EXPECT_EQ(ui.inputs.back().prompt, "请输入中奖金额大小");
    EXPECT_EQ(ui.inputs.back().title, "中奖金额设置");
    EXPECT_EQ(ui.inputs.back().defaultText, "980");
    // Rests on "-5" being the last case: its value is still stored here and is proposed by the
    // next prompt.
    EXPECT_EQ(readPrizeAmount(), -5);

    ui.inputAnswers = {std::nullopt};
    runPrizeSetting();
    EXPECT_EQ(ui.inputs.back().defaultText, "-5");  // the stored value is proposed
}

TEST_F(UserSettings, PrintLineKeepsOldValueForBadOrSmallAnswers) {
    const struct {
        QString before;  // "" = not stored
        std::optional<QString> answer;
        QString stored;
        // Only a number below 1 brings a box. Text, a cancel and 40000 fall back without one.
        bool refused;
    } cases[] = {
        {"", std::nullopt, "6", false},  {"8", "abc", "8", false}, {"", "8", "8", false},
        {"8", "2.5", "2", false},        {"8", "0", "8", true},    {"8", "-3", "8", true},
        {"0", std::nullopt, "6", false}, {"x", "", "6", false},    {"8", "40000", "8", false},
    };
    for (const auto& c : cases) {
        QFile::remove(settings().filePath("FDL甲"));
        // An empty value is left unstored, so the prompt meets a missing entry; "0" and "x" are
        // stored but unusable, and end as 6 just the same.
        if (!c.before.isEmpty()) settings().set("FDL甲", "setup", "dayin", c.before);
        ui.messages.clear();
        ui.inputAnswers = {c.answer};
        runPrintLineSetting();
        const std::string label =
            c.before.toStdString() + " -> " + c.answer.value_or("<cancel>").toStdString();
        EXPECT_EQ(dayin(), c.stored) << label;
        // The value in memory must follow the stored one, also when the answer was refused.
        EXPECT_EQ(g.PrintPerLine, c.stored.toInt()) << label;
        EXPECT_EQ(ui.messages.size(), c.refused ? 1u : 0u) << label;
    }
    EXPECT_EQ(ui.inputs.back().prompt, "请输入打印的时候每一行的注数");
    EXPECT_EQ(ui.inputs.back().title, "打印设置");
    EXPECT_EQ(ui.inputs.back().defaultText, "8");
}

TEST_F(UserSettings, UserNameAsksAgainForOtherUsersNamesAndKeepsOpenDatabases) {
    g.UserNames[1] = "乙";
    g.UserNames[2] = "甲";
    g.UserNames[3] = "丙";
    // Slot 2 is the user's own name, so 甲 is accepted below although it is in the list, while 丙 in
    // slot 3 is taken.
    frmpreVars().intUsernum = 3;
    frmpreVars().intIdx = 2;
    fillUserFolder(programDir(), "甲");
    Database::open(QDir(programDir()).filePath("甲/甲.mdb"))->exec("CREATE TABLE mine(x)");

    // Three names are refused, 甲 is accepted, "a" and "A" differ as passwords, and two empty ones
    // match. After the mismatch only the passwords are asked again, which makes eight prompts.
    ui.inputAnswers = {"丙", "..", QString(80, QChar(0x7532)), "甲", "a", "A", "", ""};
    runUserNameSetting();
    ASSERT_EQ(ui.inputs.size(), 8u);
    EXPECT_EQ(ui.inputs[0].defaultText, "甲");
    EXPECT_EQ(ui.messages[0].text, "此用户名已经被注册，请换用其他的名字");
    EXPECT_TRUE(ui.messages[2].text.startsWith("用户名太长"));
    EXPECT_EQ(ui.messages[3].text, "您两次设置的密码不同，请确认后再次输入");
    // The names the program itself cannot use are refused with the warning icon of its other
    // refusals; the two answers checked from the start keep their plain box.
    const MsgIcon icons[] = {MsgIcon::None, MsgIcon::Warning, MsgIcon::Warning, MsgIcon::None};
    for (size_t i = 0; i < std::size(icons); ++i) EXPECT_EQ(ui.messages[i].icon, icons[i]) << i;
    EXPECT_EQ(settings().get(kApp, "", "Name"), "甲");
    EXPECT_EQ(settings().get(kApp, "", "Password"), "");
    // The table made before the call is still there, so taking the same name again did not put a
    // fresh template over the existing history.
    EXPECT_TRUE(Database::open(QDir(programDir()).filePath("甲/甲.mdb"))->hasTable("mine"));
    EXPECT_EQ(g.CurrentUser, "甲");
    // The top-level entries never mix with the user list's sections.
    EXPECT_EQ(settings().get(kApp, "Username1", "Name", "<none>"), "<none>");
}

TEST_F(UserSettings, UserNameFillsANewFolderOrEndsOnEmptyAnswer) {
    ui.inputAnswers = {"丁", "pw", "pw"};
    runUserNameSetting();
    for (const char* file : {"丁.mdb", "filnum.mdb", "numsave.mdb", "Gailv.mdb"})
        EXPECT_TRUE(QFile::exists(QDir(programDir()).filePath(QString("丁/") + file))) << file;
    EXPECT_EQ(settings().get(kApp, "", "Password"), "pw");
    // The new name is only stored; the running session stays with 甲.
    EXPECT_EQ(g.CurrentUser, "甲");

    // An empty answer and a cancel both end after the first prompt, and 丁 from the run above stays
    // stored.
    for (const std::optional<QString>& answer :
         {std::optional<QString>(""), std::optional<QString>()}) {
        ui.inputs.clear();
        ui.inputAnswers = {answer};
        runUserNameSetting();
        EXPECT_EQ(ui.inputs.size(), 1u);
        EXPECT_EQ(settings().get(kApp, "", "Name"), "丁");
    }
}

}  // namespace
