#include "desktop/qt_boxes.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <optional>

#include "desktop/box_lines.h"
#include "desktop/geometry.h"
#include "storage/shown_name.h"

namespace {

// The window that opened a box: the one its parent stands in.
const QWidget* openerOf(const QWidget& box) {
    return box.parentWidget() ? box.parentWidget()->window() : nullptr;
}

// The margins of a window's frame once the window manager has put one around it: none before,
// nor while it frames the window, when the frame may cover a pixel at the window's corner.
std::optional<QMargins> realFrame(const QWidget& window) {
    const QMargins frame = frameMargins(window);
    if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 ||
        frame.bottom() < 0)
        return std::nullopt;
    return frame;
}

// The frame of the window that opened a box, which the box's own frame is taken to be as wide
// as until the window manager has framed the box.
QMargins openersFrame(const QWidget& box) {
    const QWidget* opener = openerOf(box);
    return (opener ? realFrame(*opener) : std::nullopt).value_or(QMargins());
}

// The work area of the opener's screen, where a box's frame may stand.
QRect workAreaOf(const QWidget& box) {
    const QWidget* opener = openerOf(box);
    return screenWorkArea(opener ? opener : &box);
}

// Where a box's client area may stand before it is shown: the work area less its frame.
QRect roomFor(const QWidget& box) { return workAreaOf(box).marginsRemoved(openersFrame(box)); }

// The size of a box Qt sized as `size`: no larger than the room, and as wide as its layout
// needs as far as the room allows, as Qt sizes a message box for the screen it knows, which
// may be narrower than the lines of its text.
QSize fittedSize(const QDialog& box, QSize size, const QRect& room) {
    const QLayout* layout = box.layout();
    const int needed = layout ? layout->totalMinimumSize().width() : 0;
    if (size.width() > room.width() || size.width() < needed) {
        size.setWidth(std::min(std::max(size.width(), needed), room.width()));
        if (layout && layout->hasHeightForWidth())
            size.setHeight(layout->totalHeightForWidth(size.width()));
    }
    return size.boundedTo(room.size());
}

// Where a shown box stands: centred over the window that opened it, frame over frame, and
// moved into the work area of that window's screen where it would stand out. It is decided
// once, when the box is shown, from figures that are real: the size the box's layout needs,
// and its frame once the window manager has framed it. Until then the window system may
// report a frame of a pixel, a frame not yet around the box, or the size the box was made
// with; through that, and through any later layout of its own, the box keeps its size and
// centre inside the work area.
class BoxPlace {
  public:
    void shown(QDialog& box) {
        size_ = fittedSize(box, box.size(), roomFor(box));
        reported_ = QSize();
        const QWidget* opener = openerOf(box);
        // Qt centred a box without an opener for the size it first had.
        centre_ = opener ? frameRect(*opener).center()
                         : box.geometry().marginsAdded(openersFrame(box)).center();
        placed_ = true;
        insisted_ = 0;
        standAt(box);
    }

    bool placed() const { return placed_; }

    // The size the box's layout needs now, at the centre decided.
    void laidOut(QDialog& box) {
        if (!placed_) return;
        size_ = fittedSize(box, size_, workAreaOf(box).marginsRemoved(keptFrame(box)));
        standAt(box);
    }

    // A move or a resize the window system reported, or an activation. Until the window
    // manager has framed the box where it was put, the box is put there again: what the
    // window system reports meanwhile may be of its past. Framed, the box is the user's to move.
    void reported(QDialog& box, bool bySystem) {
        if (!placed_) return;
        if (bySystem) reported_ = box.size();
        if (ownFrame(box) && keptFrame(box) == placedWith_) return;
        // A window manager that insists on its own figures has the last word.
        if (insisted_ < kInsist && standAt(box)) ++insisted_;
    }

  private:
    static constexpr int kInsist = 10;

    // The box's own frame once the window manager has put one around it at the box's size.
    // Qt measures the frame against the size the window system last reported, if any.
    std::optional<QMargins> ownFrame(const QDialog& box) const {
        const bool measured = box.size() == size_ && (!reported_.isValid() || reported_ == size_);
        return measured ? realFrame(box) : std::nullopt;
    }
    // The frame kept inside the work area: on each side the wider of the box's own and its
    // opener's. While the window manager frames the box, Qt may measure the box's own in a
    // frame not yet around it, narrower on one side and wider on the other.
    QMargins keptFrame(const QDialog& box) const {
        const QMargins own = ownFrame(box).value_or(QMargins());
        const QMargins opener = openersFrame(box);
        return QMargins(std::max(own.left(), opener.left()), std::max(own.top(), opener.top()),
                        std::max(own.right(), opener.right()),
                        std::max(own.bottom(), opener.bottom()));
    }

    // Whether the box had to move or change its size. It is centred as if its frame were as
    // wide as its opener's, for the reason above.
    bool standAt(QDialog& box) {
        if (box.minimumSize() != size_ || box.maximumSize() != size_) box.setFixedSize(size_);
        placedWith_ = keptFrame(box);
        const QRect room = workAreaOf(box).marginsRemoved(placedWith_);
        const QMargins centring = openersFrame(box);
        QRect outer(QPoint(), size_.grownBy(centring));
        outer.moveCenter(centre_);
        QRect place = outer.marginsRemoved(centring);
        // Flush with the room's right or bottom edge where it stands out, and with its left
        // or top edge before that.
        place.moveLeft(
            std::max(std::min(place.left(), room.right() + 1 - place.width()), room.left()));
        place.moveTop(
            std::max(std::min(place.top(), room.bottom() + 1 - place.height()), room.top()));
        if (place == box.geometry()) return false;
        box.setGeometry(place);
        return true;
    }

    QSize size_;
    QSize reported_;  // by the window system, last
    QPoint centre_;   // of the box's frame
    QMargins placedWith_;
    bool placed_ = false;
    int insisted_ = 0;
};

// A message or input box that stands where BoxPlace puts it.
template <class Dialog>
class PlacedBox final : public Dialog {
  public:
    using Dialog::Dialog;

  protected:
    bool event(QEvent* event) override {
        // Once the box is placed, a layout of its own keeps its size: Qt's message box would
        // size itself for its screen again, and the window manager would see it grow twice.
        if (event->type() == QEvent::LayoutRequest && place_.placed()) {
            const bool handled = this->QDialog::event(event);
            place_.laidOut(*this);
            QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
            return handled;
        }
        const bool handled = Dialog::event(event);
        const QEvent::Type type = event->type();
        const bool bySystem =
            event->spontaneous() && (type == QEvent::Move || type == QEvent::Resize);
        if (bySystem || type == QEvent::WindowActivate) place_.reported(*this, bySystem);
        return handled;
    }
    void showEvent(QShowEvent* event) override {
        Dialog::showEvent(event);
        place_.shown(*this);
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }

  private:
    BoxPlace place_;
};

// The default answer shows whole from its first character, the cursor after it, up to most
// of the room.
void fitEditToAnswer(QLineEdit& edit, const QString& answer, const QRect& room) {
    const QFontMetrics metrics = edit.fontMetrics();
    const int xWidth = metrics.horizontalAdvance(QLatin1Char('x'));
    // The edit's own size hint is 17 "x" wide plus its frame and margins.
    const int frame = edit.sizeHint().width() - 17 * xWidth;
    const int needed = metrics.horizontalAdvance(answer) + frame + xWidth;
    edit.setMinimumWidth(std::min(needed, room.width() * 4 / 5));
}

// The label shows the text in lines no wider than `width`, a marked name's up to `widest`,
// each whole: Qt's own breaking, which may cut a file name, never comes into play. The
// label's width is what its text needs, and a little more, as Qt measures a line to a
// fraction of a pixel.
void breakLabelText(QLabel& label, const QString& text, int width, int widest) {
    constexpr int kSlack = 2;
    const QFontMetricsF metrics(label.font());
    label.setTextFormat(Qt::PlainText);
    const QStringList lines = boxLines(text, metrics, width - kSlack, widest - kSlack);
    label.setText(lines.join(QLatin1Char('\n')));
    qreal longest = 0;
    for (const QString& line : lines) longest = std::max(longest, metrics.horizontalAdvance(line));
    const QMargins margins = label.contentsMargins();
    label.setMinimumWidth(int(std::ceil(longest)) + kSlack + margins.left() + margins.right() +
                          2 * label.margin());
}

// The widest the label may grow: the room less what stands beside it in its box, measured
// with the label as wide as the room.
int widestLabel(QDialog& box, QLabel& label, const QRect& room) {
    QLayout* layout = box.layout();
    if (!layout) return room.width();
    label.setMinimumWidth(room.width());
    layout->invalidate();
    const int beside = layout->totalMinimumSize().width() - room.width();
    label.setMinimumWidth(0);
    layout->invalidate();
    return room.width() - std::max(beside, 0);
}

// About forty characters, never more than half the room.
int readableWidth(const QLabel& label, const QRect& room) {
    return std::min(40 * label.fontMetrics().horizontalAdvance(QChar(0x4E2D)), room.width() / 2);
}

QMessageBox::Icon toQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            break;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

}  // namespace

// The box shows the text without the marks of its names, which only tell where it may
// break its lines.
std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, const QString& title, MsgIcon icon,
                                            MsgButtons buttons, QWidget* parent) {
    auto box = std::make_unique<PlacedBox<QMessageBox>>(parent);
    box->setObjectName(QStringLiteral("MsgBox"));
    box->setTextFormat(Qt::PlainText);
    box->setText(withoutNameMarks(text));
    box->setWindowTitle(title.isEmpty() ? defaultTitle() : withoutNameMarks(title));
    box->setIcon(toQt(icon));
    box->setStandardButtons(toQt(buttons));
    // Broken last, with the icon and the buttons in place beside and below the text.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QRect room = roomFor(*box);
        const int widest = widestLabel(*box, *label, room);
        breakLabelText(*label, text, std::min(readableWidth(*label, room), widest), widest);
        // A text too long for the screen in lines of a readable width takes the whole width.
        box->layout()->invalidate();
        if (box->layout()->totalMinimumSize().height() > room.height())
            breakLabelText(*label, text, widest, widest);
    }
    return box;
}

std::unique_ptr<QInputDialog> makeInputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText, QWidget* parent) {
    auto box = std::make_unique<PlacedBox<QInputDialog>>(parent);
    box->setObjectName(QStringLiteral("InputBox"));
    box->setWindowTitle(title.isEmpty() ? defaultTitle() : withoutNameMarks(title));
    const QString shown = withoutNameMarks(prompt);
    box->setLabelText(shown);
    const QString answer = withoutNameMarks(defaultText);
    box->setTextValue(answer);
    const QRect room = roomFor(*box);
    auto* edit = box->findChild<QLineEdit*>();
    if (edit) fitEditToAnswer(*edit, answer, room);
    // A prompt wider than a readable line breaks into lines as wide as the box.
    auto* label = box->findChild<QLabel*>();
    const int readable = label ? readableWidth(*label, room) : 0;
    if (label && label->fontMetrics().size(0, shown).width() > readable) {
        const int widest = widestLabel(*box, *label, room);
        const int width = std::min(std::max(readable, edit ? edit->minimumWidth() : 0), widest);
        breakLabelText(*label, prompt, width, widest);
        label->setFixedWidth(label->minimumWidth());
    }
    return box;
}

MsgResult messageResult(int exitCode, MsgButtons buttons) {
    switch (exitCode) {
        case QMessageBox::Ok:
            return MsgResult::Ok;
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        case QMessageBox::Retry:
            return MsgResult::Retry;
        default:
            return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    }
}
