#pragma once
// Bound statistics of a condition page over recent draws: the rows of the history table fig
// whose Idx is above fromIdx (0 or less: every draw; DrawCount - N: the last N draws).
// They turn one statistic column into the texts of a page's bound and list boxes.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class Database;

// The statistic column of fig named by a caller (any letter case), bracketed for a
// statement; nothing when it is not one of the pages' columns.
std::optional<QString> statisticColumnSql(const QString& column);

// How many draws of the stretch hold each value of a column (values that occur only).
using Frequencies = std::map<qint64, qint64>;

// One column's frequencies (one grouped query); an unknown column has none. Throws DbError.
Frequencies columnFrequencies(Database& history, const QString& column, int fromIdx);
// Several columns' frequencies read in one pass over the stretch, in the order given.
std::vector<Frequencies> columnsFrequencies(Database& history, const QStringList& columns,
                                            int fromIdx);

struct ColumnBounds {
    QString low, high;
};

// Range mode: the smallest and the largest value. Band mode (useAvg): the mean minus and plus
// h = (largest - smallest) / 200 x percent, h held in single precision, the bounds written
// unrounded to 15 significant digits; no percent gives h = 0. Nothing without values.
std::optional<ColumnBounds> boundsOf(const Frequencies& frequencies, bool useAvg,
                                     std::optional<int16_t> percent);

// The list text: a blank, then the `count` most frequent values each followed by a blank,
// equal frequencies in ascending order and the whole numbers between the smallest and the
// largest value that never occur counting 0; " " without values.
QString topValuesText(const Frequencies& frequencies, int count);

// Rebuilds the scratch table CsGailvtmp(Number, gailv) in one commit: one row per whole number
// from the smallest to the largest value with its frequency (0 for none); empty without
// values. Nothing reads it back: the list text is taken from the frequencies. Throws DbError.
void rewriteScratchTable(Database& history, const Frequencies& frequencies);

// The steps together over the history: columnFrequencies, then boundsOf, or the scratch
// table and the list text.
std::optional<ColumnBounds> columnBounds(Database& history, bool useAvg, const QString& column,
                                         int fromIdx, std::optional<int16_t> percent);
QString topValues(Database& history, int count, const QString& column, int fromIdx);

// The number rule of a count box: lenient reading rounded half to even ("1 5" 15, "2.5" 2,
// "" 0); nothing outside -32768..32767.
std::optional<int16_t> listCount(const QString& countText);
// A band percentage typed or picked in Combo2 ("05" 5); nothing when it is no number.
std::optional<int16_t> bandPercent(const QString& text);
