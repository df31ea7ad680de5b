/*
 * Keeps each control's rectangle in twips and its font size in points, rescales them as plain
 * numbers, and touches the widgets only in place(). A scale call therefore shows nothing until
 * place() runs.
 */
#include "app/main_window/frmmain_controls.h"

#include <QWidget>
#include <algorithm>

void ControlScaler::add(QWidget* widget, const QRectF& twips, ControlKind kind, double fontPoints) {
    entries_.push_back({widget, twips, kind, fontPoints});
}

void ControlScaler::scale(double x, double y) {
    for (Entry& e : entries_) {
        // The result replaces the stored rectangle, so factors multiply over calls: 1.5 and then 2
        // leave 3 times the first size.
        e.twips = QRectF(e.twips.left() * x, e.twips.top() * y, e.twips.width() * x,
                         e.twips.height() * y);
        if (e.kind != ControlKind::Picture && e.kind != ControlKind::Container) e.fontPoints *= x;
    }
}

void ControlScaler::place() const {
    for (const Entry& e : entries_) {
        e.widget->setGeometry(twipsToPixelRect(e.twips));
        if (e.kind == ControlKind::Picture || e.kind == ControlKind::Container) continue;
        QFont font = e.widget->font();
        // Qt takes only point sizes above zero.
        font.setPointSizeF(std::max(1.0, e.fontPoints));
        e.widget->setFont(font);
    }
}

QRectF ControlScaler::twipsOf(const QWidget* widget) const {
    for (const Entry& e : entries_)
        if (e.widget == widget) return e.twips;
    return {};
}

double ControlScaler::fontPointsOf(const QWidget* widget) const {
    for (const Entry& e : entries_)
        if (e.widget == widget) return e.fontPoints;
    return 0;
}
