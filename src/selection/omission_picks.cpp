#include "selection/omission_picks.h"

#include <QSqlQuery>

#include "common/main_window_api.h"
#include "common/state.h"

namespace {
QString omissionFields() {
    QStringList fields;
    for (int k = 10; k <= 39; ++k) fields << QStringLiteral("[ylqs%1]").arg(k);
    return fields.join(QLatin1Char(','));
}
}  // namespace

OmissionQuestion omissionQuestion(OmissionTest test) {
    if (test == OmissionTest::AtLeast)
        return {
            QStringLiteral("高次遗漏选号"),
            QStringLiteral("请在下面填写需要选择的遗漏次数高于的条件（比如填“6”将选择遗漏次数大于"
                           "或等于“6”的号码），软件将自动检索相应号码并选号"),
            QStringLiteral("6")};
    return {QStringLiteral("低次遗漏选号"),
            QStringLiteral("请在下面填写需要选择的遗漏次数低于的条件（比如填“3”将选择遗漏次数小于"
                           "或等于“3”的号码），软件将自动检索相应号码并选号"),
            QStringLiteral("3")};
}

std::optional<OmissionTable> lastOmissions(Database& history) {
    QSqlQuery query = history.exec(
        QStringLiteral("SELECT %1 FROM [Ylqs] ORDER BY rowid DESC LIMIT 1").arg(omissionFields()));
    if (!query.next()) return std::nullopt;
    OmissionTable table;
    for (int k = 10; k <= 39; ++k) {
        const QVariant value = query.value(k - 10);
        bool ok = false;
        const int omission = value.toInt(&ok);
        if (!value.isNull() && ok) table[k / 10][k % 10] = omission;
    }
    return table;
}

int omissionPick(Database& history, MainWindowApi& picks, OmissionTest test, int bound) {
    const std::optional<OmissionTable> omissions = lastOmissions(history);
    if (!omissions) return 0;
    int added = 0;
    for (int k = 10; k <= 39; ++k) {
        const int p = k / 10;
        const int d = k % 10;
        const std::optional<int> omission = (*omissions)[p][d];
        if (!omission || g.DigitPicked[p][d]) continue;
        const bool meets = test == OmissionTest::AtLeast ? *omission >= bound : *omission <= bound;
        if (!meets) continue;
        picks.CliskselAdd(static_cast<int16_t>(p), static_cast<int16_t>(d));
        ++added;
    }
    return added;
}
