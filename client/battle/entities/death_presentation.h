#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/battle/entities/contracts.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset.h"
#include "engine/math/transform.h"
#include "engine/scene/component.h"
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

/// A fighter's body going limp. The figure is a rig of bones without a physics engine beneath it, so the body falls as
/// one stiff piece about its feet: pushed at the head by the blow, pulled down by gravity, and at rest on the ground.
/// While it falls, the battle view's physics runs; freezing it stops them.
class RagDoll final : public engine::Component {
public:
    static const RecordType& Table();

    RagDoll();

    /// Off: the fighter plays its death animation instead.
    bool useRagdoll = true;

    bool Enable() const { return _enable; }
    void SetEnable(bool enabled);
    /// A change of velocity at the bone, in scene space: the killing blow. Nothing before the animator is known; a
    /// missing bone is logged and the body still goes limp.
    void AddForce(engine::Vec3 force, const std::string& bone);

    /// The bones by name that fall with the body.
    const std::map<std::string, engine::Handle<engine::Node>, std::less<>>& Bodies() const { return _rigibodies; }
    /// How far the body has fallen, in degrees from upright; 90 lies on the ground.
    float FallAngle() const;
    bool IsAtRest() const { return atRest_; }

private:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void Gather();
    /// The view of the fighter that carries it.
    TacticalViewInstance* World() const;

    GameLog& Log;
    std::map<std::string, engine::Handle<engine::Node>, std::less<>> _rigibodies;
    engine::Handle<engine::Animator> _animator;
    engine::Handle<engine::Node> pivot_;
    bool _enable = false;

    /// The fall: along `direction_` in the figure's own frame, by `angle_` radians.
    engine::Vec3 direction_{0, 0, -1};
    float angle_ = 0;
    float angularVelocity_ = 0;
    float height_ = 1.6f;
    bool atRest_ = false;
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
