#pragma once
// Registers the trend chart windows with the history analysis menus: each small-multiple
// window under its menu item, FrmBigb under "mnuWei" and FrmBigg under "mnuBiaozhuncha".
void registerTrendCharts();
