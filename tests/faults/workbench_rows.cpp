// Rows of the workbench's writers: the table's build and the import of a text of bets, the
// filter-state operations, a page of each kind in filter and in error-count runs, the
// integrated filter and the export of its parameters, the number, group and history filters,
// and the group-number template.
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

#include "faults/golden.h"
#include "faults/writer_table.h"
#include "storage/all_or_nothing.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/filters/export_xlsx.h"
#include "workbench/filters/integrated_panel.h"
#include "workbench/filters/super_filter_panel.h"

namespace {

ConditionArea& area(WriterSession& s) { return *s.workbench->panel<ConditionArea>(); }
SuperFilterPanel& superFilters(WriterSession& s) { return *s.workbench->panel<SuperFilterPanel>(); }

const ConditionPage& page(const char* button) {
    for (const ConditionPage& p : conditionPages())
        if (p.button == QLatin1String(button)) return p;
    qFatal("no such page");
}

// A range page (the digit sum, computed by one statement) and a page computed row by row
// (the AC value), each in a filter run and in the integrated filter's error-count run.
WriterRow pageRow(const char* name, const char* button, int16_t shift) {
    return {name,
            [button](WriterSession& s) {
                openLastTable(s);
                const ConditionPage& p = page(button);
                area(s).box(p, p.boxes.low).setText(QStringLiteral("8"));
                area(s).box(p, p.boxes.high).setText(QStringLiteral("18"));
            },
            [button, shift](WriterSession& s) { area(s).Page_MouseDown(page(button), 1, shift); },
            workbenchMemory};
}

// A press of a super filter answered with `answers`.
WriterRow superFilterRow(const char* name, QStringList answers,
                         void (SuperFilterPanel::*press)(int16_t, int16_t, float, float)) {
    return {name, openLastTable,
            [answers, press](WriterSession& s) {
                for (const QString& a : answers) s.ui.inputAnswers.push_back(a);
                (superFilters(s).*press)(1, 0, 0, 0);
            },
            workbenchMemory};
}

// Two conditions ticked for the integrated filter and its export.
void tickTwoConditions(WriterSession& s) {
    openLastTable(s);
    for (int i : {1, 2}) area(s).Check1(i).setChecked(true);
}

void pickSomeDigits(WriterSession& s) {
    openLastTable(s);
    for (int d : {1, 2, 3}) s.main->Clisksel(1, int16_t(d));
    for (int d : {4, 5}) s.main->Clisksel(2, int16_t(d));
    s.main->Clisksel(3, 6);
}

}  // namespace

std::vector<WriterRow> workbenchRows() {
    return {
        // The opening's last writes rebuild the condition lists' scratch table: refused, the
        // lists are filled all the same and the user is told once.
        {"WorkbenchBuild", pickSomeDigits,
         [](WriterSession& s) { s.openWorkbench(WorkbenchRole::GAgan); }, workbenchMemory},
        {"CombinationImport", [](WriterSession& s) { s.openMain(); },
         [](WriterSession& s) {
             s.ui.fileAnswers = {combinationText()};
             s.ui.inputAnswers = {QStringLiteral("1")};
             s.main->mnuRdtxt_Click();  // the workbench opens on the import and is closed
         },
         nothingHeld},
        {"ResetFilterState", openLastTable, [](WriterSession& s) { s.workbench->Command1_Click(); },
         workbenchMemory},
        {"UndoLastFilter", openLastTable, [](WriterSession& s) { s.workbench->cmdRetn_Click(); },
         workbenchMemory},
        {"InvertAll", openLastTable,
         [](WriterSession& s) { s.workbench->Command2_MouseUp(1, 0, 0, 0); }, workbenchMemory},
        {"InvertLast", openLastTable,
         [](WriterSession& s) { s.workbench->Command3_MouseUp(1, 0, 0, 0); }, workbenchMemory},
        {"DeleteByHand", openLastTable,
         [](WriterSession& s) {
             auto* grid = s.workbench->findChild<QTableView*>(QStringLiteral("MSFlexGrid1"));
             grid->setCurrentIndex(grid->model()->index(3, 1));
             s.workbench->MSFlexGrid1_Click();
         },
         workbenchMemory},
        pageRow("SumPageFilter", "OptSh", 0),
        pageRow("SumPageCount", "OptSh", IntegratedFilterShift),
        pageRow("AcPageFilter", "OptAcz", 0),
        pageRow("AcPageCount", "OptAcz", IntegratedFilterShift),
        {"IntegratedFilter", tickTwoConditions,
         [](WriterSession& s) {
             s.workbench->panel<IntegratedFilterPanel>()->Option29_MouseDown(1, 0, 0, 0);
         },
         workbenchMemory},
        // The workbook replaces an earlier export of the user's, which a failure keeps whole.
        {"ParameterExport",
         [](WriterSession& s) {
             tickTwoConditions(s);
             setWorkbookCreationTime(1714566600);  // the same rows give the same bytes
             if (!saveFile(exportWorkbookPath(s.workbench->info().workbook), "earlier export"))
                 qFatal("cannot place the earlier export");
         },
         [](WriterSession& s) { s.workbench->panel<IntegratedFilterPanel>()->Option42_Click(); },
         workbenchMemory,
         false,
         {},
         // The export's only change of the table is the pages' scratch column canshu, which
         // every page computes afresh before it reads it: a process ended between the
         // workbook's rename and the commit leaves a whole workbook and nothing read stale.
         {QStringLiteral("program/") + kGoldenUser + QStringLiteral("/filnum.mdb|zuhe")}},
        {"NumberFilter", openLastTable,
         [](WriterSession& s) {
             s.ui.inputAnswers = {QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("8")};
             superFilters(s).Option25_MouseDown(0, 1, 0, 0, 0);
         },
         workbenchMemory},
        {"SortedKeyBuild", openLastTable,
         [](WriterSession& s) {
             s.ui.messageAnswers.push_back(MsgResult::Ok);
             superFilters(s).Option1_MouseUp(3, 1, 0, 0, 0);
         },
         workbenchMemory},
        superFilterRow("GroupFilter", {"3", "2", "2", "5", "8", "1", "5"},
                       &SuperFilterPanel::Option3_MouseDown),
        superFilterRow("TemplateMatchFilter", {}, &SuperFilterPanel::Option43_MouseDown),
        superFilterRow("HistoryOddEvenFilter", {"10"}, &SuperFilterPanel::Option2_MouseDown),
        superFilterRow("HistorySame2Filter", {"10"}, &SuperFilterPanel::Option7_MouseDown),
        {"GroupTemplateAdd",
         [](WriterSession& s) {
             openLastTable(s);
             s.workbench->Command2_MouseUp(1, 0, 0, 0);  // other rows than the template holds
         },
         [](WriterSession& s) {
             s.ui.messageAnswers.push_back(MsgResult::Ok);
             s.workbench->cmdAdmb_Click();
         },
         workbenchMemory},
        {"GroupTemplateClear", [](WriterSession& s) { s.openWorkbench(WorkbenchRole::GAganZhMb); },
         [](WriterSession& s) {
             s.ui.messageAnswers.push_back(MsgResult::Ok);
             s.workbench->cmdAdmb_Click();
         },
         workbenchMemory},
    };
}
