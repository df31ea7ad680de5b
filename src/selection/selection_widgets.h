#pragma once
// Controls shared by the selection windows.
#include <QPushButton>
#include <QTableView>

#include "desktop/designed_controls.h"

class QAbstractItemModel;
class QAction;
class QMenu;

// A grid whose current cell moves only by the user's clicks and keys or by the program:
// taking the focus never makes the first cell current, because the windows act on the
// current cell (a delete right after opening must find no row).
class SelectionGridView : public QTableView {
    Q_OBJECT
  public:
    using QTableView::QTableView;

  protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A button with its icon above its caption, the caption wrapped to the button's width.
class CaptionUnderIconButton : public QPushButton, public PaintsOwnCaption {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;
    CaptionLayout captionLayout() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The pickers of saved names: a grid over `model` that selects one cell, edits nothing and
// shows no row heads, its viewport's mouse events going to `viewportFilter` first.
void setUpPickerGrid(QTableView& grid, QAbstractItemModel& model, QObject* viewportFilter);

// The pickers' names are often longer than their column's share of the grid: the column
// grows to hold the longest whole, never narrower than it is; the grid scrolls sideways by
// pixels to show it to its end. The title of a column wider than the grid stands at its start.
void widenToLongestName(QTableView& grid, int column);

// The pickers' right-click menu "Mnu" with its items "删除(&D)" (mnuDel) and "改名(&N)" (mnuName).
struct PickerMenu {
    QMenu* menu = nullptr;
    QAction* mnuDel = nullptr;
    QAction* mnuName = nullptr;
};
PickerMenu makePickerMenu(QWidget* owner);
