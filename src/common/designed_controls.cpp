/*
 * Converts designed rectangles to pixels and paints captions so that they fit them. The three
 * control classes each override paintEvent and work out the fitted look at every paint, by a
 * smaller font, an ellipsis or line breaks, so the font and text set on the widget stay untouched.
 */
#include "common/designed_controls.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>
#include <algorithm>

#include "common/numbers.h"

QString indexedName(const QString& name, int index) {
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

// Width and height follow from the rounded edges; one that comes out as 0 is raised to 1, so a
// thin control does not vanish.
QRect twipsToPixelRect(const QRectF& twips) {
    const int left = twipsToPixels(twips.left());
    const int top = twipsToPixels(twips.top());
    // Right and bottom edges are rounded on their own, so neighbours never overlap or gap.
    return QRect(left, top, std::max(1, twipsToPixels(twips.right()) - left),
                 std::max(1, twipsToPixels(twips.bottom()) - top));
}

// Measuring and painting share these flags; if they differed, the size found would not suit the
// text drawn.
int FittingLabel::textFlags() const {
    return int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
}

QFont FittingLabel::shownFont() const {
    const QRect area = contentsRect();
    QFont shown = font();
    // Tries quarter-point steps and stops at the first that fits: 9, 8.75 and so on down to 4.25,
    // which is kept even if the text is still too large. A font set in pixels reports -1 here and
    // stays as it is.
    for (double size = shown.pointSizeF(); size > 4; size -= 0.25) {
        shown.setPointSizeF(size);
        const QRect needed = QFontMetrics(shown).boundingRect(area, textFlags(), text());
        if (needed.width() <= area.width() && needed.height() <= area.height()) break;
    }
    return shown;
}

void FittingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(shownFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), textFlags(), text());
}

QString ElidingLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

WrapButton::WrapButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the button without its caption, which is painted below with word wrap; the
    // copy must be taken before this.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QPalette::ColorRole role = QPalette::ButtonText;
    painter.drawItemText(area.adjusted(1, 0, -1, 0),
                         Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, option.palette,
                         isEnabled(), caption, role);
}
