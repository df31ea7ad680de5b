/*
 * Stores change numbers as rows of one table, where the largest row is the number in force and the
 * smaller ones are the states passed through. Reading, advancing and rebuilding all rest on that
 * maximum, and each new number in force goes in through setDrawsChangeNumber.
 */
#include "history/draws_change.h"

#include <algorithm>

#include "storage/database.h"
#include "storage/schema.h"

namespace {

void createTable(Database& db) { db.run(createDrawsChangeTableSql()); }
}  // namespace

void prepareDrawsChange(Database& db) {
    if (db.hasTable(kDrawsChangeTable)) return;
    try {
        createTable(db);
    } catch (const DbError&) {
    }
}

qint64 drawsChangeNumber(Database& db) {
    if (!db.hasTable(kDrawsChangeTable)) return 0;
    return db
        .scalar(QStringLiteral("SELECT IFNULL(MAX([Number]), 0) FROM [%1]").arg(kDrawsChangeTable))
        .toLongLong();
}

void setDrawsChangeNumber(Database& db, qint64 number) {
    // A missing table also reads as 0, so the second test lets a call with 0 still create it.
    if (drawsChangeNumber(db) == number && db.hasTable(kDrawsChangeTable)) return;
    Database::Transaction transaction(db);
    createTable(db);
    // Keeps the new number the maximum and unique: with rows 3, 5 and 8, setting 5 leaves 3 and 5.
    db.run(QStringLiteral("DELETE FROM [%1] WHERE [Number] >= ?").arg(kDrawsChangeTable), {number});
    db.run(QStringLiteral("INSERT INTO [%1] ([Number]) VALUES (?)").arg(kDrawsChangeTable),
           {number});
    transaction.commit();
}

// With 7 stored and 9 as `above`, the result is 10.
qint64 advanceHistoryChange(Database& history, qint64 above) {
    const qint64 next = std::max(drawsChangeNumber(history), above) + 1;
    setDrawsChangeNumber(history, next);
    return next;
}

bool heldDrawsChange(Database& db, qint64 number) {
    if (number <= 0 || !db.hasTable(kDrawsChangeTable)) return false;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Number] = ?")
                         .arg(kDrawsChangeTable),
                     {number})
               .toLongLong() > 0;
}

void startRebuiltDrawsChange(Database& history, const std::vector<qint64>& held, qint64 number) {
    // Goes first because it makes sure the table exists for the inserts below.
    setDrawsChangeNumber(history, number);
    for (const qint64 earlier : held)
        if (earlier > 0 && earlier < number)
            history.run(
                QStringLiteral("INSERT INTO [%1] ([Number]) VALUES (?)").arg(kDrawsChangeTable),
                {earlier});
}
