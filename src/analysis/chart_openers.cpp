/*
 * Keeps a table from menu item name to the function that shows its window, which openChart looks
 * up at each call.
 */
#include "analysis/chart_openers.h"

#include <QHash>

namespace {
QHash<QString, ChartOpener>& openers() {
    static QHash<QString, ChartOpener> table;
    return table;
}
}  // namespace

void registerChartOpener(const QString& itemName, ChartOpener opener) {
    // An empty opener is never stored, so a name found in the table can always be called.
    if (opener)
        openers().insert(itemName, std::move(opener));
    else
        openers().remove(itemName);
}

bool hasChartOpener(const QString& itemName) { return openers().contains(itemName); }

bool openChart(const QString& itemName, QWidget* parent) {
    const auto found = openers().constFind(itemName);
    if (found == openers().constEnd()) return false;
    // A copy: the opener may register others while its window is open.
    const ChartOpener opener = found.value();
    opener(parent);
    return true;
}
