#pragma once

#include <optional>
#include <string_view>

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// What the presentations of the one-off abilities share: each scripts the look of one ability with props in the
/// hands or on the map, the ability's own animations and the hit of each entity that it touched, and differs from the
/// others only in the steps it builds and the handlers its animations call. `HammerAbilityBehaviour` is the one to
/// copy:
///
///     SequencePtr GetCustomAbilityBehaviour(const WrapperPtr&) override {
///         if (!Open(true)) return actions;                  // the opening alone, without a living target
///         AddAnimationSteps(Facing::ToTarget, AnimationStart{});  // "wait" holds until the animation's last handler
///         return actions;
///     }
///     void OnHummerHit() {
///         if (ActivatedAbility()) ShowHits(HitRow{...});    // the row of the table that says how hits show
///     }
///
/// Every handler does nothing unless `ActivatedAbility()`. What a handler or timer of one use needs later is captured
/// when it starts, never read from the presentation's fields, since the next use changes them.
/// Hides the fighter's weapon, when there is a fighter with one.
inline void HideWeapon(ICharacter* c) {
    if (IWeapon* weapon = c ? c->Weapon() : nullptr) weapon->SetVisible(false);
}
inline void HideWeapon(ICharacter& c) { HideWeapon(&c); }

class SignatureAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    /// Also lets go of every flag that the use's steps wait on.
    void Cancel() override;

    /// The owner's entity id.
    std::int32_t OwnerId() const;

    /// The prop of the use under way; none between uses.
    engine::Node* Prop() const { return _tempAbilityStuff.Get(); }

    /// How the hits of a use show, one entity after another: a row of the table that each presentation gives.
    struct HitRow {
        enum class Who { None, Every, EveryButOwner };
        /// Damage numbers, for an entry whose hit points or armour changed, or for every entry.
        Who damage = Who::Every;
        bool damageAlways = false;
        DamageType damageType = DamageType::SingleHit;
        AttackType attackType = AttackType::Attack1;
        bool hitAnimation = true;
        /// The ability's light, green when positive and red otherwise.
        Who lighting = Who::None;
        bool positive = false;
        /// The ability's caption over the entity.
        Who label = Who::None;
        AbilityTypeEffect labelEffect = AbilityTypeEffect::Auto;
        /// The caption comes before the light.
        bool labelFirst = false;
        /// The caption goes over the owner, once for each entry, in place of over the entry.
        bool labelOnOwner = false;
        /// The missed or critical text of a weapon's blow; a shot's comes before its numbers.
        Who weaponText = Who::None;
        bool melee = true;
        bool weaponTextFirst = false;
        /// The text tells a critical blow as the blow recorded it, even on an entity that a shot also missed.
        bool criticalAsRecorded = false;
    };

protected:
    /// The opening of a use: the owner as `card`, the use's targets, and `actions` with the opening steps; answers
    /// whether the presentation's own steps follow, that is whether it needs no target or its target lives. The end
    /// of the use starts every gathered death that no handler started, so no dead entity is left standing.
    bool Open(bool isNeedTarget);

    /// The parts of the step that starts the ability's animation; a presentation leaves out what its look does not do.
    struct AnimationStart {
        bool controller = true;
        bool diagonal = true;
        bool shot = true;
        bool hideWeapon = true;
    };
    /// The step that gives `card` the ability's animation, its diagonal stance and "Shot", and hides its weapon.
    QAction StartAbilityAnimation(AnimationStart parts);
    QAction StartAbilityAnimation() { return StartAbilityAnimation(AnimationStart{}); }

    /// Whether `card` first turns at once to its target.
    enum class Facing { AsItStands, ToTarget };
    /// The steps of a look that the ability's animation plays: `card` takes the animation as `parts` says, the
    /// sequence waits until a handler lets go of "wait", and the weapon comes back.
    void AddAnimationSteps(Facing facing, AnimationStart parts);
    /// The same for a look that the ability's animation plays alone: it fires its own "Shot", with the weapon hidden
    /// and without the diagonal stance.
    void AddAnimationSteps(Facing facing) { AddAnimationSteps(facing, {.diagonal = false, .shot = false}); }

    /// The step that gives `card` the ability's animation (which fires its "Shot") and hides its weapon, with a copy of
    /// `prop`, a field of this presentation, set down where `card` stands as the use's prop.
    QAction StartAbilityAnimationWith(const engine::OptionalHandle<engine::Node>& prop);

    /// Where on the fighter a prop is held.
    enum class Holder { RightHand, LeftHand, Head, Custom };
    /// A copy of `prop` held by one of `card`'s bones, kept as the use's prop in place of one held before. A prop
    /// that is not set, or a fighter without that holder, fails naming it.
    engine::Node* EquipProp(const engine::OptionalHandle<engine::Node>& prop, Holder holder, bool unitScale = false);
    /// The same, kept by the caller: a prop that outlives its use.
    engine::Node* Attach(const engine::OptionalHandle<engine::Node>& prop, Holder holder, bool unitScale = false) const;
    /// `card`'s bone of that holder; none without one.
    engine::Node* HolderNode(Holder holder) const;
    /// The holder as a failure names it, such as "right hand".
    static std::string_view HolderName(Holder holder);
    /// Where a prop set down on the map hangs: under the battle view, or free in the scene.
    enum class Placement { InView, Free };
    /// A copy of `prop` at `card`'s place and turn, kept as the use's prop.
    engine::Node* PlaceProp(const engine::OptionalHandle<engine::Node>& prop, Placement placement = Placement::InView);
    /// Destroys the use's prop, when there is one.
    void DestroyProp();

    /// A flag of one use, set when the sequence is built: a step waits while it stands, a handler lowers it, and
    /// `Cancel` lowers every flag of its use. A later use raises a flag of its own, so a late handler of an earlier
    /// use cannot release it.
    using Flag = std::shared_ptr<bool>;
    Flag RaiseFlag();
    /// The step that holds the sequence while `flag` stands.
    static QAction WaitFor(Flag flag);
    static void Lower(const Flag& flag) {
        if (flag) *flag = false;
    }

    /// The battle camera's short shake, as a heavy blow lands.
    void ShakeCamera(float duration = 0.1f, float amount = 0.31f) const;

    /// Shows the hit of every gathered entity, in order, as `row` says.
    void ShowHits(const HitRow& row);
    void ShowHitOf(const EventTarget& t, const HitRow& row);

    /// The used event's target cell as a position under the battle view, as a weapon's `Use` takes it.
    engine::Vec3 TargetUnitPosition() const;
    /// Turns `entity` at once toward the owner's cell, when it is a fighter.
    void FaceOwner(IDynamicObject* entity) const;

private:
    std::vector<Flag> flags_;

    /// Starts the deaths that the use gathered and did not show.
    void StartLeftDeaths();
};

/// Every entry lit green and named, without a hit reaction: the hits of an empowering buff.
inline constexpr SignatureAbilityBehaviour::HitRow EmpoweredHits{
    .hitAnimation = false,
    .lighting = SignatureAbilityBehaviour::HitRow::Who::Every,
    .positive = true,
    .label = SignatureAbilityBehaviour::HitRow::Who::Every,
    .labelEffect = BaseAbilityBehaviour::AbilityTypeEffect::Positive};

}  // namespace scorvex
