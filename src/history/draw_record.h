#pragma once
// The 45 statistics stored with every draw (table fig), their derivation from the digits,
// the previous draw and the omission state, and the advance of that omission state.
// The pure functions take everything as arguments; the (int n) forms act on the
// program-wide history in g.
#include <QStringList>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <optional>

#include "common/state.h"

// Digits at positions 1, 2, 3 (index 0, 1, 2), each 0..9.
using DrawTriple = std::array<int, 3>;
// Same shape as g.CurrentOmission: [digit 0..9][position 1..3], position 0 unused.
using OmissionState = decltype(Module1::CurrentOmission);

// One draw's derived fields, named as the columns of fig.
struct DrawParams {
    int16_t Sumnum = 0, Sumgwnum = 0;
    bool Sumjonum = false;
    int16_t Jnum = 0, Onum = 0, ZnumJ = 0, ZnumO = 0;
    int16_t Bignum = 0, Smlnum = 0, ZnumD = 0, ZnumX = 0;
    int16_t ZnumY = 0, YlZfnum = 0, intZfnum = 0;
    int16_t Div30 = 0, Div31 = 0, Div32 = 0;
    int16_t Div50 = 0, Div51 = 0, Div52 = 0, Div53 = 0, Div54 = 0;
    double Lcz1 = 0, Lcz2 = 0, Lcz3 = 0;
    bool Bitsml1 = false, Bitsml2 = false, Bitsml3 = false;
    bool Bitj1 = false, Bitj2 = false, Bitj3 = false;
    int16_t Casenum = 0, Thsnum = 0, Cpxnum = 0;
    int16_t Seqnum = 0, Hisequnum = 0, Arrnum = 0, Hiarrnum = 0, Farrnum = 0, Hifarrnum = 0;
    int16_t Equlnum = 0, HiEqulnum = 0, CnumSj = 0, CnumJo = 0, CnumDx = 0;
};

// One row of table fig: the draw's index, its issue number as stored, its digits (fig1 to
// fig3; fig4 to fig7 stay empty) and its derived fields.
struct DrawRecord {
    int Idx = 0;
    int32_t fig0 = 0;
    DrawTriple digits{};
    DrawParams params;
};

struct OmissionFields {
    int16_t ZnumY = 0;
    int16_t YlZfnum = 0;
};

// ZnumY and YlZfnum from the omission counts of the drawn digits before the draw is applied.
// The smallest count is capped at 100, so counts all at or above 100 give largest - 100.
OmissionFields deriveOmissionFields(const DrawTriple& digits, const OmissionState& before);

// The 43 fields that depend only on the digits and the previous draw (none for draw 1,
// whose five previous-draw fields stay 0). ZnumY and YlZfnum are left 0.
DrawParams deriveDigitFields(const DrawTriple& digits, const std::optional<DrawTriple>& previous);

// All 45 fields of a draw; `before` is the omission state before the draw is applied.
DrawParams DeriveDrawParams(const DrawTriple& digits, const std::optional<DrawTriple>& previous,
                            const OmissionState& before);

// The omission state after the draw: every count plus 1, the drawn digits back to 0.
OmissionState AdvanceOmission(const OmissionState& state, const DrawTriple& digits);

// Draw n of g: the omission fields from g.CurrentOmission, then AdvanceOmission(n), then the
// other fields, all written into g.Params at n. Reads g.DrawDigits at n and n - 1.
void DeriveDrawParams(int n);
// Advances g.CurrentOmission by the digits of g.DrawDigits at n.
void AdvanceOmission(int n);

// Digits of draw n in g.DrawDigits.
DrawTriple drawTriple(int n);

// Every derived column of fig, always in the same order as drawFieldValues.
const QStringList& drawFieldNames();
// The values as stored: counts as integers, Yes/No as -1/0, deviations as doubles.
QVariantList drawFieldValues(const DrawParams& params);
// The same values bound to the statement's positions first, first + 1, ... in that order.
void bindDrawFields(Statement& statement, int first, const DrawParams& params);

// Element n of every ParamArrays member, both ways.
void storeParams(ParamArrays& arrays, int n, const DrawParams& params);
DrawParams paramsAt(const ParamArrays& arrays, int n);
