/*
 * Builds the grid of digits 0 to 9 for positions 1 to 3 and turns the mouse input on it into
 * signals. The constructor creates the controls and registers each with the scaler; later drawing
 * takes percentages and picks from g. Input on labels, boxes and bars arrives in eventFilter,
 * findDigit turns the control into a position and digit, and a signal carries them out. The grid
 * looks the same until a drawing method such as showLook is called in answer. Entry 0 of the
 * position arrays stays null, so every loop over positions starts at 1.
 */
#include "app/main_window/frmmain_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "app/main_window/frmmain_bars.h"
#include "app/main_window/frmmain_controls.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/designed_controls.h"
#include "selection/pick_state.h"

namespace {

// Design geometry in window twips.
constexpr double kPanelTop = 1440;
// Indexed by position, so entry 0 is only filler.
constexpr double kColumnLeft[4] = {0, 720, 2520, 4320};
// Ten bars of width 160 end 9 * 173 + 160 = 1717 twips into a column, inside the 1800 to the next
// one.
constexpr double kBarPitch = 173;

// The row heads "0概率:" .. "9概率:", digit 0 first.
const char* const kRowHeadNames[10] = {"Label30", "Label23", "Label24", "Label25", "Label26",
                                       "Label27", "Label31", "Label32", "Label29", "Label28"};

// Takes window coordinates and gives panel ones. Only the top moves, as the panel starts at the
// window's left edge: 1455 becomes 15.
QRectF at(double left, double top, double width, double height) {
    return QRectF(left, top - kPanelTop, width, height);
}

void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A digit check box whose box grows with its digit: the type follows the work area, and the
// style's fixed box would stand small beside a large digit.
class DigitBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void changeEvent(QEvent* event) override {
        QCheckBox::changeEvent(event);
        if (event->type() == QEvent::FontChange) sizeBoxToType();
    }

  private:
    void sizeBoxToType() {
        // QFontInfo gives the size really in use, even for a font set in points; 16 pixels make a
        // box of 12.
        const int side = qRound(kBoxPerTypeSize * QFontInfo(font()).pixelSize());
        if (side == side_) return;
        // Stored before the style sheet is set: that call may raise another font change, which
        // then finds the size current and stops.
        side_ = side;
        setStyleSheet(QStringLiteral("QCheckBox { spacing: 1px; }"
                                     "QCheckBox::indicator { width: %1px; height: %1px; }")
                          .arg(side));
    }
    // As high as the digit: the designed boxes overlap their neighbours, and a larger box
    // would run into the digit before it.
    static constexpr double kBoxPerTypeSize = 0.75;
    // 0 until the first font change; up to then the style's own box size applies.
    int side_ = 0;
};

}  // namespace

QRectF DigitPanel::designRect() { return QRectF(0, kPanelTop, 6120, 8190 - kPanelTop); }

// scaler_ keeps a reference, which fitPercentFont uses later, so the scaler must outlive the
// panel.
DigitPanel::DigitPanel(QWidget* parent, ControlScaler& scaler) : QWidget(parent), scaler_(scaler) {
    setObjectName(QStringLiteral("DigitPanel"));
    scaler.add(this, designRect(), ControlKind::Container);
    buildRowHeads(scaler);
    for (int p = 1; p <= 3; ++p) buildColumn(p, scaler);
}

void DigitPanel::buildRowHeads(ControlScaler& scaler) {
    for (int d = 0; d <= 9; ++d) {
        auto* head = new FittingLabel(QStringLiteral("%1概率:").arg(d), this);
        head->setObjectName(QLatin1String(kRowHeadNames[d]));
        scaler.add(head, at(0, 1455 + 240 * d, 705, 240), ControlKind::Label, 9.75);
    }
}

// The controls are children of the panel and deleted with it; the arrays only point at them.
void DigitPanel::buildColumn(int p, ControlScaler& scaler) {
    const double x0 = kColumnLeft[p];
    for (int d = 0; d <= 9; ++d) {
        QLabel* label = percent_[p][d] = new QLabel(this);
        label->setObjectName(indexedName(QStringLiteral("Label%1").arg(p), d));
        setLabelColour(label, kPlainLabelColour);
        // A QLabel has no clicked signal, so the panel watches its mouse events.
        label->installEventFilter(this);
        scaler.add(label, at(x0, 1440 + 240 * d, 1695, 240), ControlKind::Label);

        QCheckBox* box = boxes_[p][d] = new DigitBox(QString::number(d), this);
        box->setObjectName(indexedName(QStringLiteral("Command%1").arg(p), d));
        box->setFocusPolicy(Qt::NoFocus);  // picks follow the mouse only
        box->installEventFilter(this);
        // Digits 0 to 5 fill the first row and 6 to 9 the second, where digit 7 stands at x0 +
        // 280. The invert button takes the rest of the second row.
        const double boxLeft = x0 + 280 * (d < 6 ? d : d - 6);
        scaler.add(box, at(boxLeft, d < 6 ? 3840 : 4080, 300, 255), ControlKind::CheckBox);

        DigitBar* bar = bars_[p][d] = new DigitBar(this);
        bar->setObjectName(indexedName(QStringLiteral("Picture%1").arg(p), d));
        bar->setToolTip(QStringLiteral("可以通过点击此条形图来选择/取消相应的预选号码"));
        bar->installEventFilter(this);
        scaler.add(bar, at(x0 + kBarPitch * d, 5085, 160, 2950), ControlKind::Picture);

        // A wide screen scales the type more than the height: the digit shrinks to fit.
        auto* caption = new FittingLabel(QString::number(d), this);
        // Numbered through all positions, 0 to 29: position 2, digit 3 is 13.
        caption->setObjectName(indexedName(QStringLiteral("Label100"), (p - 1) * 10 + d));
        caption->setAlignment(Qt::AlignCenter);
        scaler.add(caption, at(x0 + kBarPitch * d + 12, 8040, 135, 135), ControlKind::Label, 6.75);
    }
    // Captions and places must keep the order of the op codes, invert, clear, pick all, because
    // the index is added to kInvertPicks to get the op.
    const char* captions[3] = {"反选", "重选", "全选"};
    const QRectF rects[3] = {at(x0 + 1120, 4080, 570, 255), at(x0, 4320, 855, 255),
                             at(x0 + 840, 4320, 855, 255)};
    for (int i = 0; i < 3; ++i) {
        const int op = kInvertPicks + i;
        auto* button = buttons_[p][i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        button->setObjectName(indexedName(QStringLiteral("Command1%1").arg(p), op));
        // p and op are captured by value, as neither outlives the building of the column.
        connect(button, &QPushButton::clicked, this,
                [this, p, op] { wholePositionClicked(p, op); });
        scaler.add(button, rects[i], ControlKind::Button, op == kInvertPicks ? 7.5 : 9.0);
    }
    QLabel* pick = pickLabels_[p] = new FittingLabel(this);
    pick->setObjectName(indexedName(QStringLiteral("Label200"), p));
    pick->setWordWrap(true);
    pick->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setLabelColour(pick, kPickColour);
    scaler.add(pick, at(x0, 4620, 1695, 405), ControlKind::Label);
}

// Null for a position or op out of range, unlike the inline getters, which index unchecked.
QPushButton* DigitPanel::wholeButton(int position, int op) const {
    if (!validPosition(position) || op < kInvertPicks || op > kPickAll) return nullptr;
    return buttons_[position][op - kInvertPicks];
}

// The colour follows the argument, not g.DigitPicked. setWorkScaleY only stores its factor, so
// bars already drawn need drawing again after it.
void DigitPanel::drawBar(int p, int d, bool picked) {
    bars_[p][d]->drawBar(picked ? kPickColour : kPlainBarColour, g.DigitHitPercent[p][d],
                         workScaleY_);
}

// Picked digits lose their bar colour too, while their label colour and tick stay; showLook brings
// the three back in line.
void DigitPanel::drawAllBarsPlain() {
    for (int d = 0; d <= 9; ++d)
        for (int p = 1; p <= 3; ++p) drawBar(p, d, false);
}

void DigitPanel::clearAllBars() {
    for (int p = 1; p <= 3; ++p)
        for (DigitBar* bar : bars_[p]) bar->clearBox();
}

void DigitPanel::showLook(int p, int d) {
    const bool picked = g.DigitPicked[p][d];
    drawBar(p, d, picked);
    setLabelColour(percent_[p][d], picked ? kPickColour : kPlainLabelColour);
    setTick(p, d, picked);
}

// Ticking from code raises no mouse release, so it cannot emit digitBoxReleased and ask for the
// pick again.
void DigitPanel::setTick(int p, int d, bool ticked) { boxes_[p][d]->setChecked(ticked); }

void DigitPanel::showPercentTexts() {
    std::array<std::array<QString, 10>, 4> texts;
    for (int d = 0; d <= 9; ++d)
        for (int p = 1; p <= 3; ++p) texts[p][d] = generalNumber(g.DigitHitPercent[p][d]);
    setPercentTexts(texts);
}

void DigitPanel::setPercentTexts(const std::array<std::array<QString, 10>, 4>& texts) {
    for (int d = 0; d <= 9; ++d)
        for (int p = 1; p <= 3; ++p) percent_[p][d]->setText(texts[p][d]);
    // Fitted only once all thirty texts are in place, since the widest decides the size.
    fitPercentFont();
}

// The designed size (scaled with the window) unless the widest percentage, up to fifteen
// significant digits, needs a smaller one; all thirty keep one size.
void DigitPanel::fitPercentFont() {
    QLabel* first = percent_[1][0];
    QFont font = first->font();
    // Starts from the designed size each time, so the type grows back when shorter texts follow
    // long ones.
    font.setPointSizeF(scaler_.fontPointsOf(first));
    int room = first->contentsRect().width();
    for (int p = 1; p <= 3; ++p)
        for (QLabel* label : percent_[p]) room = std::min(room, label->contentsRect().width());
    const QRect area(0, 0, room, QWIDGETSIZE_MAX);  // only the width is tight
    // The font found for one label is the start for the next, so the last result serves all
    // thirty.
    for (int p = 1; p <= 3; ++p)
        for (const QLabel* label : percent_[p])
            font = fittingFont(font, area, Qt::TextSingleLine, label->text());
    for (int p = 1; p <= 3; ++p)
        for (QLabel* label : percent_[p]) label->setFont(font);
}

// The labels keep the type size of the last fit; the next setPercentTexts works it out anew.
void DigitPanel::clearPercentTexts() {
    for (int p = 1; p <= 3; ++p)
        for (QLabel* label : percent_[p]) label->clear();
}

void DigitPanel::showPickLabel(int p) { pickLabels_[p]->setText(g.PickedText[p]); }

// Compares addresses over the whole grid. position and digit are written only on a match, so
// callers set them beforehand.
bool DigitPanel::findDigit(const QObject* object, int& position, int& digit) const {
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d)
            if (object == percent_[p][d] || object == boxes_[p][d] || object == bars_[p][d]) {
                position = p;
                digit = d;
                return true;
            }
    return false;
}

// Check boxes are asked for first, because a QCheckBox is a QWidget too and would otherwise be
// treated as a label or bar. Returning true keeps the event from the control.
bool DigitPanel::eventFilter(QObject* watched, QEvent* event) {
    if (auto* box = qobject_cast<QCheckBox*>(watched)) return digitBoxEvent(box, event);
    if (auto* widget = qobject_cast<QWidget*>(watched)) return clickEvent(widget, event);
    return false;
}

// The box never ticks itself: it takes every press and release, and a release of any button
// asks for the pick, which then sets the tick.
bool DigitPanel::digitBoxEvent(QCheckBox* box, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        // The pointer's place is not checked. Each release counts, so a double click asks for the
        // pick twice.
        case QEvent::MouseButtonRelease: {
            int p = 0, d = 0;
            if (findDigit(box, p, d)) emit digitBoxReleased(p, d);
            return true;
        }
        // Otherwise the space bar could toggle a box that has the focus.
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        // The rest, such as painting and the font change DigitBox sizes itself by, must reach the
        // box.
        default:
            return false;
    }
}

// A click is a left press and a left release on the same control.
bool DigitPanel::clickEvent(QWidget* widget, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Pressing another button in between forgets the left press, so the left release after it
        // is no click.
        pressedOn_ = mouse->button() == Qt::LeftButton ? widget : nullptr;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the control that was pressed even when the pointer has left it,
        // so the rectangle test is what rules out a drag away.
        const bool click = pressedOn_ == widget && mouse->button() == Qt::LeftButton &&
                           widget->rect().contains(mouse->position().toPoint());
        // Cleared before the signal goes out, so its handlers find no press pending.
        pressedOn_ = nullptr;
        int p = 0, d = 0;
        if (click && findDigit(widget, p, d)) emit digitClicked(p, d);
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        pressedOn_ = nullptr;  // the second click of a double click is no click
        return true;
    }
    return false;
}
