#include "desktop/ui_service.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "common/product.h"
#include "desktop/desktop_opener.h"
#include "desktop/opener_window.h"
#include "desktop/qt_boxes.h"
#include "storage/shown_name.h"

namespace {

QString& titleStore() {
    static QString title = kProductName;
    return title;
}

// The native dialogs of some desktops speak the system's language; Qt's own speak Chinese.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::DontUseNativeDialog;

class QtUi final : public UiService {
  public:
    // Every dialog stands over the window it was opened from, which is followed from the start.
    QtUi() { followActiveWindows(); }

    MsgResult message(const QString& text, const QString& title, MsgIcon icon,
                      MsgButtons buttons) override {
        const auto box = makeMessageBox(text, title, icon, buttons, openerWindow());
        return messageResult(box->exec(), buttons);
    }

    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        const auto box = makeInputBox(prompt, title, defaultText, openerWindow());
        if (box->exec() != QDialog::Accepted) return std::nullopt;
        return box->textValue();
    }

    QString openFile(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(
            openerWindow(), title.isEmpty() ? kOpenFileTitle : withoutNameMarks(title),
            withoutNameMarks(dir), withoutNameMarks(filter), nullptr, kFileDialogOptions);
    }

    QString saveFile(const QString& title, const QString& path, const QString& filter) override {
        return QFileDialog::getSaveFileName(
            openerWindow(), title.isEmpty() ? kSaveFileTitle : withoutNameMarks(title),
            withoutNameMarks(path), withoutNameMarks(filter), nullptr, kFileDialogOptions);
    }

    std::optional<QFont> chooseFont(const QFont& initial) override {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, openerWindow(), QString(),
                                                QFontDialog::DontUseNativeDialog);
        if (!ok) return std::nullopt;
        return font;
    }

    bool choosePrinter(QPrinter& printer) override {
        QPrintDialog dialog(&printer, openerWindow());
        // What is printed is all or the selection, never a range of pages.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection,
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

void setDefaultTitle(const QString& title) { titleStore() = title; }
QString defaultTitle() { return titleStore(); }
