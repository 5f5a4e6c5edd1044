#pragma once

#include <memory>
#include <string>

#include "shared/world/game_world.h"

namespace scorvex {

class WireTypes;

struct SerializableEntity {
    Text Group;
    Text Tag;
    SharedList<AnyComponent> Components;

    std::string ToString() const;
    static const RecordType& Table();
};

struct SerializableEntityWorld {
    SharedList<SerializableEntity> Entities;  ///< In the order in which they are to be created.

    std::string ToString() const;
    static const RecordType& Table();
};

/// A whole world as one record, which is how the server hands it over. Entity ids do not travel: the receiving store
/// numbers its entities afresh, and rules go by the ids inside the components.
struct SerializableGameWorld {
    Shared<GameWorldInfo> Info;
    Shared<SerializableEntityWorld> World;

    SerializableGameWorld() = default;
    /// Applies the world's pending deletions, then copies it. Later changes to the world do not reach the snapshot.
    explicit SerializableGameWorld(GameWorld& gameWorld);

    /// The new world takes over the snapshot's components, so a snapshot makes one world only.
    std::unique_ptr<GameWorld> ToGameWorld(const IServiceProvider& serviceProvider) const;

    std::string ToString() const;
    static const RecordType& Table();
};

/// Adds every record that a snapshot of either world type may hold.
void RegisterWorldRecords(WireTypes& types);

}  // namespace scorvex
