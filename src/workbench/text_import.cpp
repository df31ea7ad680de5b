/*
 * Turns lines of text into digit triples and stores them in zuheRead. startColumnNumber checks the
 * typed column, parseCombinationLines collects one triple per usable line through lineDigits, and
 * replaceImportedCombinations writes them numbered from 1.
 */
#include "workbench/text_import.h"

#include <QRegularExpression>

#include "storage/database.h"
#include "workbench/combination_table.h"

namespace {
std::optional<std::array<int, 3>> lineDigits(const QString& line, int startColumn) {
    // Column 3 of a 5-character line leaves 5 - 3 + 1 = 3 characters, just enough. startColumn
    // must be at least 1, since the walk starts at startColumn - 1.
    if (line.size() - startColumn + 1 < 3) return std::nullopt;
    std::array<int, 3> digits{};
    int found = 0;
    for (qsizetype k = startColumn - 1; k < line.size() && found < 3; ++k) {
        const QChar c = line.at(k);
        // Other characters are passed over, so "1,2 3" gives 1, 2, 3.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits[found++] = c.unicode() - '0';
    }
    if (found < 3) return std::nullopt;
    return digits;
}
}  // namespace

ParsedCombinations parseCombinationLines(const QStringList& lines, int startColumn) {
    ParsedCombinations parsed;
    for (const QString& line : lines) {
        const auto digits = lineDigits(line, startColumn);
        if (!digits) continue;
        // Tested after a further triple is found, so trailing unusable lines do not set truncated.
        if (int(parsed.digits.size()) == kMaxImportedCombinations) {
            parsed.truncated = true;
            break;
        }
        parsed.digits.push_back(*digits);
    }
    return parsed;
}

std::optional<int> startColumnNumber(const QString& answer) {
    // At most nine digits are accepted, which keeps toInt within range.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\+?(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch match = whole.match(answer);
    if (!match.hasMatch()) return std::nullopt;
    const int column = match.captured(1).toInt();
    if (column < 1) return std::nullopt;
    return column;
}

void replaceImportedCombinations(Database& db, const std::vector<std::array<int, 3>>& digits) {
    Database::Transaction transaction(db);
    recreateCombinationTable(db, QStringLiteral("zuheRead"));
    Statement insert = db.prepare(
        QStringLiteral("INSERT INTO [zuheRead]([idx],[fig1],[fig2],[fig3]) VALUES(?,?,?,?)"));
    int idx = 0;
    for (const auto& d : digits) insert.run({++idx, d[0], d[1], d[2]});
    transaction.commit();
}
