#include "history/grid_edit.h"

#include <QList>
#include <algorithm>
#include <memory>
#include <vector>

#include "common/numbers.h"
#include "history/draw_store.h"
#include "history/draws_change.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "history/keeping/draw_copy.h"
#include "history/keeping/removed_draws.h"
#include "history/omission_row.h"

namespace {

// rowids of Ylqs in stored order: the k-th belongs to draw k.
QList<qint64> ylqsRowids(Database& history) {
    QList<qint64> rowids;
    Statement q = history.prepare(QStringLiteral("SELECT rowid FROM [Ylqs] ORDER BY rowid"));
    while (q.next()) rowids << q.integer(0);
    return rowids;
}

// rowids of fig by Idx (element 0 unused; 0 where no row carries that Idx). fig has no
// index on Idx, so a loop of updates addresses rows by rowid.
std::vector<qint64> figRowids(Database& history, int drawCount) {
    std::vector<qint64> rowids(static_cast<size_t>(drawCount) + 1, 0);
    Statement q = history.prepare(QStringLiteral("SELECT rowid, [Idx] FROM [fig]"));
    while (q.next()) {
        const qint64 idx = q.toLongLong(1);
        if (idx >= 1 && idx <= drawCount) rowids[static_cast<size_t>(idx)] = q.integer(0);
    }
    return rowids;
}

QString setList(const QStringList& columns) {
    QStringList sets;
    for (const QString& column : columns) sets << column + QStringLiteral(" = ?");
    return sets.join(QStringLiteral(", "));
}

// The statistics of draws from..to re-derived in memory, with the omission state after each.
struct Rederived {
    std::vector<DrawParams> params;
    std::vector<OmissionState> after;
};

// The edited draw's statistics and, since they build on it, those of every later draw:
// their previous-draw fields and the omission values carried from draw to draw.
Rederived Paracount(const decltype(Module1::DrawDigits)& draws, int from, int to,
                    OmissionState state) {
    Rederived result;
    for (int k = from; k <= to; ++k) {
        const DrawTriple digits{draws[k][1], draws[k][2], draws[k][3]};
        std::optional<DrawTriple> previous;
        if (k > 1) previous = DrawTriple{draws[k - 1][1], draws[k - 1][2], draws[k - 1][3]};
        result.params.push_back(DeriveDrawParams(digits, previous, state));
        state = AdvanceOmission(state, digits);
        result.after.push_back(state);
    }
    return result;
}

// Draws two or more after the edited one keep their own digits and previous draw: of their
// statistics only the two omission-based fields can change.
bool omissionFieldsOnly(size_t offset) { return offset >= 2; }

// What draws from.. hold now, so that unchanged rows need no write: Ylqs in stored order
// (the k-th row belongs to draw k), fig by Idx. A NULL anywhere, or an omission count that
// is no number, counts as a change.
struct StoredTail {
    std::vector<qint64> ylqsRowids;
    std::vector<std::optional<OmissionState>> ylqs;
    std::vector<qint64> figRowids;                                // 0 where no row carries that Idx
    std::vector<std::optional<std::pair<int, int>>> figOmission;  // ZnumY, YlZfnum
};

StoredTail readStoredTail(Database& history, int from, int to) {
    StoredTail tail;
    // Each value is read once, a NULL seen as it is read: a test of every column in the query
    // would read each column twice, for every row of the history.
    Statement ylqs = history.prepare(
        QStringLiteral("SELECT rowid, %1 FROM [Ylqs] ORDER BY rowid LIMIT ? OFFSET ?")
            .arg(omissionColumnList()));
    ylqs.bind(1, to - from + 1);
    ylqs.bind(2, from - 1);
    while (ylqs.next()) {
        tail.ylqsRowids.push_back(ylqs.integer(0));
        tail.ylqs.push_back(omissionStateOf(ylqs, 1));
    }
    const size_t count = static_cast<size_t>(to - from + 1);
    tail.figRowids.assign(count, 0);
    tail.figOmission.assign(count, std::nullopt);
    Statement fig = history.prepare(QStringLiteral(
        "SELECT rowid, [Idx], [ZnumY], [YlZfnum] FROM [fig] WHERE [Idx] BETWEEN ? AND ?"));
    fig.bind(1, from);
    fig.bind(2, to);
    while (fig.next()) {
        const size_t i = static_cast<size_t>(fig.toLongLong(1) - from);
        tail.figRowids[i] = fig.integer(0);
        if (!fig.isNull(2) && !fig.isNull(3))
            tail.figOmission[i] = std::pair(fig.toInt(2), fig.toInt(3));
    }
    return tail;
}

// The digit a grid edit changes, written with the rest of its draw's row.
struct EditedDigit {
    QString column;  // [fig1] .. [fig3]
    int32_t value;
};

void writeRederived(Database& history, int from, const Rederived& rows, const EditedDigit& edited) {
    const int to = from + static_cast<int>(rows.params.size()) - 1;
    const StoredTail stored = readStoredTail(history, from, to);
    if (static_cast<int>(stored.ylqsRowids.size()) < to - from + 1)
        throw DbError(QStringLiteral("遗漏表 Ylqs 的行数少于历史期数"));
    QStringList figColumns;
    for (const QString& name : drawFieldNames())
        figColumns << QLatin1Char('[') + name + QLatin1Char(']');
    Statement fig = history.prepare(
        QStringLiteral("UPDATE [fig] SET %1 WHERE rowid = ?").arg(setList(figColumns)));
    Statement editedFig =
        history.prepare(QStringLiteral("UPDATE [fig] SET %1 = ?, %2 WHERE rowid = ?")
                            .arg(edited.column, setList(figColumns)));
    Statement figOmission = history.prepare(
        QStringLiteral("UPDATE [fig] SET [ZnumY] = ?, [YlZfnum] = ? WHERE rowid = ?"));
    Statement ylqs = history.prepare(
        QStringLiteral("UPDATE [Ylqs] SET %1 WHERE rowid = ?").arg(setList(omissionColumns())));
    for (size_t i = 0; i < rows.params.size(); ++i) {
        const DrawParams& params = rows.params[i];
        if (i == 0) {
            editedFig.bind(1, edited.value);
            bindDrawFields(editedFig, 2, params);
            editedFig.bind(int(drawFieldNames().size()) + 2, stored.figRowids[i]);
            editedFig.run();
        } else if (!omissionFieldsOnly(i)) {
            bindDrawFields(fig, 1, params);
            fig.bind(int(drawFieldNames().size()) + 1, stored.figRowids[i]);
            fig.run();
        } else if (stored.figOmission[i] != std::pair(int(params.ZnumY), int(params.YlZfnum))) {
            figOmission.run({int(params.ZnumY), int(params.YlZfnum), stored.figRowids[i]});
        }
        if (stored.ylqs[i] == rows.after[i]) continue;
        bindOmission(ylqs, 1, rows.after[i]);
        ylqs.bind(int(omissionColumns().size()) + 1, stored.ylqsRowids[i]);
        ylqs.run();
    }
}

// Runs the writes and Gailv in one transaction with the new hit counts in force; on
// failure the counts and percentages in memory are put back.
template <typename Writes>
EditResult inTransaction(Database& history, const HitCounts& counts, Writes writes) {
    const HitCounts oldCounts = g.DigitHitCount;
    const HitPercents oldPercents = g.DigitHitPercent;
    try {
        Database::Transaction transaction(history);
        advanceChangeAboveCopies(history, g.CurrentUser);
        writes();
        settleRemovedDraws(history, g.CurrentUser);
        g.DigitHitCount = counts;
        if (RewriteGailv(history) < 10) throw DbError(QStringLiteral("概率表 Gailv 不足十行"));
        transaction.commit();
        return {true, QString()};
    } catch (const DbError& error) {
        g.DigitHitCount = oldCounts;
        g.DigitHitPercent = oldPercents;
        return {false, error.message()};
    }
}

EditResult commitDigit(Database& history, Database* filnum, HistoryTextChange& text, int row,
                       int position, int32_t n) {
    const int old = g.DrawDigits[row][position];
    HitCounts counts = g.DigitHitCount;
    if (old >= 0 && old <= 9 && counts[position][old] > 0) --counts[position][old];
    ++counts[position][n];

    auto draws = std::make_unique<decltype(Module1::DrawDigits)>(g.DrawDigits);
    (*draws)[row][position] = n;
    Rederived rows;
    const QString column = QStringLiteral("[fig%1]").arg(position);
    const EditResult result = inTransaction(history, counts, [&] {
        const std::optional<OmissionState> before = omissionBefore(history, row);
        if (!before) throw DbError(QStringLiteral("遗漏表 Ylqs 缺少编辑期之前的行"));
        rows = Paracount(*draws, row, g.DrawCount, *before);
        writeRederived(history, row, rows, {column, n});
        text.stage(history, *draws, g.DrawCount);
    });
    if (!result.stored) return result;
    text.place();

    g.DrawDigits[row][position] = n;
    for (size_t i = 0; i < rows.params.size(); ++i) {
        const int k = row + static_cast<int>(i);
        if (omissionFieldsOnly(i)) {
            g.Params.ParamZnumY[k] = rows.params[i].ZnumY;
            g.Params.ParamYlZfnum[k] = rows.params[i].YlZfnum;
        } else {
            storeParams(g.Params, k, rows.params[i]);
        }
    }
    if (!rows.after.empty()) g.CurrentOmission = rows.after.back();
    if (filnum)
        updateDrawCopy(*filnum, history, [&](Database& copy) {
            // One draw changed: its row, unless the filters reshaped the copy without idx.
            if (copy.columns(QStringLiteral("fig"))
                    .contains(QStringLiteral("idx"), Qt::CaseInsensitive))
                copy.run(QStringLiteral("UPDATE [fig] SET %1 = ? WHERE [idx] = ?").arg(column),
                         {n, row});
            else
                rebuildDrawCopy(copy, history);
        });
    return result;
}

EditResult commitIssue(Database& history, Database* filnum, HistoryTextChange& text, int row,
                       int32_t n) {
    auto draws = std::make_unique<decltype(Module1::DrawDigits)>(g.DrawDigits);
    for (int k = row; k <= g.DrawCount; ++k) (*draws)[k][0] = n + (k - row);
    const EditResult result = inTransaction(history, g.DigitHitCount, [&] {
        const QList<qint64> rowids = ylqsRowids(history);
        const std::vector<qint64> figRows = figRowids(history, g.DrawCount);
        Statement fig =
            history.prepare(QStringLiteral("UPDATE [fig] SET [fig0] = ? WHERE rowid = ?"));
        Statement ylqs =
            history.prepare(QStringLiteral("UPDATE [Ylqs] SET [qihao] = ? WHERE rowid = ?"));
        for (int k = row; k <= g.DrawCount; ++k) {
            const int32_t issue = n + (k - row);
            fig.run({issue, figRows[static_cast<size_t>(k)]});
            if (k <= rowids.size()) ylqs.run({issue, rowids[k - 1]});
        }
        text.stage(history, *draws, g.DrawCount);
    });
    if (!result.stored) return result;
    text.place();
    for (int k = row; k <= g.DrawCount; ++k) g.DrawDigits[k][0] = n + (k - row);
    followHistory(filnum, history);
    return result;
}

}  // namespace

std::optional<int32_t> enteredValue(const QString& text) {
    const std::optional<double> number = toNumber(text);
    if (!number) return std::nullopt;
    if (*number >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (*number <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return roundToInt32(*number);
}

bool editValueInRange(int column, int row, int32_t n, int drawCount) {
    if (column != kIssueColumn) return n >= 0 && n <= 9;
    return n >= 1 && static_cast<int64_t>(n) + (drawCount - row) <= kMaxIssue;
}

std::optional<int32_t> gridEntryValue(int column, int row, const QString& text, int drawCount) {
    const std::optional<int32_t> n =
        column == kLabelColumn ? enteredValue(text).value_or(0) : enteredValue(text);
    if (!n || !editValueInRange(column, row, *n, drawCount)) return std::nullopt;
    return n;
}

QString editRangeText() {
    return QStringLiteral("输入历史号的大小务必在当地的选号范围之内,并且按照由小到大的顺序排列.");
}

QString editRangeTitle() { return QStringLiteral("输入错误!!!"); }

std::optional<OmissionState> omissionBefore(Database& history, int row) {
    if (row < 1) return std::nullopt;
    const std::optional<OmissionCounts> counts =
        omissionCountsOfDraw(history, std::max(row - 1, 1));
    if (!counts) return std::nullopt;
    // A count that cannot be read carries on from 0.
    OmissionState state = omissionStateWithZeros(*counts);
    if (row > 1) return state;
    // Every count rose by one with draw 1 and the drawn digit's fell to 0: the counts
    // before it were all equal, one less than those of the digits that did not come.
    for (int p = 1; p <= 3; ++p) {
        int16_t highest = 0;
        for (int d = 0; d <= 9; ++d) highest = std::max(highest, state[d][p]);
        for (int d = 0; d <= 9; ++d) state[d][p] = static_cast<int16_t>(std::max(highest - 1, 0));
    }
    return state;
}

EditResult commitGridEdit(Database& history, Database* filnum, int row, int column, int32_t n) {
    if (row < 1 || row > g.DrawCount || column < kLabelColumn || column > kLastDigitColumn ||
        !editValueInRange(column, row, n, g.DrawCount))
        return {false, QString()};
    HistoryTextChange text;
    if (column >= kFirstDigitColumn) return commitDigit(history, filnum, text, row, column - 1, n);
    if (column == kIssueColumn) return commitIssue(history, filnum, text, row, n);
    // The label column holds no data; Gailv and the text are rewritten as after any edit.
    const EditResult result = inTransaction(
        history, g.DigitHitCount, [&] { text.stage(history, g.DrawDigits, g.DrawCount); });
    if (result.stored) text.place();
    return result;
}
