/*
 * Holds small helpers without shared state, for switching and copying nodes, cutting names,
 * shortening numbers and picking a weapon.
 */
#include "client/ui/widgets/ui_extensions.h"

#include <algorithm>

#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex::UiExtensions {

void SetActiveFast(engine::Handle<engine::Node> node, bool value) {
    if (node) node->SetActive(value);
}

engine::Node& GetClone(const engine::Node& original, bool normalizeScale) {
    auto& copy = engine::Instantiate(original, original.Parent());
    if (normalizeScale) copy.SetLocalScale(engine::Vec3::One());
    return copy;
}

std::string NameWithoutUiState(std::string_view name) {
    constexpr std::string_view prefix = "Ui";
    constexpr std::string_view suffix = "State";
    // Keeps the length below from wrapping round. Only the size is tested and not the letters, so
    // "UiState" gives an empty string.
    if (name.size() < prefix.size() + suffix.size()) throw ArgumentOutOfRangeException("name");
    return std::string(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
}

// Without a '#', `find` returns `npos` and `substr` takes the whole name.
std::string NameWithoutTag(std::string_view name) { return std::string(name.substr(0, name.find('#'))); }

std::string ToShortKString(std::int32_t value) {
    std::string suffix;
    for (; value >= 1'000'000; value /= 1'000) suffix += 'M';
    // Division drops the remainder, so 999,999 gives "999K"; 2,000,000,000 passes the first loop
    // twice and gives "2KMM". Negative values skip both loops.
    for (; value >= 1'000; value /= 1'000) suffix.insert(0, 1, 'K');
    return std::to_string(value) + suffix;
}

float FilledShare(std::int64_t have, std::int64_t need) {
    // Returns before the division, which a need of 0 would spoil.
    if (need <= 0) return 1.0f;
    return std::clamp(static_cast<float>(have) / static_cast<float>(need), 0.0f, 1.0f);
}

Shared<tactical::WeaponComponent> GetWeaponComponent(const BattleEntity& entity) {
    if (auto ranged = entity.RangedWeapon()) return ranged;
    return entity.MeleeWeapon();
}

}  // namespace scorvex::UiExtensions
