#include "common/qt_boxes.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>

#include "common/geometry.h"

namespace {

// Where a box's client area may stand: the work area of its parent's screen less the frame
// the window manager adds, taken to be as wide as the parent's own until the box has one.
QRect roomFor(const QWidget& box) {
    const QWidget* parent = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    QMargins frame = frameMargins(box);
    if (frame.isNull() && parent) frame = frameMargins(*parent);
    return screenWorkArea(parent ? parent : &box).marginsRemoved(frame);
}

// A box Qt sized and placed: no larger than the room, and moved into it where it stands out.
void keepInside(QDialog& box) {
    const QRect room = roomFor(box);
    QSize size = box.size();
    if (size.width() > room.width()) {
        size.setWidth(room.width());
        if (box.layout() && box.layout()->hasHeightForWidth())
            size.setHeight(box.layout()->totalHeightForWidth(size.width()));
    }
    size = size.boundedTo(room.size());
    if (size != box.size()) box.setFixedSize(size);
    QRect place = box.geometry();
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

// A prompt longer than a readable line (about forty characters, never more than half the
// room) breaks into lines as wide as the box.
void wrapPrompt(QLabel& label, int boxWidth, const QRect& room) {
    const QFontMetrics metrics = label.fontMetrics();
    const int readable = std::min(40 * metrics.horizontalAdvance(QChar(0x4E2D)), room.width() / 2);
    if (metrics.size(0, label.text()).width() <= readable) return;
    label.setWordWrap(true);
    label.setFixedWidth(std::max(readable, boxWidth));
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

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, const QString& title, MsgIcon icon,
                                            MsgButtons buttons, QWidget* parent) {
    auto box = std::make_unique<FittedMessageBox>(parent);
    box->setObjectName(QStringLiteral("MsgBox"));
    box->setText(text);
    box->setWindowTitle(title.isEmpty() ? defaultTitle() : title);
    box->setIcon(toQt(icon));
    box->setStandardButtons(toQt(buttons));
    return box;
}

std::unique_ptr<QInputDialog> makeInputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText, QWidget* parent) {
    auto box = std::make_unique<FittedInputBox>(parent);
    box->setObjectName(QStringLiteral("InputBox"));
    box->setWindowTitle(title.isEmpty() ? defaultTitle() : title);
    box->setLabelText(prompt);
    box->setTextValue(defaultText);
    const QRect room = roomFor(*box);
    auto* edit = box->findChild<QLineEdit*>();
    if (edit) fitEditToAnswer(*edit, defaultText, room);
    if (auto* label = box->findChild<QLabel*>())
        wrapPrompt(*label, edit ? edit->minimumWidth() : 0, room);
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
