#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/battle/scene/pool.h"
#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/world/particles.h"

namespace scorvex {

class IExplosion;
class TacticalViewInstance;

/// Told when an explosion goes off, with the explosion.
using OnExplotionEvent = engine::Signal<IExplosion*>;

/// What goes off: presentations and weapons set it off and may listen for the moment of the blast.
class IExplosion {
public:
    virtual ~IExplosion() = default;

    virtual OnExplotionEvent& OnExplotion() = 0;
    /// The object that carries it.
    virtual engine::Node& SceneObject() = 0;
};

/// A blast on an effect's object: it plays its particles, tells who listens, shakes the battle camera and, for the
/// kinds that leave a mark, scorches the ground; after a time of its own the copy goes back to its pool. A copy
/// played to warm its template up leaves no mark.
class Explosion : public engine::Component, public IExplosion, public IWarmed {
public:
    static const RecordType& Table();

    /// Seconds and amplitude of the camera's shake.
    float shakeDuration = 0.1f;
    float shakeAmount = 0.3f;

    engine::Node& SceneObject() override { return GetNode(); }
    void SetIsWarming(bool warming) override { isWarming_ = warming; }
    bool IsWarming() const { return isWarming_; }
    OnExplotionEvent& OnExplotion() override { return onExplotion_; }
    /// The battle view, looked up when the copy is made.
    TacticalViewInstance* world() const;

    /// Sets it off.
    virtual void Explode() = 0;

protected:
    void OnCreated() override;
    /// A copy switched off (its pool has it back) drops the returns still pending from its earlier blasts, and is
    /// warming no longer: the warm-up's own return is dropped with them.
    void OnDisabled() override {
        ++takes_;
        isWarming_ = false;
    }
    /// Shakes the battle camera by the explosion's own measure.
    void Shake() const;
    /// A scorch mark and smoke where it stands, unless it is warming.
    void Scorch() const;
    /// Gives the object back to its pool, or destroys it without one, after `seconds`.
    void ReturnAfter(float seconds);

    OnExplotionEvent onExplotion_;

private:
    bool isWarming_ = false;
    engine::Handle<TacticalViewInstance> world_;
    /// Counts the times the copy was switched off; a return belongs to the time it was scheduled in.
    std::uint32_t takes_ = 0;
};

/// A small blast: played from its start, back to its pool when its particles are done.
class SmallExplosion : public Explosion {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::ParticleSystem> explosion;

    void Explode() override;
};

/// A cloud of smoke: no mark; back to its pool after `lifeTime`, or never for 0.
class SmokeExplosion : public Explosion {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::ParticleSystem> explosion;
    float lifeTime = 0;

    void Explode() override;
};

/// A bomb from the air, whose own animation times the blast with its event "OnExplotionAnim".
class AirBomb : public Explosion {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::ParticleSystem> explosion;
    float lifeTime = 6;

    /// Nothing: the animation decides.
    void Explode() override {}
    /// The bomb has landed.
    void OnExplotionAnim();

protected:
    void OnCreated() override;
};

/// Makes the pool of an explosion template (`count` copies, more when it runs empty) and plays it once at the
/// camera the first time that template is warmed in this run.
void PrepareExplosion(const engine::Node* templateNode, std::int32_t count = 2);
/// Sets off a pooled copy of the template at a point; none when the pool gives none. Answers the copy.
Explosion* SetOffExplosion(const std::string& templateName, engine::Vec3 point);

}  // namespace scorvex
