/*
 * Stands in for the user: a question is answered at once from the queue the test filled for its
 * kind, and an empty queue gives a fixed answer instead of waiting. Where a call records what it
 * was asked, it does so before it takes the answer, so a test can check unanswered questions too.
 * The object is the installed service from construction to destruction, and its end does not put
 * back an earlier instance, so two must not overlap.
 */
#include "support/scripted_ui.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPrinter>
#include <utility>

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

// Answers that may be none come out one level deep: none for an empty queue as for a none. The
// value moves into a fresh optional: copied whole out of an optional of an optional, g++ 12 at
// -O1 takes an optional<QString> for a read of an uninitialised string.
template <typename T>
std::optional<T> takeOptional(std::deque<std::optional<T>>& queue) {
    std::optional<T> answer;
    if (!queue.empty()) {
        // A queued none is popped like a real answer: {none, "7"} cancels the first question and
        // answers the second with 7.
        if (queue.front()) answer.emplace(std::move(*queue.front()));
        queue.pop_front();
    }
    return answer;
}
}  // namespace

MsgResult ScriptedUi::message(const QString& text, const QString& title, MsgIcon icon,
                              MsgButtons buttons) {
    messages.push_back({withoutNameMarks(text), shownTitle(title), icon, buttons, text});
    // Runs before the answer is taken, so the callback may still queue the answer to this very
    // box. Its reference lasts only until another message is recorded.
    if (onMessage) onMessage(messages.back());
    if (auto answer = take(messageAnswers)) return *answer;
    return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

std::optional<QString> ScriptedUi::input(const QString& prompt, const QString& title,
                                         const QString& defaultText) {
    inputs.push_back(
        {withoutNameMarks(prompt), shownTitle(title), withoutNameMarks(defaultText), prompt});
    return takeOptional(inputAnswers);
}

QString ScriptedUi::openFile(const QString& title, const QString&, const QString&) {
    fileTitles << withoutNameMarks(title);
    return take(fileAnswers).value_or(QString());
}

QString ScriptedUi::saveFile(const QString& title, const QString&, const QString&) {
    fileTitles << withoutNameMarks(title);
    return take(fileAnswers).value_or(QString());
}

std::optional<QFont> ScriptedUi::chooseFont(const QFont&) { return takeOptional(fontAnswers); }

bool ScriptedUi::choosePrinter(QPrinter& printer) {
    // An empty queue counts as a refusal, which leaves the printer untouched.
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
    // The menu's own actions come first, then those owned by it or its submenus. An action may be
    // listed twice, but the return after the first match triggers it once.
    actions += menu.findChildren<QAction*>();
    for (QAction* action : actions) {
        // A disabled action cannot be chosen, so its name ends in nullptr, as an unknown one does.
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
