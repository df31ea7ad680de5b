#pragma once
// The program's addresses beyond this computer: the download server of the history updates
// and the web and mail addresses of the help menus. They are kept in the program-wide
// settings file (section "Addresses" of "NVRTK3D.ini") so that a user can point them at real
// servers. The defaults are placeholders on the reserved .invalid domain, which never
// resolves; the first start writes them there for the user to replace.
#include <QString>
#include <optional>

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
// The same as a URL. A web address written without a scheme ("127.0.0.1:8080", the way people
// write a server) is taken as a browser takes it, with "http://"; a mail address without
// "mailto:" gets it. A text that cannot be an address gives a URL that isUsable refuses.
QUrl addressUrl(Address which);
// Whether a URL can be an address of its kind: http or https with a host, or mailto with a
// mailbox ("name@domain").
bool isUsable(Address which, const QUrl& url);
// True for a web or mail address on the reserved .invalid domain, which no name server answers:
// a placeholder the user has not replaced yet, never the address of a real server.
bool isPlaceholder(const QUrl& address);
// Whether the address in force is one to use: usable and no placeholder.
bool addressIsSet(Address which);
// What a box says of an address that cannot be used (a placeholder never replaced, a key left
// empty or missing, whose placeholder is in force though the file does not show it, or a text
// that is no address of its kind), naming the key and the settings file where it is set: `what`
// names the address ("历史号码下载服务器"), `act` what waits for it ("下载"). Nothing for a usable
// address, which is tried.
std::optional<QString> addressProblemText(Address which, const QUrl& url, const QString& what,
                                          const QString& act);
// Writes the placeholder of every address whose key is missing (the first start). False when
// the settings file could not be saved; the placeholders are then still in force.
bool writeDefaultAddresses();
