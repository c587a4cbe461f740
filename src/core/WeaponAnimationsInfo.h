#pragma once
// WeaponAnimationsInfo: the three animation names (shoot, run, idle) a character plays for the
// weapon it holds. Each character kind keeps a table of these per weapon.

#include <string>
#include <utility>

class WeaponAnimationsInfo {
public:
    WeaponAnimationsInfo() = default;
    WeaponAnimationsInfo(std::string shoot, std::string run, std::string idle)
        : Shoot(std::move(shoot)), Run(std::move(run)), Idle(std::move(idle)) {}

    std::string Shoot;
    std::string Run;
    std::string Idle;

    bool operator==(const WeaponAnimationsInfo&) const = default;
};
