#include "app/web_links.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "desktop/open_or_tell.h"
#include "desktop/ui_service.h"
#include "storage/addresses.h"
#include "storage/program_folder.h"

namespace {

// Page names of the sibling products on each download site, in the menus' order.
const char* const kProductPages[links::kSiblingProducts] = {"ostavi", "pelgrum", "quorble",
                                                            "ravisk", "sennic",  "tabrow"};

bool validSite(int site) { return site >= 1 && site <= links::kDownloadSites; }
bool validProduct(int index) { return index >= 0 && index < links::kSiblingProducts; }

// A path from the root of a site.
QString pathOn(Address site, const QString& path) {
    return QUrl(address(site)).resolved(QUrl(path)).toString();
}

// A page in the folder an address names, with or without its closing "/".
QString pageIn(Address folder, const QString& page) {
    QString base = address(folder);
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return QUrl(base).resolved(QUrl(page)).toString();
}

}  // namespace

namespace links {

QString homePage() { return address(Address::HomePage); }
QString serviceSite() { return address(Address::ServiceSite); }
QString messagePage() { return pathOn(Address::HomePage, QStringLiteral("/contact.html")); }
QString demoArchive() {
    return pathOn(Address::HomePage, QStringLiteral("/download/tlvys/3d.rar"));
}
QString contactMail() { return address(Address::ContactMail); }

QString siblingProductPage(int site, int index) {
    if (!validSite(site) || !validProduct(index)) return QString();
    const Address sites[] = {Address::DownloadSite1, Address::DownloadSite2,
                             Address::DownloadSite3};
    return pageIn(sites[site - 1], QLatin1String(kProductPages[index]) + QStringLiteral(".html"));
}

}  // namespace links

void OpenUrl(const QString& url) {
    openOrTell(QUrl(url), QStringLiteral("无法启动浏览器，请手工打开网址："));
}

QString ensureHelpFile() {
    const QString path = programPath(kHelpFile);
    if (QFile::exists(path)) return path;
    QDir().mkpath(programDir());
    return writeShippedFile(QStringLiteral(":/ship/help.html"), path) ? path : QString();
}

void openHelp() {
    const QUrl help = QUrl::fromLocalFile(programPath(kHelpFile));
    const QString notice = QStringLiteral("无法打开帮助文件：");
    if (ensureHelpFile().isEmpty())
        tellNotOpened(help, notice);
    else
        openOrTell(help, notice);
}

void openContactMail() {
    openOrTell(QUrl(links::contactMail()), QStringLiteral("无法启动邮件程序，请手工写信到："));
}

void openDemonstrationDownload() {
    const MsgResult answer = ui().message(
        QStringLiteral(
            "请确认计算机连上INTERNET才能进入下载页面，选择保存到一个目标文件夹，下载后解"
            "压缩并用播放软件观看。"),
        QStringLiteral("演示下载"), MsgIcon::Question, MsgButtons::OkCancel);
    if (answer == MsgResult::Ok) OpenUrl(links::demoArchive());
}
