#include "history/keeping/kept_notices.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "desktop/ui_service.h"
#include "history/history_lines.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"

namespace {

const QString kNoticesSection = QStringLiteral("KeptNotices");
const QString kPathKey = QStringLiteral("Path");
const QString kTextKey = QStringLiteral("Text");
// A move's: the file moved, what it held, and what stood at its new name before (empty: none).
const QString kFromKey = QStringLiteral("From");
const QString kMovedKey = QStringLiteral("Moved");
const QString kBeforeKey = QStringLiteral("Before");
// A file whose making makes the notice needless (empty: none).
const QString kUnlessKey = QStringLiteral("Unless");
// The path first: a notice without it is no notice, whatever removal a process ends before.
const QString kEndings[] = {kPathKey, kTextKey, kFromKey, kMovedKey, kBeforeKey, kUnlessKey};

struct StoredNotice {
    QString key;  // without its ending
    QString path;
    QString text;
    QString from;  // empty for a file made under a new name, and in an older version's notice
    QString moved;
    QString before;
    QString unless;
};

// A key from the kept file's path: a path holds the "/" the settings take for a section.
QString noticeKey(const QString& keptPath) {
    return QLatin1Char('N') +
           QString::fromLatin1(
               QCryptographicHash::hash(keptPath.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// What stands at a path, as "<size>:<digest>" of a file's bytes; "?" for what cannot be read as
// one (a folder, say), empty where nothing is. A file larger than any history text is not read:
// "<size>:file <inode> <modified>", which a rename keeps and no other file shares. No device
// number: a disk plugged in again after a kill may get another.
QString contentMark(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return info.isSymLink() ? QStringLiteral("?") : QString();
    if (info.isFile() && info.size() > kMaxHistoryTextBytes) {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0) return QStringLiteral("?");
        return QStringLiteral("%1:file %2 %3.%4")
            .arg(info.size())
            .arg(qulonglong(status.st_ino))
            .arg(qlonglong(status.st_mtim.tv_sec))
            .arg(qlonglong(status.st_mtim.tv_nsec));
    }
    QFile file(path);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly) || !digest.addData(&file))
        return QStringLiteral("?");
    return QString::number(info.size()) + QLatin1Char(':') +
           QString::fromLatin1(digest.result().toHex());
}

// Whether the path holds what the mark says; a file of another size is not read. An older
// version's mark of a large file named its device too, which is passed over.
bool matchesMark(const QString& path, const QString& mark) {
    const qsizetype colon = mark.indexOf(QLatin1Char(':'));
    if (colon > 0 && QFileInfo(path).size() != mark.left(colon).toLongLong()) return false;
    QStringList fields = mark.split(QLatin1Char(' '));
    if (fields.size() == 4 && fields[0].endsWith(QLatin1String(":file"))) fields.removeAt(1);
    return contentMark(path) == fields.join(QLatin1Char(' '));
}

// Whether what the notice tells happened. A file made under a name no file had is there; a
// file moved stands at its new name, which held something else before or which the file left
// its old name for. A notice of an older version names its file alone.
bool happened(const StoredNotice& notice) {
    if (!notice.unless.isEmpty() && QFileInfo::exists(notice.unless)) return false;
    if (notice.from.isEmpty()) return QFileInfo::exists(notice.path);
    if (notice.moved.isEmpty() || !matchesMark(notice.path, notice.moved)) return false;
    return notice.before != notice.moved || !matchesMark(notice.from, notice.moved);
}

std::vector<StoredNotice> storedNotices(const QString& user) {
    std::vector<StoredNotice> notices;
    for (QString key : settings().keys(user, kNoticesSection)) {
        if (!key.endsWith(kPathKey)) continue;
        key.chop(kPathKey.size());
        const auto value = [&](const QString& ending) {
            return settings().get(user, kNoticesSection, key + ending);
        };
        notices.push_back({key, value(kPathKey), value(kTextKey), value(kFromKey), value(kMovedKey),
                           value(kBeforeKey), value(kUnlessKey)});
    }
    return notices;
}

void forget(const QString& user, const std::vector<StoredNotice>& all,
            const std::vector<StoredNotice>& gone) {
    if (gone.empty()) return;
    if (gone.size() == all.size()) {
        settings().removeSection(user, kNoticesSection);
        return;
    }
    for (const StoredNotice& notice : gone)
        for (const QString& ending : kEndings)
            if (settings().contains(user, kNoticesSection, notice.key + ending))
                settings().removeKey(user, kNoticesSection, notice.key + ending);
}

// One save: a notice replaces whatever an earlier one of the same file said.
void store(const QString& user, const QString& keptPath, const QString& notice,
           const QString& from = QString(), const QString& moved = QString(),
           const QString& before = QString(), const QString& unless = QString()) {
    const QString key = noticeKey(keptPath);
    const SettingsSaved saved = settings().setMany(
        user, kNoticesSection,
        {qMakePair(key + kPathKey, keptPath), qMakePair(key + kTextKey, notice),
         qMakePair(key + kFromKey, from), qMakePair(key + kMovedKey, moved),
         qMakePair(key + kBeforeKey, before), qMakePair(key + kUnlessKey, unless)});
    if (!saved) throw DbError(saved.told());
}

}  // namespace

void storeKeptNotice(const QString& user, const QString& keptPath, const QString& notice,
                     const QString& unless) {
    store(user, keptPath, notice, QString(), QString(), QString(), unless);
}

void storeMoveNotice(const QString& user, const QString& from, const QString& to,
                     const QString& notice) {
    store(user, to, notice, QFileInfo(from).absoluteFilePath(), contentMark(from), contentMark(to));
}

void forgetKeptNotice(const QString& user, const QString& keptPath) {
    const std::vector<StoredNotice> all = storedNotices(user);
    std::vector<StoredNotice> gone;
    std::ranges::copy_if(all, std::back_inserter(gone), [&keptPath](const StoredNotice& notice) {
        return notice.key == noticeKey(keptPath);
    });
    forget(user, all, gone);
}

void forgetShownNotices(const QString& user, const QString& shown) {
    const std::vector<StoredNotice> all = storedNotices(user);
    std::vector<StoredNotice> gone;
    std::ranges::copy_if(all, std::back_inserter(gone), [&shown](const StoredNotice& notice) {
        return shown.contains(notice.text);
    });
    forget(user, all, gone);
}

bool answeredNoticeBox(const QString& box, const QString& title, MsgIcon icon) {
    return ui().message(box, title, icon, MsgButtons::Ok) != MsgResult::Unanswered;
}

void tellStoredNotices(const QString& user, const QString& box, const QString& title,
                       MsgIcon icon) {
    if (answeredNoticeBox(box, title, icon)) forgetShownNotices(user, box);
}

bool onlyKeptNotices(const QString& user, const QString& box) {
    QString rest = box;
    for (const StoredNotice& notice : storedNotices(user))
        if (!notice.text.isEmpty()) rest.replace(notice.text, QString());
    return rest != box && rest.trimmed().isEmpty();
}

bool forgetAllKeptNotices(const QString& user) {
    return settings().keys(user, kNoticesSection).isEmpty() ||
           settings().removeSection(user, kNoticesSection);
}

QStringList leftKeptNotices(const QString& user) {
    const std::vector<StoredNotice> all = storedNotices(user);
    std::vector<StoredNotice> neverHappened;
    QStringList left;
    for (const StoredNotice& notice : all) {
        if (happened(notice))
            left << notice.text;
        else
            neverHappened.push_back(notice);
    }
    forget(user, all, neverHappened);
    return left;
}
