// The calculator's two settings under "KMWX".
#include "fortune/fortune_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "storage/settings_store.h"

namespace {

// Checks how the buyer type and the birthday pass between FortuneSettings and the texts kept in a
// SettingsStore. Each test gets a fresh store in its own temporary folder, so nothing carries
// over. Values are either saved and read back, or put in as raw text to see what loading makes of
// them.
class FortuneSettingsTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Must stay below dir: members are built in order of declaration, and the store takes its path
    // from the folder.
    SettingsStore store{dir.path()};
    void put(const char* section, const char* key, const QString& value) {
        store.set("KMWX", section, key, value);
    }
};

TEST_F(FortuneSettingsTest, DefaultsWhenNothingIsStored) {
    const FortuneSettings values = loadFortuneSettings(store);
    EXPECT_EQ(values.buyerType, 4);
    EXPECT_EQ(values.birthday, QDate(1970, 1, 1));
}

TEST_F(FortuneSettingsTest, SavedValuesComeBackAsText) {
    saveFortuneSettings(store, {2, QDate(1985, 3, 7)});
    EXPECT_EQ(store.get("KMWX", "Select", "Option"), "2");
    EXPECT_EQ(store.get("KMWX", "date", "Birth"), "1985-03-07");
    const FortuneSettings values = loadFortuneSettings(store);
    EXPECT_EQ(values.buyerType, 2);
    EXPECT_EQ(values.birthday, QDate(1985, 3, 7));
}

TEST_F(FortuneSettingsTest, UnreadableStoredValuesFallBackToTheDefaults) {
    // A whole number outside 1 to 4 stays: the window then selects no type.
    const struct {
        QString type;
        int expected;
    } types[] = {{"1", 1},   {"3", 3},   {"0", 0}, {"5", 5},
                 {"-2", -2}, {"abc", 4}, {"", 4},  {"2.0", 2}};
    // Each round overwrites the same key. Only text that is no number falls back to 4; "2.0"
    // counts as the whole number 2.
    for (const auto& t : types) {
        put("Select", "Option", t.type);
        EXPECT_EQ(loadFortuneSettings(store).buyerType, t.expected) << t.type.toStdString();
    }
    const struct {
        QString birth;
        QDate expected;
    } births[] = {{"1999/12/31", QDate(1999, 12, 31)},
                  {"not a date", QDate(1970, 1, 1)},
                  {"1999-02-30", QDate(1970, 1, 1)}};
    // A date that is well formed but does not exist, such as 1999-02-30, falls back just like
    // plain words.
    for (const auto& b : births) {
        put("date", "Birth", b.birth);
        EXPECT_EQ(loadFortuneSettings(store).birthday, b.expected) << b.birth.toStdString();
    }
}

}  // namespace
