#include "workbench/templates/template_replay.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <array>

#include "common/database.h"
#include "common/ui_service.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filters/integrated_panel.h"
#include "workbench/filters/integrated_step.h"
#include "workbench/filters/super_filter_steps.h"
#include "workbench/templates/template_steps.h"
#include "workbench/workbench_window.h"

namespace {

using Available = bool (*)(const GAgan&);
using Executor = void (*)(GAgan&, const QSqlRecord&);

struct StepExecutor {
    int16_t kind;
    Available available;
    Executor run;
};

bool always(const GAgan&) { return true; }

bool integratedAvailable(const GAgan& window) {
    return window.panel<ConditionArea>() && window.panel<IntegratedFilterPanel>();
}

void runIntegrated(GAgan& window, const QSqlRecord& row) {
    restoreConditionSetStep(*window.panel<ConditionArea>(), row);
    window.panel<IntegratedFilterPanel>()->Option29_MouseDown(1, 0, 0, 0);
}

void runInvertLast(GAgan& window, const QSqlRecord&) { window.Command3_MouseUp(1, 0, 0, 0); }
void runInvertAll(GAgan& window, const QSqlRecord&) { window.Command2_MouseUp(1, 0, 0, 0); }

// The row's step, of the kind the loop holds (the row's own, or the one before when unreadable).
SuperFilterStep storedStep(const GAgan& window, const QSqlRecord& row) {
    SuperFilterStep step = superFilterStep(row);
    step.kind = window.state().PendingStepKind;
    return step;
}

// The super filters load the row themselves and run the kind's operation.
void runSuperFilter(GAgan& window, const QSqlRecord& row) {
    runSuperFilterStep(window, storedStep(window, row));
}

template <auto Slot>
bool slotSet(const GAgan&) {
    return bool(workbenchMethods().*Slot);
}

// The kinds the step loop has a case for; every other kind goes to its default branch.
bool hasOwnCase(int16_t kind, const GAgan& window) {
    return (kind >= StepIntegratedFilter && kind <= StepHistorySameDigits) ||
           (kind == StepTemplateSame && window.info().hasOption43);
}

// Kind -> operation, for the kinds the step loop has a case for.
const std::array<StepExecutor, 18> kExecutors = {{
    {StepIntegratedFilter, integratedAvailable, runIntegrated},
    {1, always, runInvertLast},
    {2, always, runInvertAll},
    {StepHistoryOddEven, slotSet<&WorkbenchMethods::Option2up>, runSuperFilter},
    {StepHistoryExact, slotSet<&WorkbenchMethods::Option27up>, runSuperFilter},
    {StepHistorySame6, slotSet<&WorkbenchMethods::Option28up>, runSuperFilter},
    {StepHistorySame5, slotSet<&WorkbenchMethods::Option26up>, runSuperFilter},
    {StepHistorySame4, slotSet<&WorkbenchMethods::Option5up>, runSuperFilter},
    {StepHistorySame3, slotSet<&WorkbenchMethods::Option6up>, runSuperFilter},
    {StepHistorySame2, slotSet<&WorkbenchMethods::Option7up>, runSuperFilter},
    {StepRestrainNumbers, slotSet<&WorkbenchMethods::Option25up>, runSuperFilter},
    {StepGenerateNumbers, slotSet<&WorkbenchMethods::Option25up>, runSuperFilter},
    {StepKeepNumbers, slotSet<&WorkbenchMethods::Option25up>, runSuperFilter},
    {StepRestrainGroups, slotSet<&WorkbenchMethods::Option3up>, runSuperFilter},
    {StepKeepGroups, slotSet<&WorkbenchMethods::Option4up>, runSuperFilter},
    {StepHistoryBigSmall, slotSet<&WorkbenchMethods::Option8up>, runSuperFilter},
    {StepHistorySameDigits, always, runSuperFilter},
    {StepTemplateSame, slotSet<&WorkbenchMethods::Option43up>, runSuperFilter},
}};

const StepExecutor* executorFor(int16_t kind, const GAgan& window) {
    for (const StepExecutor& entry : kExecutors)
        if (entry.kind == kind) return entry.available(window) ? &entry : nullptr;
    return nullptr;
}

// The whole template is read before any step runs, so a step's own database work cannot
// disturb the walk over the rows.
std::vector<QSqlRecord> templateRows(Database& db) {
    std::vector<QSqlRecord> rows;
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM [moban] ORDER BY rowid"));
    while (query.next()) rows.push_back(query.record());
    return rows;
}

}  // namespace

TemplateReplay replayTemplate(GAgan& window) {
    TemplateReplay replay;
    std::vector<QSqlRecord> rows;
    try {
        rows = templateRows(window.db());
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
        return replay;
    }
    WorkbenchRoleState& state = window.state();
    const WorkbenchRoleState before = state;
    const int failures = GAgan::reportedFailures();
    try {
        Database::Transaction transaction(window.db());
        for (const QSqlRecord& row : rows) {
            // An unreadable kind replays as the kind held before, as the step loop always has.
            if (const auto kind = stepKindOf(row)) state.PendingStepKind = *kind;
            state.LikePattern.clear();
            if (window.role() == WorkbenchRole::GAganZhMb) state.EnteredDigits.fill(0);
            const int idx = row.value(QStringLiteral("idx")).toInt();
            if (!hasOwnCase(state.PendingStepKind, window)) {
                runStepWithoutOperation(window, storedStep(window, row));
                replay.skipped.push_back(idx);
            } else if (const StepExecutor* executor = executorFor(state.PendingStepKind, window)) {
                executor->run(window, row);
                ++replay.run;
            } else {
                replay.skipped.push_back(idx);
            }
            if (GAgan::reportedFailures() != failures) break;  // told by the step itself
        }
        if (GAgan::reportedFailures() == failures) transaction.commit();
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
    }
    if (GAgan::reportedFailures() != failures) {
        state = before;
        window.xianshijb();
        ui().message(QStringLiteral("过滤模板调用过滤没有完成，组合表保持调用之前的状态。"),
                     QStringLiteral("过滤模板调用过滤"), MsgIcon::Warning);
        replay.run = 0;
    }
    return replay;
}

QString skippedStepsNote(const TemplateReplay& replay) {
    if (replay.skipped.empty()) return {};
    QStringList steps;
    for (int idx : replay.skipped) steps << QString::number(idx);
    return QStringLiteral("过滤模板中以下步骤在本窗口没有对应的过滤功能，已跳过：第") +
           steps.join(QStringLiteral("、")) + QStringLiteral("步");
}
