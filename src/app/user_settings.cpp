/*
 * Runs three short settings dialogs: each proposes a value through ui(), checks the answer and
 * writes it to settings(). The prize, name and password go to the section g.SettingsSection of
 * kUserSettingsApp, the numbers per line to the current user's own application. Only that last
 * setting is also held in memory, so it alone has to be put back when the file refuses the write.
 */
#include "app/user_settings.h"

#include "app/users.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"
#include "output/prize_setting.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"

namespace {
const QString kSetup = QStringLiteral("setup");
const QString kDayin = QStringLiteral("dayin");
constexpr int16_t kDefaultPerLine = 6;

QString printApp(const QString& user) { return QStringLiteral("FDL") + user; }

// A setting the file would not take is said, never passed over.
bool saidIfNotSaved(bool saved) {
    if (!saved)
        ui().message(QStringLiteral("设置文件无法写入，该设置没有保存。"), QStringLiteral("设置"),
                     MsgIcon::Warning);
    return saved;
}
}  // namespace

int16_t readPrintPerLine(const QString& user) {
    // A stored "12" gives 12; "0", "-3" or text that is no number gives 6.
    const auto stored = toInt16(settings().get(printApp(user), kSetup, kDayin));
    return stored && *stored >= 1 ? *stored : kDefaultPerLine;
}

void runPrizeSetting() {
    const QString current = settings().get(kUserSettingsApp, g.SettingsSection, kPrizeKey,
                                           QString::number(kDefaultPrize));
    const auto answer =
        ui().input(QStringLiteral("请输入中奖金额大小"), QStringLiteral("中奖金额设置"), current);
    // Cancel, text that is no number and a typed 0 all become 0 here, so one test leaves the
    // stored prize alone.
    const int32_t prize = toInt32(answer.value_or(QString())).value_or(0);
    if (prize != 0)
        saidIfNotSaved(
            settings().set(kUserSettingsApp, g.SettingsSection, kPrizeKey, QString::number(prize)));
}

void runPrintLineSetting() {
    g.PrintPerLine = readPrintPerLine(g.CurrentUser);
    // Kept for the way back: if the write below fails, memory returns to this value.
    const int16_t stored = g.PrintPerLine;
    const auto answer = ui().input(QStringLiteral("请输入打印的时候每一行的注数"),
                                   QStringLiteral("打印设置"), QString::number(g.PrintPerLine));
    if (const auto perLine = toInt16(answer.value_or(QString()))) {
        if (*perLine >= 1)
            g.PrintPerLine = *perLine;
        else
            ui().message(QStringLiteral("每一行的注数至少为 1，原设置不变。"));
    }
    // Runs after a cancelled or refused answer too, writing the unchanged number; a user without
    // an entry then gets "6" stored.
    if (!saidIfNotSaved(settings().set(printApp(g.CurrentUser), kSetup, kDayin,
                                       QString::number(g.PrintPerLine))))
        g.PrintPerLine = stored;
}

void runUserNameSetting() {
    // The current user's own name may be kept; every other user's is taken.
    QStringList taken;
    const FrmpreVars& pre = frmpreVars();
    // User numbers start at 1: with intUsernum 3 and intIdx 2, names 1 and 3 are taken.
    for (int i = 1; i <= std::min<int>(pre.intUsernum, kMaxUsers); ++i)
        if (i != pre.intIdx) taken << g.UserNames[i];
    const auto name = askUserName(ui(), programDir(), g.CurrentUser, taken, EmptyName::Ends);
    if (!name) return;
    const QString password = askNewPassword(ui());
    // The folder is filled before the name is stored, so it stays even when the settings cannot be
    // written.
    fillUserFolder(programDir(), *name);
    saidIfNotSaved(settings().setEntries(
        kUserSettingsApp, {{g.SettingsSection, QStringLiteral("Name"), *name},
                           {g.SettingsSection, QStringLiteral("Password"), password}}));
}
