/*
 * Builds the addresses of the program's pages, downloads and mail from the configured base
 * addresses, and hands them to the desktop to open. Web and mail commands first pass the base
 * address through toldUnusable, which explains a bad one in a box and stops the command. Help
 * takes another path: it is a local file, written from the built-in resource when missing, and
 * needs no address check.
 */
#include "app/web_links.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <algorithm>

#include "desktop/open_or_tell.h"
#include "desktop/ui_service.h"
#include "storage/addresses.h"
#include "storage/program_folder.h"

namespace {

// Page names of the sibling products on each download site, in the menus' order.
const char* const kProductPages[links::kSiblingProducts] = {"ostavi", "pelgrum", "quorble",
                                                            "ravisk", "sennic",  "tabrow"};

bool validSite(int site) { return site >= 1 && site <= links::kDownloadSites; }
// Products count from 0, as they index kProductPages directly, while sites count from 1.
bool validProduct(int index) { return index >= 0 && index < links::kSiblingProducts; }

// A path from the root of a site.
QString pathOn(Address site, const QString& path) {
    // A path starting with "/" replaces the whole path of the base: "/contact.html" on a base path
    // "/a/b.html" gives "/contact.html".
    return addressUrl(site).resolved(QUrl(path)).toString();
}

// A page in the folder an address names, with or without its closing "/".
QString pageIn(Address folder, const QString& page) {
    QUrl base = addressUrl(folder);
    // Without the closing "/", resolving would replace the last part: "/soft" with "ostavi.html"
    // would give "/ostavi.html" instead of "/soft/ostavi.html".
    if (!base.path().endsWith(QLatin1Char('/'))) base.setPath(base.path() + QLatin1Char('/'));
    return base.resolved(QUrl(page)).toString();
}

// What the boxes call each address.
QString addressName(Address which) {
    switch (which) {
        case Address::ContactMail:
            return QStringLiteral("作者邮件");
        case Address::DownloadSite1:
            return QStringLiteral("下载站点1");
        case Address::DownloadSite2:
            return QStringLiteral("下载站点2");
        case Address::DownloadSite3:
            return QStringLiteral("下载站点3");
        default:
            return QStringLiteral("软件网站");
    }
}

// Tells why the address set at `which` cannot be opened; false for one to be tried.
bool toldUnusable(Address which, const QString& title = QString()) {
    const std::optional<QString> problem =
        addressProblemText(which, addressUrl(which), addressName(which), QStringLiteral("打开"));
    if (problem) ui().message(*problem, title, MsgIcon::Warning);
    // True means the user has already been told, so the caller just returns.
    return problem.has_value();
}

}  // namespace

namespace links {

QString homePage() { return addressUrl(Address::HomePage).toString(); }
QString serviceSite() { return addressUrl(Address::ServiceSite).toString(); }
QString messagePage() { return pathOn(Address::HomePage, QStringLiteral("/contact.html")); }
QString demoArchive() {
    return pathOn(Address::HomePage, QStringLiteral("/download/tlvys/3d.rar"));
}
QString contactMail() { return addressUrl(Address::ContactMail).toString(); }

Address downloadSite(int site) {
    const Address sites[] = {Address::DownloadSite1, Address::DownloadSite2,
                             Address::DownloadSite3};
    // Out-of-range numbers go to the nearest site: 0 becomes 1 and picks index 0. The array must
    // hold kDownloadSites entries, since the upper limit indexes it.
    return sites[std::clamp(site, 1, kDownloadSites) - 1];
}

QString siblingProductPage(int site, int index) {
    // Checked before downloadSite, which would turn a wrong site into a neighbouring one; here the
    // result is an empty string instead.
    if (!validSite(site) || !validProduct(index)) return QString();
    return pageIn(downloadSite(site),
                  QLatin1String(kProductPages[index]) + QStringLiteral(".html"));
}

}  // namespace links

void OpenUrl(Address site, const QString& page) {
    // The check covers the base address, not the page, so `site` must be the address that `page`
    // was built from.
    if (toldUnusable(site)) return;
    openOrTell(QUrl(page), QStringLiteral("无法启动浏览器，请手工打开网址："));
}

QString ensureHelpFile() {
    const QString path = programPath(kHelpFile);
    // A help file already there is kept as it is, whatever its content.
    if (QFile::exists(path)) return path;
    QDir().mkpath(programDir());
    return writeShippedFile(QStringLiteral(":/ship/help.html"), path) ? path : QString();
}

void openHelp() {
    const QUrl help = QUrl::fromLocalFile(programPath(kHelpFile));
    // An empty path means the file could not be written, which needs a different message from a
    // missing browser.
    if (ensureHelpFile().isEmpty())
        tellNotOpened(help, QStringLiteral("帮助文件未能写出，无法打开："));
    else
        // The file is there: what failed is the program that shows it.
        openOrTell(help, QStringLiteral("没有找到能显示帮助文件的程序（网页浏览器），"
                                        "请手工用网页浏览器打开帮助文件："));
}

void openContactMail() {
    if (toldUnusable(Address::ContactMail)) return;
    openOrTell(QUrl(links::contactMail()), QStringLiteral("无法启动邮件程序，请手工写信到："));
}

void openDemonstrationDownload() {
    // Checked before the question, so nobody confirms a download whose address cannot be opened;
    // OpenUrl repeats the check after OK.
    if (toldUnusable(Address::HomePage, QStringLiteral("演示下载"))) return;
    const MsgResult answer = ui().message(
        QStringLiteral(
            "请确认计算机连上INTERNET才能进入下载页面，选择保存到一个目标文件夹，下载后解"
            "压缩并用播放软件观看。"),
        QStringLiteral("演示下载"), MsgIcon::Question, MsgButtons::OkCancel);
    if (answer == MsgResult::Ok) OpenUrl(Address::HomePage, links::demoArchive());
}
