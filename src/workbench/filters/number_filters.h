#pragma once
// The entered-number filters of Option25. Of the rows still in, restrain (index 0) takes out
// those that hold all the entered numbers, generate (1) those that hold some but not all,
// keep (2) those that do not hold all. A row holds the numbers when its key matches the
// pattern "*t1**t2*...": on Numstring ("3 0 1") the numbers must stand in entry order, on
// NumstringArr ("013", entries sorted first) only the multiset of digits counts.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class Database;

inline const QStringList kNumberFilterCaptions = {
    QStringLiteral("相克号过滤"), QStringLiteral("相生号过滤"), QStringLiteral("保留号过滤")};

// The match text of one entered number (DigitStrings): 7 -> "7"; 12 -> "1 2" (its digits at
// neighbouring positions); -12 -> "- 1", -5 -> "-5", texts no key ever holds.
QString numberEntryText(int16_t entry);

struct NumberFilterRequest {
    int16_t index = 0;             // 0 restrain, 1 generate, 2 keep; any other marks nothing
    std::vector<int16_t> entries;  // in the order the pattern lists them
    bool orderFree = true;         // match NumstringArr; else rewrite and match Numstring
    bool buildSortedKey = false;   // NumstringArr is not built yet
    QString caption;               // the reason starts with it
};

struct NumberFilterResult {
    QStringList digitStrings;  // one text per entry
    QString likePattern;       // "*t1**t2*"; the reason is caption + pattern
};

// One filtering operation in one transaction: the undo point, the key, the marking
// statements. Throws DbError with nothing changed.
NumberFilterResult runNumberFilter(Database& db, const QString& table,
                                   const NumberFilterRequest& request);
