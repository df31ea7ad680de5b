#pragma once
// Everything that talks to the user or the desktop goes through this service: message and
// input boxes, file, font and print dialogs, the beep, pop-up menus, showing the program's
// own modal windows and opening files or addresses. The program uses the Qt dialogs; tests
// install a ScriptedUi that answers from a script and records what was shown. Texts may mark
// the paths and names they hold (shown_name.h): no mark reaches what the user sees.
#include <QFont>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <optional>

#include "desktop/message_terms.h"

class QAction;
class QDialog;
class QMenu;
class QPrinter;
class QWidget;

// Titles of the file dialogs whose command names none of its own.
inline const QString kOpenFileTitle = QStringLiteral("打开");
inline const QString kSaveFileTitle = QStringLiteral("保存");

class UiService {
  public:
    virtual ~UiService() = default;

    // An empty title shows the program's title. MsgResult::Unanswered where the box closed
    // without the user's answer: the program is ending, or the window it stood over went.
    virtual MsgResult message(const QString& text, const QString& title = QString(),
                              MsgIcon icon = MsgIcon::None,
                              MsgButtons buttons = MsgButtons::Ok) = 0;
    // The answer typed, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = QString(),
                                         const QString& defaultText = QString()) = 0;
    // The chosen file, or an empty text when cancelled. An empty title shows kOpenFileTitle or
    // kSaveFileTitle.
    virtual QString openFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& path, const QString& filter) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    virtual bool choosePrinter(QPrinter& printer) = 0;
    virtual void beep() = 0;
    // Pops the menu up at a global position; returns the chosen action or null.
    virtual QAction* popup(QMenu& menu, const QPoint& globalPos) = 0;
    // Shows one of the program's own windows modally; returns its result code.
    virtual int showModal(QDialog& dialog) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
};

// The service in force (the Qt one unless a test installed another).
UiService& ui();
// Installs a service; null restores the Qt one. The caller keeps ownership.
void setUiService(UiService* service);
