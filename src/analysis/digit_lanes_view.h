#pragma once
// frm3D's chart control: paints the lanes of the digit charts' geometry. Dragging along a
// lane shows only the draws dragged over; a right click shows every draw again.
#include <QWidget>
#include <optional>

#include "analysis/digit_lanes.h"

class DigitLanesView : public QWidget {
    Q_OBJECT
  public:
    explicit DigitLanesView(QWidget* parent = nullptr);
    // Shows every draw of `draws`.
    void setDraws(DrawnDigits draws);
    DrawSpan span() const { return span_; }
    // The lanes as they are painted at the view's present size and font.
    DigitLanesLayout lanes() const;

    // The colour of a position's ribbon and legend entry.
    static QColor positionColour(int position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    DrawnDigits draws_;
    DrawSpan span_;
    // Where the drag started and the x it has reached; none while the button is up.
    struct Drag {
        QPoint from;
        int toX = 0;
    };
    std::optional<Drag> dragged_;
};
