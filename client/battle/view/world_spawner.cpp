/*
 * Brings the battle scene in line with the battle's world and makes the objects that the scene
 * lacks. A rebuild sets the current team and turn on the view and lets the event queue run. It
 * then goes through the world's playcards and placed objects, refreshing, spawning or retiring
 * each one, and at last picks the playcard to select. Spawning waits for templates to load, so ids
 * being made are reserved in a shared set, and handles are tested again after a wait. The view's
 * registry of live objects and its set of dead ids decide what a later rebuild does with an id.
 */
#include "client/battle/view/world_spawner.h"

#include <utility>
#include <vector>

#include "base/enums.h"
#include "base/failures.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/battle_assets.h"
#include "client/net/logging/game_log.h"
#include "client/ui/models/playcards_helper.h"
#include "engine/assets/assets.h"
#include "engine/math/transform.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/game_world.h"
#include "shared/world/store/component.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

namespace {

GameLog& Log() { return GameLogManager::Default().GetLogger<WorldSpawner>(LogGroup::TacticalView); }

/// The look of the skin that the playcard wears: its template's default one, unless the game data knows the skin
/// that it has on. The template and its default skin are looked up in any case, so that bad data fails the spawn.
const DocumentReference<PlaycardPrefab>& PrefabOf(const tactical::PlaycardComponent& playcard,
                                                  const GameData& gameData) {
    const DocumentReference<PlaycardPrefab>* prefab =
        &UiPlaycardsHelper::GetDefaultSkin(gameData.GetPlaycardTemplate(playcard.TemplateId)).Prefab;
    if (!IsNullOrEmpty(playcard.SkinTemplateId)) {
        if (const auto* worn = gameData.FindPlaycardSkinTemplate(*playcard.SkinTemplateId)) prefab = &worn->Prefab;
    }
    return *prefab;
}

}  // namespace

std::string SpawnedName(const std::string& copyName, TeamId team, std::int32_t id) {
    return copyName + " " + EnumName(team) + " " + std::to_string(id);
}

// The root is kept as a handle, not a reference, because a spawn tests after its load whether the
// node is still there. The player's team decides which objects are marked as enemies, which way
// fighters face and which placed objects are hidden.
WorldSpawner::WorldSpawner(TacticalViewInstance& view, engine::Node& root, const IServiceProvider& services,
                           TeamId playerTeam)
    : view_(view), root_(&root), services_(services), playerTeam_(playerTeam) {}

// The lifetime ends here, while the members still exist: the guards inside running spawns and
// rebuilds refer to the reserved ids and to the rebuild flag, and write to them when they are
// destroyed.
WorldSpawner::~WorldSpawner() { EndLifetime(); }

engine::Task<> WorldSpawner::OnInitializeWorld() {
    // A second call finishes at once. It does not wait for the rebuild that is running, so its end
    // does not mean that the scene is ready.
    if (isInitializeInProcess) co_return;
    isInitializeInProcess = true;
    // Cleared however the rebuild ends, a failure or a cancellation included, so that a retry can run.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{isInitializeInProcess};
    Log().Debug("OnInitializeWorld");

    auto& helpers = services_.Get<GameWorld>().Tactical();
    view_.CurrentTeamID = TeamId::Neutral;
    // Turn 3 is shown as 3, while turn 0 or a negative one leaves the view with no turn to show.
    const std::int32_t turn = helpers.Grid.GetMission().Turn;
    view_.TurnOnShow = turn > 0 ? std::optional(turn) : std::nullopt;
    bool found = false;
    for (Entity& team : helpers.Teams.List()) {
        if (!team.HasComponent<EnabledComponent>()) continue;
        view_.CurrentTeamID = helpers.Teams.GetTeam(team).Id;
        found = true;
        break;
    }
    // The rebuild goes on all the same, with the current team left at Neutral, which is also the
    // team that the fallback choice of the first playcard then looks for.
    if (!found) Log().Error("GameWorld.Tactical.Teams with EnabledComponent not found");
    // The queue runs before the scene is compared with the world, so whatever it does to the
    // objects comes before they are refreshed, spawned or retired.
    if (auto* queue = view_.EventsQueue()) queue->ExecuteAndClear(playerTeam_);

    co_await SpawnAll();
}

// With a handler set and an object registered, everything is left to the handler, the registry and
// the set of dead ids included. Otherwise the id is moved from one to the other here, and a
// playcard with a dead id is skipped by later rebuilds.
void WorldSpawner::Unregister(std::int32_t id) {
    if (IDynamicObject* object = view_.allEntities.Find(id); object && OnUnregister) {
        OnUnregister(*object);
        return;
    }
    view_.allEntities.Remove(id);
    view_.allDeadEntities.insert(id);
}

engine::Task<> WorldSpawner::SpawnAll() {
    auto& helpers = services_.Get<GameWorld>().Tactical();
    // The list is copied because the loop below waits for loads, during which the world's own list
    // may change. The copy is used again further down to find objects that have left the world.
    std::vector<BattleEntity> playcards;
    for (const auto& entity : helpers.Playcards.List()) playcards.push_back(entity);
    std::vector<std::int32_t> allIds;

    for (const BattleEntity& entity : playcards) {
        // Once one NPC has been seen the flag stays set; nothing here clears it on a later
        // rebuild.
        view_.IsSinglePlay = view_.IsSinglePlay || entity.IsNpc();
        const std::int32_t id = entity.Id();
        // A dead id is passed over before it can be counted, so it does not keep IsAllSpawned from
        // becoming true.
        if (view_.allDeadEntities.contains(id)) continue;
        auto* character = dynamic_cast<Character*>(view_.allEntities.Find(id));
        // Three cases follow: a living fighter with an object is refreshed in place, a dead one
        // with an object is retired, and a playcard without a Character object is spawned.
        if (character && entity.IsAlive()) {
            character->SetBusy(false);
            character->UpdateData(entity);
            character->SetPositionOrtho(TileMath::PointToVector3(entity.Cell()), false);
            character->CancelAllAbility();
            CharacterAnimation* animation = character->characterAnimation();
            if (!animation) throw ArgumentException("pc.characterAnimation");
            // A figure without a weapon keeps the body's own animations.
            if (IWeapon* weapon = character->Weapon()) character->SetWeapon(weapon);
            if (OnCharacterRefreshed) OnCharacterRefreshed(*character);
            animation->ResetAnimation();
            view_.allEntities.Set(id, character);
            allIds.push_back(id);
        } else if (character) {
            Unregister(id);
            character->Die({}, false, 0);
        } else {
            // A spawn that fails still counts, so that the loading waits and tries again.
            if (entity.IsAlive()) allIds.push_back(id);
            // A playcard that is dead but has no object yet is still spawned, then unregistered
            // and made to die at once. Dead placed objects are treated differently: the loop below
            // makes nothing for them.
            const engine::Handle<ICharacter> made = co_await SpawnPlaycard(entity, entity.Side(), entity.Cell());
            if (auto* spawned = dynamic_cast<Character*>(made.Get()); spawned && entity.IsDead()) {
                Unregister(id);
                spawned->Die({}, false, 0);
            }
        }
    }

    std::vector<BattleEntity> stuff;
    for (const auto& entity : helpers.Stuff.List()) stuff.push_back(entity);
    for (const BattleEntity& entity : stuff) {
        const std::int32_t id = entity.Id();
        IDynamicObject* object = view_.allEntities.Find(id);
        // The id is counted before the spawn, as with playcards. If that object is already being
        // made elsewhere, the call gives null, and the id counts as missing unless it is
        // registered by the time of the check below.
        if (!object) {
            if (entity.IsAlive()) {
                allIds.push_back(id);
                co_await SpawnStuff(entity, entity.Side(), entity.Cell());
            }
        } else if (entity.IsAlive()) {
            allIds.push_back(id);
            object->UpdateData(entity);
            object->SetPositionOrtho(TileMath::PointToVector3(entity.Cell()), false);
        } else {
            Unregister(id);
            object->Die({}, false, 0);
        }
    }

    // At this point IsAllSpawned still has its value from before this pass, and objects that have
    // left the world are still registered. A callback that needs either settled belongs in
    // AfterChoosing.
    if (BeforeChoosing) BeforeChoosing();
    IsAllSpawned = true;
    // With counted ids 4, 7 and 9 and no object for 7, the result is false. With nothing to count
    // it stays true.
    for (const std::int32_t id : allIds) IsAllSpawned = IsAllSpawned && view_.allEntities.Find(id) != nullptr;

    // The ids are gathered first and retired in a second loop, because Unregister changes the
    // registry that this loop is walking through.
    std::vector<std::int32_t> gone;
    for (const auto& entry : view_.allEntities) {
        const auto inWorld = [&](const std::vector<BattleEntity>& list) {
            for (const auto& entity : list) {
                if (entity.Id() == entry.id) return true;
            }
            return false;
        };
        if (!inWorld(playcards) && !inWorld(stuff)) gone.push_back(entry.id);
    }
    for (const std::int32_t id : gone) {
        // The object is fetched before Unregister, since afterwards the registry may no longer
        // find it and Die still has to be called on it.
        IDynamicObject* object = view_.allEntities.Find(id);
        Unregister(id);
        if (object) object->Die({}, false, 0);
    }

    ChooseFirstPlaycard();
    if (AfterChoosing) AfterChoosing();
    Log().Debug("World is Initialized");
}

// The playcard named by firstTurnPlaycardId wins if it is registered, whatever its side or state.
// Otherwise the first one in registry order is taken that belongs to the current team, has an
// EnabledComponent and whose team has action points. NextCard is called even when neither search
// finds one, and then gets null.
void WorldSpawner::ChooseFirstPlaycard() {
    ICharacter* first = nullptr;
    for (const auto& entry : view_.allEntities) {
        auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
        if (character && entry.id == firstTurnPlaycardId) {
            first = character;
            break;
        }
    }
    if (!first) {
        auto& helpers = services_.Get<GameWorld>().Tactical();
        for (const auto& entry : view_.allEntities) {
            auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
            if (!character) continue;
            const auto entity = helpers.Playcards.Find(entry.id);
            if (!entity || entity->Side() != view_.CurrentTeamID) continue;
            // Without a HaveActionPoints callback the team counts as having points.
            if (HaveActionPoints && !HaveActionPoints(view_.CurrentTeamID)) continue;
            if (!entity->Entity().HasComponent<EnabledComponent>()) continue;
            first = character;
            break;
        }
    }
    if (NextCard) NextCard(first);
}

// A cached entry whose handle has become empty is treated as absent and the template is loaded.
// The loaded one is not added to the cache here. The name is taken by value so that the text lives
// as long as the coroutine.
engine::Task<engine::Handle<engine::Node>> WorldSpawner::LoadTemplate(std::string name) {
    if (const auto cached = cachedTemplates.find(name); cached != cachedTemplates.end() && cached->second) {
        co_return cached->second;
    }
    co_return co_await engine::Assets::Current().LoadTemplateAsync(std::move(name));
}

// Missing data or a missing template is logged and gives null, while a template without a
// Character throws. The fighter is registered only after its weapon and abilities are ready, so a
// lookup by id finds nothing until then.
engine::Task<engine::Handle<ICharacter>> WorldSpawner::SpawnPlaycard(BattleEntity data, TeamId team, Point position) {
    const auto* gameData = services_.Find<GameData>();
    if (!gameData) {
        Log().Error("GameData is null");
        co_return nullptr;
    }
    const auto playcard = data.Playcard();
    if (!playcard) {
        Log().Error("EntityInfo.Playcard is null");
        co_return nullptr;
    }
    const std::int32_t id = data.Id();
    const auto& prefabReference = PrefabOf(*playcard, *gameData);
    if (!prefabReference) {
        Log().Error("prefab is null");
        co_return nullptr;
    }
    const std::string assetName = OrEmpty(prefabReference->FullPath);
    if (assetName.empty()) {
        Log().Error(OrEmpty(playcard->TemplateId) + " PrefabName is empty ");
        co_return nullptr;
    }
    // If the id is already being spawned, this call ends without an error message. The guard below
    // is created only after a successful insert; otherwise the losing call would erase the
    // reservation of the one still at work.
    if (!inFlight_.insert(id).second) co_return nullptr;
    struct Reservation {
        std::unordered_set<std::int32_t>& ids;
        std::int32_t id;
        ~Reservation() { ids.erase(id); }
    } reservation{inFlight_, id};

    const engine::Handle<engine::Node> prefab = co_await LoadTemplate(assetName);
    if (!prefab || !root_) {
        Log().Error(assetName + " prefab is null");
        co_return nullptr;
    }
    engine::Node& copy = engine::Instantiate(*prefab, root_.Get());
    copy.SetName(SpawnedName(copy.Name(), team, id));
    // The figure waits at this spot while its weapon and abilities load; SetPositionOrtho moves it
    // to its cell afterwards.
    copy.SetLocalPosition({100, 0, 100});
    engine::Handle<Character> character = copy.GetComponent<Character>();
    if (!character) {
        // A look that cannot be a fighter is broken content: the spawn fails, as for an unknown template.
        copy.Destroy();
        throw NullReferenceException(assetName + " has no character component");
    }
    character->Initialize(&view_);
    character->model()->IsEnemy = team != playerTeam_;
    if (MakeHUD) MakeHUD(*character, true);
    character->UpdateData(data);

    // The melee weapon's object is made first; a figure gets one weapon object at most.
    std::string weaponId;
    if (const auto melee = data.MeleeWeapon()) {
        weaponId = melee->TemplateId;
    } else if (const auto ranged = data.RangedWeapon()) {
        weaponId = ranged->TemplateId;
    }
    // A weapon that cannot be loaded leaves the figure unarmed but does not fail the spawn. The
    // handle is tested after this wait and the next, because the figure may have been destroyed in
    // the meantime.
    if (!weaponId.empty()) co_await ArmWeapon(character, weaponId);
    if (!character) co_return nullptr;

    co_await character->InitializeAbilities();
    if (!character) co_return nullptr;

    const engine::Vec3 ortho = TileMath::PointToVector3(position);
    character->SetPositionOrtho(ortho, true);
    character->SetStartSpawnPosition(ortho);
    // The player's fighters are turned to 90 degrees and all others to -90, so the two sides face
    // opposite ways.
    character->RotateImmediately(team == playerTeam_ ? 90.0f : -90.0f);
    view_.allEntities.Set(id, character);

    // The first ranged attack, else the first melee attack, else the melee weapon.
    std::string current;
    if (const auto abilities = data.Abilities()) {
        // The wanted names form the outer loop, so their order decides and not the order of the
        // abilities: a list of MeleeAttack, RangedAttack still gives RangedAttack.
        for (const char* wanted : {"RangedAttack", "MeleeAttack"}) {
            for (const auto& ability : *abilities) {
                if (ability->TemplateId == wanted) current = wanted;
            }
            if (!current.empty()) break;
        }
    }
    if (current.empty()) {
        if (const auto melee = data.MeleeWeapon()) current = melee->TemplateId;
    }
    if (!current.empty()) character->SetCurrentAbility(current);
    character->EquipWeapon();
    if (OnCharacterSpawned) OnCharacterSpawned(*character);
    co_return character;
}

engine::Task<> WorldSpawner::ArmWeapon(engine::Handle<Character> character, std::string weaponTemplateId) {
    const auto& gameData = services_.Get<GameData>();
    const engine::Handle<engine::Node> prefab =
        co_await LoadTemplate(TacticalGameInstanceExtend::GetWeaponPrefabPath(gameData, weaponTemplateId));
    if (!prefab || !character) co_return;
    // The weapon hangs from the right hand, or from the figure's own node when the figure has no
    // body holders or no right hand.
    const BodyHolders* body = character->holders();
    engine::Node* hand = body ? body->RightHand.Get() : nullptr;
    engine::Node& holder = hand ? *hand : character->GetNode();
    engine::Node& copy = engine::Instantiate(*prefab, &holder);
    IWeapon* weapon = copy.GetComponent<IWeapon>();
    if (!weapon) {
        copy.Destroy();
        co_return;
    }
    // The pivot's offset is in the world's axes; its angles turn the weapon further than the hand does.
    copy.SetPosition(holder.Position() + weapon->PivotOffset());
    copy.SetRotation(holder.Rotation() * engine::Quat::FromEuler(weapon->PivotRotation()));
    weapon->SetWeponTemplateId(weaponTemplateId);
    weapon->SetOwner(character.Get());
    weapon->Enable(true);
    // The figure gets the weapon last, once its place, template id and owner are set.
    character->SetWeapon(weapon);
}

engine::Task<engine::Handle<IDynamicObject>> WorldSpawner::SpawnStuff(BattleEntity data, TeamId team, Point position) {
    const std::int32_t id = data.Id();
    if (view_.allEntities.Contains(id) || inFlight_.contains(id)) {
        Log().Error("Stuff with id:" + std::to_string(id) + " already exist");
        co_return nullptr;
    }
    // Reserved before the first wait, so that an event, an ability and a rebuild make one object between them.
    inFlight_.insert(id);
    // The reservation lasts until SpawnReserved is done, and a successful spawn has registered the
    // id by then. So there is no moment in between when the id is in neither set and a second
    // object could be made.
    struct Reservation {
        std::unordered_set<std::int32_t>& ids;
        std::int32_t id;
        ~Reservation() { ids.erase(id); }
    } reservation{inFlight_, id};
    co_return co_await SpawnReserved(std::move(data), team, position);
}

// The caller must have reserved the id, as nothing here checks for an existing object.
engine::Task<engine::Handle<IDynamicObject>> WorldSpawner::SpawnReserved(BattleEntity data, TeamId team,
                                                                         Point position) {
    const auto& gameData = services_.Get<GameData>();
    const auto stuff = data.Stuff();
    if (!stuff) co_return nullptr;
    const auto& stuffTemplate = gameData.GetStuffTemplate(stuff->TemplateId);
    // A template without a look fails here, as it does when the loading screen gathers the looks to load.
    const std::string assetName = OrEmpty(stuffTemplate.Prefab->FullPath);
    if (assetName.empty()) {
        Log().Error(OrEmpty(stuff->TemplateId) + " PrefabName is empty ");
        co_return nullptr;
    }
    const engine::Handle<engine::Node> prefab = co_await LoadTemplate(assetName);
    if (!prefab || !root_) {
        Log().Error(assetName + " prefab is null");
        co_return nullptr;
    }
    engine::Node& copy = engine::Instantiate(*prefab, root_.Get());
    copy.SetName(SpawnedName(copy.Name(), team, data.Id()));
    engine::Handle<DynamicObject> object = copy.GetComponent<DynamicObject>();
    if (!object) {
        copy.Destroy();
        throw NullReferenceException(assetName + " has no battle object component");
    }
    object->Initialize(&view_);
    object->model()->IsEnemy = team != playerTeam_;
    // An enemy's mine gives false and the player's own gives true. A hidden object is still made,
    // registered and updated like any other; only the flag passed to the callbacks and to
    // SetVisible differs.
    const bool visible = team == playerTeam_ || !IsInvisibleStuff(data);
    object->SetPositionOrtho(TileMath::PointToVector3(position), true);
    if (MakeHUD) MakeHUD(*object, visible);
    object->UpdateData(data);
    if (OnStuffSpawned) OnStuffSpawned(*object, visible);
    co_await object->InitializeAbilities();
    if (!object) co_return nullptr;
    object->SetVisible(visible);
    view_.allEntities.Set(data.Id(), object);
    co_return object;
}

// An id that the world does not know is ignored. The spawn runs on by itself, so the caller learns
// neither when it ends nor whether it worked.
void WorldSpawner::SpawnStuff(std::int32_t id) {
    const auto entity = services_.Get<GameWorld>().Tactical().Stuff.Find(id);
    if (!entity) return;
    if (view_.allEntities.Contains(id) || inFlight_.contains(id)) {
        Log().Error("Stuff with id:" + std::to_string(id) + " already exist");
        return;
    }
    SpawnStuff(*entity, entity->Side(), entity->Cell()).Forget();
}

// The side is not looked at here, so the player's own mine also gives true; SpawnReserved tests
// the team first.
bool WorldSpawner::IsInvisibleStuff(const BattleEntity& data) const {
    // Through the game data's own names for them: data that lacks one of them fails here.
    const auto stuff = services_.Get<GameData>().Stuff();
    const std::string& id = data.TemplateId();
    return id == stuff.C4Charge().Id || id == stuff.PersonnelMine().Id || id == stuff.Springtrap().Id;
}

}  // namespace scorvex
