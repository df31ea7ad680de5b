#pragma once
// The menu tree of the history analysis window as data: every submenu and command item
// with its parent, name, caption and what choosing it does.
#include <QString>
#include <vector>

enum class MenuAction {
    Submenu,        // opens its submenu
    Chart,          // a window registered through chart_openers.h under the item's name
    Trend,          // ParamColumnName = param, frm3Dtec
    Distribution,   // ParamColumnName = param, frm3Dtj
    ParameterList,  // FrmJcsarr
    PairTables,     // FrmXg
    FollowTable,    // FollowLag = param, FrmGs
    Moments,        // frmGl
    DigitLines,     // frm3D
    DigitPies,      // FrmCir
    HighPick,       // the main window's frequency pick, most frequent first, then refreshPickRow
    LowPick,        // the same, least frequent first
    None,           // no handler
};

struct AnalysisMenuItem {
    QString parent;  // empty for the menu bar
    QString name;    // objectName; "name(i)" for a member of an item array
    QString caption;
    MenuAction action;
    // The column name (Trend, Distribution), the lag (FollowTable), or the positions served
    // as digits, "123" for all three (HighPick, LowPick).
    QString param;
};

// Seven top menus, their submenus and items, in menu order.
const std::vector<AnalysisMenuItem>& analysisMenuItems();
