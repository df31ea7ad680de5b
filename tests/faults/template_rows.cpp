// Rows of the writers of named condition sets and of the filter template: saving, renaming
// and deleting a set, recording (the row and what its kind keeps) and deleting steps, and
// replaying the template.
#include <QScrollBar>
#include <QTableView>

#include "faults/writer_table.h"
#include "workbench/filters/integrated_panel.h"
#include "workbench/filters/super_filter_panel.h"
#include "workbench/templates/condition_set_panel.h"
#include "workbench/templates/frmfind.h"
#include "workbench/templates/template_panel.h"

namespace {

TemplatePanel& templatePanel(WriterSession& s) { return *s.workbench->panel<TemplatePanel>(); }

// The grid and the number of steps the template selector offers.
QStringList templateMemory(WriterSession& s) {
    return workbenchMemory(s)
           << QStringLiteral("steps %1").arg(templatePanel(s).HScroll1().maximum());
}

// The condition set picker, shown from "调用过滤设置", with its first set's menu command run.
void onFirstSet(WriterSession& s, void (frmFind::*command)()) {
    s.ui.onModal = [command](QDialog& dialog) {
        auto& picker = static_cast<frmFind&>(dialog);
        auto* grid = picker.findChild<QTableView*>(QStringLiteral("MSFlexGrid1"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        (picker.*command)();
        return int(QDialog::Rejected);
    };
    s.workbench->panel<ConditionSetPanel>()->Command6_Click();
}

}  // namespace

std::vector<WriterRow> templateRows() {
    return {
        {"ConditionSetSave", openLastTable,
         [](WriterSession& s) {
             s.ui.inputAnswers = {QStringLiteral("条件三")};
             s.workbench->panel<ConditionSetPanel>()->Command7_Click();
         },
         workbenchMemory},
        {"ConditionSetRename", openLastTable,
         [](WriterSession& s) {
             s.ui.inputAnswers = {QStringLiteral("条件改")};
             onFirstSet(s, &frmFind::mnuName_Click);
         },
         workbenchMemory},
        {"ConditionSetDelete", openLastTable,
         [](WriterSession& s) { onFirstSet(s, &frmFind::mnuDel_Click); }, workbenchMemory},
        {"TemplateStepRecord", openLastTable,
         [](WriterSession& s) {
             s.ui.popupAnswers = {QStringLiteral("mnuAdf")};
             s.workbench->Command2_MouseUp(2, 0, 0, 0);
         },
         templateMemory},
        {"SuperFilterStepRecord", openLastTable,
         [](WriterSession& s) {
             s.ui.inputAnswers = {QStringLiteral("10")};
             s.ui.popupAnswers = {QStringLiteral("mnuAdf")};
             s.workbench->panel<SuperFilterPanel>()->Option2_MouseDown(2, 0, 0, 0);
         },
         templateMemory},
        {"IntegratedStepRecord", openLastTable,
         [](WriterSession& s) {
             s.ui.popupAnswers = {QStringLiteral("mnuAdf")};
             s.workbench->panel<IntegratedFilterPanel>()->Option29_MouseDown(2, 0, 0, 0);
         },
         templateMemory},
        {"TemplateStepDelete", openLastTable,
         [](WriterSession& s) { templatePanel(s).Command4_Click(); }, templateMemory},
        {"TemplateReplay", openLastTable,
         [](WriterSession& s) { templatePanel(s).Command9_Click(); }, templateMemory},
    };
}
