#pragma once
// The chart box: a picture box with a user scale (left, top, width, height in chart units,
// y growing downwards) over the inside of its sunken border. What it shows is a list of
// marks painted into a pixmap, so the drawing survives being covered, follows the box's size
// and is what a print of the window shows. Value tags are small labels placed in the same
// units; they and the window's fixed labels take their own mouse clicks.
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRectF>
#include <vector>

#include "charts/chart_marks.h"

// A label that keeps mouse clicks to itself, so a click on it never reaches the box or the
// window under it.
class ChartLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A value tag inside a box, placed by its top-left corner in the box's units.
class ChartTag : public ChartLabel {
    Q_OBJECT
  public:
    using ChartLabel::ChartLabel;
    double userLeft() const { return left_; }
    double userTop() const { return top_; }

  private:
    friend class ChartBox;
    double left_ = 0, top_ = 0;
};
using TagLabels = std::vector<ChartTag*>;

class ChartBox : public QFrame {
    Q_OBJECT
  public:
    ChartBox(const QString& name, const QRectF& userScale, QWidget* parent);

    void setUserScale(const QRectF& userScale);
    QRectF userScale() const { return user_; }
    // Replaces the drawing; an empty list clears the box to its background.
    void setMarks(ChartMarks marks);
    void Cls() { setMarks({}); }
    const ChartMarks& marks() const { return marks_; }
    // The drawing as it stands, one pixel per screen pixel of the inside.
    QImage image() const { return store_.toImage(); }
    QColor background() const;
    // Where a point in user units lies, in the box's own pixels.
    QPointF toPixel(const QPointF& user) const;

    // A row of 41 hidden tags named `<array>(0)`..`<array>(40)`, 405 x 135 twips, in a
    // 6-point font (`firstPoints` for tag 0).
    TagLabels addTagRow(const QString& array, QRgb colour, double firstPoints = 6);
    // Shows the row as `tags` says: visibility, text and place.
    void showTags(const TagLabels& row, const TagRow& tags);
    static void setTagsVisible(const TagLabels& row, bool visible);
    static void setTagColour(const TagLabels& row, QRgb colour);

  signals:
    void mouseUp(Qt::MouseButton button, const QPoint& globalPos);
    // A left press and release on the box.
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QTransform userToPixel() const;
    void render();
    void placeTag(ChartTag* tag) const;

    QRectF user_;
    ChartMarks marks_;
    QPixmap store_;
    TagLabels tags_;
    bool leftPressed_ = false;
};

// The font of the chart windows' titles ("宋体" or the nearest installed CJK face).
QFont chartTitleFont(double points);
// The custom pointer of the sum charts: a small trend chart, 32 x 32.
QCursor trendCursor();
