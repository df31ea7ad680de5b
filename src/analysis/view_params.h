#pragma once
// The values a command of the analysis menus hands to the view it opens, set immediately
// before the view is shown: the fig column that the trend and distribution views chart, and
// the lag of the follow table (0 follow, 1 jump). Nothing clears them.
#include <QString>
#include <cstdint>
#include <optional>

class Database;

extern QString ParamColumnName;
extern int16_t FollowLag;

// The column of table fig that `name` names, spelt as the table spells it (names match
// without regard to letter case, "CnumDX" is CnumDx); nothing for a name fig does not have.
// Views put only names that pass here into their SQL.
std::optional<QString> figColumn(Database& history, const QString& name);
