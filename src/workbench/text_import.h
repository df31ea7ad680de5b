#pragma once
// Reading a combination text (one bet per line, GBK) into zuheRead.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Database;

// idx is 16 bits wide: an import holds at most this many combinations.
constexpr int kMaxImportedCombinations = 32767;

struct ParsedCombinations {
    std::vector<std::array<int, 3>> digits;  // in line order
    bool truncated = false;                  // more lines held combinations than fit
};

// From character column startColumn (1-based, characters not bytes) on, the first three
// decimal digits of each line; lines with fewer than three characters from there or fewer
// than three digits are skipped.
ParsedCombinations parseCombinationLines(const QStringList& lines, int startColumn);

// The start-column answer as a whole number of at least 1, or nothing.
std::optional<int> startColumnNumber(const QString& answer);

// Replaces zuheRead with the combinations (idx 1..n, every row in) in one transaction.
// Throws DbError with the old table unchanged.
void replaceImportedCombinations(Database& db, const std::vector<std::array<int, 3>>& digits);
