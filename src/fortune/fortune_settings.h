#pragma once
// The calculator's two settings, kept under the application "KMWX": the buyer type
// ("Select"/"Option") and the birthday ("date"/"Birth").
#include <QDate>

class SettingsStore;

struct FortuneSettings {
    int buyerType = 4;
    QDate birthday{1970, 1, 1};
};

// Missing values take the defaults (普通型, 1970-01-01); so do a type outside 1 to 4 and a
// birthday that is not a date, so that a damaged file never leaves the weights unset.
FortuneSettings loadFortuneSettings(const SettingsStore& store);
void saveFortuneSettings(const SettingsStore& store, const FortuneSettings& values);
