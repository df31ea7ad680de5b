/*
 * Turns designed twips rectangles into pixels and paints captions that must fit them. The label
 * shrinks its font until the measured text fits, the button wraps its caption, and the check box
 * leaves it out. Label and button take what they paint from captionLayout(), so a change there
 * changes both the drawing and what callers read.
 */
#include "desktop/designed_controls.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>

#include "common/numbers.h"

QString indexedName(const QString& name, int index) {
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

QRect twipsToPixelRect(const QRectF& twips) {
    // The size comes from the two rounded edges: at 15 twips to the pixel, edges 150 and 450 give
    // 10 and 30, so 20 pixels. Edges that land on one pixel still give a size of 1.
    const int left = twipsToPixels(twips.left());
    const int top = twipsToPixels(twips.top());
    // Right and bottom edges are rounded on their own, so neighbours never overlap or gap.
    return QRect(left, top, std::max(1, twipsToPixels(twips.right()) - left),
                 std::max(1, twipsToPixels(twips.bottom()) - top));
}

int FittingLabel::textFlags() const {
    return int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
}

LineInk lineInk(const QFont& font, const QString& text) {
    QString line = text;
    // The text is measured as one line, and without ampersands, since a mnemonic marker is not
    // drawn as a character.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('&'));
    QTextLayout layout(line, font);  // its line box takes the fallback fonts' ascent too
    layout.beginLayout();
    const QTextLine first = layout.createLine();
    layout.endLayout();
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(line);
    if (!first.isValid() || ink.isEmpty()) return {};
    // Ink is measured from the baseline with y growing downwards, so its top is negative: an
    // ascent of 12 and an ink top of -9 leave 3 blank pixels above. Ink reaching past the line box
    // counts as 0, not as negative space.
    return {std::max(0.0, first.ascent() + ink.top()),
            std::max(0.0, first.descent() - ink.bottom()), std::max(0.0, ink.left()),
            std::max(0.0, metrics.horizontalAdvance(line) - ink.right()), first.height()};
}

namespace {

// Whether `text` in `font` fits `area`: its whole width, and in height its ink. The blank part
// of the lines above and below the ink may be cut, as far as the alignment leaves it room.
bool fits(const QFont& font, const QRect& area, int flags, const QString& text) {
    // The rectangle returned may be larger than `area`. Even wrapped text can be too wide, when a
    // single word is.
    const QRectF needed = QFontMetricsF(font).boundingRect(QRectF(area), flags, text);
    if (needed.width() > area.width()) return false;
    const double overflow = needed.height() - area.height();
    if (overflow <= 0) return true;
    const LineInk ink = lineInk(font, text);
    if (ink.lineHeight <= 0) return false;
    // Text aligned to the top spills over at the bottom only, so the blank part there has to cover
    // the whole overflow.
    if (flags & Qt::AlignTop) return ink.below >= overflow;
    if (flags & Qt::AlignBottom) return ink.above >= overflow;
    // Centred text spills half on each side: an overflow of 4 needs at least 2 blank pixels both
    // above and below the ink.
    return std::min(ink.above, ink.below) >= overflow / 2;
}

}  // namespace

QFont fittingFont(const QFont& designed, const QRect& area, int flags, const QString& text) {
    QFont shown = designed;
    // From 9 points the sizes tried are 9, 8.75 and so on to 4.25, and the last one stands even if
    // the text still does not fit. A font set in pixels reports -1 here, so it skips the loop and
    // returns unchanged.
    for (double size = shown.pointSizeF(); size > 4; size -= 0.25) {
        shown.setPointSizeF(size);
        if (fits(shown, area, flags, text)) break;
    }
    return shown;
}

QFont FittingLabel::shownFont() const {
    return fittingFont(font(), contentsRect(), textFlags(), text());
}

CaptionLayout FittingLabel::captionLayout() const {
    return {text(), shownFont(), contentsRect(), textFlags()};
}

void FittingLabel::paintEvent(QPaintEvent*) {
    const CaptionLayout caption = captionLayout();
    QPainter painter(this);
    painter.setFont(caption.font);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(caption.area, caption.flags, caption.text);
}

WrapButton::WrapButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

CaptionLayout WrapButton::captionLayout() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return {text(), font(), area.adjusted(1, 0, -1, 0),
            Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic};
}

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the button without its text, because it would set the caption on one line;
    // the wrapped caption is painted over it below.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const CaptionLayout caption = captionLayout();
    painter.drawItemText(caption.area, caption.flags, option.palette, isEnabled(), caption.text,
                         QPalette::ButtonText);
}

TickBox::TickBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    setToolTip(caption);
}

void TickBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);
}
