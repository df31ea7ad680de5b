#pragma once
// The step viewer of the filter template: it describes a stored step (template_steps.h) as the
// step-kind table names it and puts its settings back into the window without running any
// filter.
#include <QSqlRecord>
#include <QString>
#include <optional>

class GAgan;

// The viewer on one row: PendingStepKind := its kind, the settings of number, group and
// condition-set steps into the window, and the description line. Nothing (the label keeps its
// text) for kinds with no description (4..7, 17, unknown, 18 without the option).
std::optional<QString> viewTemplateStep(GAgan& window, const QSqlRecord& row);
