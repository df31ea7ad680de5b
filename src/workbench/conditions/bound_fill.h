#pragma once
// The two bound routines as the workbench calls them, on a page's boxes. Neither shows or
// passes on a failure: a step that fails leaves its box as it was.
#include <QString>
#include <cstdint>
#include <optional>

#include "workbench/conditions/bound_statistics.h"

class Database;
class QLineEdit;

// Writes the stretch's bounds (range mode, or the mean band for useAvg with the given band
// percentage) into lowBox and highBox when lowBox is enabled; no draw in the stretch, or an
// unknown column, leaves both boxes as they were.
void FillColumnRange(Database& history, bool useAvg, QLineEdit& lowBox, QLineEdit& highBox,
                     const QString& column, int16_t fromIdx, std::optional<int16_t> percent);

// Rebuilds CsGailvtmp for the stretch and sets the target to its `count` most frequent values
// (" " when there is none).
void FillTopValues(Database& history, int16_t count, QLineEdit& target, const QString& column,
                   int16_t fromIdx);

// What both write: bounds only into an enabled low box and its high box (none: unchanged),
// a list into its box; each shown from its start.
void showBounds(QLineEdit& lowBox, QLineEdit& highBox, const std::optional<ColumnBounds>& bounds);
void showList(QLineEdit& target, const QString& list);
