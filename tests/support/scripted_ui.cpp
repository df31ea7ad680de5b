#include "support/scripted_ui.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPrinter>

#include "storage/shown_name.h"

ScriptedUi::ScriptedUi() { setUiService(this); }
ScriptedUi::~ScriptedUi() { setUiService(nullptr); }

namespace {
QString shownTitle(const QString& title) {
    return title.isEmpty() ? defaultTitle() : withoutNameMarks(title);
}

template <typename T>
std::optional<T> take(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = queue.front();
    queue.pop_front();
    return value;
}
}  // namespace

MsgResult ScriptedUi::message(const QString& text, const QString& title, MsgIcon icon,
                              MsgButtons buttons) {
    messages.push_back({withoutNameMarks(text), shownTitle(title), icon, buttons, text});
    if (onMessage) onMessage(messages.back());
    if (auto answer = take(messageAnswers)) return *answer;
    return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

std::optional<QString> ScriptedUi::input(const QString& prompt, const QString& title,
                                         const QString& defaultText) {
    inputs.push_back(
        {withoutNameMarks(prompt), shownTitle(title), withoutNameMarks(defaultText), prompt});
    if (auto answer = take(inputAnswers)) return *answer;
    return std::nullopt;
}

QString ScriptedUi::openFile(const QString& title, const QString&, const QString&) {
    fileTitles << withoutNameMarks(title);
    return take(fileAnswers).value_or(QString());
}

QString ScriptedUi::saveFile(const QString& title, const QString&, const QString&) {
    fileTitles << withoutNameMarks(title);
    return take(fileAnswers).value_or(QString());
}

std::optional<QFont> ScriptedUi::chooseFont(const QFont&) {
    if (auto answer = take(fontAnswers)) return *answer;
    return std::nullopt;
}

bool ScriptedUi::choosePrinter(QPrinter& printer) {
    const bool accepted = take(printerAnswers).value_or(false);
    if (accepted && !printerPdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerPdfFile);
    }
    return accepted;
}

QAction* ScriptedUi::popup(QMenu& menu, const QPoint&) {
    popupsShown << menu.objectName();
    const QString name = take(popupAnswers).value_or(QString());
    if (name.isEmpty()) return nullptr;
    // Like QMenu::exec: the chosen action is triggered, then returned.
    QList<QAction*> actions = menu.actions();
    actions += menu.findChildren<QAction*>();
    for (QAction* action : actions) {
        if (action->objectName() != name || !action->isEnabled()) continue;
        action->trigger();
        return action;
    }
    return nullptr;
}

int ScriptedUi::showModal(QDialog& dialog) {
    modalsShown << dialog.objectName();
    if (onModal) return onModal(dialog);
    return QDialog::Rejected;
}

bool ScriptedUi::openUrl(const QUrl& url) {
    openedUrls.push_back(url);
    return take(openUrlAnswers).value_or(true);
}
