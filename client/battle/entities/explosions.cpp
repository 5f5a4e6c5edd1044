/*
 * Plays a blast on a pooled copy: `SetOffExplosion` takes the copy and calls `Explode`, which
 * starts the effect, tells the listeners and books the return to the pool. An `AirBomb` waits for
 * its animation event before doing the last two. The view found in `OnCreated` leads to the camera
 * to shake and keeps the return timers.
 */
#include "client/battle/entities/explosions.h"

#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/decal_manager.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(Explosion, engine::Component, shakeDuration, shakeAmount)
SCORVEX_COMPONENT(SmallExplosion, Explosion, explosion)
SCORVEX_COMPONENT(SmokeExplosion, Explosion, explosion, lifeTime)
SCORVEX_COMPONENT(AirBomb, Explosion, explosion, lifeTime)

void Explosion::OnCreated() { world_ = engine::Scene::Current().FindComponent<TacticalViewInstance>(); }

TacticalViewInstance* Explosion::world() const { return world_.Get(); }

void Explosion::Shake() const {
    TacticalViewInstance* view = world();
    if (auto* camera = view ? view->GetNode().GetComponentInChildren<CameraControl>() : nullptr) {
        camera->Shake(shakeDuration, shakeAmount);
    }
}

void Explosion::Scorch() const {
    if (IsWarming()) return;
    if (DecalManager* decals = DecalManager::Instance()) decals->AddAfterExplosionDecal(GetNode().Position());
}

void Explosion::ReturnAfter(float seconds) {
    const engine::Handle<engine::Node> node = GetNode();
    const engine::Handle<Explosion> self = this;
    // Kept by the view, which outlives the copies; a copy that went meanwhile is let be, and one that its pool had
    // back and gave out again plays its new blast to its own end.
    const engine::Owner& keeper = world() ? static_cast<const engine::Owner&>(*world()) : GetNode();
    // The timer remembers the count at booking. Booked at 3, it finds 4 once the copy has been
    // switched off, and leaves the copy alone.
    engine::After(keeper, seconds, [node, self, take = takes_] {
        if (node && self && self->takes_ == take) Pool::RestoreOrDestroyItem(node.Get(), false);
    }).Forget();
}

void SmallExplosion::Explode() {
    if (explosion) {
        // A reused copy may still hold the state of its last blast, so it is rewound before it
        // plays.
        explosion->Rewind();
        explosion->Play();
    }
    if (onExplotion_.HasListeners()) onExplotion_.Raise(this);
    // Start delay counts too: 1.5 seconds of particles after a delay of 0.5 return at 2. Without
    // particles the wait is 0.
    ReturnAfter(explosion ? explosion->Duration + explosion->StartDelay : 0);
    Shake();
    Scorch();
}

void SmokeExplosion::Explode() {
    if (explosion) explosion->Play();
    if (onExplotion_.HasListeners()) onExplotion_.Raise(this);
    if (lifeTime > 0) ReturnAfter(lifeTime);
    Shake();
}

void AirBomb::OnCreated() {
    // The base step must stay: it finds the view that `Shake` and `ReturnAfter` use.
    Explosion::OnCreated();
    Expose("OnExplotionAnim", [this] { OnExplotionAnim(); });
}

void AirBomb::OnExplotionAnim() {
    if (onExplotion_.HasListeners()) onExplotion_.Raise(this);
    // `lifeTime` counts from the landing event, not from when the copy was taken.
    ReturnAfter(lifeTime);
    Shake();
    Scorch();
}

void PrepareExplosion(const engine::Node* templateNode, std::int32_t count) {
    if (!templateNode) return;
    Pool::CreatePool(templateNode, count, EmptyActionType::create);
    if (engine::Node* warming = WarmUp::Up(templateNode)) {
        if (auto* blast = warming->GetComponent<Explosion>()) blast->Explode();
    }
}

// Kinds that blast inside `Explode` have raised their event before this returns, so a listener
// added to the answer misses it; an `AirBomb` raises later.
Explosion* SetOffExplosion(const std::string& templateName, engine::Vec3 point) {
    if (templateName.empty()) return nullptr;
    engine::Node* copy = Pool::GetItem(templateName, point, engine::Quat{}, true);
    Explosion* blast = copy ? copy->GetComponent<Explosion>() : nullptr;
    if (blast) blast->Explode();
    return blast;
}

}  // namespace scorvex
