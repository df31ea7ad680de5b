/*
 * Paints chart marks, places value tags in user units and reports mouse clicks. setMarks stores
 * the marks and render draws them all into store_, from which paintEvent only copies. A new user
 * scale or size calls render again and moves every tag, since both depend on userToPixel. Pixels
 * in store_ count from inside the border, while toPixel counts from the box's own corner, because
 * the tags are child widgets of the box.
 */
#include "charts/chart_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "common/numbers.h"

namespace {
constexpr int kTagWidthTwips = 405;
constexpr int kTagHeightTwips = 135;
constexpr double kTagPoints = 6;

QPen markPen(const ChartMark& mark) {
    QPen pen(QColor::fromRgb(mark.colour), mark.width);
    pen.setCosmetic(true);  // widths are pixels whatever the scale
    // A point is drawn with the pen's cap, so the round cap makes the dot round.
    pen.setCapStyle(mark.kind == ChartMark::Dot ? Qt::RoundCap : Qt::SquareCap);
    return pen;
}
}  // namespace

void ChartLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void ChartLabel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void ChartLabel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

ChartBox::ChartBox(const QString& name, const QRectF& userScale, QWidget* parent)
    : QFrame(parent), user_(userScale) {
    setObjectName(name);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(2);
}

QColor ChartBox::background() const { return palette().color(QPalette::Button); }

void ChartBox::setUserScale(const QRectF& userScale) {
    if (userScale == user_) return;
    user_ = userScale;
    render();
    for (ChartTag* tag : tags_) placeTag(tag);
}

void ChartBox::setMarks(ChartMarks marks) {
    marks_ = std::move(marks);
    render();
}

// The user rectangle spans the inside's pixels edge to edge, so the bottom and right edges
// (value 0, the newest draw) fall on the last row and column rather than just outside.
QTransform ChartBox::userToPixel() const {
    const QSize inside = contentsRect().size();
    QTransform transform;
    // QTransform applies the last call first: a point is shifted to the origin, then scaled. An
    // inside 401 pixels wide over 40 units gives 400 / 40 = 10 pixels a unit, so the right edge
    // lands on column 400, the last one.
    transform.scale((inside.width() - 1) / user_.width(), (inside.height() - 1) / user_.height());
    transform.translate(-user_.left(), -user_.top());
    return transform;
}

QPointF ChartBox::toPixel(const QPointF& user) const {
    return contentsRect().topLeft() + userToPixel().map(user);
}

void ChartBox::render() {
    // At least one pixel each way, because a pixmap of zero size is null and cannot be painted on.
    const QSize inside = contentsRect().size().expandedTo(QSize(1, 1));
    if (store_.size() != inside) store_ = QPixmap(inside);
    store_.fill(background());
    if (!marks_.empty()) {
        QPainter painter(&store_);
        const QTransform transform = userToPixel();
        for (const ChartMark& mark : marks_) {
            painter.setPen(markPen(mark));
            if (mark.kind == ChartMark::Dot)
                painter.drawPoint(transform.map(mark.from));
            else
                painter.drawLine(transform.map(mark.from), transform.map(mark.to));
        }
    }
    update();
}

void ChartBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(contentsRect().topLeft(), store_);
}

void ChartBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    render();
    for (ChartTag* tag : tags_) placeTag(tag);
}

void ChartBox::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag, so no click follows.
    leftPressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ChartBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Qt sends the release to the widget that got the press even when the pointer has left it, so
    // the place is checked too.
    const bool click = leftPressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    leftPressed_ = false;
    emit mouseUp(event->button(), event->globalPosition().toPoint());
    if (click) emit clicked();
}

TagLabels ChartBox::addTagRow(const QString& array, QRgb colour, double firstPoints) {
    TagLabels row;
    const QSize size(twipsToPixels(kTagWidthTwips), twipsToPixels(kTagHeightTwips));
    for (int i = 0; i < kTagCount; ++i) {
        // The box owns the tag as its child; tags_ collects the tags of every row so that a new
        // scale or size can move them.
        auto* tag = new ChartTag(this);
        tag->setObjectName(QStringLiteral("%1(%2)").arg(array).arg(i));
        QFont font = tag->font();
        font.setPointSizeF(i == 0 ? firstPoints : kTagPoints);
        tag->setFont(font);
        tag->resize(size);
        tag->hide();
        row.push_back(tag);
        tags_.push_back(tag);
    }
    setTagColour(row, colour);
    return row;
}

// A tag whose place lies past the top or the bottom of the drawing surface stands inside it
// at that edge, whole, rather than cut by the border.
void ChartBox::placeTag(ChartTag* tag) const {
    QPoint at = toPixel({tag->left_, tag->top_}).toPoint();
    const QRect surface = contentsRect();
    // With a surface from y = 2 to 101 and a tag 9 pixels high, y is held to 2..93, and a tag at
    // 93 ends on row 101. Only y is limited; x stays where the scale puts it.
    at.setY(std::clamp(at.y(), surface.top(), surface.bottom() + 1 - tag->height()));
    tag->move(at);
}

void ChartBox::showTags(const TagLabels& row, const TagRow& tags) {
    for (int i = 0; i < kTagCount && i < int(row.size()); ++i) {
        ChartTag* tag = row[i];
        const ValueTag& value = tags[i];
        tag->setVisible(value.visible);
        // A hidden tag keeps its earlier text and place.
        if (!value.visible) continue;
        tag->setText(value.text);
        tag->left_ = value.left;
        tag->top_ = value.top;
        placeTag(tag);
    }
}

void ChartBox::setTagsVisible(const TagLabels& row, bool visible) {
    for (ChartTag* tag : row) tag->setVisible(visible);
}

void ChartBox::setTagColour(const TagLabels& row, QRgb colour) {
    for (ChartTag* tag : row) {
        QPalette palette = tag->palette();
        // QLabel draws its text in WindowText; the rest of the tag's palette stays as it was.
        palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
        tag->setPalette(palette);
    }
}

QFont chartTitleFont(double points) {
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(points);
    return font;
}

QCursor trendCursor() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(8, 8, 22, 22);
    painter.setPen(QPen(Qt::blue, 2));
    const QPoint line[] = {{10, 26}, {15, 18}, {19, 22}, {24, 12}, {28, 15}};
    painter.drawPolyline(line, 5);
    painter.setPen(QPen(Qt::green, 1));
    painter.drawLine(10, 22, 28, 14);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, 0, 6, 6);  // the pointing corner
    // Painting has to end before the pixmap is handed to the cursor.
    painter.end();
    // The hot spot (0, 0) is where the short diagonal starts, at the top-left corner.
    return QCursor(picture, 0, 0);
}
