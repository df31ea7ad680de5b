// Rows of the output writers and of the fortune calculator: the prize-check report, deleting
// a profit-and-loss report and the calculator's settings.
#include <QListWidget>

#include "common/state.h"
#include "faults/writer_table.h"
#include "fortune/frmyunshi.h"
#include "output/frmyk.h"
#include "output/gagandj.h"

std::vector<WriterRow> outputRows() {
    return {
        {"PrizeCheckReport",
         [](WriterSession& s) {
             s.openMain();
             g.PrizeCheckTable = QStringLiteral("zuhe");
             auto check = std::make_unique<GAganDj>(s.main.get());
             check->Form_Load();
             s.other = std::move(check);
         },
         [](WriterSession& s) { static_cast<GAganDj&>(*s.other).cmdQut_Click(); }, historyMemory},
        {"ProfitLossDelete",
         [](WriterSession& s) {
             s.openMain();
             s.other = std::make_unique<frmYk>(s.main.get());
         },
         [](WriterSession& s) {
             s.other->findChild<QListWidget*>(QStringLiteral("List1"))
                 ->item(0)
                 ->setCheckState(Qt::Checked);
             s.ui.messageAnswers.push_back(MsgResult::Yes);
             static_cast<frmYk&>(*s.other).Command6_Click();
         },
         nothingHeld},
        {"FortuneSettings", [](WriterSession& s) { s.openMain(); },
         [](WriterSession& s) {
             frmYunshi calculator(s.main.get());
             calculator.Option2_Click();  // the settings are saved as the calculator goes
         },
         nothingHeld},
    };
}
