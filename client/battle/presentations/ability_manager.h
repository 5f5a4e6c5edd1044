#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/shared.h"
#include "client/battle/presentations/base_ability_behaviour.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace scorvex {

class Ability;
struct AbilityTemplate;
class GameLog;

/// The presentations of one battle entity, on the entity's object: one for each of its abilities, copied from the
/// component of the ability's template, and the plain one for every ability without its own. It also keeps the
/// ability that the player has selected.
class AbilityManager final : public engine::Component {
public:
    static const RecordType& Table();

    using Presentations = std::vector<engine::Handle<BaseAbilityBehaviour>>;

    /// The ability whose use, without a presentation of its own, shows nothing: the death it comes with shows it.
    static constexpr const char* LastWordId = "LastWord";

    AbilityManager();

    /// Takes the given presentations, or with none loads one for each of the entity's abilities.
    engine::Task<> Initialize(std::optional<Presentations> abilities);
    /// The steps of one use of the entity's ability, played by its presentation.
    SequencePtr Use(const WrapperPtr& evt);
    /// A use that the dying entity left behind its death breaks off as the entity falls, waiting for animations
    /// that a falling figure never plays: what it took out of the queue shows now, by its presentation. Nothing for
    /// any other use.
    void ShowBrokenUse(const WrapperPtr& evt);
    /// Starts at once the uses that the dying entity left waiting behind its death.
    void UseAbilitiesAfterDeath(const WrapperPtr& e);

    /// Logs an error, and tells the screens nothing, for an ability that the entity lacks.
    void SetCurrentAbility(const std::string& abilityId);
    Shared<Ability> GetAbility(const std::string& abilityId) const;
    const Shared<Ability>& Current() const { return current_; }
    const AbilityTemplate* CurrentTemplate() const { return currentTemplate_; }
    BaseAbilityBehaviour* DummyAbility() const { return dummyAbility_.Get(); }
    /// Those of its own abilities, in the order of the entity's abilities.
    const Presentations& CustomAbilityBehaviour() const { return customAbilityBehaviour_; }

    void CancelAllAbility();
    void ActivateOperativeAbility();
    void DeactivatedOperativeAbility();
    bool OperativeAbilityCanShotAtCell(engine::Vec3 ortho) const;

    /// One presentation for each ability that has a template with one, loaded one after another.
    engine::Task<> CreateAbilitiesAssets();
    /// A presentation of exactly `from`'s class on the entity, with what `from`'s template set.
    BaseAbilityBehaviour& Copy(const BaseAbilityBehaviour& from);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    IDynamicObject* Owner() const;
    BaseAbilityBehaviour* OwnPresentationOf(const std::string& id) const;
    const AbilityTemplate* GetAbilityTemplate(const std::string& id) const;

    GameLog& log_;
    Presentations customAbilityBehaviour_;
    engine::Handle<BaseAbilityBehaviour> dummyAbility_;
    mutable engine::Handle<IDynamicObject> owner_;
    Shared<Ability> current_;
    const AbilityTemplate* currentTemplate_ = nullptr;
    /// The uses started by the entity's death.
    std::vector<std::weak_ptr<EventWrapper>> usesAfterDeath_;
};

}  // namespace scorvex
