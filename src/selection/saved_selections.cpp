/*
 * Turns the picks held in g into one [SAVE] row, and such a row back into picks. Saving writes the
 * name, a count per position and only the filled digit fields; loading reads those fields by
 * column number into a SavedSelection, which recall or add then replays through the main window's
 * pick calls. Both directions take their field names from the same two helpers, so a change of
 * naming there reaches both.
 */
#include "selection/saved_selections.h"

#include <QLocale>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

#include "common/main_window_api.h"
#include "common/state.h"
#include "selection/pick_state.h"

int16_t ChosenSaveIdx = 0;

namespace {

constexpr int kLargestIdx = 32767;
constexpr int kSlots = 10;

// The field holding the k-th pick (1..10) of position p.
QString digitField(int p, int k) { return QStringLiteral("f%1").arg(10 * p + k - 1); }
QString countField(int p) { return QStringLiteral("bit%1").arg(p); }

// Column names have to be part of the statement text, since SQL placeholders bind values and not
// identifiers.
QString bracketedList(const QStringList& names) {
    QStringList bracketed;
    for (const QString& name : names) bracketed << QLatin1Char('[') + name + QLatin1Char(']');
    return bracketed.join(QLatin1Char(','));
}

}  // namespace

QString timestampedName(const QString& prefix, const QDateTime& now) {
    // The C locale keeps the digits ASCII whatever the system language; 09:07:02 becomes 9.7.2.
    const QLocale c = QLocale::c();
    return prefix + c.toString(now.date(), QStringLiteral("yy-M-d")) + QStringLiteral("日") +
           c.toString(now.time(), QStringLiteral("H.m.s")) + QStringLiteral("秒");
}

std::optional<int16_t> nextSaveIdx(Database& save) {
    const QVariant largest = save.scalar(QStringLiteral("SELECT MAX([idx]) FROM [SAVE]"));
    // MAX over an empty table is NULL, so numbering starts at 1. The sum is 64 bits wide: a stored
    // 32767 gives 32768 and fails the range test instead of wrapping.
    const qint64 next = largest.isNull() ? 1 : largest.toLongLong() + 1;
    if (next >= 1 && next <= kLargestIdx) return static_cast<int16_t>(next);
    // Past the top: the smallest number no row holds.
    QSqlQuery used = save.exec(
        QStringLiteral(
            "SELECT DISTINCT [idx] FROM [SAVE] WHERE [idx] BETWEEN 1 AND ? ORDER BY [idx]"),
        {kLargestIdx});
    // The values arrive distinct and ascending, so the first mismatch is the gap: 1, 2, 4 stops at
    // 3.
    int candidate = 1;
    while (used.next() && used.value(0).toInt() == candidate) ++candidate;
    if (candidate > kLargestIdx) return std::nullopt;
    return static_cast<int16_t>(candidate);
}

std::optional<int16_t> saveSelection(Database& save, const QString& name) {
    Database::Transaction transaction(save);
    const std::optional<int16_t> idx = nextSaveIdx(save);
    if (!idx) return std::nullopt;
    QStringList fields{QStringLiteral("Name"), QStringLiteral("idx")};
    QVariantList values{name, *idx};
    for (int p = 1; p <= 3; ++p) {
        // A position has ten digit fields. An eleventh pick of position 1 would be named f20,
        // which belongs to position 2.
        const int count = std::clamp<int>(g.PickedCount[p], 0, kSlots);
        fields << countField(p);
        values << count;
        for (int k = 1; k <= count; ++k) {
            // The third pick of position 2 goes to f22. Fields beyond the count are left out of
            // the INSERT.
            fields << digitField(p, k);
            values << g.PickedDigits[p][k];
        }
    }
    // Fields and values grow in pairs, so the n-th mark binds the n-th field. Counts 2, 0 and 1
    // give 2 + 3 + 3 = 8 marks.
    const QString marks = QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(','));
    save.run(QStringLiteral("INSERT INTO [SAVE](%1) VALUES(%2)").arg(bracketedList(fields), marks),
             values);
    transaction.commit();
    return idx;
}

std::optional<SavedSelection> loadSelection(Database& save, int idx) {
    QStringList fields{QStringLiteral("Name")};
    for (int p = 1; p <= 3; ++p) fields << countField(p);
    for (int p = 1; p <= 3; ++p)
        for (int k = 1; k <= kSlots; ++k) fields << digitField(p, k);
    QSqlQuery query =
        save.exec(QStringLiteral("SELECT %1 FROM [SAVE] WHERE [idx] = ? ORDER BY rowid LIMIT 1")
                      .arg(bracketedList(fields)),
                  {idx});
    if (!query.next()) return std::nullopt;
    SavedSelection selection;
    selection.name = query.value(0).toString();
    for (int p = 1; p <= 3; ++p) {
        // A NULL or unreadable count becomes 0, and the position's digits are then ignored.
        const int count = std::clamp(query.value(p).toInt(), 0, kSlots);
        for (int k = 1; k <= count; ++k) {
            // Column 0 is the name and 1..3 are the counts, so digits start at 4: position 2, pick
            // 3 is column 4 + 10 + 2 = 16.
            const QVariant value = query.value(4 + (p - 1) * kSlots + (k - 1));
            bool ok = false;
            const int digit = value.toInt(&ok);
            // A digit field that holds no digit is passed over, as a failed pick would be.
            if (!value.isNull() && ok && validDigit(digit)) selection.digits[p].push_back(digit);
        }
    }
    return selection;
}

void addSelection(MainWindowApi& picks, const SavedSelection& selection) {
    for (int p = 1; p <= 3; ++p)
        for (const int digit : selection.digits[p])
            picks.Clisksel(static_cast<int16_t>(p), static_cast<int16_t>(digit));
}

void recallSelection(MainWindowApi& picks, const SavedSelection& selection) {
    // Clearing has to come first: the picks are toggles, so a saved digit still picked would be
    // switched off.
    for (int16_t p = 1; p <= 3; ++p) picks.Selagan(p, kClearPicks);
    addSelection(picks, selection);
}

void deleteSavedByName(Database& save, const QString& name) {
    save.run(QStringLiteral("DELETE FROM [SAVE] WHERE [Name] = ?"), {name});
}

void renameSaved(Database& save, const QString& from, const QString& to) {
    save.run(QStringLiteral("UPDATE [SAVE] SET [Name] = ? WHERE [Name] = ?"), {to, from});
}
