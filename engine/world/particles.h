#pragma once

#include <cstdint>
#include <vector>

#include "base/enums.h"
#include "engine/assets/picture.h"
#include "engine/core/signal.h"
#include "engine/world/renderer.h"

namespace scorvex::engine {

/// Where a particle system sends its particles from.
enum class EmitterShape {
    Point,   ///< The node, in every direction.
    Cone,    ///< A disc of `Radius` about the node, within `Angle` of its forward axis.
    Box,     ///< Anywhere within `BoxSize` about the node, along its up axis.
    Figure,  ///< Anywhere over the renderers of `Figure` and its children (a burning character), along the node's up
             ///< axis.
};
SCORVEX_ENUM(EmitterShape, Point, Cone, Box, Figure)

/// So many particles at once, at a time into each cycle.
struct ParticleBurst {
    static const RecordType& Table();

    float Time = 0;
    int Count = 1;
};

/// Camera-facing quads, simulated on the CPU in world space: sparks, smoke, flames, blood.
///
/// A cycle lasts `Duration` after `StartDelay`, and comes round again while `Looping`. In it the system emits `Rate`
/// particles a second and its `Bursts`; each lives `Lifetime` seconds, starts at `Speed` and falls with `Gravity`, and
/// takes its colour and size through the keys of `ColorOverLife` and `SizeOverLife`, spread evenly over its life.
/// How many come out by a given time does not depend on the lengths of the frames, and a system draws the same
/// chances from its `Seed` each time it is rewound.
///
/// Play, stop, clear and rewind act on the systems below this one too, unless told otherwise. A system keeps the
/// frames coming while it is alive.
class ParticleSystem final : public Renderer {
public:
    static const RecordType& Table();

    float Duration = 1;
    bool Looping = false;
    float StartDelay = 0;
    /// Starts when it is switched on; switched off, it stops and clears.
    bool PlayOnEnable = true;
    /// Times the frame time; 0 holds the particles where they are.
    float SimulationSpeed = 1;
    int MaxParticles = 200;
    /// 0 takes one from the engine's chance when the system is made.
    int Seed = 0;

    float Rate = 10;
    std::vector<ParticleBurst> Bursts;

    /// Seconds, from the first to the second, by chance.
    Vec2 Lifetime{1, 1};
    /// World units a second.
    Vec2 Speed{1, 1};
    /// In world units.
    Vec2 Size{0.2f, 0.2f};
    /// World units a second per second, downwards.
    float Gravity = 0;
    engine::Color Color = engine::Color::White();
    /// Times `Color`; empty for none.
    std::vector<engine::Color> ColorOverLife;
    /// Times the size; empty for none.
    std::vector<float> SizeOverLife;

    EmitterShape Shape = EmitterShape::Point;
    /// Degrees from the forward axis, for a cone.
    float Angle = 25;
    float Radius = 0;
    Vec3 BoxSize{1, 1, 1};
    OptionalHandle<Node> Figure;

    /// Plain squares without one.
    AssetRef<Picture> Sprite;
    /// Seconds of its motion along which a particle is stretched; 0 keeps it square.
    float Stretch = 0;

    /// Raised when the system has played and its last particle has gone.
    Signal<> Ended;

    /// Starts a cycle, unless it is playing.
    void Play(bool withChildren = true);
    /// Emits no more; the particles in the air live on.
    void Stop(bool withChildren = true);
    /// Removes every particle.
    void Clear(bool withChildren = true);
    /// Back to the start of a cycle, stopped, without particles, with the chances of its seed from the start.
    void Rewind(bool withChildren = true);
    /// Emits from the renderers under `figure` from now on.
    void SetFigure(Node& figure);

    /// Playing: emitting, or waiting for the start delay.
    bool IsPlaying() const { return playing_; }
    /// Playing, or with particles in the air.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds since it started playing, at its own speed.
    double PlayTime() const { return time_; }

    /// Moves the system on by `seconds` of its own time; the physics step of every frame does it.
    void Simulate(float seconds);

    void Paint(WorldPainter& painter) const override;
    Bounds WorldBounds() const override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Particle {
        Vec3 Position;
        Vec3 Velocity;
        float Age = 0;
        float Lifetime = 1;
        float Size = 1;
    };

    template <class Action>
    void ForEach(bool withChildren, Action action);
    float Chance();
    float Between(Vec2 range) { return range.X + (range.Y - range.X) * Chance(); }
    void EmitUntil(double from, double to);
    void Emit(double at, double now);
    void Start(Particle& particle);
    std::vector<Renderer*> FigureRenderers() const;

    std::vector<Particle> particles_;
    double time_ = 0;
    std::uint32_t chance_ = 1;
    std::uint32_t seed_ = 1;
    bool playing_ = false;
    bool wasAlive_ = false;
};

/// Ends an effect by itself: once every particle system under its node has played and ended, it raises `Finished`,
/// so that the pool that lent the effect takes it back. With nobody listening, it destroys the node.
class ParticleEffect final : public Component {
public:
    static const RecordType& Table();

    Signal<> Finished;

protected:
    void OnEnabled() override { armed_ = false; }
    void OnLateUpdate() override;

private:
    bool armed_ = false;
};

}  // namespace scorvex::engine
