/*
 * Stores each notice as two settings keys in one section of the user's settings, one for the kept
 * file's path and one for the text. storeKeptNotice writes the pair; the other two functions load
 * all pairs through storedNotices, pick those that are done with and pass both lists to forget.
 */
#include "history/kept_notices.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"

namespace {

const QString kSection = QStringLiteral("KeptNotices");
const QString kPathKey = QStringLiteral("Path");
const QString kTextKey = QStringLiteral("Text");

struct StoredNotice {
    QString key;  // without its ending
    QString path;
    QString text;
};

// A key from the kept file's path: a path holds the "/" the settings take for a section.
QString noticeKey(const QString& keptPath) {
    // The same path gives the same key: "N" and 40 hex digits, to which "Path" or "Text" is added.
    return QLatin1Char('N') +
           QString::fromLatin1(
               QCryptographicHash::hash(keptPath.toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::vector<StoredNotice> storedNotices(const QString& user) {
    std::vector<StoredNotice> notices;
    for (QString key : settings().keys(user, kSection)) {
        // Only the path key yields a notice, so a pair is listed once.
        if (!key.endsWith(kPathKey)) continue;
        key.chop(kPathKey.size());
        notices.push_back({key, settings().get(user, kSection, key + kPathKey),
                           settings().get(user, kSection, key + kTextKey)});
    }
    return notices;
}

void forget(const QString& user, const std::vector<StoredNotice>& all,
            const std::vector<StoredNotice>& gone) {
    if (gone.empty()) return;
    // `gone` is picked from `all`, so equal sizes mean nothing stays and the section can go whole;
    // with one of two gone, just its two keys are removed.
    if (gone.size() == all.size()) {
        settings().removeSection(user, kSection);
        return;
    }
    for (const StoredNotice& notice : gone)
        for (const QString& ending : {kPathKey, kTextKey})
            settings().removeKey(user, kSection, notice.key + ending);
}

}  // namespace

void storeKeptNotice(const QString& user, const QString& keptPath, const QString& notice) {
    const QString key = noticeKey(keptPath);
    if (!settings().setMany(
            user, kSection,
            {qMakePair(key + kPathKey, keptPath), qMakePair(key + kTextKey, notice)}))
        throw DbError(QStringLiteral("设置文件未能保存：") + shownPath(settings().filePath(user)));
}

void forgetShownNotices(const QString& user, const QString& shown) {
    const std::vector<StoredNotice> all = storedNotices(user);
    std::vector<StoredNotice> gone;
    // Matched by containment, since one box may show several notices together.
    for (const StoredNotice& notice : all)
        if (shown.contains(notice.text)) gone.push_back(notice);
    forget(user, all, gone);
}

QStringList leftKeptNotices(const QString& user) {
    const std::vector<StoredNotice> all = storedNotices(user);
    std::vector<StoredNotice> neverKept;
    QStringList left;
    for (const StoredNotice& notice : all) {
        // A notice returned here stays stored until forgetShownNotices is given the text shown.
        if (QFileInfo::exists(notice.path))
            left << notice.text;
        else
            neverKept.push_back(notice);
    }
    forget(user, all, neverKept);
    return left;
}
