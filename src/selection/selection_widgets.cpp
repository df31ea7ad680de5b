#include "selection/selection_widgets.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

void SelectionGridView::focusInEvent(QFocusEvent* event) {
    // The view makes its first cell current on any focus but a mouse click's.
    QFocusEvent asClick(event->type(), Qt::MouseFocusReason);
    QTableView::focusInEvent(&asClick);
}

namespace {
QRect innerRect(const QRect& rect) { return rect.adjusted(3, 4, -3, -3); }
}  // namespace

CaptionLayout CaptionUnderIconButton::captionLayout() const {
    return {text(), font(), innerRect(rect()).adjusted(0, iconSize().height() + 3, 0, 0),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic};
}

void CaptionUnderIconButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect inner = innerRect(rect());
    const int side = iconSize().height();
    const QRect iconRect(inner.center().x() - side / 2, inner.top(), side, side);
    icon().paint(&painter, iconRect, Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const CaptionLayout caption = captionLayout();
    painter.drawItemText(caption.area, caption.flags, palette(), isEnabled(), caption.text,
                         QPalette::ButtonText);
}

void setUpPickerGrid(QTableView& grid, QAbstractItemModel& model, QObject* viewportFilter) {
    grid.setModel(&model);
    grid.verticalHeader()->hide();
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.viewport()->installEventFilter(viewportFilter);
}

void widenToLongestName(QTableView& grid, int column) {
    const QAbstractItemView& view = grid;  // the size hint is public only here
    grid.setColumnWidth(column, std::max(grid.columnWidth(column), view.sizeHintForColumn(column)));
    // Scrolling column by column never reaches the end of a column wider than the grid.
    grid.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Centred in a column wider than the grid, the title would stand at or past the grid's
    // edge; at the column's start it shows where the grid opens.
    const bool widerThanGrid = grid.columnWidth(column) > grid.maximumViewportSize().width();
    grid.model()->setHeaderData(
        column, Qt::Horizontal,
        widerThanGrid ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)) : QVariant(),
        Qt::TextAlignmentRole);
}

PickerMenu makePickerMenu(QWidget* owner) {
    PickerMenu made;
    made.menu = new QMenu(owner);
    made.menu->setObjectName(QStringLiteral("Mnu"));
    made.mnuDel = made.menu->addAction(QStringLiteral("删除(&D)"));
    made.mnuDel->setObjectName(QStringLiteral("mnuDel"));
    made.mnuName = made.menu->addAction(QStringLiteral("改名(&N)"));
    made.mnuName->setObjectName(QStringLiteral("mnuName"));
    return made;
}
