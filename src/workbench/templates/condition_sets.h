#pragma once
// Named condition sets: the texts of every condition page's bound and list boxes, the list
// mode, the parity ticks of the position pages and the integrated filter's tolerance, kept
// as one row of table canshu under a name. The page fields come from the page table; the
// same values serve the filter template's condition-set steps (table moban).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "workbench/conditions/page_table.h"

class Database;
class QSqlRecord;

// The texts of one page's boxes. Nothing: the stored field held no value, so its box keeps
// what it shows.
struct PageSetTexts {
    std::optional<QString> list, low, high;

    bool operator==(const PageSetTexts&) const = default;
};

// The parity ticks Check2(4) .. Check2(9) in field order: "1j", "1o", "2j", "2o", "3j", "3o".
constexpr int kFirstParityTick = 4;
constexpr int kParityTickCount = 6;
QString parityField(int k);  // k = 0 .. 5

struct ConditionSetValues {
    std::optional<bool> listMode;  // opt36: Option36 selected
    // One per row of conditionPages(), in that order.
    std::vector<PageSetTexts> pages = std::vector<PageSetTexts>(conditionPages().size());
    std::array<std::optional<bool>, kParityTickCount> parity;  // ticked; stored -1 / 0
    std::optional<QString> tolerancePercent;                   // RCperct: TxtRc(1)
    std::optional<QString> toleranceCount;                     // RCcount: TxtRc(0)

    // The texts of a page of conditionPages().
    PageSetTexts& of(const ConditionPage& page);
    const PageSetTexts& of(const ConditionPage& page) const;

    bool operator==(const ConditionSetValues&) const = default;
};

// Every field but Name with the value it stores: the page fields in page-table order (list,
// low, high), then opt36, the parity ticks, RCperct and RCcount. Yes/No as -1 / 0; a missing
// value as NULL. Column names come from fixed tables only.
std::vector<std::pair<QString, QVariant>> conditionSetFields(const ConditionSetValues& values);
// The values of a row that carries those fields (canshu or moban). A field the row lacks or
// that is NULL gives nothing; a tick or opt36 is set when nonzero.
ConditionSetValues conditionSetFromRecord(const QSqlRecord& record);

// Saves the values under the name in one transaction, replacing every set of that name, so a
// name always denotes one set. The name is stored as given. Throws DbError (nothing changed).
void saveConditionSet(Database& db, const QString& name, const ConditionSetValues& values);
// The set of that name; of several rows of one name (older files), the last stored. Nothing
// when no row bears the name. Throws DbError.
std::optional<ConditionSetValues> readConditionSet(Database& db, const QString& name);
bool conditionSetExists(Database& db, const QString& name);

// The names of every set in stored order (a NULL name reads empty). Throws DbError.
QStringList conditionSetNames(Database& db);
// Removes every set of the name. Throws DbError.
void deleteConditionSet(Database& db, const QString& name);
// Gives the sets of one name another; any set that already bears the new name is replaced,
// in the same transaction. Throws DbError.
void renameConditionSet(Database& db, const QString& from, const QString& to);

// The default names offered by the save and the rename: prefix, "yy-m-d日", "h.m.s秒".
QString defaultSaveName(const QDateTime& now);
QString defaultRenameName(const QDateTime& now);
