// The filter-state operations as sequences of steps on a six-row table, and their
// all-or-nothing failure.
#include "workbench/filter_state.h"

#include <functional>

#include "workbench_fixture.h"

namespace {

// Drives the filter-state operations through scripted sequences and checks the table after each
// step. The helpers filter, op and click wrap an operation in a Step together with the rows
// expected in afterwards; the main test runs the steps in order on a freshly filled table. The
// operations share the state columns and the reason text in Fliter, so a step's result depends on
// those before it. A separate test makes the write to Fliter fail and compares the rows before and
// after.
class FilterState : public WorkbenchTest {
  protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        fillTable("zuhe", 6);
    }
};

struct Step {
    QString name;
    // Gets the fixture as an argument because steps are built by free functions that have no test
    // object at hand.
    std::function<void(FilterState&)> run;
    // Compared as a whole set, so a row wrongly in or wrongly out both fail the step.
    std::set<int> in;                              // rows in after the step
    // Rows not listed here are not checked for their reason; an empty list checks none.
    std::vector<std::pair<int, QString>> reasons;  // some rows' reasons after it
};

// The lambda copies its arguments, since the step runs long after this call has returned.
Step filter(std::set<int> out, std::set<int> in, QString why = "F") {
    return {"filter", [out, why](FilterState& t) { t.filterOut("zuhe", out, why); }, in, {}};
}

// Takes a plain function pointer, so it fits the operations with the signature of undoLast,
// invertLast, invertAll and resetAll. toggleByHand has a further argument and goes through click.
Step op(QString name, void (*action)(Database&, const QString&), std::set<int> in,
        std::vector<std::pair<int, QString>> reasons = {}) {
    return {name, [action](FilterState& t) { action(t.db(), "zuhe"); }, in, reasons};
}

Step click(int idx, std::set<int> in, std::vector<std::pair<int, QString>> reasons = {}) {
    return {"click", [idx](FilterState& t) { toggleByHand(t.db(), "zuhe", idx); }, in, reasons};
}

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

TEST_F(FilterState, SequencesOfSteps) {
    const std::set<int> all = range(1, 6);
    // Rows 2 and 3 go out with G after row 1 went with F. Invert last then swaps what that filter
    // decided: 2 and 3 come in, 4 to 6 go out, and row 1 stays out with its F. A second invert
    // last brings 4 to 6 back but leaves 2 and 3 in, so it does not restore the state before the
    // first. Undo goes back one level: a second undo in a row changes nothing more.
    const std::vector<Sequence> sequences = {
        {"undo one level",
         {filter({1, 2}, {3, 4, 5, 6}), filter({3}, {4, 5, 6}, "G"),
          op("undo", undoLast, {3, 4, 5, 6}, {{3, ""}, {1, "F"}}),
          op("undo again", undoLast, {3, 4, 5, 6})}},
        {"undo before any filter", {op("undo", undoLast, all)}},
        {"invert last before any filter takes every row out",
         {op("invert last", invertLast, {}, {{1, "上次反选-"}})}},
        {"invert last after a filter",
         {filter({1}, {2, 3, 4, 5, 6}), filter({2, 3}, {4, 5, 6}, "G"),
          op("invert last", invertLast, {2, 3}, {{1, "F"}, {2, "上次反选-G"}, {4, "上次反选-"}}),
          op("invert last again", invertLast, {2, 3, 4, 5, 6},
             {{2, "上次反选-G"}, {4, "上次反选-上次反选-"}})}},
        {"undo after invert last",
         {filter({1}, {2, 3, 4, 5, 6}), filter({2, 3}, {4, 5, 6}, "G"),
          op("invert last", invertLast, {2, 3}),
          op("undo", undoLast, {2, 3, 4, 5, 6}, {{4, ""}, {2, "上次反选-G"}})}},
        {"invert last after a reset keeps its undo copy",
         {filter({1}, {2, 3, 4, 5, 6}), filter({2, 3}, {4, 5, 6}, "G"),
          op("reset", resetAll, all, {{2, ""}}),
          op("invert last", invertLast, {1}, {{2, "上次反选-"}})}},
        {"invert all twice",
         {filter({1, 2}, {3, 4, 5, 6}),
          op("invert all", invertAll, {1, 2}, {{1, "全部反选-F"}, {3, "全部反选-"}}),
          op("invert all", invertAll, {3, 4, 5, 6}, {{1, "全部反选-全部反选-F"}})}},
        {"undo after invert all brings everything in",
         {filter({1, 2}, {3, 4, 5, 6}), op("invert all", invertAll, {1, 2}),
          op("undo", undoLast, all, {{1, "全部反选-F"}, {3, ""}})}},
        {"click deletes, click restores, undo reverses only the last click",
         {click(3, {1, 2, 4, 5, 6}, {{3, "手工删除"}}), click(3, all, {{3, ""}}),
          op("undo", undoLast, all), click(4, {1, 2, 3, 5, 6}),
          op("undo", undoLast, all, {{4, ""}})}},
        {"a click without a row only copies the undo state",
         {filter({1}, {2, 3, 4, 5, 6}),
          {"title click",
           [](FilterState& t) { toggleByHand(t.db(), "zuhe", std::nullopt); },
           {2, 3, 4, 5, 6},
           {}},
          op("undo", undoLast, {2, 3, 4, 5, 6}, {{1, "F"}})}},
        {"a click on an index not in the table changes no row",
         {click(99, all), op("reset", resetAll, all)}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Refilling puts all six rows back in, so no sequence starts from the rows, reasons or
        // undo copy of the one before.
        fillTable("zuhe", 6);
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE(step.name.toStdString());
            step.run(*this);
            EXPECT_EQ(rowsIn("zuhe"), step.in);
            for (const auto& [idx, why] : step.reasons) EXPECT_EQ(reason("zuhe", idx), why) << idx;
        }
    }
}

TEST_F(FilterState, ReasonsGrowWithoutLimit) {
    // An inversion puts its prefix in front of the old reason, so 120 of them leave 120 prefixes.
    // The number is even, which brings all six rows back in.
    for (int i = 0; i < 120; ++i) invertAll(db(), "zuhe");
    EXPECT_EQ(reason("zuhe", 1).size(), 120 * kPrefixInvertAll.size());
    EXPECT_EQ(rowsIn("zuhe"), range(1, 6));
}

TEST_F(FilterState, AFailingStatementChangesNothing) {
    // Must come before the trigger exists, as it writes reasons too. It also makes rows 1 and 2
    // differ from the others, so a partial change would be visible.
    filterOut("zuhe", {1, 2});
    // The last statement of each inversion writes Fliter: make that write fail.
    db().exec(
        "CREATE TRIGGER refuse BEFORE UPDATE OF Fliter ON zuhe BEGIN SELECT RAISE(ABORT, 'no'); "
        "END");
    // Joins the three state columns and the reason of a row into one text, in idx order, so that a
    // single comparison covers the whole state. A NULL reason reads as empty.
    const auto snapshot = [this] {
        QStringList rows;
        QSqlQuery q =
            db().exec("SELECT unslt, preunslt, tmpunslt, IFNULL(Fliter,'') FROM zuhe ORDER BY idx");
        while (q.next())
            rows << QString("%1/%2/%3/%4")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toString());
        return rows;
    };
    const QStringList before = snapshot();
    for (auto action : {invertAll, invertLast, resetAll, undoLast}) {
        EXPECT_THROW(action(db(), "zuhe"), DbError);
        // Statements that ran before the refused write must have been rolled back as well,
        // otherwise one of the state columns would differ.
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_THROW(toggleByHand(db(), "zuhe", 3), DbError);
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
