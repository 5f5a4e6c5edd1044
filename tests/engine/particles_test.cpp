/*
 * Runs particle systems through whole engine frames and checks how many particles they hold,
 * whether they still play, and how an effect ends. Each test makes its Engine before its nodes,
 * sets up the systems, calls Play or switches the node on, and then steps the engine. The frame
 * lengths are 1/30 s and 0.25 s, as emission and ends must not depend on how finely time is cut.
 */
#include "engine/world/particles.h"

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/node.h"

namespace scorvex::engine {
namespace {

// Switching a node on starts its systems, so the rewind puts this one back at its start before a
// test sets it up. A lifetime of 10 s outlasts the runs that keep it, so ParticleCount then equals
// the number emitted.
ParticleSystem& MakeSystem(const std::string& name, Node* parent = nullptr) {
    auto& system = Node::Create(name, parent).AddComponent<ParticleSystem>();
    system.Rewind(false);
    system.Lifetime = {10, 10};
    system.Seed = 7;
    return system;
}

// Rounds to the nearest whole number of frames, because 0.9f / (1 / 30.0f) can fall just under 27
// and truncation would lose a frame.
void StepFor(Engine& engine, float seconds, float frame) {
    for (int frames = static_cast<int>(std::lround(seconds / frame)); frames > 0; --frames) engine.Step(frame);
}

TEST(ParticlesTest, RateAndBurstsGiveTheSameCountsAtShortAndLongFrames) {
    // At 0.75 s the rate has given 8 particles (0 to 0.7), and the bursts 5 + 3. A delay of 0.5 s
    // shifts this to 1.25 s. A single cycle stops at 10 from the rate, as the one due at 1 s
    // belongs to the next cycle.
    struct Case {
        const char* Name;
        float Delay;
        bool Looping;
        float At;
        int Expected;
        bool Playing;
    };
    // Rate 10 from the start (one at 0, 0.1...), bursts of 5 at 0 and 3 at 0.5, a cycle of 1 s.
    const Case cases[]{
        {"within the cycle", 0, false, 0.75f, 8 + 5 + 3, true},   {"after it", 0, false, 2, 10 + 5 + 3, false},
        {"looping", 0, true, 2, 20 + 2 * (5 + 3), true},          {"during the delay", 0.5f, false, 0.5f, 0, true},
        {"after the delay", 0.5f, false, 1.25f, 8 + 5 + 3, true},
    };
    for (const Case& test : cases) {
        for (const float frame : {1 / 30.0f, 0.25f}) {
            SCOPED_TRACE(testing::Message() << test.Name << " at frames of " << frame);
            Engine engine;
            ParticleSystem& system = MakeSystem("Sparks");
            system.Rate = 10;
            system.Bursts = {{.Time = 0, .Count = 5}, {.Time = 0.5f, .Count = 3}};
            system.StartDelay = test.Delay;
            system.Looping = test.Looping;
            system.Play();
            StepFor(engine, test.At, frame);
            EXPECT_EQ(system.ParticleCount(), test.Expected);
            EXPECT_EQ(system.IsPlaying(), test.Playing);
        }
    }
}

TEST(ParticlesTest, ParticlesLiveTheirLifetimeAtTheirSimulationSpeed) {
    Engine engine;
    ParticleSystem& system = MakeSystem("Smoke");
    system.Rate = 0;
    system.Bursts = {{.Time = 0, .Count = 4}};
    system.Lifetime = {0.5f, 0.5f};
    system.Duration = 0.2f;
    system.SimulationSpeed = 0.5f;
    system.Play();
    // At half speed, 0.9 s is 0.45 s of simulated time, short of the lifetime of 0.5 s; the next
    // 0.2 s brings it to 0.55 s.
    StepFor(engine, 0.9f, 1 / 30.0f);
    EXPECT_EQ(system.ParticleCount(), 4);
    StepFor(engine, 0.2f, 1 / 30.0f);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());

    system.SimulationSpeed = 1;
    system.Play();
    StepFor(engine, 0.25f, 0.25f);
    system.SimulationSpeed = 0;
    StepFor(engine, 1, 0.25f);
    EXPECT_EQ(system.ParticleCount(), 4);  // held where they are
    // The age stood at 0.25 s while the speed was 0. One more frame brings it to exactly 0.5 s,
    // and reaching the lifetime is enough to end a particle.
    system.SimulationSpeed = 1;
    StepFor(engine, 0.25f, 0.25f);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST(ParticlesTest, RewindTakesTheChildSystemsBackToTheSameStart) {
    Engine engine;
    ParticleSystem& fire = MakeSystem("Fire");
    ParticleSystem& smoke = MakeSystem("Smoke", &fire.GetNode());
    for (ParticleSystem* system : {&fire, &smoke}) {
        system->Speed = {0.5f, 2};
        system->Rate = 20;
    }
    fire.Play();
    EXPECT_TRUE(smoke.IsPlaying());
    StepFor(engine, 0.5f, 1 / 30.0f);
    const Bounds first = smoke.WorldBounds();
    EXPECT_EQ(smoke.ParticleCount(), 10);

    fire.Rewind();
    for (ParticleSystem* system : {&fire, &smoke}) {
        EXPECT_FALSE(system->IsPlaying());
        EXPECT_EQ(system->ParticleCount(), 0);
        EXPECT_EQ(system->PlayTime(), 0);
    }
    fire.Play();
    StepFor(engine, 0.5f, 1 / 30.0f);
    // The bounds must match exactly although speeds are spread from 0.5 to 2: the seed is fixed
    // and both runs take the same frames.
    EXPECT_EQ(smoke.WorldBounds().Min, first.Min);
    EXPECT_EQ(smoke.WorldBounds().Max, first.Max);

    // With false the stop spares the child system, while Clear without an argument reaches it.
    fire.Stop(false);
    EXPECT_FALSE(fire.IsPlaying());
    EXPECT_TRUE(smoke.IsPlaying());
    fire.Clear();
    EXPECT_EQ(smoke.ParticleCount(), 0);
}

TEST(ParticlesTest, AnEffectEndsByItselfAndGoesBackToItsPool) {
    Engine engine;
    Node& effect = Node::Create("SmallExplosion");
    // Switched off before its systems are added, so that nothing plays until the effect is lent.
    effect.SetActive(false);
    auto& finisher = effect.AddComponent<ParticleEffect>();
    auto& flash = effect.AddComponent<ParticleSystem>();
    auto& smoke = Node::Create("Smoke", &effect).AddComponent<ParticleSystem>();
    for (ParticleSystem* system : {&flash, &smoke}) {
        system->Rate = 0;
        system->Duration = 0.5f;
        system->Bursts = {{.Time = 0, .Count = 6}};
    }
    flash.Lifetime = {0.2f, 0.2f};
    smoke.Lifetime = {0.3f, 0.3f};
    smoke.StartDelay = 0.25f;

    // The pool: it lends the effect by switching it on, and takes it back.
    int returned = 0;
    double returnedAt = 0;
    finisher.Finished.Connect(effect, [&] {
        ++returned;
        returnedAt = Time::Now();
        effect.SetActive(false);
    });
    for (const float frame : {1 / 30.0f, 0.25f}) {
        SCOPED_TRACE(frame);
        returned = 0;
        const double lent = Time::Now();
        effect.SetActive(true);
        EXPECT_TRUE(flash.IsPlaying());
        StepFor(engine, 2, frame);
        EXPECT_EQ(returned, 1);
        EXPECT_FALSE(effect.IsActiveSelf());
        // The smoke plays for its duration after its delay, 0.75 s; the pool hears of it a frame after.
        EXPECT_NEAR(returnedAt - lent, 0.75 + frame, frame + 0.01);
    }

    // Without a pool, the effect destroys itself.
    finisher.Finished.Clear();
    // The reference to the effect dangles once the node is gone, so only the handle can tell.
    const Handle<Node> handle = &effect;
    effect.SetActive(true);
    StepFor(engine, 2, 0.25f);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace scorvex::engine
