/*
 * Stores a list of pick steps and replays it on the picks. A static table maps each cmd to its
 * texts and to an action with parameters; runTemplate passes the stored steps one by one to
 * runStep, which looks up the cmd and calls the frequency, omission or saved-selection code. A
 * kind's place in that table is its cmd, so the order in which buildKinds adds kinds is tied to
 * the numbers stored in [Xhmb]. Grid rows are matched to table rows by rowid order, not by Idx.
 */
#include "selection/selection_template.h"

#include <QSqlQuery>

#include "selection/saved_selections.h"

namespace {

// Gives cmd 0 (high) and cmd 1 (low). The walk covers positions 1 to 3; the omission test is a
// filler that the FrequencyWalk branch does not read.
StepKind allPositions(Frequency order) {
    const bool high = order == Frequency::High;
    return {high ? QStringLiteral("选择各位高频号码") : QStringLiteral("选择各位低频号码"),
            high ? QStringLiteral("各位多个高频号码") : QStringLiteral("各位多个低频号码"),
            frequencyTitle(order),
            QStringLiteral("10"),
            frequencyPrompt(order, QStringLiteral("所有位")),
            StepAction::FrequencyWalk,
            order,
            OmissionTest::AtLeast,
            1,
            3};
}

// Gives cmd 2 (at least) and cmd 3 (at most). The order and the two zero positions are fillers,
// unread by the Omission branch.
StepKind omission(OmissionTest test) {
    const QString item = test == OmissionTest::AtLeast ? QStringLiteral("选择遗漏高次号码")
                                                       : QStringLiteral("选择遗漏低次号码");
    const OmissionQuestion question = omissionQuestion(test);
    return {item,
            item,
            question.title,
            question.defaultAnswer,
            question.prompt,
            StepAction::Omission,
            Frequency::High,
            test,
            0,
            0};
}

// Kinds 5..18: position 1 + (cmd - 5) / 2, odd kinds high frequency.
StepKind onePosition(int cmd) {
    // The integer division pairs the kinds: cmd 9 and cmd 10 both give position 3, high then low,
    // and cmd 18 gives 1 + 13 / 2 = 7.
    const int position = 1 + (cmd - 5) / 2;
    const Frequency order = cmd % 2 ? Frequency::High : Frequency::Low;
    const QString n = QString::number(position);
    const QString high = order == Frequency::High ? QStringLiteral("高频") : QStringLiteral("低频");
    // The position-3 low-frequency prompt reads "3有位", as the window has always shown it.
    const QString where = cmd == 10 ? QStringLiteral("3有位") : n + QStringLiteral("位");
    // Cmds 11 to 18 give positions 4 to 7. They keep their texts, so stored steps of these kinds
    // can still be shown, but running them changes nothing.
    const bool played = position <= 3;
    return {QStringLiteral("选择") + n + QStringLiteral("位") + high + QStringLiteral("号码"),
            n + QStringLiteral("位多个") + high + QStringLiteral("号码"),
            frequencyTitle(order),
            QStringLiteral("10"),
            frequencyPrompt(order, where),
            played ? StepAction::FrequencyWalk : StepAction::Nothing,
            order,
            OmissionTest::AtLeast,
            played ? position : 0,
            played ? position : 0};
}

std::vector<StepKind> buildKinds() {
    std::vector<StepKind> kinds{allPositions(Frequency::High), allPositions(Frequency::Low),
                                omission(OmissionTest::AtLeast), omission(OmissionTest::AtMost)};
    // Must land at index 4, the value of kSavedSelectionKind.
    kinds.push_back({QStringLiteral("添加历史选号号码"),
                     QStringLiteral("添加历史选号号码"),
                     {},
                     {},
                     {},
                     StepAction::SavedSelection});
    // Five kinds are already in place, so index and cmd agree from here on. The loop brings the
    // size to kStepKindCount, which the range checks on cmd rely on.
    for (int cmd = 5; cmd < kStepKindCount; ++cmd) kinds.push_back(onePosition(cmd));
    return kinds;
}

void runStep(const TemplateStep& step, Database* history, Database* save, MainWindowApi& picks) {
    // The cmd comes from a table row and may be any integer, so it is checked before it is used as
    // an index.
    if (step.cmd < 0 || step.cmd >= kStepKindCount) return;
    const StepKind& kind = stepKinds()[step.cmd];
    switch (kind.action) {
        case StepAction::FrequencyWalk:
            if (!history) return;
            // Each position is ranked and picked before the next is read. Kinds for a single
            // position have equal bounds and pass once.
            for (int p = kind.firstPosition; p <= kind.lastPosition; ++p)
                rankingWalk(picks, p, step.nmb,
                            rankDigits(*history, RankSource::Gailv, p, kind.order));
            return;
        case StepAction::Omission:
            if (history) omissionPick(*history, picks, kind.test, step.nmb);
            return;
        case StepAction::SavedSelection:
            // An nmb of 0 stands for no saved selection. An idx whose row has since been deleted
            // also leaves the picks alone.
            if (step.nmb == 0 || !save) return;
            if (const auto selection = loadSelection(*save, step.nmb))
                addSelection(picks, *selection);
            return;
        case StepAction::Nothing:
            return;
    }
}

}  // namespace

const std::vector<StepKind>& stepKinds() {
    // Built on the first call and kept until the program ends, so references into it stay valid.
    static const std::vector<StepKind> kinds = buildKinds();
    return kinds;
}

QString stepGridText(int cmd) {
    if (cmd < 0 || cmd >= kStepKindCount) return {};
    return stepKinds()[cmd].gridText;
}

std::vector<TemplateStep> readTemplate(Database& filnum) {
    std::vector<TemplateStep> steps;
    QSqlQuery query =
        filnum.exec(QStringLiteral("SELECT [Idx],[cmd],[nmb] FROM [Xhmb] ORDER BY rowid"));
    while (query.next())
        steps.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()});
    return steps;
}

void appendStep(Database& filnum, int cmd, int nmb) {
    // The last row's Idx serves as the highest because deleteStepAt renumbers in the same rowid
    // order.
    const int last =
        filnum.scalar(QStringLiteral("SELECT [Idx] FROM [Xhmb] ORDER BY rowid DESC LIMIT 1"))
            .toInt();
    filnum.run(QStringLiteral("INSERT INTO [Xhmb]([Idx],[cmd],[nmb]) VALUES(?,?,?)"),
               {last + 1, cmd, nmb});
}

void deleteStepAt(Database& filnum, int gridRow) {
    Database::Transaction transaction(filnum);
    // The rowids are all collected before the table changes; entry k - 1 belongs to grid row k.
    std::vector<qint64> rowids;
    QSqlQuery rows = filnum.exec(QStringLiteral("SELECT rowid FROM [Xhmb] ORDER BY rowid"));
    while (rows.next()) rowids.push_back(rows.value(0).toLongLong());
    if (gridRow >= 1 && gridRow <= static_cast<int>(rowids.size())) {
        // With rowids 4, 7 and 9, grid row 2 deletes 7. Erasing it here too leaves 4 and 9 to be
        // renumbered 1 and 2.
        filnum.run(QStringLiteral("DELETE FROM [Xhmb] WHERE rowid = ?"), {rowids[gridRow - 1]});
        rowids.erase(rowids.begin() + (gridRow - 1));
    }
    Statement renumber =
        filnum.prepare(QStringLiteral("UPDATE [Xhmb] SET [Idx] = ? WHERE rowid = ?"));
    // Runs even when no row was deleted, so Idx is 1..n after any call that commits.
    for (size_t k = 0; k < rowids.size(); ++k) renumber.run({static_cast<int>(k + 1), rowids[k]});
    transaction.commit();
}

void runTemplate(const std::vector<TemplateStep>& steps, Database* history, Database* save,
                 MainWindowApi& picks) {
    // The try stands inside the loop so that one failing step does not stop those after it. Order
    // matters: a saved-selection step toggles digits that earlier steps may have picked.
    for (const TemplateStep& step : steps) {
        try {
            runStep(step, history, save, picks);
        } catch (const DbError&) {
            // The run reports nothing: a step whose data cannot be read has no effect.
        }
    }
}
