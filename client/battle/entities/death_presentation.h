#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/battle/entities/contracts.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset.h"
#include "engine/math/transform.h"
#include "engine/scene/component.h"
#include "engine/world/bodies.h"
#include "engine/world/particles.h"

// How a fighter's body goes down: limp, pushed by the killing blow; by its death animation; or now and then by a
// special death of its own, such as two skeletons dancing on the free cells beside it. And the drops of a bleeding
// fighter.
namespace scorvex {

class GameLog;

/// A special death: the controller that the dying fighter plays, the cells that must be free around it, and the
/// look of its material meanwhile. It lives on a template object that the battle's death controller lists.
class CharacterDeathAnim : public engine::Component {
public:
    static const RecordType& Table();

    /// Seconds after which the made copy goes.
    float lifeTime = 3;
    /// Seconds after which the dead fighter goes.
    float characterLifeTime = 3;
    /// What the dying fighter plays; may be absent.
    engine::AssetRef<engine::AnimationController> controller;
    /// Cells that must be clear, in the fighter's own frame: x to its right, z ahead.
    std::vector<engine::Vec3> FreeCellsOffsetByForward;
    /// Facings, in degrees, at which this death is never used.
    std::vector<float> dontLookAtAngels;
    /// Written into the dying fighter's material; greater-or-equal.
    std::int32_t stencilCompare = 7;
    std::int32_t maskLayer = 5;

    /// Whether it fits the fighter where it stands.
    virtual bool CheckCondition(const ICharacter& card, const TacticalViewInstance& world);
    /// Makes its scene objects: by default a copy of its own object at the scene position, under `holder`, gone
    /// after `lifeTime`; answers that copy, or none.
    virtual engine::Node* Instantiate(engine::Vec3 pos, engine::Quat rot, engine::Node& holder);
    /// Changes the dying fighter's look: it draws over the rest of the scene while it goes.
    virtual void ModifyRender(engine::Renderer& render);
};

/// Two skeletons dance on free cells beside the body.
class CharacterDeathAnimSkeletonDance final : public CharacterDeathAnim {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::Node> skeleton1;
    engine::OptionalHandle<engine::Node> skeleton2;
    /// The clear neighbours that the last `CheckCondition` found, as ortho positions.
    std::vector<engine::Vec3> _pos;

    bool CheckCondition(const ICharacter& card, const TacticalViewInstance& world) override;
    /// The first skeleton on one of the cells found; the second on another draw, only when two or more were found.
    engine::Node* Instantiate(engine::Vec3 pos, engine::Quat rot, engine::Node& holder) override;
    void ModifyRender(engine::Renderer& render) override;

private:
    engine::Node* Place(const engine::Node& skeleton, engine::Node& holder) const;

    const TacticalViewInstance* world_ = nullptr;
};

/// One per battle: draws now and then a special death that fits the dying fighter.
class DeathAnimationController final : public engine::Component {
public:
    static const RecordType& Table();

    std::vector<engine::OptionalHandle<CharacterDeathAnim>> _deathAnimations;
    /// How likely a special death is when one fits.
    float chance = 0.1f;
    TacticalViewInstance* world = nullptr;

    /// A fitting special death, drawn by chance; none when none fits or the draw misses.
    CharacterDeathAnim* GetDeathAnimation(const ICharacter& card) const;
};

/// A fighter's body going limp: the rigid bodies of its bones, held together by their joints, passive while it lives.
/// Enabled, they fall as the blow pushed them and lie on the ground and against the cover, and the battle view's
/// physics run; a body that has come to rest switches itself off, and the physics stop with the last one.
class RagDoll final : public engine::Component {
public:
    static const RecordType& Table();

    RagDoll();

    /// Off: the fighter plays its death animation instead.
    bool useRagdoll = true;

    bool Enable() const { return _enable; }
    /// Only a change counts with the view's physics.
    void SetEnable(bool enabled);
    /// The killing blow, given to the body of the bone, in scene space. Nothing before the animator is known and ready;
    /// a missing bone or body is logged and the push skipped, and the body still goes limp.
    void AddForce(engine::Vec3 force, engine::ForceMode mode, const std::string& bone);

    /// Every rigid body of the figure, by its bone's name.
    const std::map<std::string, engine::Handle<engine::RigidBody>, std::less<>>& Bodies() const { return _rigibodies; }
    /// Every body has stopped, and the simulation no longer moves it.
    bool IsAtRest() const;

private:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void Gather();
    void FindWorld();

    GameLog& Log;
    std::map<std::string, engine::Handle<engine::RigidBody>, std::less<>> _rigibodies;
    engine::Handle<engine::Animator> _animator;
    bool _enable = false;
    bool gathered_ = false;
    /// The view of the fighter that carries it, kept for when the fighter's own components have gone.
    engine::Handle<TacticalViewInstance> world;
};

/// The drops under a bleeding fighter: few while it stands, many while it walks.
class BleedingParticles final : public engine::Component {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::ParticleSystem> blood;
    float idleRate = 0.3f;
    float moveRate = 10;

    bool IsMoving() const { return _isMoving; }
    /// Only a change sets the rate.
    void SetMoving(bool moving);

private:
    void OnFirstFrame() override;
    void OnUpdate() override;

    bool _isMoving = false;
    engine::Vec3 lastPosition;
};

}  // namespace scorvex
