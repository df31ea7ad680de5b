/*
 * Filters rows by testing a text key against wildcard patterns, one for each group of entries and
 * one for each banker digit. Both runs snapshot the filter state first, because their later steps
 * use preunslt to tell the rows that were in from those already out, which stay unchanged.
 * Restrain takes matching rows out and returns those lacking a banker; keep takes everything out,
 * returns matching rows and takes out again those lacking a banker.
 */
#include "workbench/filters/group_filters.h"

#include "storage/database.h"
#include "workbench/combination_table.h"
#include "workbench/filters/super_filter_keys.h"

namespace {

QString groupReason(const QString& caption, const GroupFilterRequest& request) {
    return caption + request.entryList + QString::number(request.groupSize) +
           QStringLiteral("个一组");
}

QStringList bankerPatterns(const GroupFilterRequest& request) {
    QStringList patterns;
    for (int16_t digit : request.bankers) patterns << starred(QString::number(digit));
    return patterns;
}

// Must run before any pattern test, which reads the key column. The ordered key is written on
// every ordered run, the sorted one only when the request asks for it.
void prepareKey(Database& db, const QString& table, const GroupFilterRequest& request) {
    if (!request.orderFree)
        writeOrderedKey(db, table);
    else if (request.buildSortedKey)
        buildSortedDigits(db, table);
}

// Every group and every banker is one pattern test; the tests of one pass share their
// reason, so one statement with the tests joined by OR marks what the passes one after
// another would. No pattern, no statement.
void markMatching(Database& db, const QString& table, int unslt, const QString& reason,
                  const QString& where, const QString& key, const QStringList& patterns,
                  bool negated = false) {
    // Without patterns the WHERE clause would end in a bare AND.
    if (patterns.isEmpty()) return;
    // The two SET values come first and the patterns after them, matching the order of the
    // question marks; the where text therefore must not hold one of its own.
    QVariantList params{unslt, reason};
    params += toParams(patterns);
    db.run(QStringLiteral("UPDATE %1 SET [unslt] = ?, [Fliter] = ? WHERE %2 AND")
                   .arg(combinationTableSql(table), where) +
               globAny(key, int(patterns.size()), negated),
           params);
}

}  // namespace

// Slots strictly rise, so each choice of slots is formed once: entries 1 3 4 with k = 2 give 1-3,
// 1-4 and 3-4. Fewer than k entries give no pattern, and equal entries in different slots repeat a
// pattern.
QStringList groupPatterns(const std::vector<int16_t>& entries, int k) {
    const int n = int(entries.size());
    auto text = [&](int slot) { return QString::number(entries[size_t(slot)]); };
    QStringList patterns;
    if (k == 1)
        for (int i = 0; i < n; ++i) patterns << starred(text(i));
    if (k == 2)
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) patterns << starred(text(i) + '*' + text(j));
    if (k == 3)
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                for (int l = j + 1; l < n; ++l)
                    patterns << starred(text(i) + '*' + text(j) + '*' + text(l));
    return patterns;
}

QString groupEntryList(const std::vector<int16_t>& entries) {
    QString list;
    for (int16_t entry : entries) list += QLatin1Char(' ') + QString::number(entry);
    return list;
}

QString runRestrainGroups(Database& db, const QString& table, const GroupFilterRequest& request) {
    const QStringList groups = groupPatterns(request.entries, request.groupSize);
    const QString key = keyColumn(request.orderFree);
    Database::Transaction transaction(db);
    snapshotFilterState(db, table);
    prepareKey(db, table, request);
    // Only rows still in are marked, so a row taken out earlier keeps its reason. The next step
    // then looks for preunslt 0 with unslt set, which is exactly what this one took out. With
    // bankers 1 and 5, a row 1 2 3 comes back because it lacks the 5.
    markMatching(db, table, kYes, groupReason(kRestrainGroupsCaption, request),
                 QStringLiteral("[unslt] = 0"), key, groups);
    // The rows this run took out that lack a banker digit come back in.
    markMatching(db, table, kNo, QStringLiteral(" "),
                 QStringLiteral("[preunslt] = 0 AND [unslt] <> 0"), key, bankerPatterns(request),
                 true);
    transaction.commit();
    return groups.isEmpty() ? QString() : groups.back();
}

QString runKeepGroups(Database& db, const QString& table, const GroupFilterRequest& request) {
    const QStringList groups = groupPatterns(request.entries, request.groupSize);
    const QString lastPattern = groups.isEmpty() ? QString() : groups.back();
    const QString key = keyColumn(request.orderFree);
    Database::Transaction transaction(db);
    // Has to come before the sweeping update below, after which unslt no longer tells which rows
    // were in.
    snapshotFilterState(db, table);
    // Every row that was in goes out; those holding a group come back.
    db.run(QStringLiteral("UPDATE %1 SET [unslt] = -1, [Fliter] = ? WHERE [preunslt] = 0")
               .arg(combinationTableSql(table)),
           {groupReason(kKeepGroupsCaption, request)});
    prepareKey(db, table, request);
    // Tests against preunslt, since unslt is now set on every row. Rows that hold no group keep
    // the reason just written. With no groups nothing comes back, and every row ends up out.
    markMatching(db, table, kNo, QStringLiteral(""), QStringLiteral("[preunslt] = 0"), key, groups);
    const QString bankerReason = kKeepGroupsCaption + lastPattern + QStringLiteral("  ") +
                                 request.bankerCountText + QStringLiteral("胆");
    // With entries 1 3 4, k = 2 and banker 4, a row 1 3 5 went out, came back for holding 1 and 3,
    // and goes out again here for lacking the 4, now with the banker reason.
    markMatching(db, table, kYes, bankerReason, QStringLiteral("[unslt] = 0"), key,
                 bankerPatterns(request), true);
    transaction.commit();
    return lastPattern;
}
