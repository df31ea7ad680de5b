#include "history/keeping/copy_verdict.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "history/draws_change.h"
#include "history/keeping/removed_draws.h"
#include "storage/database.h"

namespace {

qint64 keyOf(const NewDraw& draw) {
    return qint64(draw.issue) * 1000 + draw.digits[0] * 100 + draw.digits[1] * 10 + draw.digits[2];
}

bool holds(const DrawKeys& keys, const NewDraw& draw) {
    return std::binary_search(keys.begin(), keys.end(), keyOf(draw));
}

// The history's draws and the copy's by issue into the verdict, or the issues they give two
// digit sets; nothing where either gives an issue twice or none, or the copy holds more than
// can be written along. A draw of the copy's the user removed goes nowhere.
void drawsTogether(const DrawsCopy& copy, const std::vector<NewDraw>& draws,
                   const DrawKeys& removed, CopyVerdict& verdict) {
    // Lines that are no draws stay in the copy's own file, which is kept along.
    if (copy.beyondLimit > 0 || copy.oversized || copy.unreadable != copy.skipped.size()) return;
    std::map<int32_t, DrawTriple> byIssue;
    for (const NewDraw& draw : draws) {
        // The same draw twice (the history beside a file about to replace it) is one.
        const auto [at, added] = byIssue.emplace(draw.issue, draw.digits);
        if (draw.issue <= 0 || (!added && at->second != draw.digits)) return;
    }
    std::set<int32_t> seen;
    std::vector<IssueClash> clashes;
    for (const NewDraw& draw : copy.draws) {
        if (draw.issue <= 0 || !seen.insert(draw.issue).second) return;
        if (holds(removed, draw)) continue;
        const auto [at, added] = byIssue.emplace(draw.issue, draw.digits);
        if (!added && at->second != draw.digits)
            clashes.push_back({draw.issue, at->second, draw.digits});
    }
    verdict.clashes = std::move(clashes);
    if (!verdict.clashes.empty() || int(byIssue.size()) > kMaxDraws) return;
    for (const auto& [issue, digits] : byIssue) verdict.together.push_back({issue, digits});
}

CopyVerdict judgeByKeys(const DrawsCopy& copy, const std::vector<NewDraw>& draws,
                        const DrawKeys& held, const std::vector<NewDraw>& removed,
                        const std::vector<NewDraw>& alsoHeld,
                        const std::function<bool()>& absorbedOtherwise);

bool absorbedByNumber(const DrawsCopy& copy, Database& history) {
    return copy.numbered && heldDrawsChange(history, copy.change);
}

}  // namespace

bool appendBringsBack(const std::vector<NewDraw>& textDraws, const std::vector<NewDraw>& history,
                      const std::vector<NewDraw>& lacking) {
    if (history.empty() || history.size() + lacking.size() > size_t(kMaxDraws)) return false;
    const int32_t last = history.back().issue;
    std::set<int32_t> issues;
    for (const NewDraw& draw : lacking)
        if (draw.issue <= last || !issues.insert(draw.issue).second) return false;
    return std::ranges::count_if(textDraws, [last](const NewDraw& draw) {
               return draw.issue > last;
           }) == std::ssize(lacking);
}

std::vector<NewDraw> drawsNotAmong(const std::vector<NewDraw>& draws,
                                   const std::vector<NewDraw>& held) {
    const DrawKeys heldKeys = drawKeysOf(held);
    std::unordered_set<qint64> seen;
    seen.reserve(draws.size());
    std::vector<NewDraw> lacking;
    for (const NewDraw& draw : draws)
        if (!holds(heldKeys, draw) && seen.insert(keyOf(draw)).second) lacking.push_back(draw);
    return lacking;
}

DrawKeys drawKeysOf(const std::vector<NewDraw>& draws) {
    DrawKeys keys;
    keys.reserve(draws.size());
    for (const NewDraw& draw : draws) keys.push_back(keyOf(draw));
    std::ranges::sort(keys);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

bool keysAmong(const DrawKeys& draws, const DrawKeys& held) {
    return std::includes(held.begin(), held.end(), draws.begin(), draws.end());
}

std::pair<int32_t, int32_t> issueRange(const std::vector<NewDraw>& draws) {
    std::pair<int32_t, int32_t> range{0, 0};
    for (const NewDraw& draw : draws) {
        if (draw.issue <= 0) continue;
        if (range.first <= 0 || draw.issue < range.first) range.first = draw.issue;
        range.second = std::max(range.second, draw.issue);
    }
    return range;
}

std::vector<IssueClash> issueClashes(const std::vector<NewDraw>& lacking,
                                     const std::vector<NewDraw>& held, std::vector<NewDraw>* rest) {
    std::map<int32_t, DrawTriple> byIssue;
    for (const NewDraw& draw : held) byIssue.emplace(draw.issue, draw.digits);
    std::vector<IssueClash> clashes;
    for (const NewDraw& draw : lacking) {
        if (const auto at = byIssue.find(draw.issue); at != byIssue.end())
            clashes.push_back({draw.issue, at->second, draw.digits});
        else
            rest->push_back(draw);
    }
    return clashes;
}

CopyVerdict judgeCopy(const DrawsCopy& copy, Database& history,
                      const std::function<std::vector<NewDraw>()>& historyDraws,
                      const std::vector<NewDraw>& alsoHeld) {
    // The draws are looked at also where the number settles it: a copy the history does not
    // hold whole goes among the replaced copies before it goes. A copy of nothing holds nothing.
    if (copy.draws.empty() && holdsOnlyDraws(copy)) return judgeByDraws(copy, {});
    const std::vector<NewDraw> held = historyDraws();
    // The usual case, the text a change overwrites: its draws lead the history's.
    if (holdsOnlyDraws(copy) && copy.draws.size() <= held.size() &&
        std::equal(copy.draws.begin(), copy.draws.end(), held.begin())) {
        CopyVerdict verdict;
        verdict.heldWhole = true;
        return verdict;
    }
    auto heldKeys = std::make_shared<const DrawKeys>(drawKeysOf(held));
    CopyVerdict verdict =
        judgeByKeys(copy, held, *heldKeys, drawsRemovedAfter(history, copy.change), alsoHeld,
                    [&] { return absorbedByNumber(copy, history); });
    verdict.history = std::move(heldKeys);
    return verdict;
}

CopyVerdict judgeByDraws(const DrawsCopy& copy, const std::vector<NewDraw>& draws,
                         const std::vector<NewDraw>& removed,
                         const std::vector<NewDraw>& alsoHeld) {
    return judgeByKeys(copy, draws, drawKeysOf(draws), removed, alsoHeld, [] { return false; });
}

namespace {

// `absorbedOtherwise` says whether a copy its draws do not absorb is absorbed all the same (by
// its number): then what it lacks needs no telling, and is not worked out.
CopyVerdict judgeByKeys(const DrawsCopy& copy, const std::vector<NewDraw>& draws,
                        const DrawKeys& held, const std::vector<NewDraw>& removed,
                        const std::vector<NewDraw>& alsoHeld,
                        const std::function<bool()>& absorbedOtherwise) {
    const DrawKeys elsewhere = drawKeysOf(alsoHeld);
    const DrawKeys gone = drawKeysOf(removed);
    CopyVerdict verdict;
    // Every draw of the copy, those past the limit too, and each once: a line given twice is
    // one draw, and a draw past the limit the history holds is not lacking.
    const std::vector<NewDraw> all = everyDraw(copy);
    std::vector<NewDraw> lacking;
    for (const NewDraw& draw : drawsNotAmong(all)) {
        if (holds(held, draw) || holds(elsewhere, draw)) continue;
        (holds(gone, draw) ? verdict.removed : lacking).push_back(draw);
    }
    verdict.lacking = int(lacking.size());
    std::tie(verdict.firstLacking, verdict.lastLacking) = issueRange(lacking);
    // Every line of it a draw the history holds.
    verdict.absorbed = verdict.lacking == 0 && copy.unreadable == 0 && !copy.oversized;
    verdict.heldWhole = verdict.absorbed && std::ranges::all_of(all, [&held](const NewDraw& draw) {
                            return holds(held, draw);
                        });
    if (!verdict.absorbed && absorbedOtherwise()) return CopyVerdict{};
    if (verdict.lacking == 0) return verdict;
    verdict.historyDraws = int(held.size());
    // A read about to replace the history (`alsoHeld`) leaves no last issue to append above.
    verdict.appendBringsBack =
        alsoHeld.empty() && appendBringsBack(everyDraw(copy), draws, lacking);
    if (!alsoHeld.empty()) verdict.readDraws = int(drawsNotAmong(alsoHeld).size());
    // A whole read of the copy takes its first 4096 draws alone.
    const DrawKeys read = drawKeysOf(copy.draws);
    verdict.historyOnly = int(std::ranges::count_if(
        held, [&read](qint64 key) { return !std::binary_search(read.begin(), read.end(), key); }));
    std::vector<NewDraw> together = draws;
    together.insert(together.end(), alsoHeld.begin(), alsoHeld.end());
    drawsTogether(copy, together, gone, verdict);
    if (!verdict.clashes.empty()) {
        std::set<int32_t> clashing;
        for (const IssueClash& clash : verdict.clashes) clashing.insert(clash.issue);
        std::erase_if(lacking,
                      [&clashing](const NewDraw& draw) { return clashing.contains(draw.issue); });
        verdict.added = int(lacking.size());
        std::tie(verdict.firstAdded, verdict.lastAdded) = issueRange(lacking);
    }
    return verdict;
}

}  // namespace

CopyVerdict judgeDatabaseCopy(Database& db, Database& history, std::optional<DrawsCopy>* copy) {
    *copy = databaseDraws(db);
    if (!*copy) {
        CopyVerdict nothing;
        nothing.heldWhole = true;
        return nothing;
    }
    return judgeCopy(**copy, history, [&history] { return databaseDrawsOnly(history); });
}
