/*
 * Copies a live game world into wire records and builds a new world from such records. Taking a
 * snapshot applies pending deletions, then clones the components of each active entity, so world
 * and snapshot can change apart. Going back, the entities are checked and assembled in list order
 * into a fresh store, which is then handed to the new game world. A missing part or an entry that
 * is not a component ends the restore with an exception.
 */
#include "shared/world/snapshot.h"

#include <fmt/format.h>

#include "base/wire.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/wire_namespaces.h"

namespace scorvex {
namespace {

// An entity without a group or tag is recorded with absent text; Restore turns that back into an
// empty name, which Assemble skips.
Text AbsentIfEmpty(std::string_view name) { return name.empty() ? Text() : Text(name); }

SerializableEntity CopyOf(const Entity& entity) {
    auto components = entity.Components();
    // Components() hands out pointers to the live components, so each is replaced by its clone;
    // otherwise later changes in the world would show in the snapshot.
    for (auto& component : components) component = AnyComponent(component.Clone());
    return {AbsentIfEmpty(entity.Group()), AbsentIfEmpty(entity.Tag()), std::move(components)};
}

template <class T>
const T& RequirePart(const Shared<T>& part, std::string_view name) {
    if (!part) throw InvalidDataException(fmt::format("The world snapshot is malformed: '{}' is missing.", name));
    return *part;
}

void Restore(EntityWorld& store, const SerializableEntity& entity) {
    const auto& components = RequirePart(entity.Components, "Components");
    // All entries are checked before the store is touched, so a bad one leaves no half-filled
    // entity behind.
    for (const auto& component : components) {
        // An entry that names no class is read as the bare marker.
        if (!component || &component.GetTable() == &IComponent::Table()) {
            throw InvalidCastException("The world snapshot holds an entry that is not a component.");
        }
    }
    store.Assemble({OrEmpty(entity.Group), OrEmpty(entity.Tag)}, components);
}

}  // namespace

SCORVEX_WIRE_RECORD(wire_namespace::World, SerializableEntity, Group, Tag, Components)
SCORVEX_WIRE_RECORD(wire_namespace::World, SerializableEntityWorld, Entities)
SCORVEX_TABLE(SerializableGameWorld,
              .InNamespace(wire_namespace::World).ComparedByIdentity().With({SCORVEX_FIELDS(Info, World)}))

void RegisterWorldRecords(WireTypes& types) {
    types.Add<SerializableGameWorld, SerializableEntityWorld, SerializableEntity, GameWorldInfo>();
    RegisterStrategyComponents(types);
    RegisterTacticalComponents(types);
}

SerializableGameWorld::SerializableGameWorld(GameWorld& gameWorld) : Info(GameWorldInfo::Of(gameWorld)) {
    gameWorld.World.Update();
    auto& entities = World.Ensure().Entities.Ensure();
    for (const auto* entity : gameWorld.World.EntityManager.ActiveEntities()) {
        // The slot of a removed entity stays null until it is reused: with slots 0 and 2 filled,
        // the list gets two records, in that order.
        if (entity) entities.push_back(CopyOf(*entity));
    }
}

std::unique_ptr<GameWorld> SerializableGameWorld::ToGameWorld(const IServiceProvider& serviceProvider) const {
    auto store = std::make_unique<EntityWorld>();
    for (const auto& entity : RequirePart(RequirePart(World, "World").Entities, "Entities")) Restore(*store, entity);
    auto gameWorld = std::make_unique<GameWorld>(serviceProvider, RequirePart(Info, "Info"), std::move(store));
    // Assemble queued each entity for refresh; this update empties that queue before the caller
    // gets the world.
    gameWorld->World.Update();
    return gameWorld;
}

std::string SerializableEntity::ToString() const {
    return fmt::format("group: {0}, tag: {1}, components: {2}", OrEmpty(Group), OrEmpty(Tag), TextOf(Components));
}

std::string SerializableEntityWorld::ToString() const { return TextOf(Entities); }

std::string SerializableGameWorld::ToString() const {
    return fmt::format("cfg: {0}, world: {1}", TextOf(Info), TextOf(World));
}

}  // namespace scorvex
