#pragma once
// A chart box of the fortune calculator: a picture box with a user scale. Lines are drawn
// into a pixmap that the box shows, so a drawing survives being covered by other windows;
// the user rectangle (left, top, width, height) maps onto the inside of the sunken border.
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

class FortuneBox : public QFrame {
    Q_OBJECT
  public:
    explicit FortuneBox(QWidget* parent = nullptr);

    void setUserScale(const QRectF& user);
    QRectF userScale() const { return user_; }
    // Wipes the drawing to the background colour.
    void Cls();
    // The drawing as it stands, one pixel per screen pixel of the inside.
    QImage image() const { return store_.toImage(); }
    // The background: the system's face colour, the box has none of its own.
    QColor background() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class FortuneBoxPainter;
    QTransform userToPixel() const;
    void fitStore();

    QRectF user_{0, 0, 1, 1};
    QPixmap store_;
};

// Draws one-pixel lines in user units into a box; the box shows them when this ends.
class FortuneBoxPainter {
  public:
    explicit FortuneBoxPainter(FortuneBox& box);
    ~FortuneBoxPainter();
    FortuneBoxPainter(const FortuneBoxPainter&) = delete;
    FortuneBoxPainter& operator=(const FortuneBoxPainter&) = delete;

    void line(double x1, double y1, double x2, double y2, const QColor& color);

  private:
    FortuneBox& box_;
    QPainter painter_;
};
