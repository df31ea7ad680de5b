#include "output/print_num_list.h"

#include <QUrl>

#include "common/state.h"
#include "desktop/ui_service.h"
#include "output/frmprint.h"
#include "output/print_list.h"
#include "storage/database.h"
#include "storage/gbk_text.h"
#include "storage/shown_name.h"
#include "workbench/number_list.h"
#include "workbench/workbench_panels.h"
#include "workbench/workbench_state.h"

namespace {
const QString kPrintTitle = QStringLiteral("打印预览");

std::optional<std::vector<Bet>> readBets() {
    try {
        return readNumberList(filterDatabase());
    } catch (const DbError& error) {
        ui().message(QStringLiteral("无法读取要打印的号码：") + error.message(), kPrintTitle,
                     MsgIcon::Warning);
        return std::nullopt;
    }
}
}  // namespace

void PrintNumList(int16_t perLine) {
    const std::optional<std::vector<Bet>> bets = readBets();
    if (!bets) return;
    if (bets->empty()) {
        ui().message(QStringLiteral("没有剩余的号码可以打印。"), kPrintTitle, MsgIcon::Information);
        return;
    }
    const QString path = printFilePath(g.CurrentUser);
    const QStringList lines =
        printFileLines(*bets, perLine, g.DrawDigits[g.DrawCount][0], QDateTime::currentDateTime());
    // An old print file must never be shown as if it held this list.
    if (!writeGbkLines(path, lines)) {
        ui().message(QStringLiteral("无法写入打印文件：") + shownPath(path), kPrintTitle,
                     MsgIcon::Warning);
        return;
    }
    if (ui().openUrl(QUrl::fromLocalFile(path))) return;  // the user prints from the editor
    frmPrint preview;  // the service shows it over the window it is opened from
    ui().showModal(preview);
}

void registerCandidatePrinting() { workbenchMethods().PrintNumList = PrintNumList; }
