#pragma once
// The two bound routines as the workbench calls them, on a page's boxes, and the scratch-table
// writes of a fill. A read that fails leaves its box as it was and is not reported; a scratch
// write the disk refused is told once per fill.
#include <QString>
#include <cstdint>
#include <optional>

#include "storage/database.h"
#include "workbench/conditions/bound_statistics.h"

class Database;
class QLineEdit;

// Writes the stretch's bounds (range mode, or the mean band for useAvg with the given band
// percentage) into lowBox and highBox when lowBox is enabled; no draw in the stretch, or an
// unknown column, leaves both boxes as they were.
void FillColumnRange(Database& history, bool useAvg, QLineEdit& lowBox, QLineEdit& highBox,
                     const QString& column, int16_t fromIdx, std::optional<int16_t> percent);

// The scratch-table writes of one fill (a window's opening, a period pick), made in one
// transaction: the fill costs one commit and a refused page rolls back alone. A refusal never
// stops the fill; finish() tells the user once, however many pages were refused.
class ScratchWrites {
  public:
    explicit ScratchWrites(Database& history);
    // Rebuilds CsGailvtmp from the frequencies; a refusal is kept for finish().
    void store(const Frequencies& frequencies);
    // Commits, then tells the user in Chinese when a write was refused.
    void finish();

  private:
    Database& history_;
    std::optional<Database::Transaction> transaction_;
    std::optional<QString> refusal_;  // the first refused write's reason
};

// Sets the target to the stretch's `count` most frequent values (" " when there is none) and
// rebuilds CsGailvtmp through `scratch`. When the frequencies cannot be read, neither happens.
void FillTopValues(Database& history, int16_t count, QLineEdit& target, const QString& column,
                   int16_t fromIdx, ScratchWrites& scratch);

// What both write: bounds only into an enabled low box and its high box (none: unchanged),
// a list into its box; each shown from its start.
void showBounds(QLineEdit& lowBox, QLineEdit& highBox, const std::optional<ColumnBounds>& bounds);
void showList(QLineEdit& target, const QString& list);
