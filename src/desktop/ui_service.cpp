#include "desktop/ui_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "desktop/desktop_opener.h"
#include "desktop/opener_window.h"
#include "desktop/qt_boxes.h"
#include "storage/shown_name.h"

namespace {

// The native dialogs of some desktops speak the system's language; Qt's own speak Chinese.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::DontUseNativeDialog;

// A dialog the service made as a child of the opener window. The opener may go while the
// dialog runs (a window closed by a timer or a queued deletion meanwhile) and take the
// dialog with it, so it is held by a guard, never deleted twice, and then reads as
// cancelled. Qt's own static dialog functions hold theirs on the stack: the service never
// uses them.
template <class D>
class OpenedDialog {
  public:
    explicit OpenedDialog(std::unique_ptr<D> dialog) : dialog_(dialog.release()) {}
    ~OpenedDialog() { delete dialog_.data(); }
    OpenedDialog(const OpenedDialog&) = delete;
    OpenedDialog& operator=(const OpenedDialog&) = delete;

    // Its result code, QDialog::Rejected when it went with its opener.
    int exec() {
        const int code = dialog_->exec();
        return dialog_ ? code : int(QDialog::Rejected);
    }
    // Whether it closed without the user: it went with its opener, or it still shows because
    // its loop was ended from outside (QCoreApplication::exit ends every loop, and a loop
    // started while the application is ending returns at once).
    bool closedUnanswered() const { return !dialog_ || dialog_->isVisible(); }
    D* operator->() const { return dialog_.data(); }

  private:
    QPointer<D> dialog_;
};

// The file chosen in Qt's own file dialog, opening or saving, or an empty text.
QString chosenFile(QFileDialog::AcceptMode mode, const QString& title, const QString& start,
                   const QString& filter) {
    OpenedDialog dialog(std::make_unique<QFileDialog>(openerWindow(), withoutNameMarks(title),
                                                      withoutNameMarks(start),
                                                      withoutNameMarks(filter)));
    dialog->setOptions(kFileDialogOptions);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog->selectedFiles().value(0);
}

// Whether the application was told to quit while a box was up (QCoreApplication::quit, or the
// session manager ending the session): the quit closes every window, and a box closed so reads
// as answered by its escape button.
class QuitWatch final : public QObject {
  public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    QuitWatch(const QuitWatch&) = delete;
    QuitWatch& operator=(const QuitWatch&) = delete;

    bool seen() const { return seen_ || QCoreApplication::closingDown(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) seen_ = true;
        return false;
    }

  private:
    bool seen_ = false;
};

class QtUi final : public UiService {
  public:
    // Every dialog stands over the window it was opened from, which is followed from the start.
    QtUi() { followActiveWindows(); }

    MsgResult message(const QString& text, const QString& title, MsgIcon icon,
                      MsgButtons buttons) override {
        const QuitWatch quit;
        OpenedDialog box(makeMessageBox(text, title, icon, buttons, openerWindow()));
        const int code = box.exec();
        if (box.closedUnanswered() || quit.seen()) return MsgResult::Unanswered;
        return messageResult(code, buttons);
    }

    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        OpenedDialog box(makeInputBox(prompt, title, defaultText, openerWindow()));
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box->textValue();
    }

    QString openFile(const QString& title, const QString& dir, const QString& filter) override {
        return chosenFile(QFileDialog::AcceptOpen, title.isEmpty() ? kOpenFileTitle : title, dir,
                          filter);
    }

    QString saveFile(const QString& title, const QString& path, const QString& filter) override {
        return chosenFile(QFileDialog::AcceptSave, title.isEmpty() ? kSaveFileTitle : title, path,
                          filter);
    }

    std::optional<QFont> chooseFont(const QFont& initial) override {
        OpenedDialog dialog(std::make_unique<QFontDialog>(initial, openerWindow()));
        dialog->setOption(QFontDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog->selectedFont();
    }

    bool choosePrinter(QPrinter& printer) override {
        OpenedDialog dialog(std::make_unique<QPrintDialog>(&printer, openerWindow()));
        // What is printed is all or the selection, never a range of pages.
        dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog->setOption(QAbstractPrintDialog::PrintSelection,
                          printer.printRange() == QPrinter::Selection);
        return dialog.exec() == QDialog::Accepted;
    }

    void beep() override { QApplication::beep(); }

    QAction* popup(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }

    int showModal(QDialog& dialog) override {
        const ShownOverOpener over(dialog, openerWindow());
        return dialog.exec();
    }

    bool openUrl(const QUrl& url) override { return openWithDesktop(url); }
};

UiService* installed = nullptr;

}  // namespace

UiService& ui() {
    static QtUi qtUi;
    return installed ? *installed : qtUi;
}

void setUiService(UiService* service) { installed = service; }
