#pragma once
// The digit panel of the main window: per position the ten percentage labels, the ten
// digit check boxes, the invert / clear / pick-all buttons, the pick label and the ten bars.
// It shows g (percentages and picks) and reports the user's clicks; it never changes the
// picks itself.
#include <QColor>
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class ControlScaler;
class DigitBar;

inline const QColor kPickColour(255, 0, 0);
inline const QColor kPlainBarColour(0, 0, 255);
inline const QColor kPlainLabelColour(0, 0, 192);

class DigitPanel : public QWidget {
    Q_OBJECT
  public:
    // The panel's designed place in the window's client area, in twips.
    static QRectF designRect();

    // Registers every control of the panel (and the panel itself) with the scaler.
    DigitPanel(QWidget* parent, ControlScaler& scaler);

    QLabel* percentLabel(int position, int digit) const { return percent_[position][digit]; }
    QCheckBox* digitBox(int position, int digit) const { return boxes_[position][digit]; }
    DigitBar* bar(int position, int digit) const { return bars_[position][digit]; }
    QLabel* pickLabel(int position) const { return pickLabels_[position]; }
    QPushButton* wholeButton(int position, int op) const;

    // The bar units follow the window's vertical factor.
    void setWorkScaleY(double workScaleY) { workScaleY_ = workScaleY; }

    // One bar drawn from g.DigitHitPercent in the pick or the plain colour.
    void drawBar(int position, int digit, bool picked);
    void drawAllBarsPlain();
    void clearAllBars();
    // Bar, label colour and tick of one digit from g.DigitPicked.
    void showLook(int position, int digit);
    void setTick(int position, int digit, bool ticked);
    // The thirty percentage captions, from g.DigitHitPercent or as given ([position][digit]),
    // in one type size that holds the widest of them; or all empty.
    void showPercentTexts();
    void setPercentTexts(const std::array<std::array<QString, 10>, 4>& texts);
    void clearPercentTexts();
    void showPickLabel(int position);

  signals:
    // A mouse button (any) was released on a digit check box.
    void digitBoxReleased(int position, int digit);
    // A left click on a percentage label or a bar.
    void digitClicked(int position, int digit);
    // A click on invert (10), clear (11) or pick all (12).
    void wholePositionClicked(int position, int op);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildRowHeads(ControlScaler& scaler);
    void buildColumn(int position, ControlScaler& scaler);
    bool digitBoxEvent(QCheckBox* box, QEvent* event);
    bool clickEvent(QWidget* widget, QEvent* event);
    bool findDigit(const QObject* object, int& position, int& digit) const;
    void fitPercentFont();

    template <typename T>
    using Grid = std::array<std::array<T*, 10>, 4>;  // [position 1..3][digit]
    Grid<QLabel> percent_{};
    Grid<QCheckBox> boxes_{};
    Grid<DigitBar> bars_{};
    std::array<QLabel*, 4> pickLabels_{};
    std::array<std::array<QPushButton*, 3>, 4> buttons_{};  // [position][op - 10]
    const ControlScaler& scaler_;
    QObject* pressedOn_ = nullptr;
    double workScaleY_ = 1.0;
};
