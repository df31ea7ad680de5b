#pragma once
// A UiService for tests: answers come from queues the test fills, everything shown is
// recorded. An unexpected question (empty queue) gets the neutral answer: OK/Cancel -> the
// first button for Ok, Cancel otherwise; input -> Cancel; file dialogs -> cancelled.
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "desktop/ui_service.h"

class ScriptedUi final : public UiService {
  public:
    // Texts as the user reads them, without the marks of their names; the marked text as
    // its writer gave it, to see which names it marked.
    struct Shown {
        QString text;
        QString title;
        MsgIcon icon;
        MsgButtons buttons;
        QString markedText;
    };
    struct Asked {
        QString prompt;
        QString title;
        QString defaultText;
        QString markedPrompt;
    };

    ScriptedUi();            // installs itself
    ~ScriptedUi() override;  // restores the Qt service

    // Scripted answers, taken in order. MsgResult::Unanswered stands for a box the program's end
    // closed under the user.
    std::deque<MsgResult> messageAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;
    std::deque<std::optional<QFont>> fontAnswers;
    std::deque<bool> printerAnswers;
    // Where an accepted print dialog sends the pages: this PDF file; empty for the printer.
    QString printerPdfFile;
    std::deque<QString> popupAnswers;  // objectName of the action to choose; "" for none
    std::deque<bool> openUrlAnswers;   // whether a desktop program opened it; true when empty
    // Runs when a modal window would be shown; returns its result code. Default: close it.
    std::function<int(QDialog&)> onModal;
    // Runs as each message box is shown, once it is recorded.
    std::function<void(const Shown&)> onMessage;

    // What was shown.
    std::vector<Shown> messages;
    std::vector<Asked> inputs;
    QStringList fileTitles;
    std::vector<QUrl> openedUrls;
    QStringList modalsShown;  // objectNames
    QStringList popupsShown;  // objectNames of the menus
    int beeps = 0;

    MsgResult message(const QString& text, const QString& title, MsgIcon icon,
                      MsgButtons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& path, const QString& filter) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    bool choosePrinter(QPrinter& printer) override;
    void beep() override { ++beeps; }
    QAction* popup(QMenu& menu, const QPoint& globalPos) override;
    int showModal(QDialog& dialog) override;
    bool openUrl(const QUrl& url) override;

    QString lastMessage() const { return messages.empty() ? QString() : messages.back().text; }
};
