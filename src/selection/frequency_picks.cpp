/*
 * Ranks the digits of a position by frequency and picks the leading ones through the main window.
 * frequencyPick drives the rest: for a limited range countIntoGailvtmp first stores fresh counts
 * in Gailvtmp, otherwise the percentages in Gailv are used as they stand. rankDigits then reads
 * the chosen table and rankingWalk makes the picks, position by position. Both tables share the
 * column names Number<p> and Gailv<p>, so one ranking query serves either.
 */
#include "selection/frequency_picks.h"

#include <QSqlQuery>
#include <array>

#include "common/main_window_api.h"
#include "common/state.h"
#include "selection/pick_state.h"

namespace {

QString column(const char* prefix, int position) {
    return QLatin1String(prefix) + QString::number(position);
}

// Draws with each digit at the position within the range; digits outside 0..9 are dropped.
std::array<int, 10> countDigits(Database& history, int position, const RangeChoice& range,
                                int drawCount) {
    const QString digit = column("fig", position);
    QString where;
    QVariantList params;
    if (range.kind == PickRange::Interval) {
        where = QStringLiteral("[fig0] >= ? AND [fig0] <= ?");
        params = {range.XhLngMin, range.XhLngMax};
    } else {
        // More recent draws than the history holds make the bound negative: every draw counts.
        where = QStringLiteral("[Idx] > ?");
        // With 100 draws and the last 30 wanted, the bound is 70 and rows with Idx 71 and up
        // count. The subtraction is done in 64 bits so it cannot overflow.
        params = {static_cast<qint64>(drawCount) - range.XhlngQs};
    }
    QSqlQuery query = history.exec(QStringLiteral("SELECT [%1], COUNT(*) FROM [fig] WHERE %2 "
                                                  "GROUP BY [%1]")
                                       .arg(digit, where),
                                   params);
    // GROUP BY returns no row for a digit that did not come, so the zeros stand for those digits
    // and later overwrite their old counts.
    std::array<int, 10> counts{};
    while (query.next()) {
        bool ok = false;
        const int d = query.value(0).toInt(&ok);
        // The digit is used as an array index, so text that is no number or a value out of range
        // must be stopped here.
        if (ok && validDigit(d)) counts[d] = query.value(1).toInt();
    }
    return counts;
}

}  // namespace

QString frequencyTitle(Frequency order) {
    return order == Frequency::High ? QStringLiteral("高频选号") : QStringLiteral("低频选号");
}

QString frequencyPrompt(Frequency order, const QString& where) {
    return QStringLiteral("请在下面填写") + where +
           (order == Frequency::High
                ? QStringLiteral("需要选择的历史号码中高频（出现概率比较大）")
                : QStringLiteral("需要选择的历史号码中低频（出现概率比较小）")) +
           QStringLiteral("的号码的个数，软件将从高到底自动检索相应个数的号码并选号");
}

std::vector<int> rankDigits(Database& history, RankSource source, int position, Frequency order) {
    const QString table =
        source == RankSource::Gailv ? QStringLiteral("Gailv") : QStringLiteral("Gailvtmp");
    const QString digit = column("Number", position);
    // The digit as second key settles ties: if 2 and 7 came equally often, 2 ranks first in both
    // orders.
    const QString sql = QStringLiteral("SELECT [%1] FROM [%2] ORDER BY [%3]%4, [%1]")
                            .arg(digit, table, column("Gailv", position),
                                 order == Frequency::High ? QStringLiteral(" DESC") : QString());
    QSqlQuery query = history.exec(sql);
    std::vector<int> ranking;
    while (query.next()) {
        bool ok = false;
        const int d = query.value(0).toInt(&ok);
        if (ok && validDigit(d)) ranking.push_back(d);
    }
    return ranking;
}

int rankingWalk(MainWindowApi& picks, int position, int n, const std::vector<int>& ranking) {
    // The position indexes g.DigitPicked below, so it has to be checked before the walk.
    if (!validPosition(position)) return 0;
    int added = 0;
    for (const int d : ranking) {
        if (added >= n) break;
        if (g.DigitPicked[position][d]) continue;  // earlier picks are passed over, not counted
        // Clisksel toggles, so calling it for a digit already picked would take the pick back; the
        // test above prevents that. With the ranking 7, 2, 5, digit 2 already picked and n = 2,
        // the walk picks 7 and 5 and returns 2.
        picks.Clisksel(static_cast<int16_t>(position), static_cast<int16_t>(d));
        ++added;
    }
    return added;
}

void countIntoGailvtmp(Database& history, const std::vector<int>& positions,
                       const RangeChoice& range, int drawCount) {
    // The k-th stored row belongs to digit k.
    std::vector<qint64> rowids;
    QSqlQuery rows = history.exec(QStringLiteral("SELECT rowid FROM [Gailvtmp] ORDER BY rowid"));
    while (rows.next() && rowids.size() < 10) rowids.push_back(rows.value(0).toLongLong());

    Database::Transaction transaction(history);
    for (const int p : positions) {
        if (!validPosition(p)) continue;
        const std::array<int, 10> counts = countDigits(history, p, range, drawCount);
        // A column name cannot be bound, so each position needs its own statement, which is then
        // reused for its rows.
        Statement update =
            history.prepare(QStringLiteral("UPDATE [Gailvtmp] SET [%1] = ? WHERE rowid = ?")
                                .arg(column("Gailv", p)));
        // Bounded by the rows found, at most 10, so k stays inside counts; a table with fewer rows
        // simply stores fewer digits.
        for (size_t k = 0; k < rowids.size(); ++k) update.run({counts[k], rowids[k]});
    }
    transaction.commit();
}

void frequencyPick(Database& history, MainWindowApi& picks, const std::vector<int>& positions,
                   Frequency order, int n, const RangeChoice& range, int drawCount) {
    RankSource source = RankSource::Gailv;
    if (range.kind != PickRange::AllDraws) {
        // Stands outside the try below on purpose: a DbError here must leave the function before
        // any digit is toggled.
        countIntoGailvtmp(history, positions, range, drawCount);
        source = RankSource::Gailvtmp;
    }
    // n applies to each position separately: n = 2 over three positions can make up to six picks.
    // Picks made at earlier positions stay when a later ranking fails.
    for (const int p : positions) {
        try {
            rankingWalk(picks, p, n, rankDigits(history, source, p, order));
        } catch (const DbError&) {
            // A ranking that cannot be read picks nothing; the other positions still run.
        }
    }
}
