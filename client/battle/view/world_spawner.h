#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/handle.h"
#include "engine/core/owner.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "shared/data/model/point.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/team_id.h"

namespace scorvex {

class ICharacter;
class Character;
class IDynamicObject;
class IServiceProvider;
class TacticalViewInstance;

/// Makes a scene object for every playcard and placed object of the battle's world, and brings an existing scene in
/// line with the world when it is rebuilt. Its spawns end with it, so that nothing in flight outlives the view.
class WorldSpawner : public engine::Owner {
public:
    /// The objects go under `root`; `services` offers the battle's world and game data.
    WorldSpawner(TacticalViewInstance& view, engine::Node& root, const IServiceProvider& services, TeamId playerTeam);
    ~WorldSpawner() override;

    /// Rebuilds the scene from the world; does nothing while another rebuild runs, and is free again however it ends.
    engine::Task<> OnInitializeWorld();
    /// Sets `IsAllSpawned`.
    engine::Task<> SpawnAll();
    /// Null on failure.
    engine::Task<engine::Handle<ICharacter>> SpawnPlaycard(BattleEntity data, TeamId team, Point position);
    /// Null on failure, and when the id has its object already or is being spawned.
    engine::Task<engine::Handle<IDynamicObject>> SpawnStuff(BattleEntity data, TeamId team, Point position);
    /// The placed object of that id, unless it has one.
    void SpawnStuff(std::int32_t id);

    /// An enemy's charges, mines and traps are never shown.
    bool IsInvisibleStuff(const BattleEntity& data) const;

    /// Object templates by asset name, looked up before loading.
    std::unordered_map<std::string, engine::Handle<engine::Node>> cachedTemplates;
    /// Every entity of the last completed rebuild has its object.
    bool IsAllSpawned = false;
    bool isInitializeInProcess = false;
    /// The playcard to select first.
    std::int32_t firstTurnPlaycardId = 0;
    /// Given the first playcard to select, or null.
    std::function<void(ICharacter*)> NextCard;
    /// Whether a team still has action points.
    std::function<bool(TeamId)> HaveActionPoints;
    /// Gives a new fighter or placed object its panel over the head, before the panel is filled from its data.
    std::function<void(IDynamicObject&, bool visible)> MakeHUD;
    /// What the view adds to a new fighter, once it stands on its cell and is registered.
    std::function<void(ICharacter&)> OnCharacterSpawned;
    /// What the view adds to a new placed object, visible or not, before it is registered.
    std::function<void(IDynamicObject&, bool visible)> OnStuffSpawned;
    /// What the view renews on a fighter that a rebuild found in place.
    std::function<void(ICharacter&)> OnCharacterRefreshed;
    /// Takes a figure out of the view for good; by default it only leaves the registry for the dead.
    std::function<void(IDynamicObject&)> OnUnregister;
    /// Once every entity has been looked at, before the first playcard is chosen, and after it.
    std::function<void()> BeforeChoosing;
    std::function<void()> AfterChoosing;

protected:
    /// The cached template, or else the loaded one; absent when there is none.
    virtual engine::Task<engine::Handle<engine::Node>> LoadTemplate(std::string name);

private:
    void Unregister(std::int32_t id);
    engine::Task<engine::Handle<IDynamicObject>> SpawnReserved(BattleEntity data, TeamId team, Point position);
    engine::Task<> ArmWeapon(engine::Handle<Character> character, std::string weaponTemplateId);
    void ChooseFirstPlaycard();

    TacticalViewInstance& view_;
    engine::Handle<engine::Node> root_;
    const IServiceProvider& services_;
    TeamId playerTeam_;
    /// Ids whose object is being made, so that no two are made for one.
    std::unordered_set<std::int32_t> inFlight_;
};

/// "Name Team1 12": the copy's name, the team and the entity's id.
std::string SpawnedName(const std::string& copyName, TeamId team, std::int32_t id);

}  // namespace scorvex
