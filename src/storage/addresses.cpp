#include "storage/addresses.h"

#include <QUrl>

#include "storage/program_folder.h"
#include "storage/settings_store.h"

namespace {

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
    return kAddresses[0];
}

}  // namespace

QString addressKey(Address which) { return QString::fromLatin1(entry(which).key); }
QString defaultAddress(Address which) { return QString::fromLatin1(entry(which).placeholder); }

QString address(Address which) {
    const QString stored =
        settings().get(kProgramSettingsApp, kAddressSection, addressKey(which)).trimmed();
    return stored.isEmpty() ? defaultAddress(which) : stored;
}

bool isPlaceholder(const QUrl& address) {
    const QString host = address.host();
    return host.compare(QLatin1String("invalid"), Qt::CaseInsensitive) == 0 ||
           host.endsWith(QLatin1String(".invalid"), Qt::CaseInsensitive);
}

bool writeDefaultAddresses() {
    QList<QPair<QString, QString>> missing;
    for (const AddressEntry& e : kAddresses) {
        const QString key = QString::fromLatin1(e.key);
        if (!settings().contains(kProgramSettingsApp, kAddressSection, key))
            missing.append({key, QString::fromLatin1(e.placeholder)});
    }
    return missing.isEmpty() || settings().setMany(kProgramSettingsApp, kAddressSection, missing);
}
