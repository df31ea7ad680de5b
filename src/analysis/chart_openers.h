#pragma once
// The registration point for the chart windows that the analysis menus open but that are
// built elsewhere (the trend charts FrmBigb, Frmtec1..4, FrmDiv3, FrmDiv5, Frmjo, Frmbm, and
// any window for the table trend items). The composition root registers an opener under the
// name of the menu item that shows it; an item whose opener is not registered does nothing.
//
// Items of the history analysis window and the window each one shows:
//   mnuWei FrmBigb, mnuBiaozhuncha FrmBigg, mnucan Frmtec1, mnuSum Frmtec2, mnuShun Frmtec3,
//   mnuGao Frmtec4, mnuDv3 FrmDiv3, mnuDv5 FrmDiv5, mnuJo Frmjo, mnuDx Frmbm,
//   mnuJodx(0) .. mnuJodx(9) the table trend views (no window yet).
#include <QString>
#include <functional>

class QWidget;

// Shows the window modally over `parent` (the analysis window) and returns when it closes.
using ChartOpener = std::function<void(QWidget* parent)>;

// Registers (or replaces, or with an empty opener removes) the opener of a menu item.
void registerChartOpener(const QString& itemName, ChartOpener opener);
bool hasChartOpener(const QString& itemName);
// Runs the item's opener; false when none is registered.
bool openChart(const QString& itemName, QWidget* parent);
