/*
 * Turns the answers held in the window state into filter runs on the window's table. An executor
 * reads the count and leaves if it is unusable, takes the match order from the option buttons,
 * builds a request and hands it to the filter function. Only after that call returns does it store
 * the sorted entries, the pattern and the SortedDigitsReady flag, and then refresh the grid. The
 * template match reads no count and shows a list of its own instead. The registered methods wrap
 * the executors in reporting, which catches a DbError and shows it.
 */
#include "workbench/filters/super_filter_executors.h"

#include <QRadioButton>
#include <QTableView>
#include <optional>

#include "common/numbers.h"
#include "desktop/busy_cursor.h"
#include "storage/database.h"
#include "workbench/combination_model.h"
#include "workbench/filters/group_filters.h"
#include "workbench/filters/group_template_match.h"
#include "workbench/filters/history_pattern_filters.h"
#include "workbench/filters/number_filters.h"
#include "workbench/filters/super_filter_keys.h"
#include "workbench/workbench_window.h"

namespace {

const QString kOddEvenCaption = QStringLiteral("历史奇偶检索滤");
const QString kBigSmallCaption = QStringLiteral("历史大小检索滤");
const QString kSameDigitsCaption = QStringLiteral("历史同数检索滤");

// Null when the window has no such option; both callers test for it.
QRadioButton* orderOption(const GAgan& window, int index) {
    return window.findChild<QRadioButton*>(QStringLiteral("Option1(%1)").arg(index));
}

// Entries sit in slots 1 to n of an array of 11, hence the offset of one and the limit of 10 for
// n, which callers check first.
std::vector<int16_t> enteredDigits(const WorkbenchRoleState& state, int n) {
    return {state.EnteredDigits.begin() + 1, state.EnteredDigits.begin() + 1 + n};
}

// The banker digits the window holds: none while the count is empty or unusable.
std::vector<int16_t> bankerDigits(const WorkbenchRoleState& state) {
    const std::optional<int> m = wholeCount(state.BankerCount);
    // Bounds the copy below to at most nine digits, whatever text the state holds.
    if (!m || *m < 0 || *m > 9) return {};
    return {state.BankerDigits.begin(), state.BankerDigits.begin() + *m};
}

// The entries as a run in any order matches them: entries 1..n sorted (when sort is set).
std::array<int16_t, 11> matchOrder(const WorkbenchRoleState& state, int n, bool sort) {
    // Works on a copy: the state keeps the order of entry until the run has succeeded.
    std::array<int16_t, 11> digits = state.EnteredDigits;
    if (sort) sortEnteredDigits(digits, n);
    return digits;
}

void runHistory(GAgan& window, HistoryMatch match, const QString& caption) {
    WorkbenchRoleState& state = window.state();
    const std::optional<double> count = countValue(state.StepCount);
    if (!count) return;
    // Of the history matches only SameDigits needs the sorted key, and it is built once for the
    // table, not for each run.
    const bool buildKey = match == HistoryMatch::SameDigits && !state.SortedDigitsReady;
    runHistoryPatternFilter(window.db(), window.tableName(), match, historyWindow(*count),
                            historyReason(caption, state.StepCount), buildKey);
    // Set only after the run has returned. If it throws, the flag stays false and the next run
    // builds the key again.
    if (match == HistoryMatch::SameDigits) state.SortedDigitsReady = true;
    window.xianshijb();
}

// The template match lists idx, the digits and unslt under its own titles and caption.
void showTemplateMatchList(GAgan& window) {
    const NumberListQuery list{templateMatchListSql(window.tableName()), {}};
    try {
        // When the bind fails, the titles, widths and remembered list must stay as they are, since
        // they would no longer fit the rows on show.
        if (!window.gridModel().bind(window.db(), list)) return;
    } catch (const DbError&) {
        return;  // the filter has run; the grid keeps what it showed
    }
    // Remembered only after the bind has succeeded, so the stored query matches the grid.
    setNumberList(list);
    const QStringList titles = {"号码索引", "1位", "2位", "3位", "选择"};
    for (int column = 0; column < titles.size(); ++column)
        window.setGridTitle(column, titles[column]);
    if (auto* grid = window.findChild<QTableView*>(QStringLiteral("MSFlexGrid1"))) {
        grid->setColumnWidth(0, twipsToPixels(750));
        for (int column = 1; column <= 3; ++column)
            grid->setColumnWidth(column, twipsToPixels(550));
    }
    window.setWindowTitle(QStringLiteral("复选组合情况排列总表（每页至多显示10000注）   合计：%1注")
                              .arg(window.gridModel().rowCount()));
}

// A named method as the buttons and template replay call it.
template <typename Run>
void reporting(Run run) {
    // The error is carried out of the inner block so that the busy cursor is gone before the
    // message appears.
    std::optional<DbError> failure;
    {
        BusyCursor busy;
        try {
            run();
        } catch (const DbError& error) {
            failure = error;
        }
    }
    if (failure) GAgan::reportFailure(*failure);
}

}  // namespace

QString equalPositionCaption(int k) { return QStringLiteral("历史同 %1号过滤").arg(k); }

bool orderFree(const GAgan& window) {
    const QRadioButton* option = orderOption(window, 3);
    return !option || option->isChecked();
}

void setOrderFree(GAgan& window, bool anyOrder) {
    // Checking the button in code raises no mouse release, so the panel's question about building
    // the sorted key is not asked.
    if (QRadioButton* option = orderOption(window, anyOrder ? 3 : 2)) option->setChecked(true);
}

void runOption25up(GAgan& window, int16_t index) {
    WorkbenchRoleState& state = window.state();
    const std::optional<int> n = wholeCount(state.StepCount);
    // The dialogue leaves refused and empty counts in StepCount as well, so the range is checked
    // again here. A fraction is cut: 2.5 runs with two entries.
    if (!n || *n < 1 || *n > 3) return;
    const bool anyOrder = orderFree(window);
    // The sorted key lists its digits in ascending order, so the pattern must too. Entries 3 and 0
    // become "*0**3*", which matches "013"; "*3**0*" would not.
    const std::array<int16_t, 11> digits = matchOrder(state, *n, anyOrder && *n > 1);
    NumberFilterRequest request;
    request.index = index;
    request.orderFree = anyOrder;
    request.buildSortedKey = anyOrder && !state.SortedDigitsReady;
    request.entries = {digits.begin() + 1, digits.begin() + 1 + *n};
    // The check keeps the list access in range; a different index gets no caption and the filter
    // marks no rows.
    request.caption = index >= 0 && index <= 2 ? kNumberFilterCaptions[index] : QString();
    const NumberFilterResult result = runNumberFilter(window.db(), window.tableName(), request);
    // From here on the filter has committed. An error before this point leaves the entries, texts
    // and pattern of the state untouched.
    state.EnteredDigits = digits;
    state.DigitStrings = QStringList{QString()} + result.digitStrings;  // index 0 unused
    state.LikePattern = result.likePattern;
    if (anyOrder) state.SortedDigitsReady = true;
    window.xianshijb();
}

namespace {
void runGroups(GAgan& window, bool keep) {
    WorkbenchRoleState& state = window.state();
    const std::optional<int> n = wholeCount(state.StepCount);
    if (!n || *n < 1 || *n > 10) return;
    const bool anyOrder = orderFree(window);
    const int k = state.GroupSize;
    // Groups of one number have no inner order, so sorting is needed only from size 2 on.
    const std::array<int16_t, 11> digits = matchOrder(state, *n, anyOrder && k > 1);
    GroupFilterRequest request;
    // Taken from the state, not from the sorted copy, so the list keeps the order of entry. It has
    // to be built before the sorted digits are stored back below.
    request.entryList = groupEntryList(enteredDigits(state, *n));
    request.entries = {digits.begin() + 1, digits.begin() + 1 + *n};
    request.groupSize = k;
    request.bankers = bankerDigits(state);
    request.bankerCountText = state.BankerCount.toString();
    request.orderFree = anyOrder;
    request.buildSortedKey = anyOrder && !state.SortedDigitsReady;
    const QString last = keep ? runKeepGroups(window.db(), window.tableName(), request)
                              : runRestrainGroups(window.db(), window.tableName(), request);
    state.EnteredDigits = digits;
    // An empty result means there is no pattern to show, and the earlier one stays.
    if (!last.isEmpty()) state.LikePattern = last;
    if (anyOrder) state.SortedDigitsReady = true;
    window.xianshijb();
}
}  // namespace

void runOption3up(GAgan& window) { runGroups(window, false); }
void runOption4up(GAgan& window) { runGroups(window, true); }

void runOption43up(GAgan& window) {
    // The same flag decides whether the panel creates the button, so a stored step replayed in a
    // window without it does nothing.
    if (!window.info().hasOption43) return;
    // A failure here throws past the list, so the grid changes only after a completed match.
    runTemplateMatch(window.db(), window.tableName());
    showTemplateMatchList(window);
}

void runOption2up(GAgan& window) { runHistory(window, HistoryMatch::OddEven, kOddEvenCaption); }
void runOption8up(GAgan& window) { runHistory(window, HistoryMatch::BigSmall, kBigSmallCaption); }
void runHistorySameDigits(GAgan& window) {
    runHistory(window, HistoryMatch::SameDigits, kSameDigitsCaption);
}
void runOption27up(GAgan& window) {
    runHistory(window, HistoryMatch::SameOrder, kSameOrderCaption);
}

void runEqualPositions(GAgan& window, int k) {
    WorkbenchRoleState& state = window.state();
    const std::optional<double> count = countValue(state.StepCount);
    // The count is passed on with its fraction; equalPositionDraws decides which draws it covers.
    if (!count) return;
    // A count whose bound row is no draw filters nothing and leaves the grid as it is.
    const std::optional<EqualPositionDraws> compared = equalPositionDraws(*count);
    if (!compared) return;
    // Without a bound in the result, the state keeps its earlier one.
    if (compared->issueBound) state.IssueBound = *compared->issueBound;
    runEqualPositionFilter(window.db(), window.tableName(), k, compared->draws,
                           historyReason(equalPositionCaption(k), state.StepCount));
    window.xianshijb();
}

void HistorySameDigitsFilter(GAgan& window) {
    reporting([&] { runHistorySameDigits(window); });
}

void registerSuperFilterMethods() {
    WorkbenchMethods& m = workbenchMethods();
    // The executors throw, but callers of these slots expect no exception, so each one goes
    // through reporting.
    m.Option25up = [](GAgan& w, int16_t index) { reporting([&] { runOption25up(w, index); }); };
    m.Option3up = [](GAgan& w) { reporting([&] { runOption3up(w); }); };
    m.Option4up = [](GAgan& w) { reporting([&] { runOption4up(w); }); };
    m.Option43up = [](GAgan& w) { reporting([&] { runOption43up(w); }); };
    m.Option2up = [](GAgan& w) { reporting([&] { runOption2up(w); }); };
    m.Option8up = [](GAgan& w) { reporting([&] { runOption8up(w); }); };
    m.Option27up = [](GAgan& w) { reporting([&] { runOption27up(w); }); };
    // The option number is not k: Option6up runs with 3, Option7up with 2, Option5up with 4,
    // Option26up with 5 and Option28up with 6.
    m.Option6up = [](GAgan& w) { reporting([&] { runEqualPositions(w, 3); }); };
    m.Option7up = [](GAgan& w) { reporting([&] { runEqualPositions(w, 2); }); };
    m.Option5up = [](GAgan& w) { reporting([&] { runEqualPositions(w, 4); }); };
    m.Option26up = [](GAgan& w) { reporting([&] { runEqualPositions(w, 5); }); };
    m.Option28up = [](GAgan& w) { reporting([&] { runEqualPositions(w, 6); }); };
}
