#include "workbench/conditions/bound_fill.h"

#include <QLineEdit>

#include "common/database.h"

void showBounds(QLineEdit& lowBox, QLineEdit& highBox, const std::optional<ColumnBounds>& bounds) {
    if (!bounds || !lowBox.isEnabled()) return;
    lowBox.setText(bounds->low);
    highBox.setText(bounds->high);
    lowBox.setCursorPosition(0);
    highBox.setCursorPosition(0);
}

void showList(QLineEdit& target, const QString& list) {
    target.setText(list);
    target.setCursorPosition(0);  // a long list shows its most frequent values
}

void FillColumnRange(Database& history, bool useAvg, QLineEdit& lowBox, QLineEdit& highBox,
                     const QString& column, int16_t fromIdx, std::optional<int16_t> percent) {
    if (!lowBox.isEnabled()) return;
    try {
        showBounds(lowBox, highBox, columnBounds(history, useAvg, column, fromIdx, percent));
    } catch (const DbError&) {
        // The boxes keep their texts.
    }
}

void FillTopValues(Database& history, int16_t count, QLineEdit& target, const QString& column,
                   int16_t fromIdx) {
    try {
        showList(target, topValues(history, count, column, fromIdx));
    } catch (const DbError&) {
        // The box keeps its text.
    }
}
