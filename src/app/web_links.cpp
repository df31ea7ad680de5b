#include "app/web_links.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "common/program_folder.h"
#include "common/ui_service.h"

// The shipped files are resources of the core library; make sure they are registered.
static void initShippedResources() { Q_INIT_RESOURCE(resources); }

namespace {

// Placeholder addresses: the reserved .invalid domain never resolves to anyone's site.
const QString kMakerSite = QStringLiteral("http://lotto3d.invalid/");
const QString kServiceSite = QStringLiteral("http://service.lotto3d.invalid/");
const QString kMail = QStringLiteral("mailto:author@lotto3d.invalid");

// Page names of the sibling products on each download site, in the menus' order.
const char* const kProductPages[links::kSiblingProducts] = {"ostavi", "pelgrum", "quorble",
                                                            "ravisk", "sennic",  "tabrow"};

bool validSite(int site) { return site >= 1 && site <= links::kDownloadSites; }
bool validProduct(int index) { return index >= 0 && index < links::kSiblingProducts; }

}  // namespace

namespace links {

QString homePage() { return kMakerSite; }
QString serviceSite() { return kServiceSite; }
QString messagePage() { return kMakerSite + QStringLiteral("contact.html"); }
QString demoArchive() { return kMakerSite + QStringLiteral("download/tlvys/3d.rar"); }
QString contactMail() { return kMail; }

QString siblingProductPage(int site, int index) {
    if (!validSite(site) || !validProduct(index)) return QString();
    return QStringLiteral("http://download%1.lotto3d.invalid/soft/%2.html")
        .arg(site)
        .arg(QLatin1String(kProductPages[index]));
}

}  // namespace links

void OpenUrl(const QString& url) {
    if (ui().openUrl(QUrl(url))) return;
    ui().message(QStringLiteral("无法启动浏览器，请手工打开网址：\n") + url, QString(),
                 MsgIcon::Warning);
}

QString ensureHelpFile() {
    initShippedResources();
    const QString path = programPath(kHelpFile);
    if (QFile::exists(path)) return path;
    QDir().mkpath(programDir());
    if (!QFile::copy(QStringLiteral(":/ship/help.html"), path)) return QString();
    // Resource copies are read-only; the user may edit the help like any file of theirs.
    QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

void openHelp() {
    const QString path = ensureHelpFile();
    if (path.isEmpty() || !ui().openUrl(QUrl::fromLocalFile(path)))
        ui().message(QStringLiteral("无法打开帮助文件：\n") + programPath(kHelpFile), QString(),
                     MsgIcon::Warning);
}

void openContactMail() { ui().openUrl(QUrl(links::contactMail())); }

void openDemonstrationDownload() {
    const MsgResult answer = ui().message(
        QStringLiteral(
            "请确认计算机连上INTERNET才能进入下载页面，选择保存到一个目标文件夹，下载后解"
            "压缩并用播放软件观看。"),
        QStringLiteral("演示下载"), MsgIcon::Question, MsgButtons::OkCancel);
    if (answer == MsgResult::Ok) OpenUrl(links::demoArchive());
}
