/*
 * Puts computed bounds and lists into a page's text boxes while keeping database errors away from
 * the caller. FillColumnRange and FillTopValues read first and touch a box only once the read has
 * succeeded. Scratch writes go through a ScratchWrites object: construct it before the first page,
 * let each page store its frequencies, then call finish, which reports a refusal after the boxes
 * are done.
 */
#include "workbench/conditions/bound_fill.h"

#include <QLineEdit>

#include "desktop/ui_service.h"

void showBounds(QLineEdit& lowBox, QLineEdit& highBox, const std::optional<ColumnBounds>& bounds) {
    // The low box decides for both: when it is disabled, the high box keeps its text too.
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
    // Tested before the read so that a disabled box costs no query; showBounds tests again for its
    // other callers.
    if (!lowBox.isEnabled()) return;
    try {
        showBounds(lowBox, highBox, columnBounds(history, useAvg, column, fromIdx, percent));
    } catch (const DbError&) {
        // The boxes keep their texts.
    }
}

ScratchWrites::ScratchWrites(Database& history) : history_(history) {
    try {
        transaction_.emplace(history_);
    } catch (const DbError&) {
        // Without it every page commits on its own.
    }
}

void ScratchWrites::store(const Frequencies& frequencies) {
    try {
        rewriteScratchTable(history_, frequencies);
    } catch (const DbError& error) {
        if (!refusal_) refusal_ = error.message();
    }
}

void ScratchWrites::finish() {
    try {
        if (transaction_) transaction_->commit();
    } catch (const DbError& error) {
        if (!refusal_) refusal_ = error.message();
    }
    transaction_.reset();  // a refused commit rolls back before the user is told
    if (!refusal_) return;
    ui().message(
        QStringLiteral("统计临时表无法写入，磁盘可能已满或只读；条件列表已按历史号码填好。\n") +
            *refusal_,
        QStringLiteral("数据库错误"), MsgIcon::Warning);
    refusal_.reset();
}

void FillTopValues(Database& history, int16_t count, QLineEdit& target, const QString& column,
                   int16_t fromIdx, ScratchWrites& scratch) {
    Frequencies frequencies;
    try {
        frequencies = columnFrequencies(history, column, fromIdx);
    } catch (const DbError&) {
        return;  // the box keeps its text
    }
    // Shown before the scratch write, so a refused write cannot cost the user the list.
    showList(target, topValuesText(frequencies, count));
    scratch.store(frequencies);
}
