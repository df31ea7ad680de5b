#pragma once
// Building blocks of the main window: the designed twips rectangles of its controls and
// their scaling by the work-area factors, and a command button whose caption wraps the way
// the designed buttons' captions do.
#include <QLabel>
#include <QPushButton>
#include <QRectF>
#include <QString>
#include <vector>

class QWidget;

// The kinds the load step scales differently.
enum class ControlKind { Label, Button, CheckBox, Picture, MaskedEdit, Grid, Container };

constexpr double kDefaultFontPoints = 9.0;

// Name of one element of a control array: "Command1(5)".
QString indexedName(const QString& name, int index);

// A control's designed rectangle in twips (relative to its parent) and font size, scaled by
// the load step and turned into pixels.
class ControlScaler {
  public:
    void add(QWidget* widget, const QRectF& twips, ControlKind kind,
             double fontPoints = kDefaultFontPoints);
    // Left and width times x, top and height times y, fonts times x (not of picture boxes).
    void scale(double x, double y);
    // Puts every control at its rectangle in pixels and gives it its font size.
    void place() const;
    QRectF twipsOf(const QWidget* widget) const;
    double fontPointsOf(const QWidget* widget) const;

  private:
    struct Entry {
        QWidget* widget;
        QRectF twips;
        ControlKind kind;
        double fontPoints;
    };
    std::vector<Entry> entries_;
};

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

// A push button whose caption breaks into lines when it does not fit, keeping text() as
// the caption itself.
class WrapButton : public QPushButton {
    Q_OBJECT
  public:
    explicit WrapButton(const QString& caption, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
