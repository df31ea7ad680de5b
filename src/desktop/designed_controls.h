#pragma once
// Controls laid out at designed twips rectangles: the names of control-array elements, the
// pixel rectangle of a designed one, and labels and buttons whose captions fit the tight
// designed rectangles.
#include <QCheckBox>
#include <QFont>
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

// Where and how a control that paints its caption itself draws it: the text in `font`, laid
// out in `area` with `flags` (alignment, wrapping, mnemonic). An empty area draws nothing.
struct CaptionLayout {
    QString text;
    QFont font;
    QRect area;
    int flags = 0;
};

// How the ink of `text` set as one line in `font` lies in its line box: the blank space above
// and below it and the side bearings left and right of it, in pixels, and the line's height.
// The ink of a caption has to stay in sight; the blank part of its line may be cut. All zero
// for a text without ink.
struct LineInk {
    double above = 0, below = 0, left = 0, right = 0;
    double lineHeight = 0;
};
LineInk lineInk(const QFont& font, const QString& text);

// `designed`, or the largest smaller size (in quarter points, down to 4) in which `text`
// laid out with `flags` fits `area`: all of its width, and of its height all the ink.
QFont fittingFont(const QFont& designed, const QRect& area, int flags, const QString& text);

// The controls below paint their captions as their captionLayout() says, so that what is
// drawn can be read (and checked) without painting.
class PaintsOwnCaption {
  public:
    virtual ~PaintsOwnCaption() = default;
    virtual CaptionLayout captionLayout() const = 0;
};

// A label that draws its text in a smaller font when the text does not fit its rectangle
// (the designed rectangles are tight once fonts follow the horizontal factor alone);
// font() and text() stay as set.
class FittingLabel : public QLabel, public PaintsOwnCaption {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    // The font the text is drawn in.
    QFont shownFont() const;
    CaptionLayout captionLayout() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int textFlags() const;
};

// A push button whose caption breaks into lines when it does not fit, keeping text() as
// the caption itself.
class WrapButton : public QPushButton, public PaintsOwnCaption {
    Q_OBJECT
  public:
    explicit WrapButton(const QString& caption, QWidget* parent = nullptr);
    CaptionLayout captionLayout() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A check box that shows its box alone: its caption names it for the code and the tool tip
// but is never drawn.
class TickBox : public QCheckBox, public PaintsOwnCaption {
    Q_OBJECT
  public:
    explicit TickBox(const QString& caption, QWidget* parent = nullptr);
    CaptionLayout captionLayout() const override { return {text(), font(), QRect()}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};
