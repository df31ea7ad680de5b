/*
 * Turns one stored template row into the sentence shown for it. viewTemplateStep makes the row's
 * kind the pending one, finds its entry in the step-kind table for this window and lets the
 * entry's description choose the wording. Number, group and condition-set steps are first loaded
 * into the window state, and digitList then reads that state, not the row.
 */
#include "workbench/templates/template_step_viewer.h"

#include <QAbstractButton>

#include "workbench/templates/step_kind_table.h"
#include "workbench/templates/template_steps.h"
#include "workbench/workbench_window.h"

namespace {

// Ends inside an open quotation mark; each caller appends the name and the closing mark.
QString heading(const QSqlRecord& row) {
    return QStringLiteral("模板过滤第") + mobanField(row, QStringLiteral("idx")).toString() +
           QStringLiteral("步，使用“");
}

// The digit list of a number or group step, from the window state just loaded: a count
// outside 1..10 lists only the digits that exist and leaves out the closing digit.
QString digitList(const WorkbenchRoleState& state, bool groups) {
    // With StepCount 3 and digits 4, 5, 6 the loop writes "4，5，" and the closing digit follows as
    // "6。".
    QString text = QStringLiteral("”单选按钮功能，总个数为：") + state.StepCount.toString() +
                   QStringLiteral("，分别为：");
    bool ok = false;
    const int count = state.StepCount.toInt(&ok);
    if (!ok) return text;
    for (int i = 1; i <= std::min(count - 1, 10); ++i)
        text += QString::number(state.EnteredDigits[size_t(i)]) + QStringLiteral("，");
    if (count < 1 || count > 10) return text;
    text += QString::number(state.EnteredDigits[size_t(count)]) + QStringLiteral("。");
    if (groups)
        text +=
            QStringLiteral("分为：") + QString::number(state.GroupSize) + QStringLiteral("个一组");
    return text;
}

}  // namespace

std::optional<QString> viewTemplateStep(GAgan& window, const QSqlRecord& row) {
    const std::optional<int16_t> kind = stepKindOf(row);
    // An unreadable kind leaves PendingStepKind as it was, so the lookup below describes the row
    // as the kind held before, the same rule the replay follows.
    if (kind) window.state().PendingStepKind = *kind;
    const TemplateStepKind* shown = templateStepKindIn(window.state().PendingStepKind, window);
    if (!shown || shown->description == StepDescription::None) return std::nullopt;
    if (shown->description == StepDescription::ConditionSet) {
        loadTemplateStep(window, *shown, row);
        return heading(row) + QStringLiteral("多参数整合过滤”功能，参数设置详见参数设置列表");
    }
    // The caption comes from the live button, found by object name, so the text follows what the
    // window shows; without such a control the quotes stay empty.
    const auto* control = window.findChild<QAbstractButton*>(QString::fromLatin1(shown->control));
    const QString caption = control ? control->text() : QString();
    const QString start = heading(row) + caption;
    switch (shown->description) {
        case StepDescription::Button:
            return start + QStringLiteral("”按钮功能");
        case StepDescription::Option:
            return start + QStringLiteral("”单选按钮功能");
        case StepDescription::HistoryCount:
            return start + QStringLiteral("”单选按钮功能，检索期数为：") +
                   mobanField(row, QStringLiteral("sknum")).toString();
        default:
            break;
    }
    // Must come before digitList, which would otherwise describe the digits of an earlier step.
    loadTemplateStep(window, *shown, row);
    return start + digitList(window.state(), shown->description == StepDescription::Groups);
}
