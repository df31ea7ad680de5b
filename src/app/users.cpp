#include "app/users.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"
#include "history/history_lines.h"
#include "history/history_read.h"
#include "history/history_text_record.h"
#include "history/keeping/kept_draws.h"
#include "history/keeping/kept_notices.h"
#include "storage/damaged_database.h"
#include "storage/program_folder.h"
#include "storage/save_temporaries.h"
#include "storage/settings_store.h"

namespace {

const QString kOption = QStringLiteral("Option");
const QString kUsernum = QStringLiteral("Usernum");
const QString kFtopt = QStringLiteral("Ftopt");
const QString kNameKey = QStringLiteral("Name");
const QString kPasswordKey = QStringLiteral("Password");
const QString kNewUser = QStringLiteral("新用户");
const QString kUserNameError = QStringLiteral("用户名错误");
const QString kSettingsNotSaved = QStringLiteral("用户列表无法写入设置文件，");

const QString kNamePrompt = QStringLiteral("请输入用户名和彩票标示(比如:用户甲[北京体彩7位数])：");
const QString kNameTitle = QStringLiteral("用户名输入");
const QString kNameTaken = QStringLiteral("此用户名已经被注册，请换用其他的名字");
const QString kPasswordTitle = QStringLiteral("用户密码设置");
const QString kPasswordPrompt1 = QStringLiteral("请输入用户密码(如果不需要密码则不输入)：");
const QString kPasswordPrompt2 = QStringLiteral("请再次输入用户密码(如果不需要密码则不输入)：");
const QString kPasswordsDiffer = QStringLiteral("您两次设置的密码不同，请确认后再次输入");

// What Linux file systems take: a name in a folder, and a whole path.
constexpr int kMaxFileNameBytes = 255;
constexpr int kMaxPathBytes = 4095;

QString section(int i) { return QStringLiteral("Username%1").arg(i); }

int storedNumber(const SettingsStore& store, const QString& key, int low, int high) {
    const auto value = toInt32(store.get(kUserSettingsApp, kOption, key, QStringLiteral("1")));
    return std::clamp(value.value_or(1), low, high);
}

void publish(const UserList& users) {
    for (int i = 1; i <= kMaxUsers; ++i)
        g.UserNames[i] = i <= users.count() ? users.names[i - 1] : QString();
    frmpreVars().intUsernum = static_cast<int16_t>(users.count());
}

// Names the program itself uses in its folder; compared without regard to case so that a
// user folder can never stand for one of them on any file system.
bool isProgramName(const QString& name) {
    QStringList reserved{kDigitHistoryFolder, k3dHistoryFolder, kTipsFile, kHelpFile,
                         kLockFileName, kFolderIdFileName};
    for (TemplateKind kind : {TemplateKind::History, TemplateKind::Filnum, TemplateKind::Numsave,
                              TemplateKind::Gailv}) {
        const QString file = templateFileName(kind);
        reserved << file << QFileInfo(file).completeBaseName();
    }
    return reserved.contains(name, Qt::CaseInsensitive);
}

bool hasForbiddenCharacter(const QString& name) {
    return std::any_of(name.begin(), name.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') ||
               c.category() == QChar::Other_Control;
    });
}

// The user's folder, only when it is a folder directly inside the program folder.
std::optional<QString> ownUserFolder(const QString& programDir, const QString& name) {
    const QFileInfo folder(QDir(programDir).filePath(name));
    if (name.isEmpty() || !folder.isDir()) return std::nullopt;
    const QString canonical = folder.canonicalFilePath();
    const QString root = QFileInfo(programDir).canonicalFilePath();
    if (canonical == root || QFileInfo(canonical).absolutePath() != root) return std::nullopt;
    return canonical;
}

void removeUserFiles(const QString& programDir, const QString& name) {
    const auto folder = ownUserFolder(programDir, name);
    if (!folder) return;
    QDir dir(*folder);
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(file);
}

// Every file name the program makes from a user's name, each in its longest form: the
// user's folder, the history database with its journal and its dated backups, the settings
// files with their backups and lock files, the history text, its staged text, the dated name it
// is moved aside to and the dated name of draws kept, and the temporary file a save of each
// saved file writes first.
QStringList namesMadeFrom(const QString& name) {
    const QString database = name + QStringLiteral(".mdb");
    const QString text = historyTextName(name);
    QStringList saved{text, stagedTextPathOf(text), longestKeptDrawsName(name)};
    QStringList names{
        name, database + QStringLiteral("-journal"),
        database + kLongestBackupSuffix + QStringLiteral("-wal"),
        QFileInfo(datedHistoryTextPath(QString(), name, QDate(2099, 12, 31))).fileName()};
    for (const QString& app : userSettingsApps(name)) {
        const QString ini = app + QStringLiteral(".ini");
        saved << ini;
        names << ini + kLongestBackupSuffix << ini + QStringLiteral(".lock");
    }
    for (const QString& file : saved) names << file << longestSaveTemporaryName(file);
    return names;
}

// Whether every file the name leads to fits the file system: each name, and the longest path
// below the program folder (the user's folder holds files named after the user too).
bool fitsFileSystem(const QString& name, const QString& programDir) {
    int longest = 0;
    for (const QString& made : namesMadeFrom(name))
        longest = std::max(longest, int(made.toUtf8().size()));
    const int path = int(QFile::encodeName(QDir(programDir).absoluteFilePath(name)).size()) + 1;
    return longest <= kMaxFileNameBytes && path + longest <= kMaxPathBytes;
}

// How many bytes a name may hold where the file names alone set the limit.
int longestNameBytes() {
    const QString sample = QStringLiteral("a");
    int extra = 0;
    for (const QString& made : namesMadeFrom(sample))
        extra = std::max(extra, int(made.toUtf8().size()) - 1);
    return kMaxFileNameBytes - extra;
}

bool askPassword(const QString& password, const PasswordCheck& checkPassword) {
    if (password.isEmpty()) return true;
    frmpreVars().strPword = password;
    return checkPassword();
}

}  // namespace

FrmpreVars& frmpreVars() {
    static FrmpreVars vars;
    return vars;
}

namespace {
// The list as stored, published nowhere.
UserList storedUsers(const SettingsStore& store) {
    UserList users;
    const int count = storedNumber(store, kUsernum, 0, kMaxUsers);
    for (int i = 1; i <= count; ++i) {
        const QString fallback = kNewUser + QString::number(i);
        QString name = store.get(kUserSettingsApp, section(i), kNameKey, fallback);
        users.names << (name.isEmpty() ? fallback : name);
        users.passwords << store.get(kUserSettingsApp, section(i), kPasswordKey);
    }
    return users;
}
}  // namespace

UserList loadUsers(const SettingsStore& store) {
    UserList users = storedUsers(store);
    g.LastUserIdx = static_cast<int16_t>(storedNumber(store, kFtopt, 0, users.count()));
    publish(users);
    return users;
}

QStringList userSettingsApps(const QString& user) { return {QStringLiteral("FDL") + user, user}; }

QStringList settingsApps(const SettingsStore& store) {
    QStringList apps{kProgramSettingsApp};
    for (const QString& user : storedUsers(store).names) apps << userSettingsApps(user);
    return apps;
}

int preselectedRow(const UserList& users) {
    if (g.LastUserIdx < 1 || g.LastUserIdx > users.count()) return -1;
    return static_cast<int>(users.names.indexOf(users.names[g.LastUserIdx - 1]));
}

std::optional<QString> unusableUserFolder(const QString& name, const QString& programDir) {
    if (name.trimmed().isEmpty()) return QStringLiteral("用户名不能为空，请重新输入。");
    if (hasForbiddenCharacter(name))
        return QStringLiteral("用户名不能含有“/”、“\\”或控制字符，请换用其他的名字。");
    const QFileInfo entry(QDir(programDir).filePath(name));
    if (name == QLatin1String(".") || name == QLatin1String("..") || isProgramName(name) ||
        (entry.exists() && !entry.isDir()))
        return QStringLiteral("该名字已被程序自身的文件使用，请换用其他的名字。");
    return std::nullopt;
}

std::optional<QString> userNameProblem(const QString& name, const QString& programDir) {
    if (auto problem = unusableUserFolder(name, programDir)) return problem;
    if (!fitsFileSystem(name, programDir))
        return QStringLiteral(
                   "用户名太长：由它生成的文件名(用户文件夹、历史数据库及其备份、设置文件、"
                   "历史号码文本等)会超出文件系统允许的长度。请换用较短的名字，最多 %1 个字母"
                   "或数字，或 %2 个汉字。")
            .arg(longestNameBytes())
            .arg(longestNameBytes() / 3);
    return std::nullopt;
}

// A new user's folder holds only template copies, and entering the user copies any that is
// missing (synced, as a file that holds data must be): these first copies are no part of what
// creating a user must keep, and a failed one is made again at entry.
void fillUserFolder(const QString& programDir, const QString& name) {
    QDir folder(QDir(programDir).filePath(name));
    if (!folder.mkpath(QStringLiteral("."))) return;
    const auto copy = [&](TemplateKind kind, const QString& file) {
        const QString target = folder.filePath(file);
        if (QFileInfo::exists(target)) return;
        QFile::copy(QDir(programDir).filePath(templateFileName(kind)), target);
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    };
    copy(TemplateKind::History, name + ".mdb");
    for (TemplateKind kind : {TemplateKind::Filnum, TemplateKind::Numsave, TemplateKind::Gailv})
        copy(kind, templateFileName(kind));
}

std::optional<QString> askUserName(UiService& ui, const QString& programDir,
                                   const QString& proposed, const QStringList& taken,
                                   EmptyName empty) {
    for (;;) {
        const auto answer = ui.input(kNamePrompt, kNameTitle, proposed);
        if (!answer || (answer->isEmpty() && empty == EmptyName::Ends)) return std::nullopt;
        if (taken.contains(*answer, Qt::CaseSensitive)) {
            ui.message(kNameTaken);
        } else if (const auto problem = userNameProblem(*answer, programDir)) {
            ui.message(*problem, QString(), MsgIcon::Warning);
        } else {
            return *answer;
        }
    }
}

QString askNewPassword(UiService& ui) {
    for (;;) {
        const QString first =
            ui.input(kPasswordPrompt1, kPasswordTitle, QString()).value_or(QString());
        const QString second =
            ui.input(kPasswordPrompt2, kPasswordTitle, QString()).value_or(QString());
        if (first == second) return first;
        ui.message(kPasswordsDiffer);
    }
}

std::optional<int> createUser(UiService& ui, const SettingsStore& store, const QString& programDir,
                              UserList& users) {
    if (users.count() >= kMaxUsers) {
        ui.message(QStringLiteral("用户数已达上限 %1 个，不能再新建用户。").arg(kMaxUsers),
                   QString(), MsgIcon::Warning);
        return std::nullopt;
    }
    const QString proposed = kNewUser + QString::number(users.count() + 1);
    const auto name = askUserName(ui, programDir, proposed, users.names, EmptyName::Refuse);
    if (!name) return std::nullopt;
    const QString password = askNewPassword(ui);

    const int index = users.count() + 1;
    if (!store.setEntries(kUserSettingsApp, {{kOption, kUsernum, QString::number(index)},
                                             {section(index), kNameKey, *name},
                                             {section(index), kPasswordKey, password}})) {
        ui.message(kSettingsNotSaved + QStringLiteral("没有建立新用户。"), kUserNameError,
                   MsgIcon::Critical);
        return std::nullopt;
    }
    users.names << *name;
    users.passwords << password;
    publish(users);
    fillUserFolder(programDir, *name);
    return index;
}

bool deleteUser(UiService& ui, const SettingsStore& store, const QString& programDir,
                UserList& users, int row, const PasswordCheck& checkPassword) {
    if (row < 0 || row >= users.count()) {
        ui.message(QStringLiteral("请选择一个用户名然后再删除。"), kUserNameError);
        return false;
    }
    frmpreVars().intIdx = static_cast<int16_t>(row + 1);
    if (ui.message(QStringLiteral("确实要删除该用户吗？删除之后将不可恢复其数据！"),
                   QStringLiteral("读入历史"), MsgIcon::Question,
                   MsgButtons::OkCancel) != MsgResult::Ok)
        return false;
    if (!askPassword(users.passwords[row], checkPassword)) {
        ui.message(QStringLiteral("密码有误，没有权限删除该用户"));
        return false;
    }
    UserList remaining = users;
    remaining.names.removeAt(row);
    remaining.passwords.removeAt(row);
    // Later users move down one place; the old last section stays beyond "Usernum". The list
    // is saved first: a user whose files are gone is never left in it.
    QList<SettingEntry> entries;
    for (int i = row + 1; i <= remaining.count(); ++i) {
        entries.append({section(i), kNameKey, remaining.names[i - 1]});
        entries.append({section(i), kPasswordKey, remaining.passwords[i - 1]});
    }
    entries.append({kOption, kUsernum, QString::number(remaining.count())});
    // The record of the user's texts would vouch for the old draws to a new user of the name,
    // and a notice not yet shown would tell that user of them: both go with the user, or the
    // user stays. The deletion the user confirmed removes every file in the user's folder: the
    // databases, and the texts kept there of the filter database's copy. What lies outside it
    // stays: the history text and the texts kept beside it, a whole read's file and backups.
    const QString name = users.names[row];
    const SettingsSnapshot records(settings(), name);
    if (!forgetTextRecords(name) || !forgetAllKeptNotices(name) ||
        !store.setEntries(kUserSettingsApp, entries)) {
        records.restore();
        ui.message(kSettingsNotSaved + QStringLiteral("该用户没有删除。"), kUserNameError,
                   MsgIcon::Critical);
        return false;
    }
    removeUserFiles(programDir, name);
    users = remaining;
    publish(users);
    return true;
}

bool enterUser(UiService& ui, const SettingsStore& store, const QString& programDir,
               const UserList& users, int row, const PasswordCheck& checkPassword) {
    if (row < 0 || row >= users.count()) {
        ui.message(QStringLiteral("请建立或选择一个用户名然后再进入。"), kUserNameError);
        return false;
    }
    const QString name = users.names[row];
    // A name edited into the settings by hand must not lead outside the program folder. A long
    // name given before names were measured still enters: its files open at any length.
    if (const auto problem = unusableUserFolder(name, programDir)) {
        ui.message(*problem, kUserNameError, MsgIcon::Warning);
        return false;
    }
    frmpreVars().intIdx = static_cast<int16_t>(row + 1);
    g.UserDbRelPath = QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".mdb");
    if (!askPassword(users.passwords[row], checkPassword)) return false;
    // Only the preselection of the next start is lost: the user still enters.
    if (!store.set(kUserSettingsApp, kOption, kFtopt, QString::number(row + 1)))
        ui.message(kSettingsNotSaved + QStringLiteral("下次启动时不会预选该用户。"), kUserNameError,
                   MsgIcon::Warning);
    g.CurrentUser = name;
    return true;
}
