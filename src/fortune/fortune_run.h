#pragma once
// One fortune drawing from the texts of the date and birthday boxes: the dates are read in
// that order, the date in force must not lie before the birthday, then the curves follow.
#include <QDate>
#include <QString>
#include <optional>

#include "fortune/fortune_index.h"

// The date form the window shows and stores: "2008-10-18".
QString fortuneDateText(const QDate& date);
// A date typed as year, month and day separated by "-", "/" or "." (or written with 年月日),
// blanks around allowed; a year of one or two digits means 1930..2029. Nothing otherwise.
std::optional<QDate> readFortuneDate(const QString& text);

enum class FortuneStatus {
    Drawn,      // the chart was computed
    EarlyDate,  // the date in force lies before the birthday
    BadDate,    // the date or the birthday text is not a date
};

struct FortuneRun {
    FortuneStatus status = FortuneStatus::BadDate;
    std::optional<QDate> dateInForce;  // set once the date text was read
    std::optional<QDate> birthday;     // set once the birthday text was read
    FortuneChart chart;                // when Drawn
};

// The date text is read before the birthday text: a bad date leaves both unread.
FortuneRun runFortune(const QString& dateText, const QString& birthText,
                      const BuyerWeights& weights);
