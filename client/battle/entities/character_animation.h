#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/enums.h"
#include "client/battle/entities/contracts.h"
#include "engine/animation/animator.h"
#include "engine/core/signal.h"
#include "engine/math/transform.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace scorvex {

class GameLog;

/// The build of a figure, as its controller's integer "BodyType" reads it.
enum class BodyType : std::int32_t { Standart = 0, Gnome = 1, Animal = 2 };
SCORVEX_ENUM(BodyType, Standart, Gnome, Animal)

/// What a figure does when it is not acting: its controllers branch on these numbers in "IdleType" and
/// "SubIdleType", and the speech sounds are named "Idle" and the enumerator.
enum class IdleType : std::int32_t {
    None = 0,
    Stan = 1,
    Cough = 2,
    Frozen = 3,
    Burn = 4,
    Trap = 5,
    Breathe = 6,
    Fuck = 7,
    SlapAss = 8,
    Hair1 = 9,
    Hair2 = 10,
    LegsRelax = 11,
    Turn1 = 12,
    TurnHead = 13,
    SlozhilRuki = 14,
    ShitOnshoes = 15,
    PochesalNogu = 16,
    PhoneTalk = 17,
    LookAtClock = 18,
    Talk1 = 19,
    Talk2 = 20,
    Talk3 = 21,
    Talk4 = 22,
    Talk5 = 23,
    Talk6 = 24,
    Talk7 = 25,
    Talk8 = 26,
    Mercy = 27,
    Victory = 28,
    Cover = 29,
    CoverBackward = 30,
    CoverForward = 31,
    CoverLeft = 32,
    CoverRight = 33,
    CoverFull = 34,
};
SCORVEX_ENUM(IdleType, None, Stan, Cough, Frozen, Burn, Trap, Breathe, Fuck, SlapAss, Hair1, Hair2, LegsRelax, Turn1,
             TurnHead, SlozhilRuki, ShitOnshoes, PochesalNogu, PhoneTalk, LookAtClock, Talk1, Talk2, Talk3, Talk4,
             Talk5, Talk6, Talk7, Talk8, Mercy, Victory, Cover, CoverBackward, CoverForward, CoverLeft, CoverRight,
             CoverFull)

/// Whose clips a figure's own replacements stand in for: the weapons' controllers or the abilities'.
enum class ReplaceAnimationType : std::int32_t { Main = 0, Ability = 1 };
SCORVEX_ENUM(ReplaceAnimationType, Main, Ability)

/// One of a figure's own clips, in place of the clip of that name in the shared controllers of its type.
struct AnimItemReplace {
    static const RecordType& Table();

    ReplaceAnimationType type = ReplaceAnimationType::Main;
    std::string name;
    engine::AssetRef<engine::AnimationClip> clip;
};

/// A figure's own clips in place of those of the shared controllers, by the clip's name there.
class ReplaceAnimations final : public engine::Component {
public:
    static const RecordType& Table();

    std::vector<AnimItemReplace> animations;

    /// `controller` with this figure's clips of that kind; a replacement without a clip is logged and left out.
    engine::AssetRef<engine::AnimationController> Replace(
        const engine::AssetRef<engine::AnimationController>& controller, ReplaceAnimationType kind) const;
};

/// The bones and places of a figure that the rest of the battle holds by: the weapon goes in the right hand, the
/// aim turns the spine, attackers aim at the chest.
class BodyHolders final : public engine::Component {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::Node> Root;
    engine::OptionalHandle<engine::Node> RightHand;
    engine::OptionalHandle<engine::Node> LeftHand;
    engine::OptionalHandle<engine::Node> Neck;
    engine::OptionalHandle<engine::Node> Spine;
    engine::OptionalHandle<engine::Node> Chest;
    engine::OptionalHandle<engine::Node> Head;
    engine::OptionalHandle<engine::Node> Custom;
};

/// Marks a figure whose idles its animation plays; it goes with the animation.
class CharacterIdleBehavior final : public engine::Component {
public:
    static const RecordType& Table();
};

using OnChangeIdleEvent = engine::Signal<IdleType>;

/// A figure's one way to its animator: every hit, flinch, shot, reload, idle and death is a write of a named
/// parameter, skipped when the controller has none of that name and type. It puts a weapon's or an ability's
/// controller on, with the figure's own clips; turns the torso to an aim while the legs go on; walks the figure
/// through its movement; and tells the idles when the figure is back in its base idle.
class CharacterAnimation final : public engine::Component {
public:
    static const RecordType& Table();

    CharacterAnimation();

    static constexpr const char* FrozenIdleNode = "Base Layer.Idles.IdleAnimation.Frozen.frozen";
    static constexpr std::int32_t IdleLayer = 0;
    static constexpr std::int32_t hitLayer = 1;

    /// Set on the template.
    BodyType bodyType = BodyType::Standart;
    /// Off keeps the idles of the figures that stand about away from this one.
    bool useCustomIdles = true;
    /// Read by the guns.
    bool isForwardAttackOnly = false;
    bool useCorrectAim = true;

    /// Raised when an idle other than `None` starts.
    OnChangeIdleEvent OnChangeIdle;

    engine::Animator* animator() const { return animator_.Get(); }
    ICharacterMovement* movement() const { return movement_.Get(); }
    CharacterIdleBehavior* idlePoses() const { return idlePoses_.Get(); }
    ICharacter* owner() const { return owner_.Get(); }
    bool IsCaptureTorsoBone = false;

    void PlayIdle(IdleType type, IdleType subtype);
    IdleType GetIdle() const;
    void SetDamageTypeAnimation(DamageType type, AttackType attackType);
    void PlayHitAnimation(float angle);
    void PlayFlinchAnimation(float angle);
    void PrepareAttack(std::int32_t dir);
    void EndAttack();
    void PlayShotAnimation(AttackType attackType);
    void PlayAnimationReload();
    void PlayFinishingAnimation();
    void PlayDeathAnimation();
    /// Drops the triggers of shots, reloads, swaps, hits and finishing blows, lowers the aim and frees the torso: a
    /// figure made anew from the world starts from its idle.
    void ResetAnimation();

    /// A hit or a flinch is playing: layer 1 is out of its empty state. False without that state.
    bool IsHitAnimationPlay() const;
    /// Layer 0 stands in the base idle. False without that state.
    bool IsBaseIdle() const;

    /// Takes a pose for a moment: saves the animator, shows `node` at `normalizedTime` at once, and answers what it
    /// saved, for `SetAnimationState`.
    std::optional<engine::AnimatorState> GetCurrentStateAndPlay(const std::string& node, std::int32_t layer,
                                                                float normalizedTime);
    void SetAnimationState(const std::optional<engine::AnimatorState>& state);

    /// Puts a weapon's controller on, with the figure's own clips; once it runs, the build is set, the start node
    /// faded to, the cover checked and a state saved by `SetAbilityController` restored.
    engine::Task<> SetMainController(engine::AssetRef<engine::AnimationController> controller,
                                     std::optional<std::string> startNode, std::int32_t layer);
    /// Puts an ability's controller on, keeping the weapon controller's state for `SetMainController`.
    void SetAbilityController(const engine::AssetRef<engine::AnimationController>& controller);
    /// The controller that the last ability's took the place of: the figure's own when its weapon has none.
    const engine::AssetRef<engine::AnimationController>& MainController() const { return mainController_; }
    /// A trigger of the controller playing now, when it has one of that name.
    void SetTrigger(engine::NameHash name);
    /// An integer of the controller playing now, when it has one of that name.
    void SetInteger(engine::NameHash name, std::int32_t value);
    /// Whether a state of the weapon's controller is kept.
    bool HasSavedState() const { return lastState_.has_value(); }

    /// The walk along the cells, through the movement; empty without a path or a movement.
    SequencePtr MoveByPath(const std::vector<Point>& path, engine::Vec3 nearEnemyTargetOrthoPos);

    /// A step: turns the spine to `rotation` (local to its parent) in 0.1 s, then holds it there.
    ActionStatus AimTo(engine::Quat rotation);
    /// A step: turns the spine back to the pose that the animation gives it.
    ActionStatus RotateTorsoToIdle();
    void ReleaseTorso();
    /// The spine's rotation (local to its parent) that points the weapon's aim at a unit position; the spine is left
    /// as it was.
    engine::Quat GetTargetRotation(engine::Vec3 targetUnitPos, const engine::Node& weaponAim, bool yawOnly);
    bool IsTorsoRotationComplete() const { return torsoRotationComplete_; }

    /// The animation has reached the base idle.
    void OnBaseIdleState();

private:
    void OnCreated() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;

    bool Has(engine::NameHash name, engine::ParameterType type) const;
    void SetFloat(engine::NameHash name, float value);
    void SetBool(engine::NameHash name, bool value);
    ActionStatus TurnTorso(engine::Quat rotation, bool back);
    engine::Node* SpineNode() const;
    /// `controller` with the figure's own clips of that kind, when it has any.
    engine::AssetRef<engine::AnimationController> WithOwnClips(
        const engine::AssetRef<engine::AnimationController>& controller, ReplaceAnimationType kind) const;

    GameLog& Log;
    engine::Handle<ICharacter> owner_;
    engine::Handle<engine::Animator> animator_;
    engine::Handle<ICharacterMovement> movement_;
    engine::Handle<CharacterIdleBehavior> idlePoses_;

    engine::Quat startRotation_;
    engine::Quat targetRotation_;
    bool torsoRotationComplete_ = true;
    bool firstTorsoRotate_ = false;
    bool backTorsoRotate_ = false;
    float t_ = 0;
    std::optional<engine::AnimatorState> lastState_;
    engine::AssetRef<engine::AnimationController> mainController_;
};

/// One per battle: every ten seconds or so one idle figure on screen does something of its own (talks on the phone,
/// looks at the clock), never the one before, never the same thing twice in a row.
class IdlesAnimationManager final : public engine::Component {
public:
    static const RecordType& Table();

    IdlesAnimationManager();

    void Initialize(TacticalViewInstance* world);
    void OnIdleAnimationComplete(ICharacter* card);

    /// Whether a figure may be seen at a scene position: inside the battle camera's view, which `Initialize` finds
    /// when none is given. Every one may be seen without either.
    std::function<bool(engine::Vec3)> isOnScreen;

    float _delay = 10;
    std::vector<IdleType> _neutralIdles;
    std::vector<IdleType> _usedIdles;
    IdleType _currentIdle = IdleType::None;
    engine::Handle<ICharacter> _currentCard;
    std::int32_t _currentCardId = -1;
    bool _isNeedPause = false;

    void PlayIdleNextCharacter();
    void OnPauseComplete();
    /// A figure that may play an idle now, drawn at random; null when there is none.
    ICharacter* FindFreeCharacter() const;

private:
    void OnFirstFrame() override;
    void Schedule(float seconds, std::function<void()> call);

    TacticalViewInstance* world_ = nullptr;
    bool waiting_ = false;
};

}  // namespace scorvex
