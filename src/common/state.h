#pragma once
// Program-wide state: who the user is, the open databases, the history held in memory,
// the per-draw parameter arrays, the omission state, the digit percentages and the picks.
// Every window reads it; each part is written only by the module that owns it.
#include <QString>
#include <array>
#include <cstdint>

#include "common/net_session.h"
#include "storage/database.h"

constexpr int kMaxDraws = 4096;
constexpr int kDrawSlots = kMaxDraws + 1;  // element 0 is never used
constexpr int kMaxUsers = 1023;

template <typename T>
using PerDraw = std::array<T, kDrawSlots>;

// One array per derived field of a draw, indexed by draw 1..4096.
struct ParamArrays {
    PerDraw<int16_t> ParamSumnum{}, ParamSumgwnum{};
    PerDraw<bool> ParamSumjonum{};
    PerDraw<int16_t> ParamJnum{}, ParamOnum{}, ParamBignum{}, ParamSmlnum{};
    PerDraw<int16_t> ParamZnumJ{}, ParamZnumO{}, ParamZnumD{}, ParamZnumX{}, ParamZnumY{};
    PerDraw<int16_t> ParamYlZfnum{}, ParamIntZfnum{};
    PerDraw<std::array<int16_t, 3>> ParamDiv3{};      // remainder 0..2
    PerDraw<std::array<int16_t, 5>> ParamDiv5{};      // remainder 0..4
    PerDraw<std::array<double, 4>> IdealDeviation{};  // position 1..3
    PerDraw<std::array<bool, 4>> ParamBitsml{};       // position 1..3
    PerDraw<std::array<bool, 4>> ParamBitj{};         // position 1..3
    PerDraw<int16_t> ParamCasenum{}, ParamThsnum{}, ParamCpxnum{};
    PerDraw<int16_t> ParamSeqnum{}, ParamHisequnum{}, ParamArrnum{}, ParamHiarrnum{};
    PerDraw<int16_t> ParamFarrnum{}, ParamHifarrnum{}, ParamEqulnum{}, ParamHiEqulnum{};
    PerDraw<int16_t> ParamCnumSj{}, ParamCnumJo{}, ParamCnumDx{};
};

struct Module1 {
    // User and paths
    QString CurrentUser;
    QString UserDbRelPath;  // "/<user>/<user>.mdb", relative to the program folder
    QString UserDbPath;
    std::array<QString, kMaxUsers + 1> UserNames{};
    int16_t LastUserIdx = 0;
    QString SettingsSection;  // always empty: the top level of the settings file

    // Open databases of the current user
    DbPtr dbHistory;
    DbPtr dbFilnum;
    DbPtr dbSave;

    // History held in memory
    int16_t DrawCount = 0;
    PerDraw<std::array<int32_t, 4>> DrawDigits{};  // (draw, 0 issue / 1..3 digits)
    ParamArrays Params;
    bool ParamArraysLoaded = false;
    bool HistoryGridBuilt = false;

    // Omission state: CurrentOmission[digit][position 1..3]
    std::array<std::array<int16_t, 4>, 10> CurrentOmission{};
    // Digit frequencies: [position 1..3][digit]
    std::array<std::array<int16_t, 10>, 4> DigitHitCount{};
    std::array<std::array<double, 10>, 4> DigitHitPercent{};

    // Pick state, [position 1..3]
    std::array<std::array<bool, 10>, 4> DigitPicked{};
    std::array<int32_t, 4> PickedCount{};
    std::array<std::array<int16_t, 11>, 4> PickedDigits{};  // slots 1..PickedCount
    std::array<std::array<int16_t, 10>, 4> PickedSlot{};
    std::array<QString, 4> PickedText{};

    // Printing and prize check
    int16_t PrintPerLine = 0;
    QString PrizeCheckTable;
    int32_t PrizeAmount = 0;

    // What this session knows of the replaced copies, owned by their module
    NetSession ReplacedNet;
};

// The one instance for the process.
extern Module1 g;

// Back to the process-start state (tests; a new user would never need it).
void resetProgramState();

// Loads every row of fig (in Idx order) into DrawDigits and the parameter arrays and
// sets ParamArraysLoaded. Fields that are NULL or out of range leave their element as it
// was; rows past the 4096th are read and dropped. Returns how many draws it placed (at most
// 4096) and does not change DrawCount.
int LoadParamArrays();

// Copies an issue or digit field of a fig row into target as the history grid reads it: a
// whole number (a real rounds as QVariant::toLongLong rounds it, a text must spell one)
// within 32 bits; anything else leaves target as it was.
void readDrawField(const Statement& row, int column, int32_t& target);

// Puts the draws of fig (issue and digits, in Idx order) into draws[1], draws[2], ... (at
// most 4096), each field as readDrawField reads it, counting them in `placed` as it goes.
// Throws DbError when the read fails; the draws placed before it stay.
void readFigDraws(Database& history, decltype(Module1::DrawDigits)& draws, int& placed);
