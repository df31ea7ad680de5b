/*
 * Gives the program one access point, ui(), for message boxes, input, file, font and print
 * dialogs, menus, the beep and opening URLs. ui() returns the service set by setUiService or, when
 * there is none, a built-in one that shows real Qt dialogs. Those dialogs block until the user
 * answers and take the active window as parent. Message and input boxes without a title of their
 * own use a shared default title, which can be changed at run time.
 */
#include "common/ui_service.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include "common/desktop_opener.h"
#include "common/product.h"

namespace {

// Built on first use from the product name; the reference lets setDefaultTitle and defaultTitle
// work on the same string.
QString& titleStore() {
    static QString title = kProductName;
    return title;
}

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* activeParent() { return QApplication::activeWindow(); }

// The native dialogs of some desktops speak the system's language; Qt's own speak Chinese.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::DontUseNativeDialog;

class QtUi final : public UiService {
  public:
    MsgResult message(const QString& text, const QString& title, MsgIcon icon,
                      MsgButtons buttons) override {
        QMessageBox box(activeParent());
        box.setText(text);
        box.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
        box.setIcon(toQt(icon));
        switch (buttons) {
            case MsgButtons::Ok:
                box.setStandardButtons(QMessageBox::Ok);
                break;
            case MsgButtons::OkCancel:
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                break;
            case MsgButtons::YesNo:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                break;
            case MsgButtons::YesNoCancel:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
            case MsgButtons::RetryCancel:
                box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
                break;
        }
        // The button pressed becomes the result. Cancel has no case of its own and arrives at the
        // default, where a box with only an Ok button still answers Ok, so its callers never have
        // to handle Cancel.
        switch (box.exec()) {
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

    // Cancelling gives nullopt, while accepting an empty field gives an empty string, so callers
    // can tell the two apart. The box is fitted after its text is set, because the width is
    // measured from that text.
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        QInputDialog box(activeParent());
        box.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
        box.setLabelText(prompt);
        box.setTextValue(defaultText);
        fitToText(box);
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    }

    // An empty result means the user cancelled; the same holds for saveFile.
    QString openFile(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(activeParent(),
                                            title.isEmpty() ? kOpenFileTitle : title, dir, filter,
                                            nullptr, kFileDialogOptions);
    }

    QString saveFile(const QString& title, const QString& path, const QString& filter) override {
        return QFileDialog::getSaveFileName(activeParent(),
                                            title.isEmpty() ? kSaveFileTitle : title, path, filter,
                                            nullptr, kFileDialogOptions);
    }

    std::optional<QFont> chooseFont(const QFont& initial) override {
        bool ok = false;
        // On cancel getFont still returns a font, the initial one, so only `ok` shows whether the
        // user made a choice.
        const QFont font = QFontDialog::getFont(&ok, initial, activeParent(), QString(),
                                                QFontDialog::DontUseNativeDialog);
        if (!ok) return std::nullopt;
        return font;
    }

    bool choosePrinter(QPrinter& printer) override {
        QPrintDialog dialog(&printer, activeParent());
        // What is printed is all or the selection, never a range of pages.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        // The selection is offered only when the caller has already set the printer's range to
        // Selection before the call.
        dialog.setOption(QAbstractPrintDialog::PrintSelection,
                         printer.printRange() == QPrinter::Selection);
        return dialog.exec() == QDialog::Accepted;
    }

    void beep() override { QApplication::beep(); }

    // Returns the action chosen, or null when the menu is closed without a choice.
    QAction* popup(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }

    int showModal(QDialog& dialog) override { return dialog.exec(); }

    bool openUrl(const QUrl& url) override { return openWithDesktop(url); }

  private:
    // The box is as wide as its text, the default answer whole from its first character,
    // up to most of the screen.
    static void fitToText(QInputDialog& box) {
        auto* edit = box.findChild<QLineEdit*>();
        if (!edit) return;
        const QFontMetrics metrics = edit->fontMetrics();
        const int xWidth = metrics.horizontalAdvance(QLatin1Char('x'));
        // The edit's own size hint is 17 "x" wide plus its frame and margins, the cursor
        // wants one more "x".
        const int frame = edit->sizeHint().width() - 17 * xWidth;
        // For example, with an "x" 8 wide and a size hint of 150, the frame is 150 - 136 = 14; a
        // text 400 wide then needs 400 + 14 + 8 = 422.
        const int needed = metrics.horizontalAdvance(box.textValue()) + frame + xWidth;
        const QScreen* screen = box.screen();
        // A screen 1920 wide caps the edit at 1536. When no screen is known, the cap equals the
        // need and so has no effect.
        const int most = screen ? screen->availableGeometry().width() * 4 / 5 : needed;
        // Only the minimum is set, so the layout may still make the edit wider.
        edit->setMinimumWidth(std::min(needed, most));
    }

    static QMessageBox::Icon toQt(MsgIcon icon) {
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
        // Reached by None and by a value outside the enumeration, so the box is shown without an
        // icon.
        return QMessageBox::NoIcon;
    }
};

// Not owned: whoever installs a service must keep it alive until another one, or null, is
// installed.
UiService* installed = nullptr;

}  // namespace

// The choice is made on each call, so a reference kept from before setUiService still leads to the
// earlier service. Call ui() afresh for each use.
UiService& ui() {
    static QtUi qtUi;
    return installed ? *installed : qtUi;
}

// Null brings the built-in Qt service back.
void setUiService(UiService* service) { installed = service; }

// Affects boxes opened from now on; one already showing keeps the title it was given.
void setDefaultTitle(const QString& title) { titleStore() = title; }
QString defaultTitle() { return titleStore(); }
