#include "workbench/conditions/page_rule.h"

#include <optional>

#include "common/numbers.h"
#include "storage/database.h"
#include "workbench/combination_table.h"

namespace {

// The page's conditions in the order they run: its extra tests, then its range or list.
std::vector<RuleCondition> conditionsOf(const ConditionPage& page, const QString& caption,
                                        const PageInputs& in) {
    std::vector<RuleCondition> conditions;
    if (page.extra) conditions = page.extra(page, in);
    conditions.push_back(pageCondition(page, caption, in));
    return conditions;
}

// BETWEEN reads the value once: a value computed in place is computed once per row.
QString failingRange(const QString& value, bool keep) {
    return keep ? QStringLiteral("(%1 NOT BETWEEN ? AND ?)").arg(value)
                : QStringLiteral("(%1 BETWEEN ? AND ?)").arg(value);
}

// The list with a blank added at each end holds the value: as a blank-separated token, or
// (a position page) its characters anywhere.
QString failingList(const QString& value, ListTest test, bool keep) {
    const QString found =
        test == ListTest::WholeToken
            ? QStringLiteral("instr(' ' || ? || ' ', ' ' || %1 || ' ') > 0").arg(value)
            : QStringLiteral("instr(' ' || ? || ' ', CAST(%1 AS TEXT)) > 0").arg(value);
    return keep ? QStringLiteral("NOT (%1)").arg(found) : QStringLiteral("(%1)").arg(found);
}

void computeValue(Database& db, const QString& tableSql, const ConditionPage& page,
                  const PageInputs& in) {
    page.compute(db, tableSql, page, in);
}

const QString kCanshu = QStringLiteral("[canshu]");

// The statement with each plain "?" numbered on from `next` (?4, ?5, ...), so that pieces
// can be joined and one value's parameters serve every place it stands.
QString numberParameters(const QString& sql, int& next) {
    QString numbered;
    numbered.reserve(sql.size() + 16);
    for (qsizetype i = 0; i < sql.size(); ++i) {
        numbered += sql[i];
        if (sql[i] == QLatin1Char('?') && (i + 1 == sql.size() || !sql[i + 1].isDigit()))
            numbered += QString::number(next++);
    }
    return numbered;
}

// The count of one condition: canshu in its tests and reason read as `value` when given.
void countFailures(Database& db, const QString& tableSql, const RuleCondition& c,
                   const std::optional<PageValue>& value) {
    int next = 1;
    QVariantList params;
    QString canshu = kCanshu;
    if (value) {
        canshu = QLatin1Char('(') + numberParameters(value->sql, next) + QLatin1Char(')');
        params = value->params;
    }
    const QString reason = numberParameters(c.reason, next).replace(kCanshu, canshu);
    const QString failing = numberParameters(c.failing, next).replace(kCanshu, canshu);
    db.prepare(QStringLiteral("UPDATE %1 SET [Errnum] = IFNULL([Errnum], 0) + 1, "
                              "[Fliter] = IFNULL([Fliter], '') || %2 WHERE %3")
                   .arg(tableSql, reason, failing))
        .run(params + c.reasonParams + c.failingParams);
}

}  // namespace

double boundValue(const QString& text) { return leadingNumber(text); }

QString conditionText(const PageInputs& in) {
    const QString mode = in.keep ? QStringLiteral(" 保留") : QStringLiteral(" 排除");
    if (in.listMode) return mode + in.listText;
    return mode + shortestDecimal(boundValue(in.lowText)) + QLatin1Char('~') +
           shortestDecimal(boundValue(in.highText));
}

RuleCondition pageCondition(const ConditionPage& page, const QString& caption,
                            const PageInputs& in) {
    const QString value = QLatin1Char('[') + page.testedColumn + QLatin1Char(']');
    RuleCondition condition;
    condition.reason = QStringLiteral("? || IFNULL(%1, '') || ?").arg(value);
    condition.reasonParams = {caption + QStringLiteral("大小:"), conditionText(in)};
    if (in.listMode) {
        condition.failing = failingList(value, page.listTest, in.keep);
        condition.failingParams = {in.listText};
    } else {
        condition.failing = failingRange(value, in.keep);
        condition.failingParams = {boundValue(in.lowText), boundValue(in.highText)};
    }
    return condition;
}

bool runPageFilter(Database& db, const QString& table, const ConditionPage& page,
                   const QString& caption, const PageInputs& in) {
    if (!page.available()) return false;
    const QString t = combinationTableSql(table);
    Database::Transaction transaction(db);
    computeValue(db, t, page, in);
    db.run(QStringLiteral("UPDATE %1 SET [preunslt] = [unslt]").arg(t));
    for (const RuleCondition& c : conditionsOf(page, caption, in))
        db.run(QStringLiteral("UPDATE %1 SET [unslt] = -1, [Fliter] = %2 "
                              "WHERE [unslt] = 0 AND %3")
                   .arg(t, c.reason, c.failing),
               c.reasonParams + c.failingParams);
    transaction.commit();
    return true;
}

void DeferredValue::store(Database& db, const QString& table) {
    if (value_) storeValue(db, combinationTableSql(table), *value_);
}

bool runPageCount(Database& db, const QString& table, const ConditionPage& page,
                  const QString& caption, const PageInputs& in, DeferredValue* deferred) {
    if (!page.available()) return false;
    const QString t = combinationTableSql(table);
    Database::Transaction transaction(db);
    // In a run of counts a value is tested where it stands and only the last one is stored,
    // which spares a write of every row per page.
    if (deferred && page.compute == storePageValue) {
        if (std::optional<PageValue> value = page.value(db, page, in))
            deferred->value_ = std::move(value);
    } else {
        computeValue(db, t, page, in);
        if (deferred) deferred->value_.reset();  // canshu holds this page's value
    }
    for (const RuleCondition& c : conditionsOf(page, caption, in))
        countFailures(db, t, c, deferred ? deferred->value_ : std::nullopt);
    transaction.commit();
    return true;
}

bool exportPageColumn(Database& db, const QString& table, const ConditionPage& page,
                      const PageInputs& in, ColumnSink& sink) {
    if (!page.available() || page.exportProcedure.isEmpty()) return false;
    const QString t = combinationTableSql(table);
    {
        Database::Transaction transaction(db);
        computeValue(db, t, page, in);
        transaction.commit();
    }
    std::vector<int> values;
    QSqlQuery rows =
        db.exec(QStringLiteral("SELECT [canshu] FROM %1 WHERE [unslt] = 0 ORDER BY [idx]").arg(t));
    while (rows.next()) values.push_back(rows.value(0).toInt());
    sink.writeColumn(page.header, values);
    return true;
}

bool conditionKeyPasses(int keyAscii) {
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.' || keyAscii == ' ' ||
           keyAscii == 8;
}
