#include "workbench/templates/template_replay.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "desktop/ui_service.h"
#include "storage/database.h"
#include "workbench/templates/step_kind_table.h"
#include "workbench/templates/template_steps.h"
#include "workbench/workbench_window.h"

namespace {

// The row's step, of the kind the loop holds (the row's own, or the one before when unreadable).
SuperFilterStep storedStep(const GAgan& window, const QSqlRecord& row) {
    SuperFilterStep step = superFilterStep(row);
    step.kind = window.state().PendingStepKind;
    return step;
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
            const TemplateStepKind* kind = templateStepKindIn(state.PendingStepKind, window);
            if (!kind) {
                runStepWithoutOperation(window, storedStep(window, row));
                replay.skipped.push_back(idx);
            } else if (kind->available(window)) {
                loadTemplateStep(window, *kind, row);
                kind->run(window);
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
