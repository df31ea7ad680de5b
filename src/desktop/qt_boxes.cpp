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

#include "desktop/box_lines.h"
#include "desktop/geometry.h"
#include "storage/shown_name.h"

namespace {

// The window that opened a box: the one its parent stands in.
const QWidget* openerOf(const QWidget& box) {
    return box.parentWidget() ? box.parentWidget()->window() : nullptr;
}

// The frame the window manager adds around a box, taken to be as wide as its opener's own
// until the box has one.
QMargins frameOf(const QWidget& box) {
    const QWidget* opener = openerOf(box);
    const QMargins frame = frameMargins(box);
    return frame.isNull() && opener ? frameMargins(*opener) : frame;
}

// Where a box's client area may stand: the work area of its opener's screen less its frame.
QRect roomFor(const QWidget& box) {
    const QWidget* opener = openerOf(box);
    return screenWorkArea(opener ? opener : &box).marginsRemoved(frameOf(box));
}

// A box Qt sized: no larger than the room, centred over the window that opened it and moved
// into the room where it would stand out. Qt sizes a message box for the screen it knows,
// which may be narrower than the lines of its text: the box is as wide as its layout needs,
// as far as the room allows. Qt placed it for the size it first had, so it is centred here.
void keepInside(QDialog& box) {
    const QRect room = roomFor(box);
    QSize size = box.size();
    const QLayout* layout = box.layout();
    const int needed = layout ? layout->totalMinimumSize().width() : 0;
    if (size.width() > room.width() || size.width() < needed) {
        size.setWidth(std::min(std::max(size.width(), needed), room.width()));
        if (layout && layout->hasHeightForWidth())
            size.setHeight(layout->totalHeightForWidth(size.width()));
    }
    size = size.boundedTo(room.size());
    if (size != box.size()) box.setFixedSize(size);
    QRect place = box.geometry();
    if (const QWidget* opener = openerOf(box)) {
        const QMargins frame = frameOf(box);  // frame over frame
        QRect outer = place.marginsAdded(frame);
        outer.moveCenter(opener->frameGeometry().center());
        place = outer.marginsRemoved(frame);
    }
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - place.height()));
    if (place != box.geometry()) box.setGeometry(place);
}

class FittedMessageBox final : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    // Qt sizes the box for its screen as it is shown and whenever its layout changes: each
    // time it is kept inside the work area, without asking for another layout.
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible()) keepInsideOnce();
        return handled;
    }
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        keepInsideOnce();
    }

  private:
    void keepInsideOnce() {
        keepInside(*this);
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
};

class FittedInputBox final : public QInputDialog {
  public:
    using QInputDialog::QInputDialog;

  protected:
    void showEvent(QShowEvent* event) override {
        QInputDialog::showEvent(event);
        keepInside(*this);
    }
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
    auto box = std::make_unique<FittedMessageBox>(parent);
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
    auto box = std::make_unique<FittedInputBox>(parent);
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
