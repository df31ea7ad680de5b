#pragma once
// Controls shared by the selection windows.
#include <QPushButton>
#include <QTableView>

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
class CaptionUnderIconButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
