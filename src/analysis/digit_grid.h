#pragma once
// The logic of the history analysis window's distribution grid: where each position and
// digit stands, the occurrence and omission rows, and the answers of its two questions.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class Database;

// The grid: column 0 issues and row labels; digit d of position p in column
// 11(p - 1) + d + 1; columns 11 and 22 separate the positions.
constexpr int kDigitGridColumns = 33;
constexpr int kSeparatorColumns[] = {11, 22};

// Cell number k (1..30): p = (k - 1) \ 10 + 1, d = (k - 1) mod 10.
int digitColumn(int position, int digit);
int cellColumn(int k);
// The cell a column toggles: c - c \ 11, so the separators act as the digit 9 left of them;
// 0 for column 0 (nothing to toggle).
int cellOfColumn(int column);
bool isSeparatorColumn(int column);

// Counts per position 1..3 and digit (index 0 unused).
using DigitCounts = std::array<std::array<int, 10>, 4>;
// Omission counts of one Ylqs record per position 1..3 and digit; a field that is empty
// or not a number stays empty.
using OmissionCells = std::array<std::array<std::optional<int16_t>, 10>, 4>;

// How often each digit came at each position over the draws whose Idx exceeds `bound`.
// Throws DbError.
DigitCounts countDigitOccurrences(Database& history, int bound);

// The last Ylqs record (the state after the latest draw), nothing when the table is empty.
// Throws DbError.
std::optional<OmissionCells> lastOmissionRecord(Database& history);
// The Ylqs record of an issue (the latest of equal issues); an answer that is no stored
// issue but a draw number 1..drawCount takes that draw's record, so the question's default
// answer, the number of draws, shows the latest state. Nothing when neither fits.
std::optional<OmissionCells> omissionRecordFor(Database& history, int32_t answer, int drawCount);

// A typed answer to the recount or omission question.
enum class AnswerKind { Cancelled, Zero, NotNumber, Negative, Positive };
struct GridAnswer {
    AnswerKind kind = AnswerKind::Cancelled;
    double value = 0;
};
// Cancel or an empty text is Cancelled; numeric 0 is Zero.
GridAnswer readGridAnswer(const std::optional<QString>& answer);
// The message of an answer that asks again; empty for the others.
QString answerComplaint(AnswerKind kind);

// The Idx bound that counts the last v draws of drawCount: N - v rounded halves to even for
// 0 < v < N, else 0 (every draw).
int recountBound(double v, int drawCount);
