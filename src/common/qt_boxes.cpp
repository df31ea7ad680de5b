#include "common/qt_boxes.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <vector>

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
// Qt sizes a message box for the screen it knows, which may be narrower than the lines of
// its text: the box is as wide as its layout needs, as far as the room allows.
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

// Chinese characters, their punctuation and full-width forms: a line may break between two
// of them.
bool isCjk(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF);
}

// No line begins with a closing mark, none ends with an opening one.
bool closes(QChar c) { return QStringLiteral("，。、：；！？）」』》〉】〕”’…").contains(c); }
bool opens(QChar c) { return QStringLiteral("（「『《〈【〔“‘").contains(c); }

// Where a line may break inside a run of characters without spaces: between two Chinese
// characters, and after a closing mark ("，", "：") whatever follows; but Han characters that
// begin a file name or a path ("新用户1.mdb", ".../新用户1/...") stay together: those followed,
// without a space or a mark, by other characters with a letter or digit among them.
std::vector<bool> breaksBefore(const QString& word) {
    const qsizetype n = word.size();
    std::vector<bool> startsName(n, false);
    for (qsizetype i = 0; i < n;) {
        if (isCjk(word[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool named = false;
        for (; end < n && !isCjk(word[end]); ++end) named = named || word[end].isLetterOrNumber();
        for (qsizetype k = i - 1; named && k >= 0 && word[k].script() == QChar::Script_Han; --k)
            startsName[k] = true;
        i = end;
    }
    std::vector<bool> breaks(n, false);
    for (qsizetype i = 1; i < n; ++i)
        breaks[i] =
            isCjk(word[i - 1]) && isCjk(word[i])
                ? !(startsName[i - 1] && startsName[i]) && !closes(word[i]) && !opens(word[i - 1])
                : closes(word[i - 1]);
    return breaks;
}

// A text broken into lines no wider than `width`, only at spaces and between Chinese
// characters, so that a path or a file name is never cut: a name longer than the line gets
// a line of its own, broken where the line ends, the one place left. Lines the text already
// has stay.
QStringList breakIntoLines(const QString& text, const QFontMetricsF& metrics, qreal width) {
    const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        // Each piece after the gap before it (spaces, or nothing between Chinese characters).
        const auto place = [&](const QString& gap, const QString& piece) {
            if (!line.isEmpty() && fits(line + gap + piece)) {
                line += gap + piece;
                return;
            }
            QString rest = line.isEmpty() ? gap + piece : piece;  // a paragraph's indent stays
            if (!line.isEmpty()) lines << line;
            while (!fits(rest)) {
                qsizetype cut = 1;
                while (cut < rest.size() && fits(rest.left(cut + 1))) ++cut;
                if (cut > 1 && rest[cut - 1].isHighSurrogate()) --cut;
                lines << rest.left(cut);
                rest = rest.mid(cut);
            }
            line = rest;
        };
        for (qsizetype at = 0; at < paragraph.size();) {
            const qsizetype gapStart = at;
            while (at < paragraph.size() && paragraph[at].isSpace()) ++at;
            const QString gap = paragraph.mid(gapStart, at - gapStart);
            const qsizetype wordStart = at;
            while (at < paragraph.size() && !paragraph[at].isSpace()) ++at;
            const QString word = paragraph.mid(wordStart, at - wordStart);
            const std::vector<bool> breaks = breaksBefore(word);
            qsizetype from = 0;
            for (qsizetype i = 1; i <= word.size(); ++i) {
                if (i == word.size() || breaks[i]) {
                    place(from == 0 ? gap : QString(), word.mid(from, i - from));
                    from = i;
                }
            }
        }
        lines << line;
    }
    return lines;
}

// The label shows the text in lines no wider than `width`, each whole: Qt's own breaking,
// which may cut a file name, never comes into play. The label's width is what its text
// needs, and a little more, as Qt measures a line to a fraction of a pixel.
void breakLabelText(QLabel& label, const QString& text, int width) {
    constexpr int kSlack = 2;
    const QFontMetricsF metrics(label.font());
    label.setTextFormat(Qt::PlainText);
    const QStringList lines = breakIntoLines(text, metrics, width - kSlack);
    label.setText(lines.join(QLatin1Char('\n')));
    qreal widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    const QMargins margins = label.contentsMargins();
    label.setMinimumWidth(int(std::ceil(widest)) + kSlack + margins.left() + margins.right() +
                          2 * label.margin());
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

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, const QString& title, MsgIcon icon,
                                            MsgButtons buttons, QWidget* parent) {
    auto box = std::make_unique<FittedMessageBox>(parent);
    box->setObjectName(QStringLiteral("MsgBox"));
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        breakLabelText(*label, text, readableWidth(*label, roomFor(*box)));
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
    // A prompt wider than a readable line breaks into lines as wide as the box.
    auto* label = box->findChild<QLabel*>();
    const int readable = label ? readableWidth(*label, room) : 0;
    if (label && label->fontMetrics().size(0, prompt).width() > readable) {
        const int width = std::max(readable, edit ? edit->minimumWidth() : 0);
        breakLabelText(*label, prompt, width);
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
