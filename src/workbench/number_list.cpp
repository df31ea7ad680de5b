/*
 * Builds the SELECTs for the grid's lists and keeps one of them as the current list, as SQL and
 * parameters, not as rows. readNumberList runs that query again at each call, so it returns the
 * table's contents at that moment. It relies on every builder placing fig1 to fig3 at result
 * columns 1 to 3.
 */
#include "workbench/number_list.h"

#include <QRegularExpression>

#include "storage/database.h"
#include "workbench/combination_table.h"

namespace {
// One list shared by the whole program: setting it from one window replaces what another had set.
// Empty means closed.
std::optional<NumberListQuery> gNumberList;

QString rowsInWhere() { return QStringLiteral(" WHERE [unslt] = 0"); }
QString tableOrder() { return QStringLiteral(" ORDER BY rowid"); }
}  // namespace

NumberListQuery firstListQuery(WorkbenchRole role) {
    const WorkbenchRoleInfo& info = roleInfo(role);
    const QString select =
        QStringLiteral("SELECT [idx],[fig1],[fig2],[fig3] FROM ") + combinationTableSql(info.table);
    // This page is cut by idx alone, so rows already filtered out are listed too.
    if (info.buildsTable)
        return {select + QStringLiteral(" WHERE [idx] >= ? AND [idx] <= ?") + tableOrder(),
                {1, kPageSize}};
    return {select + rowsInWhere() + tableOrder(), {}};
}

// canshu goes after the digits, which keeps their column positions unchanged.
NumberListQuery rowsInQuery(const QString& table, bool withParameter) {
    return {QStringLiteral("SELECT [idx],[fig1],[fig2],[fig3]%1 FROM %2")
                    .arg(withParameter ? QStringLiteral(",[canshu]") : QString(),
                         combinationTableSql(table)) +
                rowsInWhere() + tableOrder(),
            {}};
}

NumberListQuery pageQuery(const QString& table, int page) {
    // Page 2 covers idx 10001 to 20000; page 0 covers -9999 to 0. Filtered rows are not made up
    // for, so a page can hold fewer than kPageSize rows.
    const qint64 first = qint64(page - 1) * kPageSize + 1;
    const qint64 last = qint64(page) * kPageSize;
    return {QStringLiteral("SELECT [idx],[fig1],[fig2],[fig3] FROM %1")
                    .arg(combinationTableSql(table)) +
                rowsInWhere() + QStringLiteral(" AND [idx] >= ? AND [idx] <= ?") + tableOrder(),
            {first, last}};
}

NumberListQuery everyRowQuery(const QString& table) {
    return {QStringLiteral("SELECT [idx],[fig1],[fig2],[fig3],[canshu],[Fliter] FROM %1")
                    .arg(combinationTableSql(table)) +
                tableOrder(),
            {}};
}

std::optional<int> pageNumber(const QString& text) {
    // Nine digits at most always fit an int, so toInt cannot overflow before the limit is checked.
    // Leading zeros pass: "0012" is page 12.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const int page = match.captured(1).toInt();
    if (page > kLastPage) return std::nullopt;
    return page;
}

void setNumberList(const NumberListQuery& list) { gNumberList = list; }
void closeNumberList() { gNumberList.reset(); }
const std::optional<NumberListQuery>& numberList() { return gNumberList; }

std::vector<std::array<int, 3>> readNumberList(Database& db) {
    std::vector<std::array<int, 3>> rows;
    if (!gNumberList) return rows;
    QSqlQuery query = db.exec(gNumberList->sql, gNumberList->params);
    // Column 0 is idx, so the digits start at 1; a NULL digit reads as 0.
    while (query.next())
        rows.push_back({query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt()});
    return rows;
}
