#pragma once
// One bar box of the digit panel: a picture box whose drawing persists in a backing pixmap,
// drawn in the box's own units (kBarScaleWidth wide, 4 x WorkScaleY high).
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class DigitBar : public QWidget {
    Q_OBJECT
  public:
    explicit DigitBar(QWidget* parent = nullptr);

    // Back to the background colour, nothing drawn.
    void clearBox();
    // Clears the box, then fills the bar of `percent` in `colour` by the bar rule.
    void drawBar(const QColor& colour, double percent, double workScaleY);

    // The drawing as it stands (inner area, without the border).
    QImage image() {
        fitStore();
        return store_.toImage();
    }
    QColor background() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect innerRect() const;
    void fitStore();
    QPixmap store_;
};
