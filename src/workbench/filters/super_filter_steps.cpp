#include "workbench/filters/super_filter_steps.h"

#include <QCursor>
#include <QSqlRecord>
#include <QStringList>

#include "common/database.h"
#include "common/ui_service.h"
#include "workbench/filters/super_filter_executors.h"
#include "workbench/workbench_window.h"

namespace {

bool isNumberStep(int16_t kind) { return kind >= StepRestrainNumbers && kind <= StepKeepNumbers; }
bool isGroupStep(int16_t kind) { return kind == StepRestrainGroups || kind == StepKeepGroups; }
// sk1..sk7 for number steps, sk1..sk10 for group steps, none for the rest.
int digitColumns(int16_t kind) { return isNumberStep(kind) ? 7 : isGroupStep(kind) ? 10 : 0; }
bool hasCount(int16_t kind) { return kind != StepTemplateSame; }

QVariant column(const QSqlRecord& row, const QString& name) {
    return row.indexOf(name) >= 0 ? row.value(name) : QVariant();
}

int countRows(Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [moban]")).toInt();
}

}  // namespace

bool isSuperFilterStep(int16_t kind) {
    return (kind >= StepHistoryOddEven && kind <= StepHistorySameDigits) ||
           kind == StepTemplateSame;
}

SuperFilterStep superFilterStep(const QSqlRecord& row) {
    SuperFilterStep step;
    step.kind = int16_t(column(row, QStringLiteral("intCmdnb")).toInt());
    step.sknum = column(row, QStringLiteral("sknum"));
    step.xianhou = column(row, QStringLiteral("xianhou")).toInt() != 0;
    step.skzu = int16_t(column(row, QStringLiteral("skzu")).toInt());
    for (int i = 1; i <= 10; ++i)
        step.sk[size_t(i)] = int16_t(column(row, QStringLiteral("sk%1").arg(i)).toInt());
    return step;
}

SuperFilterStep stepFromState(int16_t kind, const WorkbenchRoleState& state, bool ordered) {
    SuperFilterStep step;
    step.kind = kind;
    step.sknum = state.StepCount;
    step.xianhou = ordered;
    step.skzu = state.GroupSize;
    for (int i = 1; i <= digitColumns(kind); ++i)
        step.sk[size_t(i)] = state.EnteredDigits[size_t(i)];
    return step;
}

namespace {
// The order option and the entered digits 1..digits of a number or group step.
void loadEntries(GAgan& window, const SuperFilterStep& step, int digits) {
    setOrderFree(window, !step.xianhou);
    for (int i = 1; i <= digits; ++i) window.state().EnteredDigits[size_t(i)] = step.sk[size_t(i)];
}
}  // namespace

void loadSuperFilterStep(GAgan& window, const SuperFilterStep& step) {
    WorkbenchRoleState& state = window.state();
    state.PendingStepKind = step.kind;
    state.LikePattern.clear();
    if (hasCount(step.kind)) state.StepCount = step.sknum;
    if (!isNumberStep(step.kind) && !isGroupStep(step.kind)) return;
    if (isGroupStep(step.kind)) state.GroupSize = step.skzu;
    loadEntries(window, step, digitColumns(step.kind));
}

void runStepWithoutOperation(GAgan& window, const SuperFilterStep& step) {
    WorkbenchRoleState& state = window.state();
    state.PendingStepKind = step.kind;
    state.LikePattern.clear();
    state.StepCount = step.sknum;
    loadEntries(window, step, digitColumns(StepRestrainNumbers));
    const int index = step.kind - StepRestrainNumbers;
    if (index >= INT16_MIN) window.Option25up(int16_t(index));
}

bool runSuperFilterStep(GAgan& window, const SuperFilterStep& step) {
    if (!isSuperFilterStep(step.kind)) return false;
    loadSuperFilterStep(window, step);
    switch (step.kind) {
        case StepHistoryOddEven:
            window.Option2up();
            break;
        case StepHistoryExact:
            window.Option27up();
            break;
        case StepHistorySame6:
            window.Option28up();
            break;
        case StepHistorySame5:
            window.Option26up();
            break;
        case StepHistorySame4:
            window.Option5up();
            break;
        case StepHistorySame3:
            window.Option6up();
            break;
        case StepHistorySame2:
            window.Option7up();
            break;
        case StepRestrainGroups:
            window.Option3up();
            break;
        case StepKeepGroups:
            window.Option4up();
            break;
        case StepHistoryBigSmall:
            window.Option8up();
            break;
        case StepHistorySameDigits:
            HistorySameDigitsFilter(window);
            break;
        case StepTemplateSame:
            window.Option43up();
            break;
        default:
            window.Option25up(int16_t(step.kind - StepRestrainNumbers));
            break;
    }
    return true;
}

void writeStepParameters(Database& db, const SuperFilterStep& step) {
    QStringList sets;
    QVariantList params;
    if (isNumberStep(step.kind) || isGroupStep(step.kind)) {
        sets << QStringLiteral("[xianhou] = ?");
        params << yesNo(step.xianhou);
    }
    if (hasCount(step.kind)) {
        sets << QStringLiteral("[sknum] = ?");
        params << step.sknum;
    }
    if (isGroupStep(step.kind)) {
        sets << QStringLiteral("[skzu] = ?");
        params << step.skzu;
    }
    for (int i = 1; i <= digitColumns(step.kind); ++i) {
        sets << QStringLiteral("[sk%1] = ?").arg(i);
        params << step.sk[size_t(i)];
    }
    if (sets.isEmpty()) return;
    db.exec(QStringLiteral("UPDATE [moban] SET ") + sets.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE rowid = (SELECT MAX(rowid) FROM [moban])"),
            params);
}

bool recordSuperFilterStep(GAgan& window, int16_t kind) {
    try {
        Database& db = window.db();
        window.state().PendingStepKind = kind;
        const int before = countRows(db);
        ui().popup(window.mnuAdm(), QCursor::pos());
        // Only a row the menu's item appended during this pop-up takes the parameters.
        if (countRows(db) <= before) return false;
        writeStepParameters(db, stepFromState(kind, window.state(), !orderFree(window)));
        return true;
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
        return false;
    }
}
