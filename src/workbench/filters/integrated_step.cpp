/*
 * Copies the integrated filter's controls into an IntegratedStep and writes such a step into the
 * last row of moban. Both directions walk the same page table through forEachBoxColumn and
 * parityColumns, so the columns read and the columns written agree. The mode chosen by Option36
 * decides whether the list boxes or the range boxes with their parity ticks take part. Writing
 * changes an existing row and does not add one, so the row must have been appended beforehand.
 */
#include "workbench/filters/integrated_step.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "storage/database.h"
#include "workbench/conditions/condition_area.h"

namespace {

// The moban columns of a position page's parity ticks: "1j" odd, "1o" even for position 1.
std::array<QString, 2> parityColumns(const ConditionPage& page) {
    // buttonIndex counts from 0 while the column names count from 1, so index 2 gives "3j" and
    // "3o".
    const QString position = QString::number(page.buttonIndex + 1);
    return {position + QLatin1Char('j'), position + QLatin1Char('o')};
}

QString tickColumn(int check1) { return QStringLiteral("chk%1").arg(check1); }

// A box's text for its column: an empty box is stored as an empty text, not as nothing.
QVariant typed(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// Each page's stored columns with the box each comes from, for the mode in use.
template <typename Visit>
void forEachBoxColumn(bool listMode, Visit visit) {
    for (const ConditionPage& page : conditionPages()) {
        if (listMode) {
            visit(page, page.fields.list, page.boxes.list);
        } else {
            visit(page, page.fields.low, page.boxes.low);
            visit(page, page.fields.high, page.boxes.high);
        }
    }
}

}  // namespace

IntegratedStep readIntegratedStep(const ConditionArea& area) {
    IntegratedStep step;
    step.listMode = area.Option36().isChecked();
    forEachBoxColumn(step.listMode,
                     [&](const ConditionPage& page, const QString& column, int item) {
                         step.boxTexts[column] = area.box(page, item).text();
                     });
    if (!step.listMode)
        for (const ConditionPage& page : conditionPages()) {
            // A negative check2Odd marks a page without parity ticks. Where there are some, the
            // even tick has the index right after the odd one.
            if (page.check2Odd < 0) continue;
            const auto names = parityColumns(page);
            step.parity[names[0]] = area.Check2(page.check2Odd).isChecked();
            step.parity[names[1]] = area.Check2(page.check2Odd + 1).isChecked();
        }
    step.percentText = area.TxtRc(1).text();
    step.countText = area.TxtRc(0).text();
    for (int i : check1Indexes()) step.ticks[i] = area.Check1(i).isChecked() ? 1 : 0;
    step.andChosen = area.Option37(0).isChecked();
    step.keepChosen = area.Option1(0).isChecked();
    return step;
}

void writeIntegratedStep(Database& db, const IntegratedStep& step) {
    // Column names come from the page table and this file, whatever the step's maps hold.
    QStringList sets{QStringLiteral("[intCmdnb] = ?"), QStringLiteral("[opt36] = ?")};
    // The first two values belong to the two assignments already in sets. The lists must grow
    // together from here on, because values are matched to placeholders by position.
    QVariantList values{StepIntegratedFilter, yesNo(step.listMode)};
    // A column name cannot be a bound parameter, so it is put into the statement text, while its
    // value is always bound.
    auto set = [&](const QString& column, const QVariant& value) {
        sets << QStringLiteral("[%1] = ?").arg(column);
        values << value;
    };
    forEachBoxColumn(step.listMode, [&](const ConditionPage&, const QString& column, int) {
        // A column missing from the step is still written, as an empty text, so the appended row
        // does not keep an older value there.
        const auto found = step.boxTexts.find(column);
        set(column, typed(found != step.boxTexts.end() ? found->second : QString()));
    });
    if (!step.listMode)
        for (const ConditionPage& page : conditionPages()) {
            if (page.check2Odd < 0) continue;
            for (const QString& column : parityColumns(page)) {
                const auto found = step.parity.find(column);
                set(column, yesNo(found != step.parity.end() && found->second));
            }
        }
    set(QStringLiteral("RCperct"), typed(step.percentText));
    set(QStringLiteral("RCcount"), typed(step.countText));
    for (int i : check1Indexes()) {
        // Every tick column is written, with 0 for an index the step does not hold.
        const auto found = step.ticks.find(i);
        set(tickColumn(i), found != step.ticks.end() ? found->second : 0);
    }
    set(QStringLiteral("ljh"), yesNo(step.andChosen));
    set(QStringLiteral("baoliu"), yesNo(step.keepChosen));
    // On an empty table MAX(rowid) is NULL, the comparison matches no row, and the statement
    // changes nothing without raising an error.
    db.run(QStringLiteral("UPDATE [moban] SET %1 WHERE rowid = (SELECT MAX(rowid) FROM [moban])")
               .arg(sets.join(QStringLiteral(", "))),
           values);
}
