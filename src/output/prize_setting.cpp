/*
 * Reads the stored prize afresh on each call, falling back to kDefaultPrize when the text does not
 * convert.
 */
#include "output/prize_setting.h"

#include "common/numbers.h"
#include "common/state.h"
#include "storage/addresses.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"

int32_t readPrizeAmount() {
    const QString stored = settings().get(kProgramSettingsApp, g.SettingsSection, kPrizeKey);
    return toInt32(stored).value_or(kDefaultPrize);
}
