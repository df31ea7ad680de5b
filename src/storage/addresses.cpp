/*
 * Resolves the program's addresses from the settings, falling back to built-in placeholders, and
 * judges whether they can be opened. address yields the text and addressUrl adds a missing scheme;
 * isUsable and isPlaceholder are separate tests because a placeholder is well formed yet leads
 * nowhere. addressProblemText turns the same tests into advice for the user, and
 * writeDefaultAddresses puts absent keys into the file so that there is a line to edit.
 */
#include "storage/addresses.h"

#include <QUrl>

#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"

namespace {

// A placeholder's domain must end in .invalid, or isPlaceholder would take it for an address the
// user has set.
struct AddressEntry {
    Address which;
    const char* key;
    const char* placeholder;
};

const AddressEntry kAddresses[] = {
    {Address::DownloadServer, "DownloadServer", "http://download.lotto3d.invalid"},
    {Address::HomePage, "HomePage", "http://lotto3d.invalid/"},
    {Address::ServiceSite, "ServiceSite", "http://service.lotto3d.invalid/"},
    {Address::ContactMail, "ContactMail", "mailto:author@lotto3d.invalid"},
    {Address::DownloadSite1, "DownloadSite1", "http://download1.lotto3d.invalid/soft/"},
    {Address::DownloadSite2, "DownloadSite2", "http://download2.lotto3d.invalid/soft/"},
    {Address::DownloadSite3, "DownloadSite3", "http://download3.lotto3d.invalid/soft/"},
};

const AddressEntry& entry(Address which) {
    for (const AddressEntry& e : kAddresses)
        if (e.which == which) return e;
    // A value without a row in the table falls back to the first entry, so callers always get a
    // valid reference.
    return kAddresses[0];
}

}  // namespace

QString addressKey(Address which) { return QString::fromLatin1(entry(which).key); }
QString defaultAddress(Address which) { return QString::fromLatin1(entry(which).placeholder); }

QString address(Address which) {
    // Trimming makes a value of blanks count as unset.
    const QString stored =
        settings().get(kProgramSettingsApp, kAddressSection, addressKey(which)).trimmed();
    return stored.isEmpty() ? defaultAddress(which) : stored;
}

QUrl addressUrl(Address which) {
    const QString text = address(which);
    if (which == Address::ContactMail) {
        const bool hasScheme = text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
        return QUrl(hasScheme ? text : QStringLiteral("mailto:") + text, QUrl::StrictMode);
    }
    const bool hasScheme = text.contains(QLatin1String("://"));
    return QUrl(hasScheme ? text : QStringLiteral("http://") + text, QUrl::StrictMode);
}

bool isUsable(Address which, const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (which == Address::ContactMail) {
        // A mailto URL has no host; the mailbox is its path. The "@" needs text on both sides:
        // "@b" gives index 0 and "a@" gives the last index, and both fail.
        const QString box = url.path();
        const qsizetype at = box.indexOf(QLatin1Char('@'));
        return scheme == QLatin1String("mailto") && at > 0 && at < box.size() - 1;
    }
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isPlaceholder(const QUrl& address) {
    // A mail address's domain follows the "@" of its path.
    QString host = address.host();
    if (address.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        host = address.path().section(QLatin1Char('@'), -1);
    // The top-level domain .invalid is reserved and never resolves. Testing with the dot keeps a
    // name such as notinvalid from matching.
    return host.compare(QLatin1String("invalid"), Qt::CaseInsensitive) == 0 ||
           host.endsWith(QLatin1String(".invalid"), Qt::CaseInsensitive);
}

bool addressIsSet(Address which) {
    const QUrl url = addressUrl(which);
    return isUsable(which, url) && !isPlaceholder(url);
}

// Gives nothing when the URL is usable and no placeholder. Otherwise the text depends on what the
// file holds: no such key, an empty value, a placeholder, or something that is not an address. The
// url is passed in and may differ from the one in force, so the first two cases also compare it
// with addressUrl.
std::optional<QString> addressProblemText(Address which, const QUrl& url, const QString& what,
                                          const QString& act) {
    const QString file = shownPath(settings().filePath(kProgramSettingsApp));
    const QString key = addressKey(which);
    const QString example = which == Address::ContactMail
                                ? QStringLiteral("如 name@example.com")
                                : QStringLiteral("以 http:// 或 https:// 开头");
    if (isUsable(which, url) && isPlaceholder(url)) {
        // A key that is missing or empty puts the placeholder in force, yet the file the player
        // opens does not show it: the box tells what the file holds.
        if (url == addressUrl(which) &&
            !settings().contains(kProgramSettingsApp, kAddressSection, key))
            return QStringLiteral(
                       "尚未设置%1的地址，无法%2。设置文件 %3 的 [Addresses] 一节中没有 %4= "
                       "这一行。请用文本编辑器打开这个设置文件，在 [Addresses] 一节中加上一行 "
                       "%4=，在等号后面写上%1的地址（%5），保存后再%2。")
                .arg(what, act, file, key, example);
        // The key exists at this point, so the user is told to fill in its line rather than add
        // one.
        if (url == addressUrl(which) &&
            settings().get(kProgramSettingsApp, kAddressSection, key).trimmed().isEmpty())
            return QStringLiteral(
                       "尚未设置%1的地址，无法%2。设置文件 %3 中 [Addresses] 一节 %4= 后面是空的。"
                       "请用文本编辑器打开这个设置文件，在 %4= 后面写上%1的地址（%5），保存后再"
                       "%2。")
                .arg(what, act, file, key, example);
        // For mail the bare mailbox is shown, without the scheme.
        const QString shown = url.scheme() == QLatin1String("mailto") ? url.path() : url.toString();
        return QStringLiteral(
                   "尚未设置%1的地址，无法%2。现在的地址 %3 是软件第一次启动时写入的占位地址，"
                   "并不存在。请用文本编辑器打开设置文件 %4，把 [Addresses] 一节中 %5= "
                   "后面的地址改为%1的地址，保存后再%2。")
            .arg(what, act, shownName(shown), file, key);
    }
    if (isUsable(which, url)) return std::nullopt;
    // The configured text is shown, as a URL that failed strict parsing has none to give. All
    // values go into one arg call, which replaces in a single pass, so a % sequence inside a path
    // or address is left as it is.
    return QStringLiteral(
               "设置文件 %1 中 [Addresses] 一节 %2= 后面的 %3 不是%4的地址，无法%5。请用文本编辑"
               "器打开这个设置文件，把它改为%4的地址（%6），保存后再%5。")
        .arg(file, key, shownName(address(which)), what, act, example);
}

// Keys already present are left alone, even when empty. With none missing it returns true without
// writing; otherwise the result is that of the single write.
bool writeDefaultAddresses() {
    QList<QPair<QString, QString>> missing;
    for (const AddressEntry& e : kAddresses) {
        const QString key = QString::fromLatin1(e.key);
        if (!settings().contains(kProgramSettingsApp, kAddressSection, key))
            missing.append({key, QString::fromLatin1(e.placeholder)});
    }
    return missing.isEmpty() || settings().setMany(kProgramSettingsApp, kAddressSection, missing);
}
