#include "workbench/templates/template_steps.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QSqlQuery>
#include <array>

#include "common/database.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filters/integrated_step.h"
#include "workbench/filters/super_filter_steps.h"
#include "workbench/templates/condition_sets.h"
#include "workbench/templates/frmfind.h"
#include "workbench/workbench_window.h"

namespace {

// How the viewer describes a kind: the control whose caption names the filter and what
// follows the caption.
enum class Closing { Button, HistoryCount, Option, Numbers, Groups };

struct ViewedKind {
    int16_t kind;
    const char* control;
    Closing closing;
};

constexpr std::array<ViewedKind, 13> kViewedKinds = {{
    {1, "Command3", Closing::Button},
    {2, "Command2", Closing::Button},
    {StepHistoryOddEven, "Option2", Closing::HistoryCount},
    {StepHistorySame3, "Option6", Closing::HistoryCount},
    {StepHistorySame2, "Option7", Closing::HistoryCount},
    {StepRestrainNumbers, "Option25(0)", Closing::Numbers},
    {StepGenerateNumbers, "Option25(1)", Closing::Numbers},
    {StepKeepNumbers, "Option25(2)", Closing::Numbers},
    {StepRestrainGroups, "Option3", Closing::Groups},
    {StepKeepGroups, "Option4", Closing::Groups},
    {StepHistoryBigSmall, "Option8", Closing::HistoryCount},
    {StepHistorySameDigits, "Option9", Closing::HistoryCount},
    {StepTemplateSame, "Option43", Closing::Option},
}};

const ViewedKind* viewedKind(int16_t kind) {
    for (const ViewedKind& entry : kViewedKinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

QVariant column(const QSqlRecord& row, const QString& name) {
    return row.indexOf(name) >= 0 ? row.value(name) : QVariant();
}

QString heading(const QSqlRecord& row) {
    return QStringLiteral("模板过滤第") + column(row, QStringLiteral("idx")).toString() +
           QStringLiteral("步，使用“");
}

// The digit list of a number or group step, from the window state just loaded: a count
// outside 1..10 lists only the digits that exist and leaves out the closing digit.
QString digitList(const WorkbenchRoleState& state, bool groups) {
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

void restoreTicks(ConditionArea& area, const QSqlRecord& row) {
    for (int i = 0; i <= 30; ++i) {
        if (i >= 9 && i <= 12) continue;  // the window has no Check1(9) .. Check1(12)
        const QVariant value = column(row, QStringLiteral("chk%1").arg(i));
        bool ok = false;
        const int state = value.toInt(&ok);
        if (value.isNull() || !ok || state < 0 || state > 2) continue;
        area.Check1(i).setChecked(state != 0);
    }
}

void restorePair(QRadioButton& yes, QRadioButton& no, const QVariant& value) {
    if (value.isNull()) return;
    (value.toInt() != 0 ? yes : no).setChecked(true);
}

}  // namespace

int templateStepCount(Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [moban]")).toInt();
}

int appendTemplateStep(Database& db, int16_t kind) {
    Database::Transaction transaction(db);
    const int before = templateStepCount(db);
    db.exec(QStringLiteral("INSERT INTO [moban]([idx], [intCmdnb]) VALUES(?, ?)"),
            {before + 1, kind});
    transaction.commit();
    return before + 1;
}

int deleteLastTemplateStep(Database& db) {
    Database::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM [moban] WHERE rowid = (SELECT MAX(rowid) FROM [moban])"));
    const int after = templateStepCount(db);
    transaction.commit();
    return after;
}

std::optional<QSqlRecord> templateStepRow(Database& db, int idx) {
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM [moban] WHERE [idx] = ?"), {idx});
    if (!query.next()) return std::nullopt;
    return query.record();
}

std::optional<int16_t> stepKindOf(const QSqlRecord& row) {
    const QVariant value = column(row, QStringLiteral("intCmdnb"));
    bool ok = false;
    const int kind = value.toInt(&ok);
    if (value.isNull() || !ok || kind < INT16_MIN || kind > INT16_MAX) return std::nullopt;
    return int16_t(kind);
}

void restoreConditionSetStep(ConditionArea& area, const QSqlRecord& row) {
    restorePair(area.Option37(0), area.Option37(1), column(row, QStringLiteral("ljh")));
    restorePair(area.Option1(0), area.Option1(1), column(row, QStringLiteral("baoliu")));
    const ConditionSetValues values = conditionSetFromRecord(row);
    restoreListMode(area, values.listMode);
    restorePageBoxes(area, values);
    // The ticks first: each change recounts the tolerance, which must end as stored.
    restoreTicks(area, row);
    restoreTolerance(area, values);
}

std::optional<QString> viewTemplateStep(GAgan& window, const QSqlRecord& row) {
    const std::optional<int16_t> kind = stepKindOf(row);
    if (kind) window.state().PendingStepKind = *kind;
    const int16_t shown = window.state().PendingStepKind;
    if (shown == StepIntegratedFilter) {
        if (ConditionArea* area = window.panel<ConditionArea>())
            restoreConditionSetStep(*area, row);
        return QStringLiteral("模板过滤第") + column(row, QStringLiteral("idx")).toString() +
               QStringLiteral("步，使用“多参数整合过滤”功能，参数设置详见参数设置列表");
    }
    const ViewedKind* viewed = viewedKind(shown);
    if (!viewed || (shown == StepTemplateSame && !window.info().hasOption43)) return std::nullopt;
    const auto* control = window.findChild<QAbstractButton*>(QString::fromLatin1(viewed->control));
    const QString caption = control ? control->text() : QString();
    const QString start = heading(row) + caption;
    switch (viewed->closing) {
        case Closing::Button:
            return start + QStringLiteral("”按钮功能");
        case Closing::Option:
            return start + QStringLiteral("”单选按钮功能");
        case Closing::HistoryCount:
            return start + QStringLiteral("”单选按钮功能，检索期数为：") +
                   column(row, QStringLiteral("sknum")).toString();
        case Closing::Numbers:
        case Closing::Groups:
            break;
    }
    SuperFilterStep step = superFilterStep(row);
    step.kind = shown;
    loadSuperFilterStep(window, step);
    return start + digitList(window.state(), viewed->closing == Closing::Groups);
}
