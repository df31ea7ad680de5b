#pragma once
// The group filters of Option3 (restrain) and Option4 (keep). A group is a choice of k of
// the n entered numbers (k = 1, 2 or 3; any other k forms none); a row holds it when its key
// matches "*e_i*e_j*" (Numstring in entry order, or NumstringArr with the entries sorted).
// Banker digits narrow either filter to the rows that hold every banker digit as well:
// restrain takes out the rows in that hold a group and every banker; keep leaves in exactly
// those rows.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class Database;

inline const QString kRestrainGroupsCaption = QStringLiteral("相克号分组过滤");
inline const QString kKeepGroupsCaption = QStringLiteral("保留号分组过滤");

// The patterns of every group of k entries, lexicographic by slot, first slot outermost.
QStringList groupPatterns(const std::vector<int16_t>& entries, int k);
// The entry list of the reasons: a blank before each entry, in entry order (" 3 1 4").
QString groupEntryList(const std::vector<int16_t>& entries);

struct GroupFilterRequest {
    std::vector<int16_t> entries;  // as the patterns use them (sorted when in any order)
    QString entryList;             // groupEntryList of the entries in entry order
    int groupSize = 0;             // k
    std::vector<int16_t> bankers;  // banker digits, each to be held
    QString bankerCountText;       // the banker count as typed, for the keep reason
    bool orderFree = true;
    bool buildSortedKey = false;  // NumstringArr is not built yet
};

// One filtering operation each, in one transaction; the undo point brings back exactly
// what the run changed. They return the pattern of the last group applied ("" when the run
// formed none). Throw DbError with nothing changed.
QString runRestrainGroups(Database& db, const QString& table, const GroupFilterRequest& request);
QString runKeepGroups(Database& db, const QString& table, const GroupFilterRequest& request);
