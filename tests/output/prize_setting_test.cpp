// The prize per exact hit as the prize check reads it from the program's settings file.
#include "output/prize_setting.h"

#include <gtest/gtest.h>

#include <optional>

#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/program_folder_fixture.h"

namespace {

class PrizeSetting : public ProgramFolderTest {};

TEST_F(PrizeSetting, WholeNumbersAreTakenAnythingElseIs980) {
    const struct {
        std::optional<QString> stored;  // nullopt: no key
        int32_t prize;
    } cases[] = {
        {std::nullopt, 980}, {"", 980},  {"abc", 980}, {"1e12", 980},
        {"1000", 1000},      {"-5", -5}, {" 40 ", 40}, {"12.5", 12},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(settings().removeKey(kApp, "", "PRIZE"));
        if (c.stored) {
            ASSERT_TRUE(settings().set(kApp, "", "PRIZE", *c.stored));
        }
        EXPECT_EQ(readPrizeAmount(), c.prize) << c.stored.value_or("<none>").toStdString();
    }
}

}  // namespace
