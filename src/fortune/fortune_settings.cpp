/*
 * Carries the two settings between the store's text entries and FortuneSettings. The birthday is
 * written by fortuneDateText in a form that readFortuneDate accepts, so a change to either must
 * keep the two in step.
 */
#include "fortune/fortune_settings.h"

#include "common/numbers.h"
#include "fortune/fortune_index.h"
#include "fortune/fortune_run.h"
#include "storage/settings_store.h"

namespace {
const QString kApp = QStringLiteral("KMWX");
}  // namespace

FortuneSettings loadFortuneSettings(const SettingsStore& store) {
    FortuneSettings values;
    const auto type = toInt16(store.get(kApp, QStringLiteral("Select"), QStringLiteral("Option"),
                                        QString::number(kDefaultBuyerType)));
    // Text that is no such number leaves the struct's own default in place, and the same goes for
    // the birthday below.
    if (type) values.buyerType = *type;
    const auto birthday = readFortuneDate(store.get(
        kApp, QStringLiteral("date"), QStringLiteral("Birth"), QStringLiteral("1970-01-01")));
    if (birthday) values.birthday = *birthday;
    return values;
}

bool saveFortuneSettings(const SettingsStore& store, const FortuneSettings& values) {
    return store.setEntries(
        kApp,
        {{QStringLiteral("Select"), QStringLiteral("Option"), QString::number(values.buyerType)},
         {QStringLiteral("date"), QStringLiteral("Birth"), fortuneDateText(values.birthday)}});
}
