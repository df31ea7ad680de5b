#pragma once
// The lists the workbench grid shows, and rsNumList: the list the grid was last bound to,
// from which printing reads the combinations (the export and the prize check open their
// own lists into it). Every list is in table order.
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

#include "workbench/workbench_role.h"

class Database;

struct NumberListQuery {
    QString sql;
    QVariantList params;
};

// Index values of one page of the page box.
constexpr int kPageSize = 10000;
constexpr int kLastPage = 214748;  // its last index still fits in 32 bits

// The first list of a window's load: GAgan lists idx 1..10000, the others the rows in.
NumberListQuery firstListQuery(WorkbenchRole role);
// The rows still in, with the parameter column canshu (xianshi) or without (xianshijb).
NumberListQuery rowsInQuery(const QString& table, bool withParameter);
// The rows still in among the index values of page p.
NumberListQuery pageQuery(const QString& table, int page);
// Every row, filtered or not, with canshu and its reason (the reasons view).
NumberListQuery everyRowQuery(const QString& table);

// The page box's text as a page number: whole digits only, 0..kLastPage; nothing else.
std::optional<int> pageNumber(const QString& text);

// rsNumList.
void setNumberList(const NumberListQuery& list);
void closeNumberList();
const std::optional<NumberListQuery>& numberList();
// The digits fig1..fig3 of every record of rsNumList (none when it is closed).
std::vector<std::array<int, 3>> readNumberList(Database& db);
