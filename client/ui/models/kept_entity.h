#pragma once

#include <cstdint>

#include "base/shared.h"
#include "shared/world/store/entity.h"

namespace scorvex {

class GameWorld;

/// An entity that a screen may keep: it holds on to its world across a reload, and reads as absent once the world has
/// removed it. Using an absent one throws.
class KeptEntity {
public:
    KeptEntity() = default;
    KeptEntity(Shared<GameWorld> world, Entity* entity)
        : world_(entity ? std::move(world) : nullptr), entity_(entity), uniqueId_(entity ? entity->UniqueId() : 0) {}

    Entity* Get() const {
        return entity_ && entity_->UniqueId() == uniqueId_ && entity_->IsActive() ? entity_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    Entity& operator*() const { return Dereference(Get()); }
    Entity* operator->() const { return &**this; }

private:
    Shared<GameWorld> world_;
    Entity* entity_ = nullptr;
    std::int64_t uniqueId_ = 0;
};

}  // namespace scorvex
