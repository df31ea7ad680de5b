#include "selection/selection_commands.h"

#include <QDateTime>

#include "common/main_window_api.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"
#include "selection/frmnmfind.h"
#include "selection/frmxhfw.h"
#include "selection/saved_selections.h"

namespace {

const QString kSaveSelectionTitle = QStringLiteral("选号结果保存");

// A typed whole number; Cancel and unreadable answers give 0.
int answerOrZero(const QString& prompt, const QString& title, const QString& defaultText) {
    const std::optional<QString> answer = ui().input(prompt, title, defaultText);
    return answer ? toInt16(*answer).value_or(0) : 0;
}

// The saved selection the user chooses in the picker, if any.
std::optional<SavedSelection> chosenSelection() {
    const int16_t idx = frmnmFind::choose();
    if (idx == 0 || !g.dbSave) return std::nullopt;
    try {
        return loadSelection(*g.dbSave, idx);
    } catch (const DbError& error) {
        ui().message(error.message(), QStringLiteral("数据库错误"), MsgIcon::Warning);
        return std::nullopt;
    }
}

}  // namespace

void frequencyCommand(MainWindowApi& picks, Frequency order, const std::vector<int>& positions) {
    const int n = answerOrZero(frequencyPrompt(order), frequencyTitle(order), QStringLiteral("2"));
    const RangeChoice range = frmXhfw::ask();
    if (!g.dbHistory) return;
    try {
        frequencyPick(*g.dbHistory, picks, positions, order, n, range, g.DrawCount);
    } catch (const DbError&) {
        // The commands show no message; picks made so far stay.
    }
}

void omissionCommand(MainWindowApi& picks, OmissionTest test) {
    const OmissionQuestion question = omissionQuestion(test);
    const std::optional<QString> answer =
        ui().input(question.prompt, question.title, question.defaultAnswer);
    // Cancel, or OK on an empty box, gives no bound: nothing is picked. (A bound of 0 would
    // pick every digit at the high end.)
    if (!answer || answer->trimmed().isEmpty() || !g.dbHistory) return;
    const int bound = toInt16(*answer).value_or(0);
    try {
        omissionPick(*g.dbHistory, picks, test, bound);
    } catch (const DbError&) {
        // Nothing is reported: without readable omissions nothing is picked.
    }
}

void saveSelectionCommand() {
    const std::optional<QString> name =
        ui().input(QStringLiteral("请输入本次选号结果的名字："), kSaveSelectionTitle,
                   timestampedName(QStringLiteral("选号保存于"), QDateTime::currentDateTime()));
    if (!name || name->isEmpty() || !g.dbSave) return;
    try {
        if (!saveSelection(*g.dbSave, *name))
            ui().message(QStringLiteral("保存的选号结果已满32767个，请先删除不再需要的选号结果。"),
                         kSaveSelectionTitle, MsgIcon::Information);
    } catch (const DbError& error) {
        ui().message(QStringLiteral("选号结果未能保存：") + error.message(), kSaveSelectionTitle,
                     MsgIcon::Warning);
    }
}

void recallSelectionCommand(MainWindowApi& picks) {
    if (const std::optional<SavedSelection> selection = chosenSelection())
        recallSelection(picks, *selection);
    frmnmFind::unload();  // the next recall lists the table as it then stands
}

void addSelectionCommand(MainWindowApi& picks) {
    if (const std::optional<SavedSelection> selection = chosenSelection())
        addSelection(picks, *selection);
}
