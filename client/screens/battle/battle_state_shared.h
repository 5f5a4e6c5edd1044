#pragma once

// What the pieces of the battle screen's state share: the model's names and the cards' entries by index.

#include <cstdint>
#include <memory>
#include <utility>

#include "client/screens/battle/battle_state_model.h"

namespace scorvex::battle_state {

using ActionType = UiBattleStateModel::ActionType;
using PlaycardSelection = UiBattleStateModel::PlaycardSelection;

template <class T>
ReactiveProperty<T>* Find(const UiBattleStateModel::PropertyMap<T>& map, std::int32_t index) {
    const auto found = map.find(index);
    return found == map.end() ? nullptr : found->second.get();
}

/// Sets the entry, notifying even when the value is the same, or makes it with the value.
template <class T>
void PutForced(UiBattleStateModel::PropertyMap<T>& map, std::int32_t index, T value) {
    if (auto* entry = Find(map, index)) return entry->SetForced(std::move(value));
    map[index] = std::make_shared<ReactiveProperty<T>>(std::move(value));
}

/// Sets the entry, notifying when it changes, or makes it with the value.
template <class T>
void Put(UiBattleStateModel::PropertyMap<T>& map, std::int32_t index, T value) {
    if (auto* entry = Find(map, index)) return entry->Set(std::move(value));
    map[index] = std::make_shared<ReactiveProperty<T>>(std::move(value));
}

inline std::int32_t IndexOf(PlaycardSelection selection) { return static_cast<std::int32_t>(selection); }
inline PlaycardSelection SelectionOf(std::int32_t index) { return static_cast<PlaycardSelection>(index); }

}  // namespace scorvex::battle_state
