#pragma once
// The calculator's two settings, kept under the application "KMWX": the buyer type
// ("Select"/"Option") and the birthday ("date"/"Birth").
#include <QDate>

class SettingsStore;

struct FortuneSettings {
    int buyerType = 4;
    QDate birthday{1970, 1, 1};
};

// Missing or unreadable values take the defaults (普通型, 1970-01-01). A whole number outside
// 1 to 4 is kept as it is: the window then selects no type and weighs nothing until one is
// chosen.
FortuneSettings loadFortuneSettings(const SettingsStore& store);
// Both values in one save of the settings file; false when it could not be saved.
bool saveFortuneSettings(const SettingsStore& store, const FortuneSettings& values);
