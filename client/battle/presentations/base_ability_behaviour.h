#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/shared.h"
#include "client/battle/entities/contracts.h"
#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/math/transform.h"
#include "shared/data/model/point.h"
#include "shared/events/ability_events.h"
#include "shared/events/effect_events.h"

namespace scorvex {

struct AbilityTemplate;
struct EntityHasDiedEvent;
class GameLog;
class EventQueueHandler;

namespace engine {
class AnimationController;
}

/// One entity that a use of an ability touched, and what happened to it.
struct EventTarget {
    std::int32_t Id = 0;
    /// A shot of the ability missed it.
    bool IsMissing = false;
    bool IsCriticalStrike = false;
    Point position;
    /// The sums of the changes that the ability caused: below 0 for damage, above for healing.
    std::int32_t HitPoints = 0;
    std::int32_t ArmorPoints = 0;
    std::vector<EffectIsAppliedEvent> appliedEffects;
    std::vector<EntityStatusEffectsChangedEvent> statusEffects;
    /// Its death, to be started at the moment of the blow; none while it lives.
    WrapperPtr deathEvent;
};

/// What the follow-up events of one use hold, target by target in the order they were first met.
template <class T>
struct ExtractResult {
    std::vector<T> targets;
    std::string abilityTemplateId;
    /// `EventWrapper::DEFAULT_ID` without a target entity.
    std::int32_t mainTargetId = EventWrapper::DEFAULT_ID;
    Point mainTargetPosition;
};

/// The presentation of an ability on screen: the component on an entity's object that turns one queued use, with the
/// events that the same command raised for it, into a sequence. The entity's `AbilityManager` holds one for each of
/// its abilities, copied from the component of the ability's template, and one plain `BaseAbilityBehaviour` for
/// every ability without one of its own.
///
/// A presentation derives from it, overrides `GetCustomAbilityBehaviour` (in the shape that `SingleAttack` shows)
/// and exposes the handlers that its animations call by name, each of which does nothing unless `ActivatedAbility`.
/// Its steps capture `Bind`, never a bare `this`, since a sequence can outlive its presentation.
class BaseAbilityBehaviour : public engine::Component, public IAbilityBehaviour {
public:
    static const RecordType& Table();

    /// How the caption of an ability is coloured: by the teams and the ability's type, or green, or red.
    enum class AbilityTypeEffect : std::int32_t { Auto = 0, Positive = 1, Negative = 2 };

    static constexpr const char* baseAnimationNode = "Base Layer.Idles.Idle";

    BaseAbilityBehaviour();

    // IAbilityBehaviour.
    const std::string& TemplateId() const override { return templateId_; }
    IDynamicObject* Owner() const override { return owner_.Get(); }
    /// Empty for another kind of event or a failed roll.
    SequencePtr Use(const WrapperPtr& evt) override;
    /// The use of `evt` was broken off before its end, as its owner fell: what it took out of the queue and has not
    /// shown yet shows now (damage, effects, statuses and deaths), or the picture would lose it. Nothing for another
    /// use than this presentation's last.
    void ShowBrokenUse(const WrapperPtr& evt);
    void Initialize(const Shared<Ability>& ability, AbilityType type) override;
    void Cancel() override;

    virtual const Shared<scorvex::Ability>& ability() const { return ability_; }
    virtual AbilityType Type() const { return type_; }
    bool ActivatedAbility() const { return activatedAbility_; }
    void SetActivatedAbility(bool value) { activatedAbility_ = value; }
    virtual void Enable(bool value);

    /// An animation's named event, sent on to every component of the entity's object while a use is shown.
    void OnAnimatorEvent(const std::string& eventName);

    // What the default presentation and the shared visuals show; the battle view calls `UpdateStatusEffect` of an
    // entity's plain presentation for changes that no ability presents.

    /// A hit-point and armour change on a fighter, with its hit reaction unless `playHitAnim` is false.
    void VisualizeDamage(std::int32_t targetId, std::int32_t changeSource, std::int32_t attemptedHitValue,
                         std::int32_t attemptedArmorValue, DamageType damageType, AttackType attackType,
                         bool playHitAnim);
    void ShowAppliedEffects(const EffectIsAppliedEvent& e);
    void UpdateStatusEffect(const EntityStatusEffectsChangedEvent& e);
    /// `target_id` -1 is the event's own target.
    void ShowAbilityHudInfo(const AbilityIsUsedEvent& e, std::int32_t target_id, AbilityTypeEffect typeffect);
    void ShowAbilityLighting(std::int32_t id, bool isPositive);
    void ShowWeaponHudInfo(std::int32_t targetId, bool isCritical, bool isMiss, bool isMelee);
    /// The entities that the use passed by dodge it; `None` for either is the owner's weapon's.
    void StartDodge(DamageType damageType, AttackType attackType);
    /// Everything gathered, at once.
    virtual void ShowEffects();

    /// Whether an applied effect stays out of the picture: one on a fighter that is not shown, or a change that the
    /// damage numbers already show.
    bool IsIgnoreAppliedEffect(const EffectIsAppliedEvent& e) const;

    /// The current or last use; `Cancel` breaks it.
    const SequencePtr& Actions() const { return actions; }
    const std::vector<engine::Handle<IDynamicObject>>& Targets() const { return targets; }
    const std::vector<engine::Handle<IDynamicObject>>& MissTargets() const { return missTargets; }
    const std::vector<engine::Handle<IDynamicObject>>& ImpactZone() const { return ImpactZoneTargets; }
    const std::shared_ptr<ExtractResult<EventTarget>>& Effects() const { return effects; }
    bool IsSuccessful() const { return isSuccessful; }
    /// Whether the key holds the sequence now.
    bool IsSuspended(const std::string& name) const;

    // Set by a presentation's template, which brings its controllers loaded: the engine's animator takes a
    // controller without a costly first use, so nothing is warmed before the battle needs it.
    engine::AssetRef<engine::AnimationController> _controller;
    engine::AssetRef<engine::AnimationController> _targetController;
    std::string attackAimNode = "Base Layer.Fire";
    std::int32_t attackLayer = 0;
    /// Scene objects that the template names beside its presentation; nothing here reads them.
    std::vector<engine::OptionalHandle<engine::Node>> dependentObjects;

protected:
    void OnCreated() override;

    /// The follow-up events of the use, gathered and withdrawn from the queue; none when the ability's roll failed.
    virtual std::shared_ptr<ExtractResult<EventTarget>> ExtractAbilityEffects(const WrapperPtr& evt);
    /// The queue holds a failed roll of the use's ability by the same user.
    bool RollFailed(const WrapperPtr& evt, const std::string& abilityId) const;
    /// Where the follow-up events of `evt` start in `events`: just after its entry, or at the start without one.
    static std::size_t AfterEntryOf(const std::vector<WrapperPtr>& events, const WrapperPtr& evt);
    /// Hands `each` the follow-up events of the use `evt` in the queue, in order from `from`: those of the same user
    /// and command, withdrawn ones only with `withdrawnToo`, up to the ability's own "has been used" at the main
    /// target of `gathered`, which ends them and gives `isSuccessful`. By position, reading the length afresh, since
    /// `each` may touch the queue.
    void ForEachFollowUp(const WrapperPtr& evt, const ExtractResult<EventTarget>& gathered, std::size_t from,
                         bool withdrawnToo, const std::function<void(const WrapperPtr&)>& each);
    /// Whether a follow-up event with that source was made by the ability `abilityId`, rather than by another ability
    /// of the same fighter in the same command.
    static bool IsByAbility(const IdentityRef& source, const std::string& abilityId);
    /// The last record of the entity, or null: in a gathering of one record per blow, a change belongs to the latest
    /// blow at its entity.
    static EventTarget* LatestRecordOf(std::vector<EventTarget>& records, std::int32_t id);
    /// In such a gathering: a death goes to the latest record of its entity, or to a record of its own, and leaves the
    /// queue.
    static void TakeDeathOfLatestBlow(std::vector<EventTarget>& records, const EntityHasDiedEvent& died,
                                      const WrapperPtr& wrapper);
    /// In such a gathering: a change of points or an applied effect that the ability `abilityId` made goes to the
    /// latest record of its entity and leaves the queue. Answers whether `wrapper` holds one of those kinds, whoever
    /// made it.
    static bool TakeChangeOfLatestBlow(std::vector<EventTarget>& records, const WrapperPtr& wrapper,
                                       const std::string& abilityId);
    /// The main target, the targets, those passed by, and the target cell; the use becomes the active one.
    virtual void InitializeAbilityParams();
    using Entities = std::vector<engine::Handle<IDynamicObject>>;
    virtual Entities GetTargets(const std::vector<EventTarget>& list);
    virtual Entities GetMissTargets(const Entities& list, Point targetPoint, bool isMelee);
    /// The opening that every fighter's use shares, whose end reports the action complete; without the target that
    /// it needs, one step that shows the effects and finishes.
    virtual SequencePtr InitializeBaseCharacterActions(ICharacter* c, bool isNeedTarget);
    /// The presentation's own sequence; this one is the default presentation.
    virtual SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt);
    virtual QAction PlayUseSound();
    /// The owner as a fighter; fails for any other owner.
    virtual ICharacter* GetOwnerAsCharacter();

    /// A step that waits until `UnSuspend(name)`. The key is set now, so an event that comes early is not lost.
    QAction Suspend(const std::string& name);
    void UnSuspend(const std::string& name);
    QAction RotateToTargetImmediately();
    /// A step: the battle camera turns to the main target.
    QAction FocusOnTarget();
    QAction RestoreBaseWeapon();
    SequencePtr Aiming(engine::Node* aim, const std::string& nodeName, std::int32_t layer, float normalizeTime);
    /// The same, aimed by the prop that the fighter holds when the step runs (`_tempAbilityStuff`), which the
    /// animation hands it only after the sequence is made.
    SequencePtr AimingWithHeldStuff(const std::string& nodeName, std::int32_t layer, float normalizeTime);
    /// A fixed sound of the interface.
    void PlaySound(const std::string& sound);
    /// A step: the ability's own animation takes over from the weapon's, and the weapon is hidden.
    QAction SwitchToAbilityAnimation();
    /// The steps of a prop held out at the main target, after the opening: the turn, the ability's animation, the
    /// prop in the hand, the torso's aim along it, "Shot" (with `atTheShot`), the wait "wait", the torso back and the
    /// weapon back.
    void AddAimedPropSteps(std::function<void(BaseAbilityBehaviour&)> atTheShot);
    /// A copy of the prop in the owner's hand while the ability's animation wants it, kept in `_tempAbilityStuff`
    /// so that `Cancel` takes it away too; nothing outside a use.
    void EquipStuff(const engine::Node* prop, bool leftHand = false);
    /// The prop template that the ability's asset sets; an asset without it fails, naming the presentation.
    const engine::Node& PropToHold(const engine::Node* prop) const;
    void UnEquipStuff();

    /// The hit presentation of one target, by the parameters of the presentation.
    struct HitLook {
        DamageType damageType = DamageType::SingleHit;
        AttackType attackType = AttackType::Attack1;
        bool playHitAnim = true;
        std::optional<bool> lightingPositive;
        std::optional<AbilityTypeEffect> caption;

        /// A target that the ability harmed, as sprayers, launchers and throws show it: its hit reaction, the red
        /// light and the red caption.
        static HitLook Harmful(DamageType damage, AttackType attack) {
            return {damage, attack, true, false, AbilityTypeEffect::Negative};
        }
    };
    void ShowHit(const EventTarget& t, const HitLook& look);
    /// Hands a death to the queue, to play beside the presentation; once a use, however often its blow comes.
    void StartDeath(const WrapperPtr& deathEvent);
    /// Starts every death that the use gathered and has not started yet, so that no dead entity keeps standing.
    void StartGatheredDeaths();

    /// Wraps a step so that it does nothing, and breaks its sequence, once this presentation is gone.
    template <class Self, class F>
    static QAction Bind(Self* self, F step) {
        return [presentation = engine::Handle<Self>(self), step]() -> ActionStatus {
            Self* alive = presentation.Get();
            return alive ? step(*alive) : ActionStatus::Break;
        };
    }

    TacticalViewInstance* World() const;
    EventQueueHandler* Queue() const;
    const AbilityTemplate* FindTemplate(const std::string& id) const;
    GameLog& Log() const { return log_; }

    engine::Quat aimingRotation;
    SequencePtr actions;
    engine::Handle<engine::Node> _tempAbilityStuff;
    std::shared_ptr<ExtractResult<EventTarget>> effects;
    engine::Handle<ICharacter> card;
    engine::Handle<IDynamicObject> target;
    std::optional<AbilityIsUsedEvent> abilityEvent;
    bool isSuccessful = true;
    engine::Vec3 targetOrthoPosition;
    Entities ImpactZoneTargets;
    Entities missTargets;
    Entities targets;
    /// The keys that hold the sequence; a waiting step reads the map that is current when it runs.
    std::map<std::string, bool> _suspending;
    /// The deaths of this use that have been started.
    std::vector<WrapperPtr> startedDeaths_;
    /// The targets whose gathered changes this use has shown: a moment that comes twice (an animation's event that
    /// both the owner and its target hear, when they are one) shows them once.
    std::vector<std::int32_t> shownTargets_;
    /// The entry of the last use.
    std::weak_ptr<EventWrapper> use_;

    /// Whether the gathered changes of that target are still to be shown in this use; marks them as shown.
    bool TakeFirstShow(std::int32_t targetId);
    bool WasShown(std::int32_t targetId) const {
        return std::ranges::find(shownTargets_, targetId) != shownTargets_.end();
    }

    /// What the default presentation shows, at once.
    void ShowDefaultDisplay();
    /// What a failed use still changed: damage, effects, statuses and deaths, without its lights and caption.
    void ShowGatheredChanges();
    SequencePtr AimingBy(std::function<engine::Node*(BaseAbilityBehaviour&)> aim, const std::string& nodeName,
                         std::int32_t layer, float normalizeTime);

private:
    GameLog& log_;
    Shared<scorvex::Ability> ability_;
    engine::Handle<IDynamicObject> owner_;
    std::string templateId_;
    AbilityType type_ = AbilityType::None;
    bool activatedAbility_ = false;
};

}  // namespace scorvex
