#pragma once
// The prize per exact-hit bet: "PRIZE" at the top level of "NVRTK3D". The main window's menu
// "用户设置" asks for it; the prize check reads it.
#include <QString>
#include <cstdint>

inline const QString kPrizeKey = QStringLiteral("PRIZE");
inline constexpr int32_t kDefaultPrize = 980;

// The prize in force: 980 when missing or not a whole number.
int32_t readPrizeAmount();
