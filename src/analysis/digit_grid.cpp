/*
 * Maps digits to grid columns and back, reads the figures for the summary rows and interprets
 * typed answers. A recount answer passes through readGridAnswer, and recountBound turns its value
 * into the Idx bound that countDigitOccurrences takes. Omission records are read as wider counts
 * and narrowed to cells, where a missing record stays distinct from a record with empty cells.
 */
#include "analysis/digit_grid.h"

#include <QSqlQuery>
#include <QVariant>

#include "common/numbers.h"
#include "history/omission_row.h"
#include "storage/database.h"

int digitColumn(int position, int digit) { return 11 * (position - 1) + digit + 1; }

// Adds one column for each separator passed: cell 20 is column 21, cell 21 is column 23.
int cellColumn(int k) { return k + (k - 1) / 10; }

int cellOfColumn(int column) {
    if (column < 1 || column >= kDigitGridColumns) return 0;
    // Undoes cellColumn: column 23 gives 23 - 2 = 21, and separator 22 gives 20, the same cell as
    // column 21.
    return column - column / 11;
}

bool isSeparatorColumn(int column) { return column == 11 || column == 22; }

DigitCounts countDigitOccurrences(Database& history, int bound) {
    // Starts at zero because GROUP BY returns no row for a digit that never came.
    DigitCounts counts{};
    for (int p = 1; p <= 3; ++p) {
        QSqlQuery query = history.exec(
            QStringLiteral("SELECT [fig%1], COUNT(*) FROM [fig] WHERE [Idx] > ? GROUP BY [fig%1]")
                .arg(p),
            {bound});
        while (query.next()) {
            bool ok = false;
            const int digit = query.value(0).toInt(&ok);
            // A stored value that does not convert to a digit 0..9 is skipped, which also keeps
            // the index in range.
            if (ok && digit >= 0 && digit <= 9) counts[p][digit] = query.value(1).toInt();
        }
    }
    return counts;
}

namespace {

// A count stands in its cell when it fits one; NULL, what is no number and a count beyond
// the cell's range leave the cell empty.
std::optional<OmissionCells> cellsOf(const std::optional<OmissionCounts>& counts) {
    if (!counts) return std::nullopt;
    OmissionCells cells{};
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d) {
            const std::optional<int> count = (*counts)[p][d];
            if (count && *count >= INT16_MIN && *count <= INT16_MAX) cells[p][d] = int16_t(*count);
        }
    return cells;
}

}  // namespace

std::optional<OmissionCells> lastOmissionRecord(Database& history) {
    return cellsOf(lastOmissionCounts(history));
}

std::optional<OmissionCells> omissionRecordFor(Database& history, int32_t answer, int drawCount) {
    // The issue is tried first, so a number that is both an issue and a draw number means the
    // issue.
    if (auto byIssue = cellsOf(latestOmissionCountsOfIssue(history, answer))) return byIssue;
    if (answer < 1 || answer > drawCount) return std::nullopt;
    return cellsOf(omissionCountsOfDraw(history, answer));
}

GridAnswer readGridAnswer(const std::optional<QString>& answer) {
    if (!answer || answer->trimmed().isEmpty()) return {AnswerKind::Cancelled, 0};
    const std::optional<double> value = toNumber(*answer);
    if (!value) return {AnswerKind::NotNumber, 0};
    // Zero has its own kind, so Negative and Positive exclude it; answerComplaint has no message
    // for it.
    if (*value == 0) return {AnswerKind::Zero, 0};
    if (*value < 0) return {AnswerKind::Negative, *value};
    return {AnswerKind::Positive, *value};
}

QString answerComplaint(AnswerKind kind) {
    if (kind == AnswerKind::NotNumber) return QStringLiteral("请输入数字");
    if (kind == AnswerKind::Negative) return QStringLiteral("请输入一个正数");
    return {};
}

int recountBound(double v, int drawCount) {
    // For v = 30 of 100 draws the bound is 70, so draws 71 to 100 count. A bound that does not fit
    // 16 bits becomes 0.
    if (v > 0 && v < drawCount) return roundToInt16(drawCount - v).value_or(0);
    return 0;
}
