/*
 * Drives a fighter in battle by passing requests on to its siblings: position and walking to the
 * movement that the animation holds, poses to the animation, abilities to the ability manager,
 * bars and icons to the HUD. A sibling may be absent, and calls then fall back or do nothing.
 * Walks and reloads are built as sequences that end in OnActionComplete, which frees the fighter,
 * counts the action, looks for cover again and tells listeners. CheckCover sets the cover flag and
 * UpdateCoverState turns it into an idle. Die shows the death at once and leaves CleanUp to a
 * timer.
 */
#include "client/battle/entities/character.h"

#include <cmath>
#include <cstdlib>

#include "base/enums.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/death_presentation.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/scene/decal_manager.h"
#include "client/battle/view/internal_events.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/logging/game_log.h"
#include "client/ui/resources/effect_display.h"
#include "engine/animation/animator.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/world/figure.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {

using engine::Vec3;

SCORVEX_COMPONENT(Character, DynamicObjectOf<ICharacter>, targetAim, BulletCollider, PickCollider, CustomRenderObjects,
                  fakeShadow)

namespace {

/// The yaw of a turn about the vertical, in (-180, 180].
float Heading(engine::Quat rotation) {
    // Angles above 180 wrap down by a full turn: 270 becomes -90, while 180 stays 180.
    const float yaw = rotation.Euler().Y;
    return yaw > 180 ? yaw - 360 : yaw;
}

/// The sub-idle of a fighter whose cover lies at `a` degrees of its facing, snapped to a multiple of 45.
IdleType CoverSide(int a) {
    // Both 180 and -180 stand for straight behind. Diagonals count as ahead or behind, not as
    // sides: 45 gives CoverForward and 135 gives CoverBackward. Only 90 and -90 give a side.
    switch (a) {
        case -180:
        case -135:
        case 135:
        case 180: return IdleType::CoverBackward;
        case -45:
        case 0:
        case 45: return IdleType::CoverForward;
        case 90: return IdleType::CoverLeft;
        case -90: return IdleType::CoverRight;
        default: return IdleType::None;
    }
}

/// The four edge neighbours of a cell, in the order that cover is looked for.
std::array<Vec3, 4> CoverNeighbours(Vec3 at) {
    // Diagonal cells give no cover. For (3, 0, 5) the result is (3, 0, 6), (3, 0, 4), (4, 0, 5),
    // (2, 0, 5).
    return {Vec3{at.X, 0, at.Z + 1}, Vec3{at.X, 0, at.Z - 1}, Vec3{at.X + 1, 0, at.Z}, Vec3{at.X - 1, 0, at.Z}};
}

}  // namespace

Character::Character() : Log(GameLogManager::Default().GetLogger<Character>(LogGroup::TacticalView)) {}

void Character::CreationStep() {
    // The figure's body is the parts that hang on its bones; the shadow and the ghost are drawn apart.
    std::vector<engine::Renderer*> body;
    for (engine::FigurePart* part : GetNode().GetComponentsInChildren<engine::FigurePart>()) {
        if (auto* renderer = part->GetComponent<engine::Renderer>()) body.push_back(renderer);
    }
    // A figure without such parts takes the renderers under its node as its body instead.
    if (body.empty()) body = GetNode().GetComponentsInChildren<engine::Renderer>();
    TakeRenderers(std::move(body));
    characterAnimation_ = GetComponent<CharacterAnimation>();
    holders_ = GetComponent<BodyHolders>();
    _ragdoll = GetComponent<RagDoll>();
    turnCount_ = 0;
    ac_ = 0;
    if (BulletCollider) BulletCollider->Size = {0.5f, 1.5f, 0.5f};
    Expose("OnReloadComplete", [this] { OnReloadComplete(); });
}

void Character::OnFirstFrame() {
    DynamicObjectOf<ICharacter>::OnFirstFrame();
    // The flag keeps the callback connected once even if this runs again; a second connection
    // would count each finished walk as two actions. A walk has no ability behind it, so it
    // completes with null.
    if (ICharacterMovement* walk = movement(); walk && !subscribedToMovement_) {
        subscribedToMovement_ = true;
        walk->OnMovementCompleteCallback.Connect(*this, [this] { OnActionComplete(nullptr); });
    }
}

// The sibling components, found at creation; a fighter that the view asks before its object is first switched on
// finds them at once.

CharacterAnimation* Character::characterAnimation() const {
    // The result of the lookup isn't stored here, so calls made before CreationStep search again
    // each time.
    return characterAnimation_ ? characterAnimation_.Get() : GetComponent<CharacterAnimation>();
}

BodyHolders* Character::holders() const { return holders_ ? holders_.Get() : GetComponent<BodyHolders>(); }

RagDoll* Character::ragDoll() const { return _ragdoll ? _ragdoll.Get() : GetComponent<RagDoll>(); }

// The movement is reached only through the animation, so a figure without a CharacterAnimation has
// no movement either, and the position methods below then use the object's own values.
ICharacterMovement* Character::movement() const {
    const CharacterAnimation* animation = characterAnimation();
    return animation ? animation->movement() : nullptr;
}

// Where it stands: its movement's, or its own while it has none.

bool Character::IsMoving() const {
    const ICharacterMovement* walk = movement();
    return walk && walk->IsMoving();
}

// Getters and setters of the position must choose the holder by the same test. A setter that wrote
// to the base while a movement exists would leave this getter answering from the other place.
Vec3 Character::orthoPosition() const {
    const ICharacterMovement* walk = movement();
    return walk ? walk->orthoPosition() : DynamicObjectOf<ICharacter>::orthoPosition();
}

void Character::SetOrthoPosition(Vec3 ortho) {
    if (ICharacterMovement* walk = movement()) {
        walk->SetOrthoPosition(ortho);
    } else {
        DynamicObjectOf<ICharacter>::SetOrthoPosition(ortho);
    }
}

Vec3 Character::targetOrthoPosition() const {
    const ICharacterMovement* walk = movement();
    return walk ? walk->targetOrthoPosition() : targetOrthoPosition_;
}

// The field here serves only a figure without a movement; once there is one, the getter no longer
// reads the field.
void Character::SetTargetOrthoPosition(Vec3 ortho) {
    if (ICharacterMovement* walk = movement()) {
        walk->SetTargetOrthoPosition(ortho);
    } else {
        targetOrthoPosition_ = ortho;
    }
}

Vec3 Character::GetLocalPosition() const {
    const ICharacterMovement* walk = movement();
    return walk ? walk->GetLocalPosition() : DynamicObjectOf<ICharacter>::GetLocalPosition();
}

void Character::SetLocalPosition(Vec3 unit, bool first) {
    if (ICharacterMovement* walk = movement()) {
        walk->SetLocalPosition(unit, first);
    } else {
        DynamicObjectOf<ICharacter>::SetLocalPosition(unit, first);
    }
}

void Character::SetPositionOrtho(Vec3 ortho, bool first) {
    if (ICharacterMovement* walk = movement()) {
        walk->SetPositionOrtho(ortho, first);
    } else {
        DynamicObjectOf<ICharacter>::SetPositionOrtho(ortho, first);
    }
}

// Falls back to the figure's own node when the chest is unknown, so the result is not null.
engine::Node* Character::TargetAim() const {
    const BodyHolders* body = holders();
    return body && body->Chest ? body->Chest.Get() : &GetNode();
}

// The weapon.

void Character::SetWeapon(IWeapon* weapon) {
    // The weapon is stored first because EquipWeapon reads it from the field. Setting null clears
    // the weapon but leaves the current animations in place.
    _currentWeapon = weapon;
    EquipWeapon();
}

void Character::EquipWeapon() {
    IWeapon* weapon = _currentWeapon.Get();
    CharacterAnimation* animation = characterAnimation();
    // A weapon without a controller of its own leaves the figure with the animations it has.
    if (!weapon || !animation || !weapon->Controller()) return;
    // The task is started and not awaited, so callers can't rely on the new controller being in
    // place when this returns.
    animation->SetMainController(weapon->Controller(), std::nullopt, 0).Forget();
}

// Bare hands count as melee. A weapon whose template can't be found, for want of a view, of game
// data or of a matching id, counts as not melee, so a reload still goes ahead for it.
bool Character::HoldsMeleeWeapon() const {
    const IWeapon* weapon = _currentWeapon.Get();
    if (!weapon) return true;
    const TacticalViewInstance* view = world();
    const GameData* gameData = view ? view->GameData() : nullptr;
    const WeaponTemplate* found = gameData ? gameData->FindWeaponTemplate(weapon->WeponTemplateId()) : nullptr;
    return found && found->IsMelee();
}

void Character::SetEnableBulletCollider(bool enabled) {
    if (BulletCollider) BulletCollider->SetEnabled(enabled);
}

void Character::SetFrozen(bool frozen) {
    _isFrozen = frozen;
    WriteLook([frozen](engine::Renderer& renderer) { renderer.FrozenPower = frozen ? 1.f : 0.f; });
}

void Character::SetCovered(bool covered) {
    _iscovered = covered;
    // A stunned fighter keeps the idle it is in. The flag is stored all the same, so the next
    // UpdateCoverState takes it into account.
    if (!IsStanned()) UpdateCoverState();
}

void Character::SetVisible(bool visible) {
    // Asking for the state already held does nothing, so a weapon or HUD that was hidden on its
    // own isn't brought back by a repeated call.
    if (visible == isVisible_) return;
    isVisible_ = visible;
    WriteLook([visible](engine::Renderer& renderer) { renderer.SetEnabled(visible); });
    if (HUDLayout* hud = HUD()) hud->SetVisible(visible);
    if (IWeapon* weapon = Weapon()) weapon->SetVisible(visible);
    if (engine::Node* shadow = FakeShadow()) shadow->SetActive(visible);
    for (const auto& renderer : CustomRenderObjects) {
        if (renderer) renderer->SetEnabled(visible);
    }
}

// Its turn and its actions.

void Character::SetActionCount(std::int32_t count) {
    // The level is tested first to spare building the text when debug logging is off. A fighter
    // without a model or data is logged as "unknown".
    if (Log.IsEnabled(LogSeverity::Debug)) {
        const std::string id = model() && model()->data ? model()->data->TemplateId() : std::string("unknown");
        Log.Debug("Action Count is changed for character:" + id + ", oldValue:" + std::to_string(ac_) +
                  ", newValue:" + std::to_string(count));
    }
    ac_ = count;
}

void Character::StartTurn() {
    Log.Debug("Start Turn");
    // The count goes back to 0 before the operative ability starts; the other way round, an action
    // completed by that ability would be wiped from the new turn.
    SetActionCount(0);
    SetMyTarget(nullptr);
    ++turnCount_;
    if (AbilityManager* manager = abilities()) manager->ActivateOperativeAbility();
}

void Character::EndTurn() {
    if (AbilityManager* manager = abilities()) manager->DeactivatedOperativeAbility();
}

SequencePtr Character::UseAbility(const WrapperPtr& e) {
    AbilityManager* manager = abilities();
    // Without a manager the caller gets an empty sequence and not null, so the result can be used
    // like any other.
    return manager ? manager->Use(e) : SequenceOfAction::Empty()();
}

// What the presentations ask of the animation.

bool Character::IsBaseIdle() const {
    // A figure without an animation counts as idle, so a caller that waits for the idle isn't held
    // up. IsHitAnimationPlay answers false in the same case.
    const CharacterAnimation* animation = characterAnimation();
    return !animation || animation->IsBaseIdle();
}

bool Character::IsHitAnimationPlay() const {
    const CharacterAnimation* animation = characterAnimation();
    return animation && animation->IsHitAnimationPlay();
}

void Character::RestoreWeaponController(const std::string& startNode, std::int32_t layer) {
    CharacterAnimation* animation = characterAnimation();
    if (!animation) return;
    // The torso is released before a controller is looked for, so it is freed even when none is
    // found and the method stops below.
    animation->ReleaseTorso();
    const IWeapon* weapon = Weapon();
    // A weapon without animations of its own gives back the figure's own, which the ability's took the place of.
    const auto controller = weapon && weapon->Controller() ? weapon->Controller() : animation->MainController();
    if (!controller) return;
    // An empty startNode means that no particular node is asked for, and is passed on as nullopt.
    animation->SetMainController(controller, startNode.empty() ? std::nullopt : std::optional(startNode), layer)
        .Forget();
}

void Character::SetAbilityController(const engine::AssetRef<engine::AnimationController>& controller) {
    if (CharacterAnimation* animation = characterAnimation()) animation->SetAbilityController(controller);
}

void Character::SetTrigger(const std::string& name) {
    if (CharacterAnimation* animation = characterAnimation()) animation->SetTrigger(name);
}

void Character::SetInteger(const std::string& name, std::int32_t value) {
    if (CharacterAnimation* animation = characterAnimation()) animation->SetInteger(name, value);
}

void Character::PlayFinishingAnimation() {
    if (CharacterAnimation* animation = characterAnimation()) animation->PlayFinishingAnimation();
}

engine::Quat Character::GetAimingRotation(Vec3 targetUnitPos, const engine::Node* aim, const std::string& node,
                                          std::int32_t layer, float normalizedTime) {
    CharacterAnimation* animation = characterAnimation();
    if (!animation || !aim) return {};
    // Measures an aim without leaving the figure in it: the animation is put at the given node and
    // time, the rotation towards the target is read in that pose, and the saved state is put back.
    // Reading the rotation after the restore would measure the wrong pose.
    const auto saved = animation->GetCurrentStateAndPlay(node, layer, normalizedTime);
    const engine::Quat rotation = animation->GetTargetRotation(targetUnitPos, *aim, false);
    animation->SetAnimationState(saved);
    return rotation;
}

ActionStatus Character::AimTo(engine::Quat rotation) {
    CharacterAnimation* animation = characterAnimation();
    return animation ? animation->AimTo(rotation) : ActionStatus::NextFrame;
}

void Character::TakeFrozenPose() {
    CharacterAnimation* animation = characterAnimation();
    if (!animation) return;
    const auto saved = animation->GetCurrentStateAndPlay(CharacterAnimation::FrozenIdleNode, 0, 1);
    animation->SetAnimationState(saved);
}

void Character::PlayStatusIdle(EffectStatus status) {
    CharacterAnimation* animation = characterAnimation();
    if (!animation) return;
    const auto has = [status](EffectStatus flag) { return (status & flag) != EffectStatus::None; };
    // The first flag that matches wins, so the order is the priority: a fighter both Poisoned and
    // Burning gets Cough. With none of the four, the animation's own GetIdle decides, and if that
    // gives None the idle is left to the cover state.
    const IdleType idle = has(EffectStatus::Stunned)    ? IdleType::Stan
                          : has(EffectStatus::Poisoned) ? IdleType::Cough
                          : has(EffectStatus::Burning)  ? IdleType::Burn
                          : has(EffectStatus::Frozen)   ? IdleType::Frozen
                                                        : animation->GetIdle();
    if (idle != IdleType::None) {
        animation->PlayIdle(idle, IdleType::None);
    } else {
        UpdateCoverState();
    }
}

void Character::OnActionComplete(IAbilityBehaviour* ability) {
    const TacticalViewInstance* view = world();
    const GameData* gameData = view ? view->GameData() : nullptr;
    // A walk or a reload comes with a null ability, and then no template is looked up.
    const AbilityTemplate* known = ability && !ability->TemplateId().empty() && gameData
                                       ? gameData->FindAbilityTemplate(ability->TemplateId())
                                       : nullptr;
    // Busy is cleared before the callback is raised, so a listener that starts the next action
    // finds the fighter free.
    SetBusy(false);
    // Only an ability whose template is found and passive goes uncounted. Walks, reloads and
    // abilities with an unknown template each add one.
    if (!known || !known->IsPassive()) SetActionCount(ac_ + 1);
    CheckCover(false);
    // Raised last, so listeners see the new action count and the cover of the cell the fighter now
    // stands on.
    OnActionCompleteCallback.Raise(this, ability);
}

// The panel over its head.

void Character::UpdateHUD() {
    HUDLayout* hud = HUD();
    if (!hud || !model()) return;
    // Effects need the model's data, while life and armour come from the model itself and are
    // shown without it. The event goes out only when there are both a HUD and a model.
    if (model()->data) hud->ShowEffects(UiEffectsHelper::GetCharacterEffectsState(*model()->data));
    hud->SetLife(model()->GetHpPercent());
    hud->SetDefence(model()->GetArmorPercent());
    UiBattleUpdateHudEvent update;
    update.character = this;
    MessageBroker::Ui.Publish(update);
}

void Character::UpdateStatusEffect() {
    HUDLayout* hud = HUD();
    const TacticalViewInstance* view = world();
    const GameData* gameData = view ? view->GameData() : nullptr;
    if (!view) Log.Error("tacticalViewInstance is null");
    if (!hud) return;
    if (!gameData || !model() || !model()->data) {
        // With nothing to read the effects from, the icons are cleared so that old ones don't stay
        // on show.
        hud->AddBuffs(EffectStatus::None);
        return;
    }
    hud->AddBuffs(UiEffectsHelper::GetPrioritizedEffectStatus(*model()->data, *gameData));
}

void Character::ChooseReloadIconColor() {
    HUDLayout* hud = HUD();
    if (!hud || !hud->HasReloadIcon() || !model()) return;
    // Any count other than 0 gives white; 0 gives red.
    hud->SetReloadIconColor(model()->ShotsLeft != 0 ? engine::Color::White() : engine::Color{1, 0, 0, 1});
}

void Character::CheckReload() {
    // The colour is chosen before the icon is shown, so an icon that appears at 0 shots is already
    // red.
    ChooseReloadIconColor();
    if (HUDLayout* hud = HUD(); hud && model()) hud->ReloadIconVisible(model()->ShotsLeft == 0);
}

// Turning, blows and misses.

float Character::RotateImmediately(Vec3 fromOrtho) {
    // A cell has no direction to itself, so the figure keeps its facing and 0 is returned.
    if (fromOrtho == orthoPosition()) return 0;
    return RotateImmediately(Tiles().GetSideAngle(orthoPosition(), fromOrtho, TileMath::Forward));
}

float Character::RotateImmediately(float angle) {
    if (const TacticalViewInstance* view = world(); view && view->EventsQueue() && model()) {
        // Turns still queued for this fighter are dropped first; one that ran later would
        // overwrite the rotation set here.
        view->EventsQueue()->DiscardEvents(InternalRotateEntityEvent::Table(), model()->Id);
    }
    // Clips do not turn the figure, so the animator's root turns with its node.
    GetNode().SetLocalRotation(engine::Quat::FromEuler({0, angle, 0}));
    return angle;
}

void Character::UpdateHitColor(engine::Color color) {
    WriteLook([color](engine::Renderer& renderer) { renderer.Emission = color; });
}

void Character::Hit(Vec3 fromOrtho, DamageType damageType, AttackType attackType, std::int32_t damage) {
    CharacterAnimation* animation = characterAnimation();
    // A trap leaves the facing alone and plays its own idle. Blood and the colour flash below
    // follow for it as for other blows.
    if (damageType == DamageType::Trap) {
        if (animation) animation->PlayIdle(IdleType::Trap, IdleType::None);
    } else if (animation) {
        // The kind of blow is set before the hit is played, so that the animation has it when it
        // starts. The angle passed on is the one the figure was turned to, or 0 for a blow from
        // its own cell.
        animation->SetDamageTypeAnimation(damageType, attackType);
        float angle = 0;
        if (fromOrtho != orthoPosition()) angle = RotateImmediately(fromOrtho);
        animation->PlayHitAnimation(angle);
    }
    if (DecalManager* decals = DecalManager::Instance()) {
        const float intensity = HitIntensity(damage, model() ? model()->MaxHitPoints : 0);
        decals->AddBlood(GetNode(), Tiles().GetSideAngle(orthoPosition(), fromOrtho, TileMath::Forward), intensity);
    }
    // A blow that lands while the last flash still runs finishes that one first, so two tweens
    // don't write the emission at the same time.
    tweenAnimHitColor.Complete();
    tweenAnimHitColor =
        engine::TweenThereAndBack(*this, engine::Color{0, 0, 0, 1}, COLOR_HIT, 0.2f, engine::Ease::Linear,
                                  [this](engine::Color color) { UpdateHitColor(color); });
}

void Character::Dodge(Vec3 fromOrtho, DamageType damageType, AttackType attackType, bool rotateToAttaker) {
    // A stunned or covered fighter doesn't dodge, and its bullet collider stays as it was.
    if (IsStanned() || IsCovered()) return;
    // The collider is still off when this returns; SetEnableBulletCollider(true) is what brings it
    // back.
    SetEnableBulletCollider(false);
    const float side = Tiles().GetSideAngle(orthoPosition(), fromOrtho, TileMath::Forward);
    CharacterAnimation* animation = characterAnimation();
    if (animation) animation->SetDamageTypeAnimation(damageType, attackType);
    float angle = 0;
    // A fist blow turns the node to the attacker at once and leaves the flinch an angle of 0.
    // Otherwise the node stays as it is, and with rotateToAttaker the animation gets the turn
    // between the present heading and the attacker's side.
    if (damageType == DamageType::Fist) {
        GetNode().SetLocalRotation(engine::Quat::FromEuler({0, side, 0}));
    } else if (rotateToAttaker) {
        angle = engine::DeltaAngle(Heading(GetNode().LocalRotation()), side);
    }
    if (animation) animation->PlayFlinchAnimation(angle);
}

// Cover.

void Character::CheckCover(bool isRealWorld) {
    const TacticalViewInstance* view = world();
    if (!view) return;
    // While an action of this fighter is still active, both the flag and the idle are left alone,
    // so the cover pose doesn't break into it.
    if (view->EventsQueue() && model() && view->EventsQueue()->IsHaveActiveActionEvent(model()->Id)) return;
    Vec3 at = orthoPosition();
    // The model's cell can differ from the one the figure stands on in the view; isRealWorld picks
    // the model's when there is data to read it from.
    if (isRealWorld && model() && model()->data) at = TileMath::PointToVector3(model()->data->Cell());
    _iscovered = false;
    for (const Vec3 neighbour : CoverNeighbours(at)) {
        // One small static obstacle on any of the four sides is enough, and once it is found the
        // remaining cells aren't queried.
        _iscovered = _iscovered || view->GetCellState(neighbour) == CellState::SmallStaticObstacle;
    }
    if (!IsStanned()) UpdateCoverState();
}

void Character::UpdateCoverState() {
    CharacterAnimation* animation = characterAnimation();
    if (!animation) return;
    if (!_iscovered) {
        animation->PlayIdle(IdleType::None, IdleType::None);
        return;
    }
    const TacticalViewInstance* view = world();
    const Vec3 at = orthoPosition();
    // The side of the cover is relative to the facing, so the same obstacle gives another idle
    // after the figure has turned.
    const Vec3 forward = GetNode().LocalRotation() * Vec3::Forward();
    // The first cover found, in this order: ahead and behind along the column, then along the row.
    const Vec3 order[] = {{at.X, 0, at.Z + 1}, {at.X, 0, at.Z - 1}, {at.X + 1, 0, at.Z}, {at.X - 1, 0, at.Z}};
    for (const Vec3 neighbour : order) {
        if (!view || view->GetCellState(neighbour) != CellState::SmallStaticObstacle) continue;
        // The cast to int is what lets CoverSide match whole multiples of 45: an angle that snaps
        // to 90 gives CoverLeft.
        const int a = static_cast<int>(TileMath::SnapNumber(Tiles().GetSideAngle(at, neighbour, forward), 45));
        animation->PlayIdle(IdleType::Cover, CoverSide(a));
        return;
    }
    // The flag can be set with no obstacle found here, through SetCovered or because CheckCover
    // looked around the model's cell and not the figure's. The fighter then takes cover without a
    // side.
    animation->PlayIdle(IdleType::Cover, IdleType::None);
}

// The ghost of a move.

const FigureSnapshot* Character::GhostMesh() const {
    // The snapshot is made on the first request and kept, which is why a const method has to cast.
    // SnapMesh may decline; the result is then null and the next call tries again.
    if (!_ghostMesh) const_cast<Character*>(this)->SnapMesh();
    return _ghostMesh ? &*_ghostMesh : nullptr;
}

void Character::SnapMesh() {
    IWeapon* weapon = Weapon();
    CharacterAnimation* animation = characterAnimation();
    engine::Animator* animator = animation ? animation->animator() : nullptr;
    // Without a weapon, an initialized animator and a running renderer there is no pose to take,
    // so nothing is stored.
    if (!weapon || !animator || !animator->IsInitialized() || !render_ || !render_->IsRunning()) return;
    // The figure is put at the end of its weapon's idle, so the ghost shows that pose whatever the
    // fighter is doing at the moment.
    const auto saved = animation->GetCurrentStateAndPlay(weapon->IdleNode(), weapon->IdleLayer(), 1);
    FigureSnapshot snapshot;
    // Pieces are kept relative to the figure's node, so the ghost can be placed elsewhere. With an
    // unrotated, unscaled figure at x = 10, a piece at x = 12 is stored at x = 2.
    const engine::Mat4 toLocal = GetNode().LocalToWorld().Inverse();
    const auto take = [&](engine::Renderer& renderer) {
        snapshot.pieces.push_back({&renderer, toLocal * renderer.GetNode().LocalToWorld()});
    };
    for (const auto& renderer : BodyRenderers()) {
        // Renderers under the weapon are left out here because they are taken below; otherwise the
        // weapon would be in the ghost twice.
        if (renderer && !renderer->GetNode().IsWithin(weapon->transform())) take(*renderer);
    }
    const auto held = weapon->transform().GetComponentsInChildren<engine::Renderer>();
    if (held.empty()) Log.Error("Mesh not found. " + weapon->transform().Name());
    for (engine::Renderer* renderer : held) take(*renderer);
    for (const auto& renderer : CustomRenderObjects) {
        if (renderer) take(*renderer);
    }
    _ghostMesh = std::move(snapshot);
    // The animation goes back only after all the matrices are read, or the later pieces would come
    // from another pose.
    animation->SetAnimationState(saved);
}

// Walking and reloading.

SequencePtr Character::MoveByPath(const std::vector<Point>& path, Vec3 nearEnemyOrthoPos) {
    if (IsDead()) return SequenceOfAction::Empty()();
    auto sequence = std::make_shared<SequenceOfAction>();
    // The steps run later, when the figure may already be gone, so they hold a handle and test it
    // before use.
    const engine::Handle<Character> self = this;
    CharacterAnimation* animation = characterAnimation();
    if (path.empty() || !animation || !movement()) {
        // Nothing can walk the figure, so nothing would end the walk and free it: it stands on the last cell at
        // once, and the walk ends as a walk does.
        sequence->Add([self, path] {
            if (!self) return ActionStatus::Next;
            if (!path.empty()) self->SetPositionOrtho(TileMath::PointToVector3(path.back()), false);
            self->OnActionComplete(nullptr);
            return ActionStatus::Next;
        });
        return sequence;
    }
    // Busy is set by the first step and not while the sequence is built, so the fighter stays free
    // until the walk really starts. The movement's completion callback, connected in OnFirstFrame,
    // frees it through OnActionComplete.
    sequence->Add([self] {
        if (self) self->SetBusy(true);
        return ActionStatus::Next;
    });
    sequence->AddRange(*animation->MoveByPath(path, nearEnemyOrthoPos));
    return sequence;
}

void Character::Reload() {
    if (CharacterAnimation* animation = characterAnimation()) animation->PlayAnimationReload();
    ChooseReloadIconColor();
    if (HUDLayout* hud = HUD(); hud && hud->HasReloadIcon()) hud->ActivateReloadIcon();
    OnStartReload.Raise();
}

SequencePtr Character::Reload(const AbilityIsUsedEvent& /*e*/) {
    // There is nothing to reload with a melee weapon, with bare hands or for a dead fighter, and
    // no action is counted.
    if (HoldsMeleeWeapon() || IsDead()) return SequenceOfAction::Empty()();
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<Character> self = this;
    // A fighter that has the melee attack selected but owns a ranged weapon is switched to the
    // ranged attack as a step of its own, before the reload begins.
    if (CurrentAbility() == "MeleeAttack" && model() && model()->data && model()->data->RangedWeapon()) {
        sequence->Add([self] {
            if (self) self->SetCurrentAbility("RangedAttack");
            return ActionStatus::Next;
        });
    }
    sequence->Add([self] {
        if (!self) return ActionStatus::Break;
        // The flag goes up before the reload starts; raised afterwards, it could overwrite a
        // completion that came at once, and the wait below would not end.
        self->_waitReloadComplete = true;
        self->Reload();
        return ActionStatus::Next;
    });
    // The wait also ends when the figure is destroyed, since the handle then tests false.
    sequence->Add(SequenceOfAction::While([self] { return self && self->_waitReloadComplete; }));
    sequence->Add([self] {
        // A finished reload counts as an action, as a walk does.
        if (self) self->OnActionComplete(nullptr);
        return ActionStatus::Next;
    });
    return sequence;
}

// Death.

SequencePtr Character::Death(Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) {
    if (IsDead()) return SequenceOfAction::Empty()();
    return DynamicObjectOf<ICharacter>::Death(vAttak, useCustomDeathAnim, destroyTime);
}

void Character::Die(Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) {
    if (IsDead()) return;
    NewSoundManager::Instance().PlaySound("FightDeath", SoundsSection::Speech,
                                          model() && model()->data ? &*model()->data : nullptr);
    // This comes before the weapon is hidden below, because SetVisible(true) on a hidden fighter
    // also shows its weapon.
    SetVisible(true);
    SetEnableBulletCollider(false);
    if (HUDLayout* hud = HUD()) {
        hud->AddFloatValue({.icon = HUDIconType::Death,
                            .text = "",
                            .textColor = engine::Color::White(),
                            .iconColor = engine::Color{1, 0, 0, 1},
                            .fontSize = 24});
        hud->SetLife(0);
        hud->LifeBarVisible(false);
        hud->BuffVisible(false);
        hud->SetDefence(0);
    }
    if (IWeapon* weapon = Weapon()) weapon->SetVisible(false);

    RagDoll* ragdoll = ragDoll();
    bool limp = ragdoll && ragdoll->useRagdoll;
    // A positive destroyTime is used as given, and zero or less means DESTROY_TIME. A special
    // death found below replaces either with its own characterLifeTime.
    float seconds = destroyTime > 0 ? destroyTime : DESTROY_TIME;
    bool replaced = false;
    CharacterAnimation* animation = characterAnimation();
    TacticalViewInstance* view = world();
    // Animals keep their ordinary death even when a custom one is asked for.
    if (useCustomDeathAnim && animation && animation->bodyType != BodyType::Animal && view && view->deathController) {
        if (CharacterDeathAnim* special = view->deathController->GetDeathAnimation(*this)) {
            if (special->controller && animation->animator()) {
                animation->animator()->SetController(special->controller);
                replaced = true;
                // The special death plays through the animator, which the ragdoll branch would
                // switch off, so the body may not go limp.
                limp = false;
            }
            special->Instantiate(GetNode().Position(), GetNode().Rotation(), view->GetNode());
            WriteLook([special](engine::Renderer& renderer) { special->ModifyRender(renderer); });
            seconds = special->characterLifeTime;
        }
    }
    if (limp) {
        // The animator is switched off before the ragdoll takes over, or both would move the same
        // bones.
        if (engine::Animator* animator = animation ? animation->animator() : nullptr) animator->SetEnabled(false);
        ragdoll->SetEnable(true);
        ragdoll->AddForce(vAttak, engine::ForceMode::VelocityChange, "Head");
        // A body that has not come to rest a second after the clean-up is frozen where it is.
        const engine::Handle<RagDoll> limpBody = ragdoll;
        engine::After(*ragdoll, seconds + 1, [limpBody] {
            if (limpBody) limpBody->SetEnable(false);
        }).Forget();
    } else if (animation) {
        animation->PlayDeathAnimation();
    }
    if (HUDLayout* hud = HUD()) DestroyAfter(&hud->GetNode(), seconds);

    // CleanUp takes away the components and the weapon but leaves the node, so an ordinary body
    // stays on the field.
    engine::After(*this, seconds, [this] { CleanUp(); }).Forget();
    // After a special death the node goes too, and its receiver and shadow go at half that time:
    // with a lifetime of 4 seconds they vanish after 2.
    if (replaced) {
        DestroyAfter(&GetNode(), seconds);
        DestroyAfter(receiver(), seconds * 0.5f);
        DestroyAfter(shadowProjector(), seconds * 0.5f);
    }
    // From here on Die, Death, MoveByPath and the reload sequence return early, so a second blow
    // can't start another death.
    SetDead(true);
}

void Character::CleanUp() {
    if (BodyHolders* body = holders()) {
        // The weapons in the hand go; the hand's own picture, which hangs on the same bone, stays with the body.
        if (body->RightHand) {
            for (engine::Node* held : body->RightHand->Children()) {
                if (held->GetComponent<IWeapon>()) held->Destroy();
            }
        }
        body->Destroy();
    }
    // This covers a current weapon that doesn't hang on the right hand, or a figure whose right
    // hand is unknown.
    if (IWeapon* weapon = Weapon()) weapon->GetNode().Destroy();
    if (CharacterAnimation* animation = characterAnimation()) {
        // With its animator off, the body is no longer moved by clips and keeps its last pose.
        if (engine::Animator* animator = animation->animator()) animator->SetEnabled(false);
        animation->Destroy();
    }
    if (BulletCollider) BulletCollider->Destroy();
    // A body is no longer picked, nor stands in the way of those behind it.
    if (PickCollider) PickCollider->Destroy();
    if (AbilityManager* manager = abilities()) manager->Destroy();
    // The component itself goes last, because the steps above still read its fields and look up
    // its siblings.
    Destroy();
}

float HitIntensity(std::int32_t damage, std::int32_t maxHitPoints) {
    // Without a maximum there is nothing to measure the blow against.
    if (maxHitPoints <= 0) return 0;
    // The sign of the damage doesn't matter: -30 of 120 gives 0.25. The result isn't capped, so
    // 150 of 100 gives 1.5.
    return static_cast<float>(std::abs(damage)) / static_cast<float>(maxHitPoints);
}

DamageType DamageTypeOf(const ICharacter& character) {
    const IWeapon* weapon = character.Weapon();
    return weapon ? weapon->DamageType() : DamageType::SingleHit;
}

AttackType AttackTypeOf(const ICharacter& character) {
    const IWeapon* weapon = character.Weapon();
    return weapon ? weapon->AttackType() : AttackType::Attack1;
}

std::string Character::ToString() const {
    // Each part has a fallback, so a fighter without a model can still be printed: "Character
    // playcardId: 0 teamId: Neutral PlaycardTemplateId: Unknown".
    std::string text = "Character playcardId: " + std::to_string(model() ? model()->Id : 0) +
                       " teamId: " + std::string(model() ? EnumName(model()->teamId) : "Neutral");
    const auto playcard = model() && model()->data ? model()->data->Playcard() : nullptr;
    return text + " PlaycardTemplateId: " + (playcard ? OrEmpty(playcard->TemplateId) : std::string("Unknown"));
}

}  // namespace scorvex
