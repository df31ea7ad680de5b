/*
 * Asks for the numbers a filter needs, one input box at a time, and writes the answers into the
 * window state that the executors read afterwards. Counts go through askCount, whole numbers
 * through askWhole, and askEntries puts the entries into slots 1 to n. The group dialogue chains
 * total, group size, entries and bankers, and a Flow value says whether to go on, stop or begin
 * again. Answers are stored as they come, so a dialogue ended halfway leaves the earlier ones in
 * the state; only the bankers wait until they are complete.
 */
#include "workbench/filters/super_filter_dialogs.h"

#include <cmath>
#include <optional>

#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"
#include "workbench/workbench_state.h"

namespace {

const QString kInputError = QStringLiteral("输入错误");
const QString kNotANumber = QStringLiteral("请输入数字");

QString rangeMessage(const QString& high) {
    return QStringLiteral("请输入1~") + high + QStringLiteral("之间的数字");
}

// With offerCancel the user can leave from the message itself: callers that pass it stop on any
// result but OK.
MsgResult refuse(const QString& text, bool offerCancel = false) {
    return ui().message(text, kInputError, MsgIcon::None,
                        offerCancel ? MsgButtons::OkCancel : MsgButtons::Ok);
}

// A count box: the answer goes into StepCount as typed; nothing when the dialogue ends.
// check gives the refusal of a numeric answer, empty when it is accepted.
template <typename Check>
std::optional<double> askCount(WorkbenchRoleState& state, const QString& prompt,
                               const QString& title, const QString& defaultText, Check check,
                               bool offerCancel = false) {
    for (;;) {
        const std::optional<QString> answer = ui().input(prompt, title, defaultText);
        // Stored before the check, because the executors read the count from here again and
        // askGroupSize shows it in its prompt. Cancel leaves an empty string.
        state.StepCount = answer.value_or(QString());
        if (!answer || answer->isEmpty()) return std::nullopt;
        const std::optional<double> value = toNumber(*answer);
        const QString refusal = value ? check(*value) : kNotANumber;
        if (refusal.isEmpty()) return value;
        if (refuse(refusal, offerCancel) != MsgResult::Ok) return std::nullopt;
    }
}

// A box for a whole number: asked again until the answer converts; nothing on Cancel.
std::optional<int16_t> askWhole(const QString& prompt, const QString& title,
                                const QString& defaultText = QString()) {
    for (;;) {
        const std::optional<QString> answer = ui().input(prompt, title, defaultText);
        if (!answer) return std::nullopt;
        // Only the conversion is checked here; a caller that needs a range tests the value itself.
        if (const std::optional<int16_t> value = toInt16(*answer)) return value;
        refuse(kNotANumber);
    }
}

// Asks entries 1..n into EnteredDigits; false on Cancel.
bool askEntries(WorkbenchRoleState& state, int n, const QString& promptTail, const QString& title) {
    // All slots are wiped first, so entries of an earlier, longer run cannot remain behind the new
    // ones. Cancel at the second of three numbers leaves slot 1 filled and the others 0.
    state.EnteredDigits.fill(0);
    for (int i = 1; i <= n; ++i) {
        const auto entry = askWhole(QStringLiteral("请输入第%1").arg(i) + promptTail, title);
        if (!entry) return false;
        state.EnteredDigits[size_t(i)] = *entry;
    }
    return true;
}

// Range checks accept fractions, so 2.5 asks for two entries. wholeCount rounds the stored text
// down in the same way, which keeps the executors at the same number of entries.
int wholePart(double value) { return int(std::floor(value)); }

struct GroupTexts {
    QString totalPrompt, totalTitle, sizePrompt, sizeTitle, entryPrompt, entryTitle;
    QString bankerCountPrompt, bankerCountTitle, bankerPrompt, bankerTitle;
};

// Some texts are fragments: sizePrompt stops after "1~" and askGroupSize appends the total, while
// entryPrompt and bankerPrompt follow "请输入第" and the running number.
GroupTexts groupTexts(bool keep) {
    const QString word = keep ? QStringLiteral("保留") : QStringLiteral("相克");
    return {QStringLiteral("请输入%1数字的总数目，大小必须在1~9之间。").arg(word),
            word + QStringLiteral("号码总个数"),
            QStringLiteral("请输入%1数字的分组每组数目，大小必须在1~").arg(word),
            word + QStringLiteral("号码组个数"),
            QStringLiteral("个%1数").arg(word),
            word + QStringLiteral("数输入"),
            QStringLiteral("请输入%1数字的总胆数目（每一组生克号中都必须出现的数字个数），大小必须"
                           "在0~6之间。如果没有胆则此处填0。")
                .arg(word),
            word + QStringLiteral("号码总个数"),
            QStringLiteral("个%1胆").arg(word),
            word + QStringLiteral("胆输入")};
}

// Restart comes only from the banker count; askGroupSize answers with Go or End alone.
enum class Flow { Go, End, Restart };

Flow askGroupSize(WorkbenchRoleState& state, const GroupTexts& t, double total) {
    // The total exactly as typed, used as the upper limit in both the prompt and the refusal.
    const QString typed = state.StepCount.toString();
    for (;;) {
        const auto size = askWhole(t.sizePrompt + typed + QStringLiteral("之间。"), t.sizeTitle,
                                   QStringLiteral("2"));
        if (!size) return Flow::End;
        // Kept even when the range check below refuses it, so Cancel on the next box leaves the
        // refused size in the state.
        state.GroupSize = *size;
        // The total may carry a fraction: with 4.5 the largest size accepted is 4.
        if (*size >= 1 && *size <= total) return Flow::Go;
        refuse(rangeMessage(typed));
    }
}

// The banker count and digits, stored together once all are in.
Flow askBankers(WorkbenchRoleState& state, const GroupTexts& t) {
    const std::optional<QString> typed =
        ui().input(t.bankerCountPrompt, t.bankerCountTitle, QStringLiteral("0"));
    if (!typed || typed->isEmpty()) return Flow::End;
    const std::optional<double> count = toNumber(*typed);
    // 0 is a valid count and means no bankers: the loop below is skipped and zeroed digits are
    // stored.
    if (!count || *count < 0 || *count > 9) {
        const QString refusal = count ? QStringLiteral("请输入1~9之间的数字") : kNotANumber;
        // OK asks the whole dialogue again from the total.
        return refuse(refusal, true) == MsgResult::Ok ? Flow::Restart : Flow::End;
    }
    // Collected in a local array so that ending the dialogue midway keeps the previous count and
    // digits as a matching pair. Slots past the new count are stored as 0.
    decltype(state.BankerDigits) digits{};
    for (int i = 0; i < wholePart(*count); ++i) {
        for (;;) {
            const std::optional<QString> answer =
                ui().input(QStringLiteral("请输入第%1").arg(i + 1) + t.bankerPrompt, t.bankerTitle);
            if (!answer || answer->isEmpty()) return Flow::End;
            const std::optional<int16_t> digit = toInt16(*answer);
            const QString refusal = !digit ? kNotANumber
                                    : (*digit < 0 || *digit > 9)
                                        ? QStringLiteral("请输入0~9之间的数字")
                                        : QString();
            if (refusal.isEmpty()) {
                digits[size_t(i)] = *digit;
                break;
            }
            if (refuse(refusal, true) != MsgResult::Ok) return Flow::End;
        }
    }
    // The count is kept as text; bankerDigits in the executors turns it back into a number and
    // takes that many digits.
    state.BankerCount = *typed;
    state.BankerDigits = digits;
    return Flow::Go;
}

Flow askGroupOnce(WorkbenchRoleState& state, const GroupTexts& t) {
    const auto total = askCount(
        state, t.totalPrompt, t.totalTitle, QStringLiteral("4"),
        [](double v) { return v < 1 || v > 10 ? rangeMessage(QStringLiteral("10")) : QString(); });
    if (!total) return Flow::End;
    // The size is asked before the entries because it depends only on the total, and askCount has
    // already limited the total to 10, the last slot of EnteredDigits.
    if (askGroupSize(state, t, *total) == Flow::End) return Flow::End;
    state.LikePattern.clear();
    if (!askEntries(state, wholePart(*total), t.entryPrompt, t.entryTitle)) return Flow::End;
    return askBankers(state, t);
}

}  // namespace

bool askNumberFilter(WorkbenchRoleState& state) {
    const QString prompt = QStringLiteral(
        "相生表示所选的若干个号码单独出现的时候全部过滤掉，只有全部出现或者全部不出现的时候才保留；"
        "相克表示所选号码全部同时出现的时候将过滤掉；保留号表示所选的号码只有全部出现的时候才保留。"
        "请输入相生/相克数字的数目，大小必须在1~7之间。");
    const auto count = askCount(
        state, prompt, QStringLiteral("相生/相克/保留个数"), QStringLiteral("2"),
        [](double v) { return v < 1 || v > 3 ? rangeMessage(QStringLiteral("3")) : QString(); });
    // The pattern of the last run is cleared only once a count is accepted; ending the dialogue at
    // the count box leaves it.
    if (!count) return false;
    state.LikePattern.clear();
    return askEntries(state, wholePart(*count), QStringLiteral("个相生/相克/保留数"),
                      QStringLiteral("相生/相克/保留数输入"));
}

bool askGroupFilter(WorkbenchRoleState& state, bool keep) {
    const GroupTexts texts = groupTexts(keep);
    for (;;) {
        const Flow flow = askGroupOnce(state, texts);
        // A restart asks for the total again and wipes the entries, so nothing typed in the first
        // pass is reused except what the new answers overwrite.
        if (flow != Flow::Restart) return flow == Flow::Go;
    }
}

bool askHistoryCount(WorkbenchRoleState& state, bool offerCancel) {
    const QString prompt = QStringLiteral(
        "请输入过滤检索历史号码的期数，所填数字表示最近前若干期，缺省将检索所有期，所检索到的历史开"
        "出号码将被滤除。");
    // The refusal test is v < 0, so 0 passes; fractions pass as well and go on as typed in
    // StepCount.
    return askCount(
               state, prompt, QStringLiteral("历史过滤"), QString::number(g.DrawCount),
               [](double v) { return v < 0 ? QStringLiteral("请输入一个正数") : QString(); },
               offerCancel)
        .has_value();
}
