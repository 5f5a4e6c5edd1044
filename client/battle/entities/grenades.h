#pragma once

#include "client/battle/entities/explosions.h"
#include "engine/core/handle.h"
#include "engine/core/signal.h"

namespace scorvex {

class Grenade;

/// Told when a thrown object goes off, with the object.
using OnExplodedEvent = engine::Signal<Grenade*>;

/// A thrown object: released from the hand it flies a low arc to the target cell on its own, lies there a moment,
/// goes off, and then goes back to its pool (or is destroyed without one).
class Grenade : public engine::Component {
public:
    static const RecordType& Table();

    /// None shows no blast; the targets are still told.
    engine::OptionalHandle<scorvex::Explosion> explosion_template;
    OnExplodedEvent OnExploded;
    engine::Vec3 targetOrthoPosition;
    /// Seconds on the ground before it goes off, and before it goes away.
    float delayExplosionTimeOnHitGround = 0.3f;
    float delayDestroyTimeOnHitGround = 0.4f;
    bool IsDropped = false;
    /// The battle view, set by the thrower.
    engine::Handle<TacticalViewInstance> world;

    bool isExploded = false;
    float target_Distance = 0;
    /// The square of the speed at release.
    float projectile_Velocity = 0;
    float Vx = 0;
    float Vy = 0;
    float firingAngle = 10;
    float elapse_time = 0;
    float gravity = 15;
    float timecountdown = 0;

    /// Leaves the hand and starts its flight.
    void Dropped();
    void Explode();

protected:
    void OnUpdate() override;

private:
    engine::Vec3 releasePoint_;
    /// Seconds from the release to the target point.
    float flightTime_ = 0;
};

/// A bottle of fire, thrown as a grenade is.
class Molotov : public Grenade {
public:
    static const RecordType& Table();
};

/// A grenade's blast: its particles, the camera's shake and a scorch mark; back to its pool when its particles end.
class GenadeExplosion : public Explosion {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::ParticleSystem> explosion;

    void Explode() override;
};

/// A fire bottle breaking: a burst of flame, and a fire left burning on the floor.
class MolotovExplosion : public Explosion {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::ParticleSystem> explosion;
    engine::OptionalHandle<engine::Node> fireAfterExplosion;
    /// Seconds that the fire stays; 0 or less leaves it to its own time.
    float fireAfterExplosionLifeTime = 0;

    void Explode() override;
};

/// The fire that a bottle leaves on the floor: it crackles, and goes after its life time.
class FireFromMolotovOnFloor : public engine::Component {
public:
    static const RecordType& Table();

    float lifeTime = 6;
    float fireTime = 4;

    /// The moment the fire dies down; nothing shows it yet.
    void OnFireOut() {}

protected:
    void OnFirstFrame() override;
};

/// Makes the pool of a molotov's blast and warms it once, with a fire that lasts a tenth of a second.
void PrepareMolotovExplosion(const engine::Node* templateNode);

}  // namespace scorvex
