/*
 * Turns two typed texts into dates and, when their order allows, into a chart. Each early return
 * hands back what was read so far, so a caller can still use a good date when the birthday is bad.
 */
#include "fortune/fortune_run.h"

#include <QRegularExpression>

QString fortuneDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

namespace {
// Two-digit years fall in the hundred years from 1930, as dates typed so have always read.
int fullYear(const QString& digits) {
    // The number of digits decides, not the value: "29" gives 2029 and "30" gives 1930, but "029"
    // stays 29, which readFortuneDate then refuses.
    const int year = digits.toInt();
    if (digits.size() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}
}  // namespace

std::optional<QDate> readFortuneDate(const QString& text) {
    static const QRegularExpression kForm(
        QStringLiteral(R"(^\s*(\d{1,4})\s*[-/.年]\s*(\d{1,2})\s*[-/.月]\s*(\d{1,2})\s*日?\s*$)"));
    const QRegularExpressionMatch match = kForm.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const int year = fullYear(match.captured(1));
    if (year < 100) return std::nullopt;  // "0001" and the like are no dates of anyone's life
    const QDate date(year, match.captured(2).toInt(), match.captured(3).toInt());
    // The form lets through days that a month lacks; 2023-02-30 is stopped here.
    if (!date.isValid()) return std::nullopt;
    return date;
}

FortuneRun runFortune(const QString& dateText, const QString& birthText,
                      const BuyerWeights& weights) {
    FortuneRun run;
    run.dateInForce = readFortuneDate(dateText);
    if (!run.dateInForce) return run;
    run.birthday = readFortuneDate(birthText);
    if (!run.birthday) return run;
    const qint64 days = run.birthday->daysTo(*run.dateInForce);
    // Equal dates pass: day 0 is then the birthday itself, with all phases 0.
    if (days < 0) {
        run.status = FortuneStatus::EarlyDate;
        return run;
    }
    run.status = FortuneStatus::Drawn;
    // Years have at most four digits, so the day count stays below four million and fits 32 bits.
    run.chart = fortuneChart(static_cast<int32_t>(days), weights);
    return run;
}
