#pragma once
// What every chart window shares: a fixed client area laid out in twips, the invisible menu
// `mnuPt` whose one item `mnuPrint` prints the window, popped up when the right button is
// released over the window or a box, and `Form_Activate`, run when the window is first shown
// and again whenever it becomes active after another of the program's windows had the focus
// (leaving for another program, a pop-up menu or the print dialog does not count).
#include <QDialog>

#include "charts/chart_box.h"
#include "desktop/geometry.h"

class QAction;
class QMenu;
class QPushButton;
class QWindow;

class ChartWindow : public QDialog {
    Q_OBJECT
  public:
    ChartWindow(const QString& name, const QString& caption, int clientWidth, int clientHeight,
                QWidget* parent);

    virtual void Form_Activate() = 0;
    // The right button pops up the print menu; other buttons do what the window says.
    virtual void Form_MouseUp(Qt::MouseButton button, const QPoint& globalPos);
    void mnuPrint_Click();

    QMenu* mnuPt() const { return mnuPt_; }

  protected:
    ChartBox* addBox(const QString& name, const TwipsRect& rect, const QRectF& userScale);
    // A fixed label; `vertical` puts one character per line, read from top to bottom.
    ChartLabel* addLabel(const QString& name, const QString& caption, const TwipsRect& rect,
                         double points = 0, bool vertical = false);
    QPushButton* addButton(const QString& name, const QString& caption, const TwipsRect& rect);
    // Redraws now, as the window's return to the front would, and counts as that return.
    void activateNow();

    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void focusMoved(QWindow* window);

    QMenu* mnuPt_ = nullptr;
    bool awayToOwnWindow_ = true;  // the first showing activates
    bool printing_ = false;
};
