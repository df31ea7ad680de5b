#pragma once
// Controls laid out at designed twips rectangles: the names of control-array elements, the
// pixel rectangle of a designed one, and labels and buttons whose captions fit the tight
// designed rectangles.
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QRectF>
#include <QString>

// The designed font size of most controls.
constexpr double kDefaultFontPoints = 9.0;

// Name of one element of a control array: "Command1(5)".
QString indexedName(const QString& name, int index);

// A designed rectangle in twips as pixels; right and bottom edges are rounded on their own,
// so neighbours never overlap or gap.
QRect twipsToPixelRect(const QRectF& twips);

// A label that draws its text in a smaller font when the text does not fit its rectangle
// (the designed rectangles are tight once fonts follow the horizontal factor alone);
// font() and text() stay as set.
class FittingLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    // The font the text is drawn in.
    QFont shownFont() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int textFlags() const;
};

// A one-line label drawn in its own font whatever its text: a text wider than the label is
// cut short with an ellipsis, so a column of such labels keeps one type size. text() stays
// as set.
class ElidingLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    // The text as drawn.
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button whose caption breaks into lines when it does not fit, keeping text() as
// the caption itself.
class WrapButton : public QPushButton {
    Q_OBJECT
  public:
    explicit WrapButton(const QString& caption, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
