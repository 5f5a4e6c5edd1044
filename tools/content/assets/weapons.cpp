#include "tools/content/assets/weapons.h"

#include <array>
#include <filesystem>

#include <fmt/format.h>

#include "engine/templates/setting.h"

namespace scorvex::content {
namespace {

using engine::Setting;

struct WeaponClass {
    std::string_view Prefab;
    std::string_view Class;
    bool HasMuzzle = false;
    bool EjectsShells = false;
};

/// The battle's weapon class of each weapon template, by the name the game data gives its prefab. Guns flash at
/// their muzzles and throw out their shells; a crossbow looses its bolt from the muzzle alone.
constexpr std::array<WeaponClass, 8> Classes{{
    {"Fist", "NoWeapon"},
    {"Knife", "MeleeWeapon"},
    {"Bat", "CrushingWeapon"},
    {"SniperRifle", "RangeWeapon", true, true},
    {"Crossbow", "Crossbow", true, false},
    {"Pistol", "Pistol", true, true},
    {"Shotgun", "Shotgun", true, true},
    {"MachineGun", "MachineGun", true, true},
}};

}  // namespace

bool IsWeaponTable(std::string_view path) {
    return std::filesystem::path(path).parent_path() == "Battle/Weapons" && path.ends_with(".table.yaml");
}

void CheckWeaponTable(const Setting& tables) {
    for (const Setting& table : tables.Items()) {
        for (const Setting& row : table.EntriesOf("rows")) {
            const auto* weapon = std::ranges::find(Classes, row.Key(), &WeaponClass::Prefab);
            if (weapon == Classes.end()) row.Fail("there is no weapon class for a prefab of that name");
            const auto lacks = [&](std::string_view what) {
                row.Fail(fmt::format("the {} '{}' has no {}", weapon->Class, row.Key(), what));
            };
            const Setting* model = row.Find("/Model");
            if (!model || !model->Find("SpriteRenderer")) lacks("picture: a SpriteRenderer under /Model");
            if (weapon->HasMuzzle && !row.Find("/Muzzle")) lacks("/Muzzle, where it fires from");
            if (weapon->EjectsShells && !row.Find("/ShellHolder")) lacks("/ShellHolder, where its shells fly out");
        }
    }
}

}  // namespace scorvex::content
