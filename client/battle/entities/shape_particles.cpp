#include "client/battle/entities/shape_particles.h"

#include "client/battle/scene/pool.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"

namespace scorvex {

SCORVEX_COMPONENT(ShapeParticles, engine::Component, particles, lifeTime)
SCORVEX_COMPONENT(FireShapeParticles, ShapeParticles, fire, smoke)
SCORVEX_COMPONENT(SmokeShapeParticles, ShapeParticles)
SCORVEX_COMPONENT(FrozenShapeParticles, engine::Component, smoke, particles)
SCORVEX_COMPONENT(ParticleCollision, engine::Component)

namespace {

/// Back to its pool, or destroyed when it belongs to none.
void GiveBack(engine::Node& node) {
    if (Pool::Find(node.Name())) {
        Pool::RestoreOrDestroyItem(&node, false);
    } else {
        node.Destroy();
    }
}

/// Its pool makes a fresh copy in its place when it goes down with the fighter that wore it; one that goes with its
/// pool, from the pool's stock, leaves nothing to fill.
void ReplaceInPool(engine::Node& node) {
    const engine::Node* parent = node.Parent();
    if (parent && parent->GetComponent<SubPool>()) return;
    Pool::RemoveRefAndAddNewItem(&node);
}

}  // namespace

void ShapeParticles::OnFirstFrame() {
    if (lifeTime <= 0) return;
    engine::After(*this, lifeTime, [this] { GiveBack(GetNode()); }).Forget();
}

void ShapeParticles::Shape(engine::ParticleSystem* system, engine::Renderer& render) {
    if (!system) return;
    system->Shape = engine::EmitterShape::Figure;
    // A figure's parts hang from its bones: the whole figure emits, not the one part that was handed over.
    engine::Node* figure = &render.GetNode();
    if (auto* entity = render.GetNode().GetComponentInParent<IDynamicObject>()) figure = &entity->GetNode();
    system->SetFigure(*figure);
}

void ShapeParticles::SetShape(engine::Renderer& render) { Shape(particles.Get(), render); }

void ShapeParticles::OnDestroyed() { ReplaceInPool(GetNode()); }

void FireShapeParticles::SetShape(engine::Renderer& render) {
    Shape(fire.Get(), render);
    Shape(smoke.Get(), render);
}

void FrozenShapeParticles::OnFirstFrame() { StartRoutine(Grow()).Forget(); }

engine::Task<> FrozenShapeParticles::Grow() {
    co_await engine::WaitFrames(GrowingFrames);
    if (particles) particles->SimulationSpeed = 0;
}

void FrozenShapeParticles::SetShape(engine::Node& shape) {
    for (engine::ParticleSystem* system : {particles.Get(), smoke.Get()}) {
        if (!system) continue;
        system->Shape = engine::EmitterShape::Figure;
        system->SetFigure(shape);
    }
}

void FrozenShapeParticles::OnDestroyed() { ReplaceInPool(GetNode()); }

void ParticleCollision::OnParticleCollision(engine::Node& other) {
    if (auto* character = other.GetComponentInParent<ICharacter>()) OnCollision.Raise(character);
}

}  // namespace scorvex
