/*
 * Checks the static weapon catalogue that WeaponsModel::Init fills: arms, category, ammunition and
 * damage for each weapon. The lookups are tried before and after Init, and a second Init must
 * leave existing entries alone.
 */
#include "CoreFixture.h"

#include "core/WeaponsModel.h"

namespace {

class WeaponsModelTest : public sftest::CoreTest {};

TEST_F(WeaponsModelTest, CatalogueOfTheNineWeapons) {
    struct Row {
        WeaponTypes weapon;
        const char* name;
        ArmTypes arms;
        const char* armsName;
        WeaponCategory category;
        int ammo;
        float damage;
    };
    using W = WeaponTypes;
    using A = ArmTypes;
    using C = WeaponCategory;
    const Row rows[] = {
        {W::None, "None", A::NoWeapon, "NoWeapon", C::None, 0, 0.f},
        {W::Pistol1, "Pistol1", A::Pistol, "Pistol", C::Pistol, 0, 1.1f},
        {W::Pistol2, "Pistol2", A::Pistol, "Pistol", C::Pistol, 0, 0.8f},
        {W::MachineGun, "MachineGun", A::MachineGun, "MachineGun", C::MachineGun, 350, 1.45f},
        {W::Sniper, "Sniper", A::Rifle, "Rifle", C::Rifle, 0, 0.f},
        {W::Shotgun, "Shotgun", A::Rifle, "Rifle", C::Rifle, 40, 6.f},
        {W::Ak47, "Ak47", A::MachineGun, "MachineGun", C::MachineGun, 300, 1.27f},
        {W::Uzi, "Uzi", A::MachineGun, "MachineGun", C::MachineGun, 250, 1.4f},
        {W::M16, "M16", A::MachineGun, "MachineGun", C::MachineGun, 400, 1.32f},
    };
    // Before Init a category lookup answers None for every weapon instead of failing. This has to
    // run while the model is still uninitialised.
    for (const auto& r : rows) EXPECT_EQ(WeaponsModel::GetWeaponsCategory(r.weapon), C::None) << "before Init: " << r.name;
    EXPECT_FALSE(WeaponsModel::IsInited());

    WeaponsModel::Init();
    // Ties the table to the catalogue, so an added weapon fails here until it gets a row.
    EXPECT_EQ(WeaponsModel::WeaponsMaxAmmoDict.size(), std::size(rows));
    for (const auto& r : rows) {
        EXPECT_EQ(WeaponsModel::GetWeaponsCategory(r.weapon), r.category) << r.name;
        // at() throws for a missing weapon, where operator[] would insert a default entry and hide
        // the gap.
        EXPECT_EQ(WeaponsModel::WeaponArmsDict.at(r.weapon), r.arms) << r.name;
        EXPECT_EQ(WeaponsModel::WeaponsMaxAmmoDict.at(r.weapon), r.ammo) << r.name;
        EXPECT_FLOAT_EQ(WeaponsModel::WeaponsDamageDict.at(r.weapon), r.damage) << r.name;
        // Content names pickups, hand models and arm poses after these.
        EXPECT_EQ(sf::EnumToString(r.weapon), r.name);
        EXPECT_EQ(sf::EnumToString(r.arms), r.armsName);
    }
}

TEST_F(WeaponsModelTest, SecondInitKeepsTheCatalogue) {
    WeaponsModel::Init();
    // Serves as a marker: a second Init that refilled the dictionary would turn this 1 back into
    // 400.
    WeaponsModel::WeaponsMaxAmmoDict[WeaponTypes::M16] = 1;
    WeaponsModel::Init();
    EXPECT_EQ(WeaponsModel::WeaponsMaxAmmoDict[WeaponTypes::M16], 1);
}

}  // namespace
