/*
 * Holds the program-wide state g and fills its per-draw arrays from the history database's fig
 * table. LoadParamArrays chooses a row order, looks up each column by name, then copies row after
 * row into slots counted from 1. It needs g.dbHistory set beforehand. readFigDraws is the lighter
 * route: it reads the four fig columns into an array the caller supplies. Fields that are absent
 * or do not fit leave their target as it was.
 */
#include "common/state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

Module1 g;

void resetProgramState() {
    // The arrays are large: reset in place rather than through a temporary on the stack.
    auto fresh = std::make_unique<Module1>();
    g = *fresh;
}

namespace {

// Copies a field into an element only when it is present and fits the element's type.
template <typename T>
void assign(const Statement& row, int column, T& target) {
    // A negative column means the table has no such column, as indexOf reports it.
    if (column < 0) return;
    const std::optional<double> number = row.number(column);
    if (!number) return;
    if constexpr (std::is_same_v<T, bool>) {
        // Tested before any rounding, so 0.4 counts as true.
        target = *number != 0;
    } else if constexpr (std::is_same_v<T, double>) {
        target = *number;
    } else {
        // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and the range is checked on the
        // rounded value.
        const double rounded = std::nearbyint(*number);
        // Written so that a text reading as NaN fails too, rather than reaching the cast.
        if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max()))
            return;
        target = static_cast<T>(rounded);
    }
}

// Whether fig's rows, as stored, already run in increasing whole-number Idx order (draws are
// appended in order), so reading them in that order gives the Idx order without a sort.
bool storedInIdxOrder(Database& db) {
    try {
        Statement idx = db.prepare(QStringLiteral("SELECT [Idx] FROM [fig] ORDER BY rowid"));
        std::optional<qint64> last;
        while (idx.next()) {
            // Gaps are fine, repeats are not: 1, 2, 5 passes, while 1, 2, 2 fails at the third
            // row, as does an Idx stored as text or Null. An empty table passes.
            if (idx.type(0) != Statement::Type::Integer || (last && idx.integer(0) <= *last))
                return false;
            last = idx.integer(0);
        }
        return true;
    } catch (const DbError&) {
        return false;  // no rowid to follow: the sorted read says what is wrong
    }
}

}  // namespace

// Stored integers are read as 64-bit values without passing through double, unlike in assign.
// Null, or a value toLongLong cannot convert, leaves the target unchanged.
void readDrawField(const Statement& row, int column, int32_t& target) {
    if (column < 0) return;
    qint64 value = 0;
    switch (row.type(column)) {
        case Statement::Type::Integer:
            value = row.integer(column);
            break;
        case Statement::Type::Null:
            return;
        default: {
            bool ok = false;
            value = row.value(column).toLongLong(&ok);
            if (!ok) return;
        }
    }
    // Checked while still 64 bits wide: 3000000000 is skipped here, where a bare cast would store
    // a different number.
    if (value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())
        target = static_cast<int32_t>(value);
}

void readFigDraws(Database& history, decltype(Module1::DrawDigits)& draws, int& placed) {
    Statement query = history.prepare(
        QStringLiteral("SELECT [fig0], [fig1], [fig2], [fig3] FROM [fig] ORDER BY [Idx]"));
    // placed is the last slot filled, and it is raised before the row is stored. Starting from 0,
    // the first row lands in slot 1; starting from 10, in slot 11. The limit is tested first, so
    // no row is fetched once the array is full, and draws needs a valid index kMaxDraws.
    while (placed < kMaxDraws && query.next()) {
        ++placed;
        for (int c = 0; c < 4; ++c) readDrawField(query, c, draws[placed][c]);
    }
}

int LoadParamArrays() {
    Database& history = *g.dbHistory;
    // Both queries deliver the rows in Idx order; following rowid spares the sort when the check
    // has shown the two orders agree.
    Statement query = history.prepare(storedInIdxOrder(history)
                                          ? QStringLiteral("SELECT * FROM [fig] ORDER BY rowid")
                                          : QStringLiteral("SELECT * FROM [fig] ORDER BY [Idx]"));
    QStringList names;
    for (int c = 0; c < query.columnCount(); ++c) names << query.columnName(c).toLower();
    // Both sides are lowercased, so the case of column names does not matter. A name not found
    // gives -1, which assign and readDrawField skip, so a table lacking some columns still loads.
    auto indexOf = [&](const QString& name) { return int(names.indexOf(name.toLower())); };
    auto column = [&](const char* name) { return indexOf(QLatin1String(name)); };
    const int cFig[4] = {column("fig0"), column("fig1"), column("fig2"), column("fig3")};
    struct Single {
        int col;
        PerDraw<int16_t>* target;
    };
    ParamArrays& P = g.Params;
    // Pairs a column index with the array it fills, so another int16_t value per draw needs just
    // one more entry here.
    const Single singles[] = {
        {column("Sumnum"), &P.ParamSumnum},     {column("Sumgwnum"), &P.ParamSumgwnum},
        {column("Jnum"), &P.ParamJnum},         {column("Onum"), &P.ParamOnum},
        {column("Bignum"), &P.ParamBignum},     {column("Smlnum"), &P.ParamSmlnum},
        {column("ZnumJ"), &P.ParamZnumJ},       {column("ZnumO"), &P.ParamZnumO},
        {column("ZnumD"), &P.ParamZnumD},       {column("ZnumX"), &P.ParamZnumX},
        {column("ZnumY"), &P.ParamZnumY},       {column("YlZfnum"), &P.ParamYlZfnum},
        {column("intZfnum"), &P.ParamIntZfnum}, {column("Casenum"), &P.ParamCasenum},
        {column("Thsnum"), &P.ParamThsnum},     {column("Cpxnum"), &P.ParamCpxnum},
        {column("Seqnum"), &P.ParamSeqnum},     {column("Hisequnum"), &P.ParamHisequnum},
        {column("Arrnum"), &P.ParamArrnum},     {column("Hiarrnum"), &P.ParamHiarrnum},
        {column("Farrnum"), &P.ParamFarrnum},   {column("Hifarrnum"), &P.ParamHifarrnum},
        {column("Equlnum"), &P.ParamEqulnum},   {column("HiEqulnum"), &P.ParamHiEqulnum},
        {column("CnumSj"), &P.ParamCnumSj},     {column("CnumJo"), &P.ParamCnumJo},
        {column("CnumDx"), &P.ParamCnumDx},
    };
    const int cSumjonum = column("Sumjonum");
    // The last three have four elements so that p can run from 1 to 3 as in the target arrays;
    // element 0 is neither set nor read.
    int cDiv3[3], cDiv5[5], cLcz[4], cBitsml[4], cBitj[4];
    for (int r = 0; r < 3; ++r) cDiv3[r] = indexOf(QStringLiteral("Div3%1").arg(r));
    for (int r = 0; r < 5; ++r) cDiv5[r] = indexOf(QStringLiteral("Div5%1").arg(r));
    for (int p = 1; p <= 3; ++p) {
        cLcz[p] = indexOf(QStringLiteral("Lcz%1").arg(p));
        cBitsml[p] = indexOf(QStringLiteral("Bitsml%1").arg(p));
        cBitj[p] = indexOf(QStringLiteral("Bitj%1").arg(p));
    }

    int n = 0;
    while (query.next()) {
        if (++n > kMaxDraws) continue;  // rows past the last slot are read and dropped
        for (int c = 0; c < 4; ++c) readDrawField(query, cFig[c], g.DrawDigits[n][c]);
        for (const Single& s : singles) assign(query, s.col, (*s.target)[n]);
        assign(query, cSumjonum, P.ParamSumjonum[n]);
        for (int r = 0; r < 3; ++r) assign(query, cDiv3[r], P.ParamDiv3[n][r]);
        for (int r = 0; r < 5; ++r) assign(query, cDiv5[r], P.ParamDiv5[n][r]);
        for (int p = 1; p <= 3; ++p) {
            // The Lcz columns go to IdealDeviation, the one target here not named after its
            // column.
            assign(query, cLcz[p], P.IdealDeviation[n][p]);
            assign(query, cBitsml[p], P.ParamBitsml[n][p]);
            assign(query, cBitj[p], P.ParamBitj[n][p]);
        }
    }
    // Set after the last row, so a DbError thrown on the way leaves the flag as it was. An empty
    // table sets it too, with 0 returned.
    g.ParamArraysLoaded = true;
    // n also counted the dropped rows, so it is capped to the number of slots filled.
    return std::min(n, kMaxDraws);
}
