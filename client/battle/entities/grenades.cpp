/*
 * Throws a grenade along a computed arc and turns its landing into a blast. `Dropped` must come
 * first: it resets the state and works out speed and flight time, and `OnUpdate` then flies the
 * arc, counts the two ground delays, explodes and gives the grenade back. `Grenade::Explode` sets
 * off a pooled copy of its explosion template. A `MolotovExplosion` also leaves a separate fire
 * burning on the spot, which goes after a time of its own.
 */
#include "client/battle/entities/grenades.h"

#include <algorithm>
#include <cmath>

#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(Grenade, engine::Component, explosion_template, delayExplosionTimeOnHitGround,
                  delayDestroyTimeOnHitGround, firingAngle, gravity)
SCORVEX_COMPONENT(Molotov, Grenade)
SCORVEX_COMPONENT(GenadeExplosion, Explosion, explosion)
SCORVEX_COMPONENT(MolotovExplosion, Explosion, explosion, fireAfterExplosion, fireAfterExplosionLifeTime)
SCORVEX_COMPONENT(FireFromMolotovOnFloor, engine::Component, lifeTime, fireTime)

namespace {

// Degrees to radians, since `firingAngle` is given in degrees.
constexpr float Radians = 0.017453292f;
/// Below this height over the ground a thrown object has landed.
constexpr float Ground = 0.05f;
// Must stay above zero: `MolotovExplosion::Explode` books the fire's return only for a positive
// time.
constexpr float WarmingFireTime = 0.1f;

/// Gives `node` back to its pool after `seconds`, kept by the view when there is one.
void ReturnLater(const engine::Owner& keeper, engine::Node& node, float seconds) {
    const engine::Handle<engine::Node> item(&node);
    engine::After(keeper, seconds, [item] {
        if (item) Pool::RestoreOrDestroyItem(item.Get(), false);
    }).Forget();
}

}  // namespace

void Grenade::Dropped() {
    TacticalViewInstance* view = world.Get();
    // Done before `LocalPosition` is read, so that the release point and the target from the map
    // are in the view's frame.
    if (view) GetNode().SetParentInPlace(&view->GetNode());
    isExploded = false;
    IsDropped = true;
    timecountdown = 0;
    elapse_time = 0;

    const Map3D* map = view ? view->mapGrid.Get() : nullptr;
    const engine::Vec3 target =
        map ? map->Tiles.OrthoToUnit(targetOrthoPosition) : TileMath().OrthoToUnit(targetOrthoPosition);
    const engine::Vec3 from = GetNode().LocalPosition();
    target_Distance = Distance(from, target);
    // Holds the square of the launch speed, from range = v² · sin(2·angle) / gravity, hence the
    // square roots below. It needs gravity above zero and an angle strictly between 0 and 90. With
    // distance 10, angle 45 and gravity 10 it is 100, `Vx` and `Vy` are about 7.07, the flight
    // lasts about 1.41 seconds, and `Vx` times that gives back 10.
    projectile_Velocity = target_Distance / (std::sin(2 * firingAngle * Radians) / gravity);
    Vx = std::sqrt(projectile_Velocity) * std::cos(firingAngle * Radians);
    Vy = std::sqrt(projectile_Velocity) * std::sin(firingAngle * Radians);
    // A throw onto its own spot has no direction to look in, so the rotation is kept. Its flight
    // time is 0, and the next update treats it as landed.
    if (target_Distance > 0) GetNode().SetLocalRotation(engine::Quat::LookRotation(target - from));
    releasePoint_ = from;
    flightTime_ = 2 * Vy / gravity;
}

void Grenade::OnUpdate() {
    if (!IsDropped) return;
    const float dt = engine::Time::Delta();
    engine::Node& node = GetNode();
    // Either test ends the flight: coming down to the ground height, or using up the flight time
    // when the target lies higher than that.
    if (node.LocalPosition().Y > Ground && elapse_time < flightTime_) {
        // Up and forward in its own frame, which looks at the target, where the arc ends after `flightTime_`. Worked
        // out from the release rather than added up frame by frame, so that a long frame neither throws it past its
        // cell nor under the ground.
        elapse_time = std::min(elapse_time + dt, flightTime_);
        const float t = elapse_time;
        const engine::Vec3 arc{0, Vy * t - gravity * t * t / 2, Vx * t};
        node.SetLocalPosition(releasePoint_ + node.LocalRotation() * arc);
        return;
    }
    // Counts only frames after the flight has ended, so both delays run from landing and not from
    // the throw.
    timecountdown += dt;
    if (!isExploded && timecountdown > delayExplosionTimeOnHitGround) Explode();
    // The blast is tested first, so one long frame past both delays still explodes before the
    // return. The destroy delay must not be the shorter one: with 0.5 against a blast delay of 1,
    // the grenade goes back unexploded.
    if (timecountdown > delayDestroyTimeOnHitGround) {
        IsDropped = false;
        Pool::RestoreOrDestroyItem(&node, false);
    }
}

void Grenade::Explode() {
    isExploded = true;
    if (const scorvex::Explosion* blast = explosion_template.Get()) {
        engine::Vec3 at = GetNode().Position();
        // The blast is put at scene height 0, whatever height the grenade came to rest at.
        at.Y = 0;
        SetOffExplosion(blast->GetNode().Name(), at);
    }
    // Raised even when no explosion template is set, so listeners can rely on it for the end of
    // the throw.
    OnExploded.Raise(this);
}

void GenadeExplosion::Explode() {
    if (explosion) explosion->Play();
    if (onExplotion_.HasListeners()) onExplotion_.Raise(this);
    ReturnAfter(explosion ? explosion->Duration + explosion->StartDelay : 0);
    Shake();
    Scorch();
}

void MolotovExplosion::Explode() {
    engine::Node& node = GetNode();
    if (const engine::Node* fire = fireAfterExplosion.Get()) {
        // The fire is an object of its own beside the blast, not under it, so it goes on burning
        // when the blast returns to its pool.
        engine::Node& burning = engine::Instantiate(*fire, node.Parent());
        burning.SetPosition(node.Position());
        burning.SetRotation({});
        const engine::Owner& keeper = world() ? static_cast<const engine::Owner&>(*world()) : burning;
        if (fireAfterExplosionLifeTime > 0) ReturnLater(keeper, burning, fireAfterExplosionLifeTime);
    }
    if (explosion) {
        explosion->Rewind();
        explosion->Play();
    }
    if (onExplotion_.HasListeners()) onExplotion_.Raise(this);
    ReturnAfter(explosion ? explosion->Duration + explosion->StartDelay : 0);
}

// Two separate timers, both kept by this component: the fire goes out at `fireTime`, and the
// object is given back at `lifeTime`. `fireTime` has to be the shorter for the fire to be seen
// going out.
void FireFromMolotovOnFloor::OnFirstFrame() {
    engine::After(*this, fireTime, [this] { OnFireOut(); }).Forget();
    ReturnLater(*this, GetNode(), lifeTime);
    NewSoundManager::Instance().PlaySound("AbilityFlame", SoundsSection::UI);
}

void PrepareMolotovExplosion(const engine::Node* templateNode) {
    if (!templateNode) return;
    Pool::CreatePool(templateNode, 2, EmptyActionType::create);
    engine::Node* warming = WarmUp::Up(templateNode);
    auto* blast = warming ? warming->GetComponent<Explosion>() : nullptr;
    if (!blast) return;
    auto* molotov = dynamic_cast<MolotovExplosion*>(blast);
    if (!molotov) return blast->Explode();
    // `Explode` reads the field while it books the fire's return, so the short time is needed only
    // during that call. A copy set to 5 seconds burns 0.1 for the warm-up and has its 5 back for
    // the next blast.
    const float lifeTime = std::exchange(molotov->fireAfterExplosionLifeTime, WarmingFireTime);
    molotov->Explode();
    molotov->fireAfterExplosionLifeTime = lifeTime;
}

}  // namespace scorvex
