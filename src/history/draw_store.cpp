/*
 * Writes draws to fig and Ylqs and to the filter database's copy, turns digit hits into the
 * percentages of Gailv, and saves and restores the history part of g. The writers prepare their
 * inserts once on construction and then bind and run them for each row, so the columns are settled
 * at that moment. Their forms that take only an index read the draw from g and pass it to the
 * forms that take values. Percentages follow from the hit counts, so these must be up to date
 * before Gailv is rewritten.
 */
#include "history/draw_store.h"

#include <QList>
#include <algorithm>

#include "history/omission_row.h"

namespace {

QString insertSql(const QString& table, const QStringList& columns) {
    // One mark per column keeps the two lists equally long: idx and fig0 give "(idx, fig0) VALUES
    // (?, ?)".
    const QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The order must match writeFig, which binds the index at 1, the issue at 2, the digits at 3 to 5
// and the derived fields from 6.
QStringList figColumns() {
    return QStringList{QStringLiteral("Idx"), QStringLiteral("fig0"), QStringLiteral("fig1"),
                       QStringLiteral("fig2"), QStringLiteral("fig3")} +
           drawFieldNames();
}

// The copy's columns in a fixed order, spelled as the table spells them.
QStringList copyColumnsPresent(Database& filnum) {
    // A wanted column that the table lacks is simply left out; the result is empty if none of the
    // five exists.
    QStringList present;
    const QStringList existing = filnum.columns(QStringLiteral("fig"));
    for (const QString wanted : {"idx", "fig0", "fig1", "fig2", "fig3"})
        for (const QString& name : existing)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0) present << name;
    return present;
}

}  // namespace

// An issue of 0 is replaced by the draw's index: draw 12 with issue 0 is stored as 12.
int32_t storedIssue(int n, int32_t issue) { return issue == 0 ? n : issue; }

DrawRecord drawRecord(int n, int32_t issue, const DrawTriple& digits, const DrawParams& params) {
    return {n, storedIssue(n, issue), digits, params};
}

// In Ylqs qihao comes first, so writeYlqs binds the issue at 1 and the omission counts from 2.
DrawRowWriter::DrawRowWriter(Database& history)
    : fig_(history.prepare(insertSql(QStringLiteral("fig"), figColumns()))),
      ylqs_(history.prepare(insertSql(QStringLiteral("Ylqs"),
                                      QStringList{QStringLiteral("qihao")} + omissionColumns()))) {}

void DrawRowWriter::writeFig(const DrawRecord& record) {
    fig_.bind(1, record.Idx);
    fig_.bind(2, record.fig0);
    for (int i = 0; i < 3; ++i) fig_.bind(3 + i, record.digits[i]);
    bindDrawFields(fig_, 6, record.params);
    fig_.run();
}

void DrawRowWriter::writeFig(int n, int32_t issue, const DrawTriple& digits,
                             const DrawParams& params) {
    writeFig(drawRecord(n, issue, digits, params));
}

void DrawRowWriter::writeYlqs(int32_t issue, const OmissionState& omission) {
    ylqs_.bind(1, issue);
    bindOmission(ylqs_, 2, omission);
    ylqs_.run();
}

void DrawRowWriter::writeFig(int n) {
    const DrawTriple digits = drawTriple(n);  // checks n before any array is indexed
    // g.Params must already hold the derived fields of draw n; nothing is derived here.
    writeFig(n, g.DrawDigits[n][0], digits, paramsAt(g.Params, n));
}

void DrawRowWriter::writeYlqs(int n) {
    (void)drawTriple(n);  // rejects an index outside the history arrays
    // Writes the omission state as it stands now, which belongs to draw n only if g was last
    // advanced by that draw.
    writeYlqs(g.DrawDigits[n][0], g.CurrentOmission);
}

DrawCopyWriter::DrawCopyWriter(Database& filnum) {
    const QStringList present = copyColumnsPresent(filnum);
    if (present.isEmpty()) throw DbError(QStringLiteral("筛选库缺少表 fig"));
    for (const QString& name : present) {
        const QString column = name.toLower();
        // Records for each insert position where its value comes from: the index, the issue or a
        // digit. The name fig2 ends in 2, which selects digits[1]. The markers kIndex and kIssue
        // must stay distinct from the digit indexes 0 to 2.
        sources_.push_back(column == QLatin1String("idx")    ? kIndex
                           : column == QLatin1String("fig0") ? kIssue
                                                             : column.back().digitValue() - 1);
    }
    insert_ = filnum.prepare(insertSql(QStringLiteral("fig"), present));
}

void DrawCopyWriter::write(int n, int32_t issue, const DrawTriple& digits) {
    for (size_t i = 0; i < sources_.size(); ++i) {
        const int source = sources_[i];
        // Statement positions start at 1, the source list at 0.
        insert_.bind(int(i) + 1, source == kIndex   ? n
                                 : source == kIssue ? storedIssue(n, issue)
                                                    : digits[size_t(source)]);
    }
    insert_.run();
}

void DrawCopyWriter::write(int n) {
    const DrawTriple digits = drawTriple(n);  // checks n before any array is indexed
    write(n, g.DrawDigits[n][0], digits);
}

void addDigitHits(HitCounts& counts, const DrawTriple& digits) {
    for (int p = 1; p <= 3; ++p) {
        const int d = digits[p - 1];
        // A digit outside 0 to 9 is left uncounted and doesn't throw, so the sum for a position
        // can be lower than the number of draws.
        if (d >= 0 && d <= 9) ++counts[p][d];
    }
}

HitCounts countDigitHits(const decltype(Module1::DrawDigits)& draws, int drawCount) {
    HitCounts counts{};
    // Draws start at slot 1, and the cap keeps a larger count from reading past the arrays.
    for (int n = 1; n <= std::min(drawCount, kMaxDraws); ++n)
        addDigitHits(counts, {draws[n][1], draws[n][2], draws[n][3]});
    return counts;
}

// The count must not be 0, as 0.0 / 0 gives NaN. 25 hits in 200 draws give 12.5.
HitPercents hitPercents(const HitCounts& counts, int drawCount) {
    HitPercents percents{};
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d)
            percents[p][d] = static_cast<double>(counts[p][d]) / drawCount * 100;
    return percents;
}

int RewriteGailv(Database& history) {
    // Without draws the percentages in g are written as they are, which avoids the division by
    // zero.
    if (g.DrawCount != 0) g.DigitHitPercent = hitPercents(g.DigitHitCount, g.DrawCount);
    return writeGailv(history, g.DigitHitPercent);
}

// Updates existing rows and inserts none: the row with the k-th lowest rowid receives digit k.
// With fewer than ten rows the higher digits are not written, and the return value tells how many
// were.
int writeGailv(Database& history, const HitPercents& percents) {
    Database::Transaction transaction(history);
    QList<qint64> rowids;
    QSqlQuery rows =
        history.exec(QStringLiteral("SELECT rowid FROM [Gailv] ORDER BY rowid LIMIT 10"));
    while (rows.next()) rowids << rows.value(0).toLongLong();
    // Ends the read before the same table is updated.
    rows.finish();
    Statement update = history.prepare(
        QStringLiteral("UPDATE [Gailv] SET [Number1] = ?, [Number2] = ?, [Number3] = ?, "
                       "[Gailv1] = ?, [Gailv2] = ?, [Gailv3] = ? WHERE rowid = ?"));
    for (int k = 0; k < rowids.size(); ++k)
        update.run({k, k, k, percents[1][k], percents[2][k], percents[3][k], rowids[k]});
    transaction.commit();
    return static_cast<int>(rowids.size());
}

// The constructor fills this by position, so the fields must keep the order of its initializer
// list.
struct HistorySnapshot::Data {
    int16_t drawCount;
    decltype(Module1::DrawDigits) draws;
    ParamArrays params;
    OmissionState omission;
    HitCounts hits;
    HitPercents percents;
};

HistorySnapshot::HistorySnapshot()
    : data_(new Data{g.DrawCount, g.DrawDigits, g.Params, g.CurrentOmission, g.DigitHitCount,
                     g.DigitHitPercent}) {}

// Copies back without giving up the saved data, so it can be repeated. It touches memory only; the
// database needs its own rollback.
void HistorySnapshot::restore() const {
    g.DrawCount = data_->drawCount;
    g.DrawDigits = data_->draws;
    g.Params = data_->params;
    g.CurrentOmission = data_->omission;
    g.DigitHitCount = data_->hits;
    g.DigitHitPercent = data_->percents;
}
