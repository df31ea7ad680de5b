// The main window's downloads, help, web links, usage notes and about box: thin handlers
// over the download logic and the address table.
#include <QCoreApplication>
#include <QDir>
#include <QPointer>

#include "app/frmabout.h"
#include "app/frmtips.h"
#include "app/main_window/frmmain.h"
#include "app/web_links.h"
#include "common/state.h"
#include "history/frmlsturl.h"
#include "history/history_text.h"
#include "history/online_update.h"
#include "storage/program_folder.h"

namespace {

// Windows created on first use and kept for the main window they belong to.
template <typename Window>
Window* windowOf(QPointer<Window>& slot, QWidget* owner) {
    if (!slot || slot->parentWidget() != owner) slot = new Window(owner);
    return slot;
}

void openProductPage(int site, int index) {
    OpenUrl(links::downloadSite(site), links::siblingProductPage(site, index));
}

}  // namespace

void Frmmain::mnuNew_Click() {
    const TextDownloadOutcome outcome =
        runTextDownload(downloadServer(), [this] { return frmLstUrl::pick(this); });
    if (outcome == TextDownloadOutcome::ReadNow) mnuRed_Click();
}

void Frmmain::mnuNewol_Click() {
    if (!g.dbHistory || !g.dbFilnum) return;
    DatabaseUpdate request{downloadServer(),
                           QDir(programDir()).filePath(g.CurrentUser),
                           QStringLiteral("FDL") + g.CurrentUser,
                           [this] { return frmLstUrl::pick(this); },
                           kTransferStallMs,
                           [this] { return reloadAfterUpdate() ? g.dbHistory.get() : nullptr; }};
    runDatabaseUpdate(*g.dbHistory, *g.dbFilnum, request);
}

bool Frmmain::reloadAfterUpdate() {
    // The tables hold the new history: open and load everything as at the window's creation.
    g.ParamArraysLoaded = false;
    Form_Initialize();
    if (mustEnd_) {  // the user has been told; the program cannot go on
        QCoreApplication::exit(1);
        return false;
    }
    Form_Load();  // the history text was rewritten with the tables
    g.HistoryGridBuilt = false;
    return true;
}

void Frmmain::meuAbt_Click() {
    static QPointer<frmAbout> about;
    frmAbout* box = windowOf(about, this);
    box->show();
    box->raise();
    box->activateWindow();
}

void Frmmain::meuHelp_Click() { openHelp(); }

void Frmmain::meuDtl_Click() {
    static QPointer<frmTips> tips;
    frmTips* window = windowOf(tips, this);
    window->setWindowTitle(QStringLiteral("使用说明"));
    window->Show();
}

void Frmmain::mnuCont_Click() { openContactMail(); }
void Frmmain::mnuMsg_Click() { OpenUrl(Address::HomePage, links::messagePage()); }
void Frmmain::mnuPage_Click() { OpenUrl(Address::HomePage, links::homePage()); }
void Frmmain::mnuDmodn_Click() { openDemonstrationDownload(); }
void Frmmain::mnuBszT_Click(int16_t Index) { openProductPage(1, Index); }
void Frmmain::mnuBszD_Click(int16_t Index) { openProductPage(2, Index); }
void Frmmain::mnuBsz_Click(int16_t Index) { openProductPage(3, Index); }
