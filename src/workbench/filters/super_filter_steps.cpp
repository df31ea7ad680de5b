/*
 * Carries a super-filter step between a moban row, a SuperFilterStep value and a window's state. A
 * row or the window's state is first turned into a step value, which is then either loaded into a
 * window or written to the last moban row. StepFields decides which values count, and loading and
 * writing ask the same helpers below, so a kind loads back the columns it writes.
 */
#include "workbench/filters/super_filter_steps.h"

#include <QSqlRecord>
#include <QStringList>

#include "storage/database.h"
#include "workbench/filters/super_filter_executors.h"
#include "workbench/workbench_window.h"

namespace {

bool hasOrder(StepFields fields) {
    return fields == StepFields::Numbers || fields == StepFields::Groups;
}
bool hasCount(StepFields fields) { return fields == StepFields::Count || hasOrder(fields); }
// sk1..sk7 for number steps, sk1..sk10 for group steps, none for the rest.
int digitColumns(StepFields fields) {
    // The loops over sk1..skN start at 1, so 0 makes them do nothing.
    return fields == StepFields::Numbers ? 7 : fields == StepFields::Groups ? 10 : 0;
}

}  // namespace

QVariant mobanField(const QSqlRecord& row, const QString& name) {
    // An absent column gives an invalid QVariant, which toInt() turns into 0.
    return row.indexOf(name) >= 0 ? row.value(name) : QVariant();
}

SuperFilterStep superFilterStep(const QSqlRecord& row) {
    SuperFilterStep step;
    step.kind = int16_t(mobanField(row, QStringLiteral("intCmdnb")).toInt());
    step.sknum = mobanField(row, QStringLiteral("sknum"));
    step.xianhou = mobanField(row, QStringLiteral("xianhou")).toInt() != 0;
    step.skzu = int16_t(mobanField(row, QStringLiteral("skzu")).toInt());
    // All ten digits are read whatever the kind; the choice by StepFields comes when the step is
    // loaded. Slot 0 stays unused so that slot i matches column sk i.
    for (int i = 1; i <= 10; ++i)
        step.sk[size_t(i)] = int16_t(mobanField(row, QStringLiteral("sk%1").arg(i)).toInt());
    return step;
}

SuperFilterStep stepFromState(int16_t kind, StepFields fields, const WorkbenchRoleState& state,
                              bool ordered) {
    SuperFilterStep step;
    step.kind = kind;
    step.sknum = state.StepCount;
    step.xianhou = ordered;
    step.skzu = state.GroupSize;
    // Slots past the kind's columns stay 0: a number step leaves 8 to 10 at 0 even if the window
    // holds digits there.
    for (int i = 1; i <= digitColumns(fields); ++i)
        step.sk[size_t(i)] = state.EnteredDigits[size_t(i)];
    return step;
}

void loadSuperFilterStep(GAgan& window, const SuperFilterStep& step, StepFields fields) {
    WorkbenchRoleState& state = window.state();
    state.PendingStepKind = step.kind;
    state.LikePattern.clear();
    if (hasCount(fields)) state.StepCount = step.sknum;
    // Steps without an order stop here, so the window keeps its order option, group size and
    // digits.
    if (!hasOrder(fields)) return;
    if (fields == StepFields::Groups) state.GroupSize = step.skzu;
    // The step stores "in order" while the setter takes "order free", hence the negation.
    setOrderFree(window, !step.xianhou);
    for (int i = 1; i <= digitColumns(fields); ++i)
        state.EnteredDigits[size_t(i)] = step.sk[size_t(i)];
}

void runStepWithoutOperation(GAgan& window, const SuperFilterStep& step) {
    loadSuperFilterStep(window, step, StepFields::Numbers);
    const int index = step.kind - StepRestrainNumbers;
    // The index is worked out as int because kinds below -32758 would leave the 16-bit range:
    // -32759 gives -32769, which would wrap to 32767. Such a step is loaded but not run. Kind 17
    // gives index 7.
    if (index >= INT16_MIN) window.Option25up(int16_t(index));
}

void writeStepParameters(Database& db, const SuperFilterStep& step, StepFields fields) {
    // Both lists must grow together, since the placeholders are bound by position.
    QStringList sets;
    QVariantList params;
    if (hasOrder(fields)) {
        sets << QStringLiteral("[xianhou] = ?");
        params << yesNo(step.xianhou);
    }
    if (hasCount(fields)) {
        sets << QStringLiteral("[sknum] = ?");
        params << step.sknum;
    }
    if (fields == StepFields::Groups) {
        sets << QStringLiteral("[skzu] = ?");
        params << step.skzu;
    }
    for (int i = 1; i <= digitColumns(fields); ++i) {
        sets << QStringLiteral("[sk%1] = ?").arg(i);
        params << step.sk[size_t(i)];
    }
    // None and ConditionSet add no columns, and an UPDATE with an empty SET list is not valid SQL.
    if (sets.isEmpty()) return;
    // The row must already be appended, and no other row after it. On an empty table MAX(rowid) is
    // NULL, so no row matches and nothing is written.
    db.run(QStringLiteral("UPDATE [moban] SET ") + sets.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE rowid = (SELECT MAX(rowid) FROM [moban])"),
           params);
}
