/*
 * Gives one battle entity its ability presentations and routes each use of an ability to the right
 * one. Initialize comes first: it adds the plain fallback and either takes a ready list or loads
 * templates and copies their components onto the entity's node. Use then looks for a presentation
 * by template id and falls back to the plain one. At a death, UseAbilitiesAfterDeath moves the
 * waiting uses to execution and remembers them, and ShowBrokenUse consults that memory. Entity,
 * world and game data are reached through Owner, and most methods do nothing when one of them is
 * absent.
 */
#include "client/battle/presentations/ability_manager.h"

#include <algorithm>

#include "base/failures.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/battle_assets.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/logging/game_log.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {

SCORVEX_COMPONENT(AbilityManager, engine::Component)

AbilityManager::AbilityManager() : log_(GameLogManager::Default().GetLogger<AbilityManager>(LogGroup::TacticalView)) {}

void AbilityManager::OnCreated() { owner_ = GetComponent<IDynamicObject>(); }

// Looks the entity up again while the handle is empty, so a call still works if OnCreated found no
// IDynamicObject. The handle is mutable because const methods fill it too.
IDynamicObject* AbilityManager::Owner() const {
    if (!owner_) owner_ = GetComponent<IDynamicObject>();
    return owner_.Get();
}

const AbilityTemplate* AbilityManager::GetAbilityTemplate(const std::string& id) const {
    const IDynamicObject* owner = Owner();
    const TacticalViewInstance* world = owner ? owner->world() : nullptr;
    const GameData* gameData = world ? world->GameData() : nullptr;
    return gameData ? &gameData->GetAbilityTemplate(id) : nullptr;
}

// An empty list is not the same as none: it loads nothing and leaves every use to the fallback. A
// second call replaces the list but keeps the fallback that exists.
engine::Task<> AbilityManager::Initialize(std::optional<Presentations> abilities) {
    const bool load = !abilities;
    customAbilityBehaviour_ = load ? Presentations() : std::move(*abilities);
    if (!dummyAbility_) dummyAbility_ = GetNode().AddComponent<BaseAbilityBehaviour>();
    if (load) co_await CreateAbilitiesAssets();
}

engine::Task<> AbilityManager::CreateAbilitiesAssets() {
    customAbilityBehaviour_.clear();
    const IDynamicObject* owner = Owner();
    const DynamicObjectModel* model = owner ? owner->model() : nullptr;
    const TacticalViewInstance* world = owner ? owner->world() : nullptr;
    if (!model || !model->data || !world) co_return;
    const auto abilities = model->data->Abilities();
    if (!abilities) co_return;
    const GameData* gameData = world->GameData();
    // A copy: the entity's record may change while a template loads.
    std::vector<Shared<Ability>> list(abilities->begin(), abilities->end());
    for (const Shared<Ability>& a : list) {
        if (!a) continue;
        // Presentations are found by template id, so two abilities of one template need only one;
        // a second could never be reached by OwnPresentationOf, which stops at the first match.
        const bool presented = std::ranges::any_of(customAbilityBehaviour_, [&a](const auto& behaviour) {
            return behaviour && behaviour->TemplateId() == a->TemplateId;
        });
        if (presented) continue;
        // Checked inside the loop, so missing game data is an error only once an ability needs its
        // path.
        if (!gameData) throw ArgumentNullException("gameData");
        const std::string path = OrEmpty(TacticalGameInstanceExtend::GetAbilityPrefabPath(*gameData, a->TemplateId));
        // No path, or a template that does not load, is not logged here: the ability stays without
        // an entry and Use falls back to the plain presentation.
        if (path.empty()) continue;
        const engine::Handle<engine::Node> prefab = co_await engine::Assets::Current().LoadTemplateAsync(path);
        if (!prefab) continue;
        const auto* component = prefab->GetComponent<BaseAbilityBehaviour>();
        if (!component) {
            log_.Warn("Ability component not found! " + prefab->Name());
            continue;
        }
        // Copy comes before Initialize because it writes the template's fields over the new
        // component. Only the copy is bound to this entity's ability; the template's component
        // stays as loaded.
        BaseAbilityBehaviour& copy = Copy(*component);
        const AbilityTemplate* abilityTemplate = GetAbilityTemplate(a->TemplateId);
        copy.Initialize(a, abilityTemplate ? abilityTemplate->Type : AbilityType::None);
        customAbilityBehaviour_.emplace_back(&copy);
    }
}

// The component is created by the runtime type of `from`, so a derived presentation keeps its
// class. That also makes the downcast valid.
BaseAbilityBehaviour& AbilityManager::Copy(const BaseAbilityBehaviour& from) {
    engine::Component& twin = GetNode().AddComponent(from.GetType());
    engine::CopyFields(from, twin);
    return static_cast<BaseAbilityBehaviour&>(twin);
}

BaseAbilityBehaviour* AbilityManager::OwnPresentationOf(const std::string& id) const {
    for (const auto& behaviour : customAbilityBehaviour_) {
        if (behaviour && behaviour->TemplateId() == id) return behaviour.Get();
    }
    return nullptr;
}

// The result is never null: an event that is not a use, or a presentation that returns no steps,
// gives an empty sequence. An own presentation is looked for before the last-word check, so a last
// word that has one is still played.
SequencePtr AbilityManager::Use(const WrapperPtr& evt) {
    const auto* used = evt ? evt->evt.As<AbilityIsUsedEvent>() : nullptr;
    auto sequence = std::make_shared<SequenceOfAction>();
    if (!used) return sequence;
    const std::string& id = OrEmpty(used->AbilityTemplateId);
    if (BaseAbilityBehaviour* own = OwnPresentationOf(id)) {
        if (const SequencePtr steps = own->Use(evt)) sequence->AddRange(*steps);
        return sequence;
    }
    // A last word is shown by the death it comes with.
    if (id == LastWordId) return sequence;
    log_.Warn(id + " not found. It uses the BaseAbilityBehaviour");
    if (BaseAbilityBehaviour* plain = dummyAbility_.Get()) {
        if (const SequencePtr steps = plain->Use(evt)) sequence->AddRange(*steps);
    }
    return sequence;
}

// Erasing the entry is also the test: the first call for a use removes it, and a repeat finds
// nothing and returns. Expired entries lock to null and so never match an event.
void AbilityManager::ShowBrokenUse(const WrapperPtr& evt) {
    const auto* used = evt ? evt->evt.As<AbilityIsUsedEvent>() : nullptr;
    // Only these have shown nothing yet: the fall comes one frame after they start, before their own steps can.
    if (!used || std::erase_if(usesAfterDeath_, [&evt](const auto& w) { return w.lock() == evt; }) == 0) return;
    const std::string& id = OrEmpty(used->AbilityTemplateId);
    BaseAbilityBehaviour* presentation = OwnPresentationOf(id);
    if (!presentation && id != LastWordId) presentation = dummyAbility_.Get();
    if (presentation) presentation->ShowBrokenUse(evt);
}

void AbilityManager::UseAbilitiesAfterDeath(const WrapperPtr& e) {
    const IDynamicObject* owner = Owner();
    TacticalViewInstance* world = owner ? owner->world() : nullptr;
    EventQueueHandler* queue = world ? world->EventsQueue() : nullptr;
    if (!e || !queue || !owner->model()) return;
    const std::int32_t ownerId = owner->model()->Id;
    // The matches are gathered first because RemoveEvent changes the queue, which must not happen
    // while its events are being walked. A match shares the death's link id and has this entity as
    // its source.
    std::vector<WrapperPtr> last;
    for (const WrapperPtr& w : queue->events) {
        if (w && !w->isWithdrawn && w->linkId == e->linkId && w->Holds<AbilityIsUsedEvent>() &&
            w->sourceId == ownerId) {
            last.push_back(w);
        }
    }
    for (const WrapperPtr& w : last) {
        // Remembered before the queue gets it for execution, so ShowBrokenUse can recognise the
        // use from the moment it may run.
        usesAfterDeath_.push_back(w);
        queue->RemoveEvent(w);
        queue->AddEventToExecute(w);
    }
}

Shared<Ability> AbilityManager::GetAbility(const std::string& abilityId) const {
    const IDynamicObject* owner = Owner();
    const DynamicObjectModel* model = owner ? owner->model() : nullptr;
    if (!model || !model->data) return nullptr;
    const auto abilities = model->data->Abilities();
    if (!abilities) return nullptr;
    for (const Shared<Ability>& a : *abilities) {
        if (a && a->TemplateId == abilityId) return a;
    }
    return nullptr;
}

// Both fields are overwritten before the check, so a failed call does not keep the earlier
// selection. One may be set and the other null, for example when the entity has the ability but no
// template is found.
void AbilityManager::SetCurrentAbility(const std::string& abilityId) {
    current_ = GetAbility(abilityId);
    // Found, not got: a fighter spawned without an attack ability is given its melee weapon's id, which names no
    // ability template; that is this entity's error, logged below, not the game data's.
    const IDynamicObject* owner = Owner();
    const TacticalViewInstance* world = owner ? owner->world() : nullptr;
    const GameData* gameData = world ? world->GameData() : nullptr;
    currentTemplate_ = gameData ? gameData->FindAbilityTemplate(abilityId) : nullptr;
    if (current_ && currentTemplate_) {
        MessageBroker::Ui.Publish(
            UiBattleAbilityChangedEvent{.character = engine::Handle<IDynamicObject>(Owner()), .ability = current_});
        return;
    }
    log_.Error("Ability not found! abilityId = " + abilityId +
               " owner = " + (Owner() ? Owner()->GetNode().Name() : "null"));
}

void AbilityManager::CancelAllAbility() {
    // By position: a cancel may end a sequence whose callbacks reach back here.
    for (std::size_t i = 0; i < customAbilityBehaviour_.size(); ++i) {
        if (BaseAbilityBehaviour* behaviour = customAbilityBehaviour_[i].Get()) behaviour->Cancel();
    }
}

void AbilityManager::ActivateOperativeAbility() {
    for (std::size_t i = 0; i < customAbilityBehaviour_.size(); ++i) {
        // The cast gives null both for an empty handle and for a presentation that is not
        // operative, so either is skipped.
        if (auto* operative = dynamic_cast<IOperativeAbility*>(customAbilityBehaviour_[i].Get())) operative->Activate();
    }
}

void AbilityManager::DeactivatedOperativeAbility() {
    for (std::size_t i = 0; i < customAbilityBehaviour_.size(); ++i) {
        if (auto* operative = dynamic_cast<IOperativeAbility*>(customAbilityBehaviour_[i].Get())) {
            operative->Deactivate();
        }
    }
}

bool AbilityManager::OperativeAbilityCanShotAtCell(engine::Vec3 ortho) const {
    return std::ranges::any_of(customAbilityBehaviour_, [ortho](const auto& behaviour) {
        const auto* operative = dynamic_cast<const IOperativeAbility*>(behaviour.Get());
        return operative && operative->CanShotAtCell(ortho);
    });
}

// The list is owned whichever way it was filled: presentations handed to Initialize are destroyed
// along with the copies made here. Handles already empty are passed over.
void AbilityManager::OnDestroyed() {
    if (BaseAbilityBehaviour* plain = dummyAbility_.Get()) plain->Destroy();
    for (const auto& behaviour : customAbilityBehaviour_) {
        if (BaseAbilityBehaviour* own = behaviour.Get()) own->Destroy();
    }
}

}  // namespace scorvex
