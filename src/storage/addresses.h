#pragma once
// The program's addresses beyond this computer: the download server of the history updates
// and the web and mail addresses of the help menus. They are kept in the program-wide
// settings file (section "Addresses" of "NVRTK3D.ini") so that a user can point them at real
// servers. The defaults are placeholders on the reserved .invalid domain, which never
// resolves; the first start writes them there for the user to replace.
#include <QString>

class QUrl;

inline const QString kProgramSettingsApp = QStringLiteral("NVRTK3D");
inline const QString kAddressSection = QStringLiteral("Addresses");

enum class Address {
    DownloadServer,  // base of the history downloads' paths
    HomePage,        // the maker's site; its pages are paths from the site's root
    ServiceSite,     // the about box's service link
    ContactMail,     // a mailto: address
    DownloadSite1,   // the three software download sites; a sibling product's page is
    DownloadSite2,   // "<product>.html" under the site's address
    DownloadSite3,
};

// The key under which an address is kept, and its placeholder.
QString addressKey(Address which);
QString defaultAddress(Address which);
// The address in force: the setting, or the placeholder where the key is missing or empty.
QString address(Address which);
// True for a web address on the reserved .invalid domain, which no name server answers: a
// placeholder the user has not replaced yet, never the address of a real server.
bool isPlaceholder(const QUrl& address);
// Writes the placeholder of every address whose key is missing (the first start). False when
// the settings file could not be saved; the placeholders are then still in force.
bool writeDefaultAddresses();
