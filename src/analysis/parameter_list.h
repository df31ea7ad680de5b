#pragma once
// The parameter list: every draw with its issue, digits and stored statistics, in issue
// order or sorted by one column, and its copy into a spreadsheet file.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

class Database;

constexpr int kParameterColumns = 39;
using ParameterRow = std::array<QVariant, kParameterColumns>;

// The list query; with a sort column c (0..38) the draws come in ascending order of
// column c, equal values in issue order.
QString parameterListSql(std::optional<int> sortColumn = std::nullopt);
// The 39 header texts (Thsnum appears twice, both "同号个数").
const QStringList& parameterListHeaders();
// Throws DbError.
std::vector<ParameterRow> readParameterList(Database& history,
                                            std::optional<int> sortColumn = std::nullopt);

// How a stored value shows: whole numbers as they are, the digit-sum parity "偶" (even,
// stored Yes) or "奇", the deviations in their shortest decimal form, nothing for empty.
QString parameterText(const QVariant& value, int column);

// The list file beside the program: the header row, then one row per draw as listed.
QString parameterWorkbookName();
// Writes the workbook (sheet "Sheet1"), replacing the file all or nothing; numbers stay
// numbers. Returns an error text, empty on success.
QString writeParameterWorkbook(const QString& path, const std::vector<ParameterRow>& rows);
