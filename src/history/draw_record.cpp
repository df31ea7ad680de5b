/*
 * Computes the statistics of a draw and moves them between DrawParams, the history arrays and SQL
 * statements. The digits alone give the position and pattern fields, the previous draw adds the
 * comparisons, and the omission state adds the last two values. Tables of columns pair each
 * derived field with its array element, and names, values, binding and copying all walk these
 * tables, which gives them one common order. The forms that take only an index apply the same
 * calculations to g and change its omission state, so they depend on the order of calls.
 */
#include "history/draw_record.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// Digits serve as array indexes in repeatedValues and in the omission state, so the public
// functions check them before any such access.
void checkDigits(const DrawTriple& digits) {
    for (int d : digits)
        if (d < 0 || d > 9)
            throw std::invalid_argument("draw digit outside 0..9: " + std::to_string(d));
}

// Draws are numbered from 1, so 0 is rejected just like 4097.
void checkDrawIndex(int n) {
    if (n < 1 || n > kMaxDraws)
        throw std::out_of_range("draw index outside 1..4096: " + std::to_string(n));
}

// The array is taken by value, so sorting leaves the caller's order alone. The sort is needed
// because std::unique drops only neighbouring duplicates: 3 1 3 becomes 1 3 3 and gives 2.
int distinctCount(std::array<int, 3> values) {
    std::sort(values.begin(), values.end());
    return static_cast<int>(std::unique(values.begin(), values.end()) - values.begin());
}

// Number of values that occur more than once.
int repeatedValues(const DrawTriple& digits) {
    std::array<int, 10> seen{};
    int repeated = 0;
    // Counts a value at its second occurrence only, so 5 5 5 gives 1 like 5 5 2, and 1 2 3 gives
    // 0.
    for (int d : digits)
        if (++seen[d] == 2) ++repeated;
    return repeated;
}

struct Run {
    int16_t count = 0;    // pairs or positions that hit
    int16_t longest = 0;  // longest stretch of consecutive hits
};

template <size_t N>
Run runOf(const std::array<bool, N>& hits) {
    Run run;
    int16_t current = 0;
    for (bool hit : hits) {
        // A miss resets the current stretch but not the longest: hit, miss, hit gives count 2 and
        // longest 1.
        current = hit ? current + 1 : 0;
        run.count += hit ? 1 : 0;
        run.longest = std::max(run.longest, current);
    }
    return run;
}

// Hits over the adjacent pairs (1,2) and (2,3).
template <typename Pred>
Run pairRun(const DrawTriple& d, Pred hit) {
    // With only two pairs, count and longest are the same number; they can differ only where three
    // positions are compared.
    return runOf(std::array<bool, 2>{hit(d[0], d[1]), hit(d[1], d[2])});
}

int sign(int v) { return (v > 0) - (v < 0); }
// Splits the digits evenly: 0 to 4 are small, 5 to 9 big.
bool isBig(int d) { return d > 4; }
// The test relies on digits not being negative, since -3 % 2 is -1 in C++.
bool isOdd(int d) { return d % 2 == 1; }

// For 3 5 8 the sum is 16, Jnum 2, Onum 1, ZnumJ and ZnumO 8 each, Bignum 2, Smlnum 1, ZnumD 13
// and ZnumX 3. The last digit of the sum is 6, Sumjonum is true and intZfnum is 8 - 3 = 5.
void derivePositionFields(const DrawTriple& d, DrawParams& p) {
    // These pointer tables let the loop pick a named field by remainder or position; their order
    // must match the index used below.
    int16_t* div3[] = {&p.Div30, &p.Div31, &p.Div32};
    int16_t* div5[] = {&p.Div50, &p.Div51, &p.Div52, &p.Div53, &p.Div54};
    double* lcz[] = {&p.Lcz1, &p.Lcz2, &p.Lcz3};
    bool* bitsml[] = {&p.Bitsml1, &p.Bitsml2, &p.Bitsml3};
    bool* bitj[] = {&p.Bitj1, &p.Bitj2, &p.Bitj3};
    for (int i = 0; i < 3; ++i) {
        const int digit = d[i];
        p.Sumnum += digit;
        (isOdd(digit) ? p.Jnum : p.Onum) += 1;
        (isOdd(digit) ? p.ZnumJ : p.ZnumO) += digit;
        (isBig(digit) ? p.Bignum : p.Smlnum) += 1;
        (isBig(digit) ? p.ZnumD : p.ZnumX) += digit;
        // For 3 5 8 the remainders by 3 are 0, 2, 2, so Div30 is 1 and Div32 is 2; by 5 they are
        // 3, 0, 3, so Div50 is 1 and Div53 is 2.
        ++*div3[digit % 3];
        ++*div5[digit % 5];
        *lcz[i] = digit - 4.5;
        *bitsml[i] = !isBig(digit);
        *bitj[i] = isOdd(digit);
    }
    p.Sumgwnum = p.Sumnum % 10;
    // True means an even sum.
    p.Sumjonum = p.Sumnum % 2 == 0;
    p.intZfnum = *std::max_element(d.begin(), d.end()) - *std::min_element(d.begin(), d.end());
}

void derivePatternFields(const DrawTriple& d, DrawParams& p) {
    p.Casenum = distinctCount(d);
    p.Thsnum = repeatedValues(d);
    // Signed differences, so 1 2 3 (1, 2, 1) and 3 2 1 (-1, -2, -1) both give 2.
    p.Cpxnum = distinctCount({d[1] - d[0], d[2] - d[0], d[2] - d[1]});
    const Run equal = pairRun(d, [](int a, int b) { return a == b; });
    // A step must be exactly one and doesn't wrap, so 9 followed by 0 counts as neither rising nor
    // falling.
    const Run rising = pairRun(d, [](int a, int b) { return b == a + 1; });
    const Run falling = pairRun(d, [](int a, int b) { return a == b + 1; });
    p.Seqnum = equal.count;
    p.Hisequnum = equal.longest;
    p.Arrnum = rising.count;
    p.Hiarrnum = rising.longest;
    p.Farrnum = falling.count;
    p.Hifarrnum = falling.longest;
}

// For 3 7 2 after 3 4 2, the outer positions match, so Equlnum is 2 but HiEqulnum 1. Both draws go
// up and then down, so CnumSj is 2. The middle digit changes from even to odd and from small to
// big, which leaves CnumJo and CnumDx at 2.
void derivePreviousDrawFields(const DrawTriple& d, const DrawTriple& e, DrawParams& p) {
    const Run same = runOf(std::array<bool, 3>{d[0] == e[0], d[1] == e[1], d[2] == e[2]});
    p.Equlnum = same.count;
    p.HiEqulnum = same.longest;
    for (int i = 0; i < 2; ++i)
        if (sign(d[i + 1] - d[i]) == sign(e[i + 1] - e[i])) ++p.CnumSj;
    for (int i = 0; i < 3; ++i) {
        if (isOdd(d[i]) == isOdd(e[i])) ++p.CnumJo;
        if (isBig(d[i]) == isBig(e[i])) ++p.CnumDx;
    }
}

}  // namespace

OmissionFields deriveOmissionFields(const DrawTriple& digits, const OmissionState& before) {
    checkDigits(digits);
    OmissionFields result;
    int largest = 0;
    int smallest = 100;
    for (int p = 1; p <= 3; ++p) {
        // The digits are indexed from 0 and the positions of the omission state from 1, hence p -
        // 1. Counts of 4, 0 and 9 for the drawn digits give ZnumY 13 and YlZfnum 9.
        const int o = before[digits[p - 1]][p];
        result.ZnumY += o;
        largest = std::max(largest, o);
        smallest = std::min(smallest, o);
    }
    result.YlZfnum = largest - smallest;
    return result;
}

DrawParams deriveDigitFields(const DrawTriple& digits, const std::optional<DrawTriple>& previous) {
    checkDigits(digits);
    // The fields must start at 0, because the helpers build many of them by adding to what is
    // there.
    DrawParams p;
    derivePositionFields(digits, p);
    derivePatternFields(digits, p);
    if (previous) {
        checkDigits(*previous);
        derivePreviousDrawFields(digits, *previous, p);
    }
    return p;
}

DrawParams DeriveDrawParams(const DrawTriple& digits, const std::optional<DrawTriple>& previous,
                            const OmissionState& before) {
    DrawParams p = deriveDigitFields(digits, previous);
    const OmissionFields omission = deriveOmissionFields(digits, before);
    p.ZnumY = omission.ZnumY;
    p.YlZfnum = omission.YlZfnum;
    return p;
}

OmissionState AdvanceOmission(const OmissionState& state, const DrawTriple& digits) {
    checkDigits(digits);
    OmissionState next = state;
    // Raises all ten digits first and resets the drawn ones afterwards; in the reverse order a
    // drawn digit would end at 1.
    for (auto& perPosition : next)
        for (int p = 1; p <= 3; ++p) ++perPosition[p];
    for (int p = 1; p <= 3; ++p) next[digits[p - 1]][p] = 0;
    return next;
}

DrawTriple drawTriple(int n) {
    checkDrawIndex(n);
    const auto& row = g.DrawDigits[n];
    return {row[1], row[2], row[3]};
}

// Call it once per draw and in ascending order: each call advances g.CurrentOmission, so a
// repeated or skipped index shifts the omission fields of the draws that follow.
void DeriveDrawParams(int n) {
    const DrawTriple digits = drawTriple(n);
    // Draw 1 has no predecessor, and asking drawTriple for index 0 would throw.
    const std::optional<DrawTriple> previous =
        n > 1 ? std::optional<DrawTriple>(drawTriple(n - 1)) : std::nullopt;
    // The omission fields see the state before this draw; the rest does not read it.
    const DrawParams params = DeriveDrawParams(digits, previous, g.CurrentOmission);
    AdvanceOmission(n);
    storeParams(g.Params, n, params);
}

void AdvanceOmission(int n) {
    g.CurrentOmission = AdvanceOmission(g.CurrentOmission, drawTriple(n));
}

// One table maps every derived column to its DrawParams field and its ParamArrays element,
// so the stored row, the arrays and the column list can never disagree.
namespace {

// The slot returns a reference, so one table entry serves both for writing an array element and
// for reading it.
template <typename T>
struct Field {
    const char* column;
    T DrawParams::*member;
    T& (*slot)(ParamArrays&, int n);
};

// clang-format off
#define FIELD(T, col, element) \
    Field<T>{#col, &DrawParams::col, [](ParamArrays& a, int n) -> T& { return element; }}
// For arrays named Param plus the column: INT_FIELD(Sumnum) yields the text "Sumnum", the member
// Sumnum and a.ParamSumnum[n]. Other elements are spelled out with FIELD.
#define INT_FIELD(col) FIELD(int16_t, col, a.Param##col[n])

// Values are bound by position, so the order of entries here is the order of the columns. The Div
// arrays are indexed by remainder, from 0.
const Field<int16_t> kIntFields[] = {
    INT_FIELD(Sumnum),    INT_FIELD(Sumgwnum),  INT_FIELD(Jnum),      INT_FIELD(Onum),
    INT_FIELD(ZnumJ),     INT_FIELD(ZnumO),     INT_FIELD(Bignum),    INT_FIELD(Smlnum),
    INT_FIELD(ZnumD),     INT_FIELD(ZnumX),     INT_FIELD(ZnumY),     INT_FIELD(YlZfnum),
    FIELD(int16_t, intZfnum, a.ParamIntZfnum[n]),
    FIELD(int16_t, Div30, a.ParamDiv3[n][0]),
    FIELD(int16_t, Div31, a.ParamDiv3[n][1]),
    FIELD(int16_t, Div32, a.ParamDiv3[n][2]),
    FIELD(int16_t, Div50, a.ParamDiv5[n][0]),
    FIELD(int16_t, Div51, a.ParamDiv5[n][1]),
    FIELD(int16_t, Div52, a.ParamDiv5[n][2]),
    FIELD(int16_t, Div53, a.ParamDiv5[n][3]),
    FIELD(int16_t, Div54, a.ParamDiv5[n][4]),
    INT_FIELD(Casenum),   INT_FIELD(Thsnum),    INT_FIELD(Cpxnum),    INT_FIELD(Seqnum),
    INT_FIELD(Hisequnum), INT_FIELD(Arrnum),    INT_FIELD(Hiarrnum),  INT_FIELD(Farrnum),
    INT_FIELD(Hifarrnum), INT_FIELD(Equlnum),   INT_FIELD(HiEqulnum), INT_FIELD(CnumSj),
    INT_FIELD(CnumJo),    INT_FIELD(CnumDx),
};

// These arrays are indexed by position from 1, unlike the Div arrays above.
const Field<bool> kYesNoFields[] = {
    FIELD(bool, Sumjonum, a.ParamSumjonum[n]),
    FIELD(bool, Bitsml1, a.ParamBitsml[n][1]),
    FIELD(bool, Bitsml2, a.ParamBitsml[n][2]),
    FIELD(bool, Bitsml3, a.ParamBitsml[n][3]),
    FIELD(bool, Bitj1, a.ParamBitj[n][1]),
    FIELD(bool, Bitj2, a.ParamBitj[n][2]),
    FIELD(bool, Bitj3, a.ParamBitj[n][3]),
};

const Field<double> kDoubleFields[] = {
    FIELD(double, Lcz1, a.IdealDeviation[n][1]),
    FIELD(double, Lcz2, a.IdealDeviation[n][2]),
    FIELD(double, Lcz3, a.IdealDeviation[n][3]),
};

#undef INT_FIELD
#undef FIELD
// clang-format on

static_assert(std::size(kIntFields) + std::size(kYesNoFields) + std::size(kDoubleFields) == 45);

// Calls f on each of the three tables in the fixed column order.
template <typename F>
void forEachTable(F f) {
    // The tables differ in element type, so f must be generic; each call instantiates it for one
    // value type.
    f(kIntFields);
    f(kYesNoFields);
    f(kDoubleFields);
}

QVariant storedValue(int16_t v) { return int(v); }
QVariant storedValue(bool v) { return yesNo(v); }
QVariant storedValue(double v) { return v; }

}  // namespace

const QStringList& drawFieldNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList names = [] {
        QStringList list;
        forEachTable([&](const auto& table) {
            for (const auto& f : table) list << QString::fromLatin1(f.column);
        });
        return list;
    }();
    return names;
}

QVariantList drawFieldValues(const DrawParams& params) {
    QVariantList values;
    values.reserve(45);
    forEachTable([&](const auto& table) {
        for (const auto& f : table) values << storedValue(params.*f.member);
    });
    return values;
}

void bindDrawFields(Statement& statement, int first, const DrawParams& params) {
    // The position runs on across all three tables: with first = 6 the 45 fields take positions 6
    // to 50.
    int position = first;
    forEachTable([&](const auto& table) {
        for (const auto& f : table) {
            const auto v = params.*f.member;
            using T = std::remove_const_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                statement.bind(position++, yesNo(v));
            else if constexpr (std::is_same_v<T, double>)
                statement.bind(position++, v);
            else
                statement.bind(position++, int(v));
        }
    });
}

void storeParams(ParamArrays& arrays, int n, const DrawParams& params) {
    // Checked before the first write, so a bad index leaves the arrays untouched.
    checkDrawIndex(n);
    forEachTable([&](const auto& table) {
        for (const auto& f : table) f.slot(arrays, n) = params.*f.member;
    });
}

DrawParams paramsAt(const ParamArrays& arrays, int n) {
    checkDrawIndex(n);
    // The slots hand out references for both directions; here they are only read.
    auto& readable = const_cast<ParamArrays&>(arrays);
    DrawParams params;
    forEachTable([&](const auto& table) {
        for (const auto& f : table) params.*f.member = f.slot(readable, n);
    });
    return params;
}
