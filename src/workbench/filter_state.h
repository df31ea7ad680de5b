#pragma once
// The operations on a combination table's filter state: a row is in while unslt is 0;
// preunslt holds unslt from before the last filtering operation (one level of undo);
// tmpunslt is the scratch of invert-last. Each runs in one transaction and throws DbError
// with nothing changed. Reasons (Fliter) have no length limit.
#include <QString>
#include <optional>

class Database;

// Reason written by a deletion by hand, and the prefixes of the two inversions.
inline const QString kReasonByHand = QStringLiteral("手工删除");
inline const QString kPrefixInvertAll = QStringLiteral("全部反选-");
inline const QString kPrefixInvertLast = QStringLiteral("上次反选-");

// Every row in, every reason empty; preunslt untouched.
void resetAll(Database& db, const QString& table);
// Rows in before the last filtering operation and out now come back in.
void undoLast(Database& db, const QString& table);
// Every row flips, each reason gets the prefix; becomes the last filtering operation.
void invertAll(Database& db, const QString& table);
// Rows that were in before the last filtering operation flip, with the prefix.
void invertLast(Database& db, const QString& table);

enum class HandToggle { NoRow, Deleted, Restored };
// One grid click: copies unslt into preunslt on every row, then (when idx names a row)
// takes that row out with "手工删除" or brings it back in with an empty reason.
// No idx (the title row, an empty grid) still makes the copy.
HandToggle toggleByHand(Database& db, const QString& table, std::optional<int> idx);
