/*
 * Keeps the state that the battle view's parts share: which figure shows which entity id, whether
 * limp bodies are simulated, and which world the figures read from. `Init` stores the game service
 * that `IsMyStep` and the world queries depend on; until then it is never the player's step. The
 * registry pairs a vector, which holds the arrival order, with a map from id to index, and the two
 * have to agree after each change. After a reload `RebindFigures` moves the figures to the new
 * world and only then lets go of the old one.
 */
#include "client/battle/view/tactical_view.h"

#include "base/failures.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/core/game_services.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/world/bodies.h"
#include "engine/world/world.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(TacticalViewBase, engine::Component)
SCORVEX_COMPONENT(TacticalViewInstance, TacticalViewBase)

IDynamicObject* EntityRegistry::Find(std::int32_t id) const {
    const auto found = positions_.find(id);
    return found == positions_.end() ? nullptr : entries_[found->second].object.Get();
}

void EntityRegistry::Set(std::int32_t id, engine::Handle<IDynamicObject> object) {
    if (const auto found = positions_.find(id); found != positions_.end()) {
        entries_[found->second].object = std::move(object);
        return;
    }
    // The size before the push is the index that the new entry gets, so the map has to be filled
    // first.
    positions_.emplace(id, entries_.size());
    entries_.push_back({id, std::move(object)});
}

bool EntityRegistry::Remove(std::int32_t id) {
    const auto found = positions_.find(id);
    if (found == positions_.end()) return false;
    const std::size_t position = found->second;
    positions_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    // The entries behind the erased one have moved up. With ids 7, 3, 9 at 0, 1, 2, removing 3
    // leaves 7 at 0 and takes 9 from 2 to 1.
    for (auto& [key, at] : positions_) {
        if (at > position) --at;
    }
    return true;
}

void EntityRegistry::Clear() {
    entries_.clear();
    positions_.clear();
}

void TacticalViewBase::Init(TacticalGameService* service) {
    if (!service) throw ArgumentNullException("service");
    tacticalGame_ = service;
    shownWorld_ = service->GameWorld;
}

void TacticalViewBase::UpdateBackLightDirection() const {
    engine::WorldSystem::Current().SetBackLight(BacklightColor, BacklightDirection);
}

void TacticalViewBase::EnablePhysic(bool enabled) {
    // A surplus switch off at 0 stays at 0, so the next switch on gives 1 and starts the
    // simulation.
    physicUsers_ = enabled ? physicUsers_ + 1 : std::max(0, physicUsers_ - 1);
    engine::Dynamics& simulation = engine::WorldSystem::Current().Simulation();
    if (physicUsers_ > 0 && !simulation.IsRunning()) {
        // Limp bodies lie on the battle's ground, which reaches beyond the grid, and against the walls and the cover;
        // the fighters' own boxes are for the shots and the pointer.
        simulation.StaticLayers = 0;
        for (const char* name : {"World", "RaycastGround"}) {
            // A negative number cannot be a shift count, so a name that yields one is left out of
            // the mask.
            if (const int layer = engine::Layers::NameToLayer(name); layer >= 0) simulation.StaticLayers |= 1u << layer;
        }
        simulation.Floor = GetNode().Position().Y;
    }
    simulation.SetRunning(physicUsers_ > 0);
}

void TacticalViewBase::RebindFigures() {
    const IServiceProvider* services = WorldServices();
    const bool readable = services && services->Find<TacticalHelpers>();
    for (IDynamicObject* figure : GetNode().GetComponentsInChildren<IDynamicObject>(engine::Search::IncludeInactive)) {
        DynamicObjectModel* model = figure->model();
        // A figure without an entity is passed over, so one that lost its entity in an earlier
        // rebind stays without.
        if (!model || !model->data) continue;
        const BattleEntityRef entity = readable ? BattleEntity::Find(model->Id, *services) : nullptr;
        if (entity) {
            model->data = *entity;
        } else {
            model->data.reset();
        }
    }
    shownWorld_ = tacticalGame_ ? tacticalGame_->GameWorld : nullptr;
}

bool TacticalViewBase::IsMyStep() const { return tacticalGame_ && tacticalGame_->PlayerTeam == CurrentTeamID; }

void TacticalViewBase::LogForReport() const {
    if (eventsQueue_) eventsQueue_->Log();
}

void TacticalViewBase::MakeEventsQueue(bool subscribe) {
    auto* instance = dynamic_cast<TacticalViewInstance*>(this);
    eventsQueue_ = std::make_unique<EventQueueHandler>(instance, subscribe);
}

}  // namespace scorvex
