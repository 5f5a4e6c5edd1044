#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/shared.h"
#include "engine/scene/component.h"

namespace scorvex {

class BattleEntity;
namespace tactical {
class WeaponComponent;
}

/// Small operations that many screens share. The cost conversion is in `exchange.h`.
namespace UiExtensions {

// These switch a node, or a component's node, and leave an absent one alone.
void SetActiveFast(engine::Handle<engine::Node> node, bool value);
template <std::derived_from<engine::Component> T>
void SetActiveFast(const engine::Handle<T>& component, bool value) {
    if (component) component->GetNode().SetActive(value);
}
inline void Enable(const auto& target) { SetActiveFast(target, true); }
inline void Disable(const auto& target) { SetActiveFast(target, false); }

/// A copy beside the original, under the same name.
engine::Node& GetClone(const engine::Node& original, bool normalizeScale);

/// Whether the node's first `T` is of exactly that class, and not of a derived one.
template <class T>
bool HasComponent(const engine::Node& node) {
    const T* component = node.GetComponent<T>();
    return component && typeid(*component) == typeid(T);
}

/// Destroys the node's first `T`, unless that is of a derived class.
template <class T>
void DestroyComponentSafely(const engine::Node& node) {
    if (T* component = node.GetComponent<T>(); component && typeid(*component) == typeid(T)) component->Destroy();
}

/// "UiMainState" gives "Main".
std::string NameWithoutUiState(std::string_view name);
/// "Player#1234" gives "Player".
std::string NameWithoutTag(std::string_view name);
/// A letter for each factor of 1,000: 1,500 gives "1K", 1,500,000 "1KM" (K for the first, M for the second).
std::string ToShortKString(std::int32_t value);

/// How much of a bar `have` fills towards `need`, from 0 to 1; a need of 0 or less fills it.
float FilledShare(std::int64_t have, std::int64_t need);

/// The ranged weapon, else the melee one.
Shared<tactical::WeaponComponent> GetWeaponComponent(const BattleEntity& entity);

}  // namespace UiExtensions
}  // namespace scorvex
