/*
 * Moves particles on, emits new ones and draws them as quads that face the camera. While a system
 * is enabled, `Simulate` runs in the physics phase: it ages the particles in the air, then hands
 * the stretch of time just passed to `EmitUntil`, which calls `Emit` for each particle due, and
 * that fills it in through `Start`. `Paint` and `WorldBounds` only read the result. All chances
 * come from the one sequence in `chance_`, so the order of the draws decides what a seed looks
 * like. `ParticleEffect` watches the systems under its node and ends the effect after them.
 */
#include "engine/world/particles.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/world/camera.h"

namespace scorvex::engine {
namespace {

/// Keeps a time that lands on an emission from being taken for one just before it.
constexpr double Tolerance = 1e-6;

/// The value at `t` of keys spread evenly over 0..1; `fallback` without keys.
template <class T>
T Sample(const std::vector<T>& keys, float t, T fallback) {
    if (keys.empty()) return fallback;
    // One key has no neighbour to blend with, and `keys.size() - 2` below would wrap round.
    if (keys.size() == 1) return keys.front();
    const float at = Clamp01(t) * static_cast<float>(keys.size() - 1);
    // Three keys at `t` 0.75 give `at` 1.5, halfway between keys 1 and 2. At `t` 1 the index is
    // held at 1, so that the blend ends on the last key instead of reading past it.
    const auto index = std::min(static_cast<std::size_t>(at), keys.size() - 2);
    return LerpUnclamped(keys[index], keys[index + 1], at - static_cast<float>(index));
}

/// A direction within `degrees` of the z axis.
Vec3 InCone(float degrees, float spin, float spread) {
    // The root spreads the directions about evenly over the cone's cross-section; without it they
    // would crowd round the axis. A `spread` of 0.25 tilts by half of `degrees`.
    const float tilt = ToRadians(degrees) * std::sqrt(spread);
    const float around = 2 * Pi * spin;
    return {std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt)};
}

}  // namespace

template <class Action>
void ParticleSystem::ForEach(bool withChildren, Action action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    for (ParticleSystem* system : GetNode().GetComponentsInChildren<ParticleSystem>(Search::IncludeInactive)) {
        action(*system);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        // A system that is already playing keeps its clock. One that starts anew keeps its
        // particles and goes on in its sequence of chances; only `Rewind` takes that back to the
        // seed.
        if (system.playing_) return;
        system.playing_ = true;
        system.time_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) { system.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    // `wasAlive_` is left as it is, so a stopped system that is cleared still raises `Ended` in
    // its next `Simulate`.
    ForEach(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

void ParticleSystem::Rewind(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        system.playing_ = false;
        system.particles_.clear();
        system.time_ = 0;
        system.chance_ = system.seed_;
        // Without this the next `Simulate` would take the rewind for the end of a run and raise
        // `Ended`.
        system.wasAlive_ = false;
    });
}

void ParticleSystem::SetFigure(Node& figure) {
    // `Start` reads `Figure` for this shape alone, so the two are set together.
    Shape = EmitterShape::Figure;
    Figure = &figure;
}

void ParticleSystem::OnCreated() {
    // The seed must not be 0: the shifts in `Chance` would turn 0 into 0 for ever.
    seed_ = Seed != 0 ? static_cast<std::uint32_t>(Seed) : static_cast<std::uint32_t>(RandomInt(1, INT32_MAX));
    chance_ = seed_;
}

void ParticleSystem::OnEnabled() {
    Engine::Current().On(Phase::Physics, *this, [this] { Simulate(Time::Delta()); });
    // Only this system, since those below it go by their own `PlayOnEnable`.
    if (PlayOnEnable) Play(false);
}

void ParticleSystem::OnDisabled() {
    Engine::Current().Disconnect(Phase::Physics, *this);
    Rewind(false);
}

float ParticleSystem::Chance() {
    // xorshift32: small, fast and the same everywhere.
    chance_ ^= chance_ << 13;
    chance_ ^= chance_ >> 17;
    chance_ ^= chance_ << 5;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(chance_ >> 8) / static_cast<float>(1 << 24);
}

void ParticleSystem::Simulate(float seconds) {
    // A negative time or speed counts as 0: particles never run backwards.
    const float step = std::max(seconds * std::max(SimulationSpeed, 0.0f), 0.0f);
    if (step > 0) {
        for (Particle& particle : particles_) {
            particle.Age += step;
            particle.Velocity.Y -= Gravity * step;
            particle.Position += particle.Velocity * step;
        }
        std::erase_if(particles_, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
    }
    // Emission comes after the ageing, because `Emit` already gives a new particle its age within
    // this step; the other way round it would be aged twice.
    if (playing_) {
        const double from = time_;
        time_ += step;
        EmitUntil(from, time_);
        // Checked after `EmitUntil`, so that the last step still emits what is due before the end.
        // The particles in the air keep the system alive.
        if (!Looping && time_ - StartDelay >= Duration - Tolerance) playing_ = false;
    }
    const bool alive = IsAlive();
    // Only the change from alive to not alive raises the signal, so a system at rest stays silent.
    if (wasAlive_ && !alive) {
        wasAlive_ = false;
        Ended.Raise();
    }
    wasAlive_ = alive;
}

void ParticleSystem::EmitUntil(double from, double to) {
    // Times into the emission, after the delay. Each step takes what falls in [from, to), so that every split of the
    // time into frames gives the same particles; a system that does not loop emits for one cycle.
    const double duration = std::max<double>(Duration, 1e-3);
    const double start = std::max(from - StartDelay, 0.0) - Tolerance;
    const double end = (Looping ? to - StartDelay : std::min<double>(to - StartDelay, duration)) - Tolerance;
    // Also the way out during the start delay, when `end` is still below zero.
    if (end <= start) return;

    if (Rate > 0) {
        // One at the start, and then one each 1 / rate.
        const double first = std::max(std::ceil(start * Rate), 0.0);
        for (double n = first; n / Rate < end; ++n) Emit(StartDelay + n / Rate, to);
    }
    for (const ParticleBurst& burst : Bursts) {
        if (!Looping && burst.Time > duration) continue;
        // Begins at the first cycle whose burst is not yet past. With a cycle of 2 seconds, a
        // burst at 0.5 and `start` at 3, that is cycle 2, at 4.5. The loop has no condition of its
        // own and ends by the `break`.
        for (double cycle = std::max(std::ceil((start - burst.Time) / duration), 0.0);; ++cycle) {
            const double at = cycle * duration + burst.Time;
            if (at >= end || (!Looping && cycle > 0)) break;
            if (at >= start) {
                for (int i = 0; i < burst.Count; ++i) Emit(StartDelay + at, to);
            }
        }
    }
}

void ParticleSystem::Emit(double at, double now) {
    // A particle that finds the system full is dropped, not put off, and draws no chances.
    if (static_cast<int>(particles_.size()) >= MaxParticles) return;
    Particle particle;
    Start(particle);
    // A particle due at 0.1 in a step that ends at 0.25 appears with an age of 0.15, already moved
    // along its path, so long frames do not bunch particles at the emitter.
    const auto age = static_cast<float>(std::max(now - at, 0.0));
    // One that would have died within the step is not added, but `Start` has already drawn its
    // chances, so those after it come out the same.
    if (age >= particle.Lifetime) return;
    particle.Age = age;
    particle.Position += particle.Velocity * age;
    particle.Velocity.Y -= Gravity * age;
    particles_.push_back(particle);
}

void ParticleSystem::Start(Particle& particle) {
    const Node& node = GetNode();
    const Quat rotation = node.Rotation();
    // Shapes that set no direction of their own send particles along the node's up axis.
    Vec3 direction = rotation * Vec3::Up();
    Vec3 position = node.Position();
    switch (Shape) {
        case EmitterShape::Point: {
            // An even height between -1 and 1 gives directions spread evenly over the sphere. A
            // height of 0.6 leaves 0.8 across.
            const float y = 2 * Chance() - 1;
            const float around = 2 * Pi * Chance();
            const float across = std::sqrt(std::max(0.0f, 1 - y * y));
            direction = {across * std::cos(around), y, across * std::sin(around)};
            break;
        }
        case EmitterShape::Cone: {
            const float around = 2 * Pi * Chance();
            // The root spreads the points evenly over the disc: a draw of 0.25 lands at half the
            // radius.
            const float out = Radius * std::sqrt(Chance());
            position = node.TransformPoint({out * std::cos(around), out * std::sin(around), 0});
            direction = rotation * InCone(Angle, Chance(), Chance());
            break;
        }
        case EmitterShape::Box: {
            const Vec3 at{(Chance() - 0.5f) * BoxSize.X, (Chance() - 0.5f) * BoxSize.Y, (Chance() - 0.5f) * BoxSize.Z};
            position = node.TransformPoint(at);
            break;
        }
        case EmitterShape::Figure: {
            const std::vector<Renderer*> parts = FigureRenderers();
            // With nothing to emit from, the particle leaves from the node itself.
            if (parts.empty()) break;
            const auto index =
                std::min(static_cast<std::size_t>(Chance() * static_cast<float>(parts.size())), parts.size() - 1);
            // Each part is as likely as any other, whatever its size. The point lies in the part's
            // world box, so it may fall beside the drawn shape.
            const Bounds bounds = parts[index]->WorldBounds();
            position = {LerpUnclamped(bounds.Min.X, bounds.Max.X, Chance()),
                        LerpUnclamped(bounds.Min.Y, bounds.Max.Y, Chance()),
                        LerpUnclamped(bounds.Min.Z, bounds.Max.Z, Chance())};
            break;
        }
    }
    particle.Position = position;
    particle.Velocity = direction.Normalized() * Between(Speed);
    // Kept above zero because `Paint` divides the age by it.
    particle.Lifetime = std::max(Between(Lifetime), 1e-3f);
    particle.Size = Between(Size);
}

std::vector<Renderer*> ParticleSystem::FigureRenderers() const {
    std::vector<Renderer*> parts;
    if (!Figure) return parts;
    for (Renderer* renderer : Figure->GetComponentsInChildren<Renderer>()) {
        // Particle systems are renderers too; left in, one under the figure would emit from the
        // box of its own particles.
        if (renderer->IsRunning() && !dynamic_cast<ParticleSystem*>(renderer)) parts.push_back(renderer);
    }
    return parts;
}

void ParticleSystem::Paint(WorldPainter& painter) const {
    if (particles_.empty()) return;
    const Quat view = painter.Viewer().GetNode().Rotation();
    const Vec3 right = view * Vec3::Right();
    const Vec3 up = view * Vec3::Up();
    const Vec3 forward = view * Vec3::Forward();

    // The farthest first, as everything in the world is drawn.
    std::vector<std::size_t> order(particles_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Depth along the view is enough to sort by: subtracting the camera's position would shift all
    // depths alike. Indices are sorted because `Paint` may not reorder `particles_`.
    std::ranges::sort(order, std::greater{}, [&](std::size_t i) { return Dot(particles_[i].Position, forward); });

    for (const std::size_t i : order) {
        const Particle& particle = particles_[i];
        const float life = particle.Age / particle.Lifetime;
        const float half = particle.Size * Sample(SizeOverLife, life, 1.0f) / 2;
        const engine::Color color = Color * Sample(ColorOverLife, life, engine::Color::White());
        if (half <= 0 || color.A <= 0) continue;
        Vec3 across = right * half;
        Vec3 along = up * half;
        if (Stretch > 0) {
            // The part of the velocity that shows on screen. A particle flying straight at the
            // camera has next to none, and stays square rather than dividing by zero.
            const Vec3 seen = particle.Velocity - forward * Dot(particle.Velocity, forward);
            const float speed = seen.Length();
            if (speed > 1e-4f) {
                const Vec3 axis = seen / speed;
                // With `half` 0.1, a speed of 4 and `Stretch` 0.05, `along` is 0.2 long: the quad
                // measures 0.4 by 0.2.
                along = axis * (half + speed * Stretch / 2);
                across = Cross(forward, axis).Normalized() * half;
            }
        }
        const Vec3 at = particle.Position;
        const WorldVertex corners[4]{
            {at - across + along, {0, 0}, color},
            {at + across + along, {1, 0}, color},
            {at + across - along, {1, 1}, color},
            {at - across - along, {0, 1}, color},
        };
        painter.Polygon(corners, Sprite);
    }
}

Bounds ParticleSystem::WorldBounds() const {
    // Without particles the box is a single point at the node, and `front()` below is not reached.
    if (particles_.empty()) return {GetNode().Position(), GetNode().Position()};
    Bounds bounds{particles_.front().Position, particles_.front().Position};
    float reach = 0;
    for (const Particle& particle : particles_) {
        bounds.Min = {std::min(bounds.Min.X, particle.Position.X), std::min(bounds.Min.Y, particle.Position.Y),
                      std::min(bounds.Min.Z, particle.Position.Z)};
        bounds.Max = {std::max(bounds.Max.X, particle.Position.X), std::max(bounds.Max.Y, particle.Position.Y),
                      std::max(bounds.Max.Z, particle.Position.Z)};
        reach = std::max(reach, particle.Size * (1 + particle.Velocity.Length() * Stretch));
    }
    const Vec3 margin{reach, reach, reach};
    return {bounds.Min - margin, bounds.Max + margin};
}

void ParticleEffect::OnLateUpdate() {
    const std::vector<ParticleSystem*> systems = GetNode().GetComponentsInChildren<ParticleSystem>();
    const bool alive = std::ranges::any_of(systems, &ParticleSystem::IsAlive);
    if (alive) {
        armed_ = true;
        return;
    }
    // An effect none of whose systems has been alive yet has not ended, so it waits.
    if (!armed_) return;
    // Cleared before the signal, so that one run finishes once and a listener may start the next.
    armed_ = false;
    if (Finished.HasListeners()) {
        Finished.Raise();
    } else {
        GetNode().Destroy();
    }
}

SCORVEX_RECORD(ParticleBurst, Time, Count)
SCORVEX_COMPONENT(ParticleSystem, Renderer, Duration, Looping, StartDelay, PlayOnEnable, SimulationSpeed, MaxParticles,
                  Seed, Rate, Bursts, Lifetime, Speed, Size, Gravity, Color, ColorOverLife, SizeOverLife, Shape, Angle,
                  Radius, BoxSize, Figure, Sprite, Stretch)
SCORVEX_TABLE(ParticleEffect, .DerivedFrom<Self, Component>())

}  // namespace scorvex::engine
