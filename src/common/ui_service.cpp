#include "common/ui_service.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "common/product.h"

namespace {

QString& titleStore() {
    static QString title = kProductName;
    return title;
}

QWidget* activeParent() { return QApplication::activeWindow(); }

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

    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(activeParent(), title.isEmpty() ? defaultTitle() : title, prompt,
                                  QLineEdit::Normal, defaultText, &ok);
        if (!ok) return std::nullopt;
        return answer;
    }

    QString openFile(const QString& title, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(activeParent(),
                                            title.isEmpty() ? kOpenFileTitle : title, dir, filter);
    }

    QString saveFile(const QString& title, const QString& path, const QString& filter) override {
        return QFileDialog::getSaveFileName(activeParent(),
                                            title.isEmpty() ? kSaveFileTitle : title, path, filter);
    }

    std::optional<QFont> chooseFont(const QFont& initial) override {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, activeParent());
        if (!ok) return std::nullopt;
        return font;
    }

    bool choosePrinter(QPrinter& printer) override {
        QPrintDialog dialog(&printer, activeParent());
        // What is printed is all or the selection, never a range of pages.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection,
                         printer.printRange() == QPrinter::Selection);
        return dialog.exec() == QDialog::Accepted;
    }

    void beep() override { QApplication::beep(); }

    QAction* popup(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }

    int showModal(QDialog& dialog) override { return dialog.exec(); }

    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

  private:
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
        return QMessageBox::NoIcon;
    }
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
