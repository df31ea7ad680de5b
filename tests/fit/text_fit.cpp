#include "fit/text_fit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <set>

#include "desktop/designed_controls.h"

namespace {

// The controls fill their style options in protected members; these open them to the check.
struct PushButtonAccess : QPushButton {
    using QPushButton::initStyleOption;
};
struct CheckBoxAccess : QCheckBox {
    using QCheckBox::initStyleOption;
};
struct RadioButtonAccess : QRadioButton {
    using QRadioButton::initStyleOption;
};
struct GroupBoxAccess : QGroupBox {
    using QGroupBox::initStyleOption;
};
struct TabBarAccess : QTabBar {
    using QTabBar::initStyleOption;
};
struct HeaderAccess : QHeaderView {
    using QHeaderView::initStyleOptionForIndex;
};
struct ViewAccess : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};
struct DelegateAccess : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

// The part of `widget` (in its own coordinates) that its ancestors up to the window leave
// in sight.
QRect visiblePart(const QWidget* widget) {
    QRect part = widget->rect();
    QPoint origin;  // the widget's origin in the coordinates of the ancestor reached
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        origin += w->pos();
        part &= w->parentWidget()->rect().translated(-origin);
    }
    return part;
}

// One text as its control lays it out: in `font`, in `area` with `flags` (alignment,
// wrapping, mnemonic), of which `sight` is what the user sees.
struct Placed {
    const QWidget* owner;  // the widget whose coordinates area and sight are in
    QString control;
    QString text;
    QFont font;
    QRect area;
    int flags = 0;
    QRect sight;
    bool elides = false;      // the control shortens a text wider than `area` with an ellipsis
    bool clipsAtArea = true;  // else the text may run past `area`, as far as `sight`
};

// The texts of one window, each checked against its room and against the controls stacked
// above it.
class WindowCheck {
  public:
    explicit WindowCheck(QWidget& window) : window_(window) {}
    std::vector<ClippedText> run();

  private:
    void collect(const QWidget& widget);
    void place(Placed placed);
    void fault(const QString& control, const QString& text, const QString& what, QSize needed,
               QSize available) {
        out_.push_back({window_.objectName(), control, text, what, needed.width(),
                        available.width(), needed.height(), available.height()});
    }
    void ownCaption(const QWidget& widget, const PaintsOwnCaption& own);
    void label(const QLabel& label);
    void richLabel(const QLabel& label);
    void button(const QAbstractButton& button);
    void groupBox(const QGroupBox& box);
    void tabs(const QTabBar& bar);
    void header(const QHeaderView& header);
    void cells(const QAbstractItemView& view);
    void measure(const Placed& placed);
    QRect inWindow(const QWidget* widget, const QRect& rect) const {
        return rect.translated(widget->mapTo(&window_, QPoint()));
    }
    // A mark is a text or the box of a check box or option button, which no other text may
    // touch; an entry box only a button's caption may not touch; the rest is a control's area,
    // which a text may border.
    enum class Kind { Area, Mark, EntryBox };
    void cover(const QWidget* widget, const QRect& rect, Kind kind = Kind::Area) {
        if (!rect.isEmpty()) covers_.push_back({widget, inWindow(widget, rect), kind});
    }
    void checkCovers();
    struct Ink;
    struct Cover;
    const Cover* touching(const Ink& ink) const;

    struct Ink {
        const Placed* placed;
        QRect rect;    // in window coordinates
        QRectF exact;  // the ink as laid out, in window coordinates
    };
    struct Cover {
        const QWidget* widget;
        QRect rect;  // in window coordinates
        Kind kind;
    };
    QWidget& window_;
    std::vector<Placed> placed_;
    std::vector<Ink> inks_;
    std::vector<Cover> covers_;
    std::vector<ClippedText> out_;
    std::set<const QWidget*> hidden_;  // controls whose text lies under another control
};

void WindowCheck::place(Placed placed) {
    if (placed.text.trimmed().isEmpty() || !placed.sight.intersects(placed.area)) return;
    placed_.push_back(std::move(placed));
}

// A control that elides must have room for the whole advance of the text; one that only
// clips must leave its ink in sight. Edges are compared in fractions of a pixel, with a
// quarter pixel of antialiased fringe allowed.
void WindowCheck::measure(const Placed& placed) {
    const QRect room = placed.clipsAtArea ? placed.area & placed.sight : placed.sight;
    const QRectF drawn =
        QFontMetricsF(placed.font).boundingRect(QRectF(placed.area), placed.flags, placed.text);
    const LineInk line = lineInk(placed.font, placed.text);
    QRectF ink = drawn.adjusted(0, line.above, 0, -line.below);
    if (drawn.height() < 1.5 * line.lineHeight) ink.adjust(line.left, 0, -line.right, 0);
    const QRectF across = placed.elides ? drawn : ink;
    const QRectF fits = QRectF(room).adjusted(-0.25, -0.25, 0.25, 0.25);
    const bool wide = across.left() < fits.left() || across.right() > fits.right();
    const bool high = ink.top() < fits.top() || ink.bottom() > fits.bottom();
    if (wide || high)
        fault(placed.control, placed.text, wide ? QStringLiteral("wide") : QStringLiteral("high"),
              QSize(int(std::ceil(across.width())), int(std::ceil(ink.height()))), room.size());
    // What can be covered is what the window shows now, not what scrolling would show.
    const QRect seen = ink.toAlignedRect() & room & visiblePart(placed.owner);
    const QPointF origin = placed.owner->mapTo(&window_, QPointF());
    inks_.push_back(
        {&placed, inWindow(placed.owner, seen), (ink & QRectF(seen)).translated(origin)});
    // A label or a box's caption paints only its text: that is what it can cover.
    if (qobject_cast<const QLabel*>(placed.owner) || qobject_cast<const QCheckBox*>(placed.owner) ||
        qobject_cast<const QRadioButton*>(placed.owner))
        cover(placed.owner, seen, Kind::Mark);
}

// A label's text rectangle: contents less margin and indent, as QLabel lays it out.
QRect labelArea(const QLabel& label) {
    QRect area = label.contentsRect();
    const int m = label.margin();
    area.adjust(m, m, -m, -m);
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment align = label.alignment();
        if (align & Qt::AlignLeft) area.setLeft(area.left() + indent);
        if (align & Qt::AlignRight) area.setRight(area.right() - indent);
        if (align & Qt::AlignTop) area.setTop(area.top() + indent);
        if (align & Qt::AlignBottom) area.setBottom(area.bottom() - indent);
    }
    return area;
}

void WindowCheck::richLabel(const QLabel& label) {
    const QRect area = labelArea(label);
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    document.setHtml(label.text());
    if (label.wordWrap()) document.setTextWidth(area.width());
    const QSize needed = document.size().toSize();
    const QRect room = area & visiblePart(&label);
    if (needed.width() > room.width() || needed.height() > room.height())
        fault(label.objectName(), document.toPlainText(),
              needed.width() > room.width() ? QStringLiteral("wide") : QStringLiteral("high"),
              needed, room.size());
    cover(&label, QRect(area.topLeft(), needed) & room, Kind::Mark);
}

void WindowCheck::label(const QLabel& label) {
    if (label.text().isEmpty()) {
        if (!label.pixmap().isNull() || label.autoFillBackground())
            cover(&label, visiblePart(&label));
        return;
    }
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (rich) return richLabel(label);
    Placed placed{&label,           label.objectName(),     label.text(),       label.font(),
                  labelArea(label), int(label.alignment()), visiblePart(&label)};
    if (label.wordWrap()) placed.flags |= Qt::TextWordWrap;
    if (label.buddy()) placed.flags |= Qt::TextShowMnemonic;
    if (label.autoFillBackground() || label.frameShape() != QFrame::NoFrame)
        cover(&label, visiblePart(&label));
    place(std::move(placed));
}

// The box or circle of a check box or option button.
QRect indicatorOf(const QAbstractButton& button) {
    QStyleOptionButton option;
    if (const auto* check = qobject_cast<const QCheckBox*>(&button)) {
        (check->*&CheckBoxAccess::initStyleOption)(&option);
        return button.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &button);
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(&button)) {
        (radio->*&RadioButtonAccess::initStyleOption)(&option);
        return button.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &button);
    }
    return {};
}

void WindowCheck::button(const QAbstractButton& button) {
    QStyleOptionButton option;
    QStyle::SubElement contents;
    int flags = Qt::TextShowMnemonic;
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        (push->*&PushButtonAccess::initStyleOption)(&option);
        contents = QStyle::SE_PushButtonContents;
        flags |= Qt::AlignCenter;
        cover(&button, visiblePart(&button));
    } else if (const auto* check = qobject_cast<const QCheckBox*>(&button)) {
        (check->*&CheckBoxAccess::initStyleOption)(&option);
        contents = QStyle::SE_CheckBoxContents;
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
        cover(&button, indicatorOf(button) & visiblePart(&button), Kind::Mark);
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(&button)) {
        (radio->*&RadioButtonAccess::initStyleOption)(&option);
        contents = QStyle::SE_RadioButtonContents;
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
        cover(&button, indicatorOf(button) & visiblePart(&button), Kind::Mark);
    } else {
        cover(&button, visiblePart(&button));
        return;
    }
    const QRect area = button.style()->subElementRect(contents, &option, &button);
    place({&button, button.objectName(), button.text(), button.font(), area, flags,
           visiblePart(&button)});
}

// The style lays the title out in a rectangle of the title's own size; what counts is
// whether the box and the window leave all of it in sight.
void WindowCheck::groupBox(const QGroupBox& box) {
    if (box.autoFillBackground()) cover(&box, visiblePart(&box));
    if (box.title().isEmpty()) return;
    QStyleOptionGroupBox option;
    (box.*&GroupBoxAccess::initStyleOption)(&option);
    const QRect title =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    const QRect room = title & visiblePart(&box);
    if (room != title)
        fault(box.objectName(), box.title(),
              room.width() < title.width() ? QStringLiteral("wide") : QStringLiteral("high"),
              title.size(), room.size());
    cover(&box, room);
}

void WindowCheck::tabs(const QTabBar& bar) {
    for (int i = 0; i < bar.count(); ++i) {
        QStyleOptionTab option;
        (bar.*&TabBarAccess::initStyleOption)(&option, i);
        const QRect area = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
        const QString name = QStringLiteral("%1.tab(%2)").arg(bar.objectName()).arg(i);
        if (option.text != bar.tabText(i)) {  // elided by the bar
            const QSize needed = bar.fontMetrics().size(Qt::TextShowMnemonic, bar.tabText(i));
            fault(name, bar.tabText(i), QStringLiteral("wide"), needed, area.size());
            continue;
        }
        place({&bar, name, bar.tabText(i), bar.font(), area, Qt::AlignCenter | Qt::TextShowMnemonic,
               visiblePart(&bar)});
    }
    cover(&bar, visiblePart(&bar));
}

// What `port` shows of `cell`: in a direction its view scrolls (and the port is not itself
// cut there), the whole cell counts as seen; otherwise what lies outside the port is cut.
QRect sightOfCell(const QWidget& port, bool scrollsAcross, bool scrollsDown, const QRect& cell) {
    const QRect seen = visiblePart(&port);
    QRect sight = seen;
    const QRect all = port.rect();
    if (scrollsAcross && seen.left() == all.left() && seen.right() == all.right()) {
        sight.setLeft(std::min(sight.left(), cell.left()));
        sight.setRight(std::max(sight.right(), cell.right()));
    }
    if (scrollsDown && seen.top() == all.top() && seen.bottom() == all.bottom()) {
        sight.setTop(std::min(sight.top(), cell.top()));
        sight.setBottom(std::max(sight.bottom(), cell.bottom()));
    }
    return sight;
}

bool scrolls(const QAbstractScrollArea* view, Qt::Orientation direction) {
    if (!view) return false;
    return (direction == Qt::Horizontal
                ? view->horizontalScrollBarPolicy()
                : view->verticalScrollBarPolicy()) != Qt::ScrollBarAlwaysOff;
}

void WindowCheck::header(const QHeaderView& header) {
    cover(&header, visiblePart(&header));
    if (!header.model()) return;
    const QWidget& port = *header.viewport();
    const bool across = header.orientation() == Qt::Horizontal;
    const auto* view = qobject_cast<const QAbstractScrollArea*>(header.parentWidget());
    const QString grid = view ? view->objectName() : header.objectName();
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section) || header.sectionSize(section) <= 0) continue;
        const int at = header.sectionViewportPosition(section);
        const QRect rect = across ? QRect(at, 0, header.sectionSize(section), port.height())
                                  : QRect(0, at, port.width(), header.sectionSize(section));
        if (!rect.intersects(port.rect())) continue;
        QStyleOptionHeaderV2 option;
        (header.*&HeaderAccess::initStyleOptionForIndex)(&option, section);
        option.rect = rect;
        QFont font = header.font();
        const QVariant role =
            header.model()->headerData(section, header.orientation(), Qt::FontRole);
        if (role.canConvert<QFont>()) font = role.value<QFont>();
        if (option.state & QStyle::State_On) font.setBold(true);  // a highlighted section
        const QRect area = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
        QRect sight = sightOfCell(port, across && scrolls(view, Qt::Horizontal),
                                  !across && scrolls(view, Qt::Vertical), rect);
        // A section longer than the view never shows whole: its label must show together
        // with the section's start.
        if (across && rect.width() > port.width())
            sight &= QRect(rect.left(), sight.top(), port.width(), sight.height());
        if (!across && rect.height() > port.height())
            sight &= QRect(sight.left(), rect.top(), sight.width(), port.height());
        // Without elision the label runs on into the section's margins up to its edges.
        const bool elides = option.textElideMode != Qt::ElideNone;
        place({&port, QStringLiteral("%1.header(%2)").arg(grid).arg(section), option.text, font,
               area, int(option.textAlignment), elides ? sight : sight & rect, elides, elides});
    }
}

void WindowCheck::cells(const QAbstractItemView& view) {
    cover(&view, visiblePart(&view));
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    const QWidget& port = *view.viewport();
    const auto* table = qobject_cast<const QTableView*>(&view);
    int firstRow = 0, lastRow = model->rowCount() - 1;
    if (table) {
        firstRow = std::max(0, table->rowAt(0));
        const int bottom = table->rowAt(port.height() - 1);
        if (bottom >= 0) lastRow = bottom;
    }
    const QStyle& style = *view.style();
    const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (table && (table->isColumnHidden(column) || table->isRowHidden(row))) continue;
            const QModelIndex index = model->index(row, column);
            const QRect cell = view.visualRect(index);
            if (!cell.isValid() || !cell.intersects(port.rect())) continue;
            const auto* delegate =
                qobject_cast<const QStyledItemDelegate*>(view.itemDelegateForIndex(index));
            if (!delegate) continue;
            QStyleOptionViewItem option;
            (view.*&ViewAccess::initViewItemOption)(&option);
            option.rect = cell;
            (delegate->*&DelegateAccess::initStyleOption)(&option, index);
            const QRect area = style.subElementRect(QStyle::SE_ItemViewItemText, &option, &view)
                                   .adjusted(margin, 0, -margin, 0);
            const bool wraps = option.features & QStyleOptionViewItem::WrapText;
            place({&port, QStringLiteral("%1[%2,%3]").arg(view.objectName()).arg(row).arg(column),
                   option.text, option.font, area,
                   int(option.displayAlignment) | (wraps ? Qt::TextWordWrap : Qt::TextSingleLine),
                   sightOfCell(port, scrolls(&view, Qt::Horizontal), scrolls(&view, Qt::Vertical),
                               cell),
                   option.textElideMode != Qt::ElideNone});
        }
    }
}

// Plain containers paint nothing of their own unless they fill their background.
bool isPlainContainer(const QWidget& widget) {
    const QMetaObject* type = widget.metaObject();
    const bool plain = type == &QWidget::staticMetaObject ||
                       (qobject_cast<const QFrame*>(&widget) &&
                        static_cast<const QFrame&>(widget).frameShape() == QFrame::NoFrame &&
                        !qobject_cast<const QAbstractScrollArea*>(&widget)) ||
                       widget.isWindow();
    return plain && !widget.autoFillBackground();
}

// A box the user types into or chooses from.
bool isEntryBox(const QWidget& widget) {
    return qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget);
}

void WindowCheck::ownCaption(const QWidget& widget, const PaintsOwnCaption& own) {
    if (qobject_cast<const QPushButton*>(&widget))
        cover(&widget, visiblePart(&widget));
    else if (const auto* box = qobject_cast<const QAbstractButton*>(&widget))
        cover(&widget, indicatorOf(*box) & visiblePart(&widget), Kind::Mark);
    const CaptionLayout caption = own.captionLayout();
    if (caption.area.isEmpty()) return;
    place({&widget, widget.objectName(), caption.text, caption.font, caption.area, caption.flags,
           visiblePart(&widget)});
}

void WindowCheck::collect(const QWidget& widget) {
    if (const auto* own = dynamic_cast<const PaintsOwnCaption*>(&widget))
        ownCaption(widget, *own);
    else if (const auto* l = qobject_cast<const QLabel*>(&widget))
        label(*l);
    else if (const auto* b = qobject_cast<const QAbstractButton*>(&widget))
        button(*b);
    else if (const auto* g = qobject_cast<const QGroupBox*>(&widget))
        groupBox(*g);
    else if (const auto* t = qobject_cast<const QTabBar*>(&widget))
        tabs(*t);
    else if (const auto* h = qobject_cast<const QHeaderView*>(&widget))
        header(*h);
    else if (const auto* v = qobject_cast<const QAbstractItemView*>(&widget))
        cells(*v);
    else if (!isPlainContainer(widget))
        cover(&widget, visiblePart(&widget), isEntryBox(widget) ? Kind::EntryBox : Kind::Area);
}

// True when `upper` is painted after `lower`: among the children of their nearest common
// ancestor, the one holding `upper` comes later. Neither may hold the other.
bool stackedAbove(const QWidget* upper, const QWidget* lower) {
    std::vector<const QWidget*> lowerChain;
    for (const QWidget* w = lower; w; w = w->parentWidget()) lowerChain.push_back(w);
    const QWidget* upperChild = nullptr;
    for (const QWidget* w = upper; w; upperChild = w, w = w->parentWidget()) {
        const auto found = std::find(lowerChain.begin(), lowerChain.end(), w);
        if (found == lowerChain.end()) continue;
        if (found == lowerChain.begin() || !upperChild) return false;  // one holds the other
        const QObjectList& children = w->children();
        return children.indexOf(upperChild) > children.indexOf(*(found - 1));
    }
    return false;
}

// Texts that another control, stacked above, paints over in part. Slivers of a pixel or two
// from rounded neighbours do not count; a text covered whole is a hidden one (a frame laid
// over another, a tag over its twin), not a cut one.
void WindowCheck::checkCovers() {
    std::vector<const Ink*> inSight;
    for (const Ink& ink : inks_) {
        const Cover* partial = nullptr;
        QRect cut;
        bool hidden = false;
        for (const Cover& cover : covers_) {
            const QRect overlap = ink.rect & cover.rect;
            if (overlap.width() < 2 || overlap.height() < 2 || cover.widget == ink.placed->owner ||
                !stackedAbove(cover.widget, ink.placed->owner))
                continue;
            hidden = hidden || overlap == ink.rect;
            if (!partial) {
                partial = &cover;
                cut = overlap;
            }
        }
        if (hidden)
            hidden_.insert(ink.placed->owner);
        else if (partial)
            fault(ink.placed->control, ink.placed->text,
                  QStringLiteral("covered by ") + partial->widget->objectName(), ink.rect.size(),
                  ink.rect.size() - cut.size());
        else
            inSight.push_back(&ink);
    }
    for (const Ink* ink : inSight)
        if (const Cover* next = touching(*ink))
            fault(ink->placed->control, ink->placed->text,
                  QStringLiteral("touches ") + next->widget->objectName(), ink->rect.size(),
                  ink->rect.size());
}

// Another text or a neighbour's box, both in sight, that comes closer to the ink than two
// pixels: antialiased, at scale 1.5 or on another screen, the text runs into it. The caption
// of a check box or option button keeps three pixels from an entry box beside it, whose frame is
// drawn inside its edge and whose text would read on from the caption; a label between boxes ("到",
// a unit) is read with them.
const WindowCheck::Cover* WindowCheck::touching(const Ink& ink) const {
    const QWidget* owner = ink.placed->owner;
    const bool caption =
        qobject_cast<const QCheckBox*>(owner) || qobject_cast<const QRadioButton*>(owner);
    for (const Cover& cover : covers_) {
        const double leastGap = cover.kind == Kind::Mark                  ? 2.0
                                : cover.kind == Kind::EntryBox && caption ? 3.0
                                                                          : 0.0;
        if (leastGap == 0.0 || hidden_.count(cover.widget) || cover.widget == owner ||
            cover.widget->isAncestorOf(owner) || owner->isAncestorOf(cover.widget))
            continue;
        const QRectF other(cover.rect);
        const double across =
            std::min(ink.exact.bottom(), other.bottom()) - std::max(ink.exact.top(), other.top());
        const double gap =
            std::max(other.left() - ink.exact.right(), ink.exact.left() - other.right());
        if (across >= 2 && gap < leastGap && gap > -2) return &cover;
    }
    return nullptr;
}

std::vector<ClippedText> WindowCheck::run() {
    QList<QWidget*> widgets = window_.findChildren<QWidget*>();
    for (const QWidget* widget : widgets)
        if (widget->window() == &window_ && widget->isVisibleTo(&window_) &&
            !widget->size().isEmpty() && !visiblePart(widget).isEmpty())
            collect(*widget);
    for (const Placed& placed : placed_) measure(placed);
    checkCovers();
    return std::move(out_);
}

}  // namespace

std::vector<ClippedText> clippedTexts(QWidget& window) { return WindowCheck(window).run(); }

QString describe(const std::vector<ClippedText>& clipped) {
    QString lines;
    for (const ClippedText& c : clipped)
        lines += QStringLiteral("%1 %2 \"%3\" %4: needs %5x%6, has %7x%8\n")
                     .arg(c.window, c.control, c.text, c.fault)
                     .arg(c.neededWidth)
                     .arg(c.neededHeight)
                     .arg(c.availableWidth)
                     .arg(c.availableHeight);
    return lines;
}
