#pragma once

#include "client/battle/entities/contracts.h"
#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/world/particles.h"

// Effects wrapped round a fighter's body: flames, poison smoke and frost that come from the figure's own outline.
// They live in the battle's pools, are shaped to a fighter while its status lasts and go back afterwards.
namespace scorvex {

/// Particles that come from a fighter's body.
class ShapeParticles : public engine::Component {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::ParticleSystem> particles;
    /// Seconds after its start when it goes back to its pool; 0 or less keeps it until its user returns it.
    float lifeTime = 3;

    /// Emits from the figure of `render` and its parts from now on.
    virtual void SetShape(engine::Renderer& render);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
    static void Shape(engine::ParticleSystem* system, engine::Renderer& render);
};

/// Flames and their smoke.
class FireShapeParticles final : public ShapeParticles {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::ParticleSystem> fire;
    engine::OptionalHandle<engine::ParticleSystem> smoke;

    void SetShape(engine::Renderer& render) override;
};

/// The poison's smoke.
class SmokeShapeParticles final : public ShapeParticles {
public:
    static const RecordType& Table();
};

/// Frost that grows over a still shape for 150 frames and then stays as it is.
class FrozenShapeParticles final : public engine::Component {
public:
    static const RecordType& Table();

    static constexpr int GrowingFrames = 150;

    engine::OptionalHandle<engine::ParticleSystem> smoke;
    engine::OptionalHandle<engine::ParticleSystem> particles;

    /// Emits from the renderers under `shape`.
    void SetShape(engine::Node& shape);

private:
    void OnFirstFrame() override;
    void OnDestroyed() override;
    engine::Task<> Grow();
};

/// Tells who the particles of its object hit: the fighter on the object that was hit or above it.
class ParticleCollision final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Signal<ICharacter*> OnCollision;

    /// A particle of this object has hit `other`.
    void OnParticleCollision(engine::Node& other);
};

}  // namespace scorvex
