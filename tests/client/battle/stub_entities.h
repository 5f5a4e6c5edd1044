/*
 * Stands in for battle objects through plain public fields: a test sets the state that getters
 * answer and reads back what setters, counters and vectors recorded. `StubDynamicObjectOf` writes
 * its overrides over whichever base it is given, and `StubCharacterOf` builds on it with
 * `ICharacter` as the default base, so both kinds share one set of overrides. Steps added to a
 * returned sequence change the stub when the sequence is run, not when the method is called. Those
 * steps hold a raw `this`, so the stub has to outlive a sequence that may still run.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/entities/contracts.h"
#include "client/battle/entities/hud_layout.h"

// Scene objects for tests of the view and the presentations that stand where they are put and note what they were
// asked, in place of the battle's entities. A fake derives from one and overrides what its test watches.
namespace scorvex::test {

/// Every member of `IDynamicObject`, on top of `Base` (the interface or one derived from it).
template <class Base = IDynamicObject>
class StubDynamicObjectOf : public Base {
public:
    // One position serves both the local and the ortho accessors, with no conversion between them:
    // what is set through one is read back unchanged through the other.
    engine::Vec3 at;
    bool dead = false, visible = true, inactive = false, moving = false, selected = false, explosive = false;
    std::optional<engine::Color> frame;
    /// The abilities used and the deaths shown, by the order they were asked for.
    std::vector<WrapperPtr> used;
    // `deaths` counts calls of `Die`, so a test that sets `dead` by hand leaves it at 0.
    int deaths = 0, updates = 0;
    /// The abilities whose end was reported, none for a move or a reload.
    std::vector<IAbilityBehaviour*> completed;

    bool IsInactive() const override { return inactive; }
    void SetInactive(bool value) override { inactive = value; }
    bool IsMoving() const override { return moving; }
    // The call is counted even when there is no model, and empty data is passed on to the model
    // like any other. `this->` is required because `model()` comes from a base that depends on the
    // template parameter.
    void UpdateData(const std::optional<BattleEntity>& data) override {
        ++updates;
        if (this->model()) this->model()->UpdateData(data);
    }
    engine::Vec3 orthoPosition() const override { return at; }
    // Nothing dies on the call itself: the step calls `Die` once the sequence runs, so a fake that
    // overrides `Die` sees deaths from both routes. The arguments are captured by value because
    // the step outlives this call.
    SequencePtr Death(engine::Vec3 vAttak, bool custom, float destroyTime) override {
        auto sequence = std::make_shared<SequenceOfAction>();
        sequence->Add([this, vAttak, custom, destroyTime] {
            Die(vAttak, custom, destroyTime);
            return ActionStatus::Next;
        });
        return sequence;
    }
    // A second death is counted too, so a test can tell one death from two although `dead` reads
    // the same after both.
    void Die(engine::Vec3, bool, float) override {
        ++deaths;
        dead = true;
    }
    engine::Vec3 GetLocalPosition() const override { return at; }
    void SetLocalPosition(engine::Vec3 unit, bool) override { at = unit; }
    void SetPositionOrtho(engine::Vec3 ortho, bool) override { at = ortho; }
    bool Visible() const override { return visible; }
    void SetVisible(bool value) override { visible = value; }
    bool IsExplosiveStuff() const override { return explosive; }
    void ShowFrame(engine::Color color) override { frame = color; }
    void HideFrame() override { frame.reset(); }
    void SetSelected(bool value) override { selected = value; }
    bool IsDead() const override { return dead; }
    HUDLayout* HUD() const override { return hud_.Get(); }
    void SetHUD(engine::Handle<HUDLayout> hud) override { hud_ = hud; }
    engine::Renderer* Renderer() const override { return nullptr; }
    // The empty sequence does not report back: `completed` grows only when someone calls
    // `OnActionComplete`.
    SequencePtr UseAbility(const WrapperPtr& e) override {
        used.push_back(e);
        return std::make_shared<SequenceOfAction>();
    }
    AbilityManager* abilities() const override { return nullptr; }
    void OnActionComplete(IAbilityBehaviour* ability) override { completed.push_back(ability); }
    // The object's own node serves as the aim, so code that aims at a stub gets a real node,
    // unlike `Renderer` and `abilities`, which answer null.
    engine::Node* TargetAim() const override { return &this->GetNode(); }
    void SetShadowProjector(engine::Handle<engine::Node> projector) override { projector_ = projector; }
    engine::Node* receiver() const override { return receiver_.Get(); }
    void SetReceiver(engine::Handle<engine::Node> receiver) override { receiver_ = receiver; }

private:
    engine::Handle<HUDLayout> hud_;
    engine::Handle<engine::Node> projector_, receiver_;
};

/// Every member of `ICharacter` as well, on top of `Base`.
template <class Base = ICharacter>
class StubCharacterOf : public StubDynamicObjectOf<Base> {
public:
    engine::Vec3 target, spawn;
    // `bulletCollider` starts on, unlike the other flags here, and has a setter but no getter
    // among these overrides, so a test reads the field.
    bool busy = false, lockMovement = false, frozen = false, stunned = false, covered = false, bulletCollider = true;
    float yaw = 0;
    int turnsStarted = 0, turnsEnded = 0;
    /// Each hit and each dodge as it was shown.
    struct Blow {
        engine::Vec3 from;
        DamageType damageType;
        AttackType attackType;
        std::int32_t damage;
        // Tells a dodge from a hit of zero damage, since a dodge is stored with damage 0.
        bool dodged;
    };
    // Hits and dodges share one vector, which keeps their order relative to each other.
    std::vector<Blow> blows;
    std::vector<std::vector<Point>> walks;

    IWeapon* Weapon() const override { return weapon_.Get(); }
    void SetWeapon(IWeapon* weapon) override { weapon_ = weapon; }
    engine::Vec3 targetOrthoPosition() const override { return target; }
    void SetTargetOrthoPosition(engine::Vec3 ortho) override { target = ortho; }
    engine::Vec3 StartSpawnPosition() const override { return spawn; }
    void SetStartSpawnPosition(engine::Vec3 ortho) override { spawn = ortho; }
    bool IsLockMovement() const override { return lockMovement; }
    void SetLockMovement(bool value) override { lockMovement = value; }
    bool IsBusy() const override { return busy; }
    void SetBusy(bool value) override { busy = value; }
    void SetEnableBulletCollider(bool value) override { bulletCollider = value; }
    bool IsFrozen() const override { return frozen; }
    void SetFrozen(bool value) override { frozen = value; }
    bool IsStanned() const override { return stunned; }
    void SetStanned(bool value) override { stunned = value; }
    bool IsCovered() const override { return covered; }
    void SetCovered(bool value) override { covered = value; }
    ICharacter* MyTarget() const override { return myTarget_.Get(); }
    void SetMyTarget(ICharacter* enemy) override { myTarget_ = enemy; }
    engine::Node* FakeShadow() const override { return nullptr; }
    CharacterAnimation* characterAnimation() const override { return nullptr; }
    const FigureSnapshot* GhostMesh() const override { return nullptr; }
    BodyHolders* holders() const override { return nullptr; }
    // Only the blow is noted. Damage does not set `dead`; that takes `Die`, or running the
    // sequence from `Death`.
    void Hit(engine::Vec3 from, DamageType damageType, AttackType attackType, std::int32_t damage) override {
        blows.push_back({from, damageType, attackType, damage, false});
    }
    void Dodge(engine::Vec3 from, DamageType damageType, AttackType attackType, bool) override {
        blows.push_back({from, damageType, attackType, 0, true});
    }
    void CheckCover(bool) override {}
    void StopDodge() override {}
    void UpdateCoverState() override {}
    void StartTurn() override { ++turnsStarted; }
    void EndTurn() override { ++turnsEnded; }
    void SnapMesh() override {}
    void UpdateStatusEffect() override {}
    void EquipWeapon() override {}
    void CheckReload() override {}
    // The direction is ignored and the stored `yaw` returned. After `RotateImmediately(90.0f)`,
    // this overload answers 90 for whatever point it is given.
    float RotateImmediately(engine::Vec3) override { return yaw; }
    float RotateImmediately(float angle) override { return yaw = angle; }
    SequencePtr Reload(const AbilityIsUsedEvent&) override { return std::make_shared<SequenceOfAction>(); }
    /// Arrives at once, at the last cell.
    SequencePtr MoveByPath(const std::vector<Point>& path, engine::Vec3) override {
        // Noted at the call, before anything plays, so the walk is on record even if the sequence
        // is never run. An empty path is noted too.
        walks.push_back(path);
        auto sequence = std::make_shared<SequenceOfAction>();
        // `back()` on an empty vector is undefined, so an empty path gives a sequence without
        // steps and the stub stays where it is.
        if (!path.empty()) {
            // The axes swap: a cell's Y becomes the scene's x and its X becomes z, so a path
            // ending at cell (3, 5) puts the stub at {5, 0, 3}.
            const engine::Vec3 last{static_cast<float>(path.back().Y), 0, static_cast<float>(path.back().X)};
            // `last` is captured by value because the step runs after this method has returned,
            // when neither the local nor the caller's path need exist.
            sequence->Add([this, last] {
                this->at = last;
                return ActionStatus::Next;
            });
        }
        return sequence;
    }

private:
    engine::Handle<IWeapon> weapon_;
    engine::Handle<ICharacter> myTarget_;
};

/// Every member of `IWeapon`: it notes the blows it was asked for and keeps the one-shot callbacks of the attack.
class StubWeapon : public IWeapon {
public:
    bool visible = true, crushing = false, ranged = false;
    // Counted apart, so an attack that was started but not ended shows as a difference.
    int attacks = 0, ended = 0;
    std::string templateId;
    // The stub stores these but never calls or clears them: the test invokes them itself to choose
    // the moment. Setting one again replaces the earlier callback, and calling one that was not
    // set throws `std::bad_function_call`.
    std::function<void()> moment, before, after;

    engine::AssetRef<engine::AnimationController> Controller() const override { return {}; }
    engine::Vec3 PivotOffset() const override { return {}; }
    engine::Vec3 PivotRotation() const override { return {}; }
    SequencePtr Use(engine::Vec3) override { return std::make_shared<SequenceOfAction>(); }
    void StartAttack() override { ++attacks; }
    void EndAttack() override { ++ended; }
    void Enable(bool) override {}
    const std::string& WeponTemplateId() const override { return templateId; }
    void SetWeponTemplateId(const std::string& id) override { templateId = id; }
    void SetOwner(ICharacter*) override {}
    // The return type is qualified because the method's own name hides the enum inside the class.
    // Before `::` only types and namespaces are looked up, so the body can use the short name.
    scorvex::DamageType DamageType() const override { return DamageType::SingleHit; }
    void SetVisible(bool value) override { visible = value; }
    scorvex::AttackType AttackType() const override { return AttackType::Attack1; }
    engine::Node* Aim() const override { return &this->GetNode(); }
    const std::string& AttackAimNode() const override { return none_; }
    std::int32_t AttackLayer() const override { return 0; }
    const std::string& IdleNode() const override { return none_; }
    std::int32_t IdleLayer() const override { return 0; }
    void VisualizeShot() override {}
    bool IsCrushing() const override { return crushing; }
    bool IsRanged() const override { return ranged; }
    void SetDoAtTheMomentOfAttack(std::function<void()> callback) override { moment = std::move(callback); }
    void SetDoBeforeAttack(std::function<void()> callback) override { before = std::move(callback); }
    void SetDoAfterAttack(std::function<void()> callback) override { after = std::move(callback); }

private:
    // The node-name getters return references, so their string has to be a member; a local one
    // would dangle.
    std::string none_;
};

/// Every member of `HUDLayout`: it keeps the icons and the line of text that it was told to show.
class StubHUDLayout : public HUDLayout {
public:
    void SetVisible(bool) override {}
    void SetLife(float) override {}
    void SetDefence(float) override {}
    void LifeBarVisible(bool) override {}
    void DefenceBarVisible(bool) override {}
    void ShowEffects(EffectsState) override {}
    void AddBuffs(EffectStatus) override {}
    void BuffVisible(bool) override {}
    void AddFloatValue(const HUDElement&) override {}
    // Stays false even after `ActivateReloadIcon`, so code that checks first will ask for
    // activation again each time.
    bool HasReloadIcon() const override { return false; }
    void ActivateReloadIcon() override {}
    void SetReloadIconColor(engine::Color) override {}
    void ReloadIconVisible(bool) override {}
    void WarningIconVisible(bool visible) override { warning = visible; }
    void SightIconVisible(bool visible, SightIconType type) override { sight = {visible, type}; }
    void ShowTextInfo(const std::string& value) override { text = value; }
    void HideTextInfo() override { text.reset(); }

    // Empty means the icon was never touched; a request to hide it is stored as {false, type}.
    // `warning` makes the same distinction.
    std::optional<std::pair<bool, SightIconType>> sight;
    std::optional<bool> warning;
    // Empty both before the first text and after `HideTextInfo`, so unlike the two above it cannot
    // tell "hidden" from "never shown".
    std::optional<std::string> text;
};

using StubDynamicObject = StubDynamicObjectOf<>;
using StubCharacter = StubCharacterOf<>;

}  // namespace scorvex::test
