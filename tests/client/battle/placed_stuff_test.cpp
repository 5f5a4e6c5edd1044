// The shipped placed stuff and explosions in a headless engine: each piece spawns as its kind, hides whole, dies in
// its own time, and a barrel's blast plays, warms once and goes back to its pool.

#include "client/battle/entities/placed_stuff.h"

#include <gmock/gmock.h>

#include "client/battle/entities/explosions.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/scene/pool.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "tests/client/battle/shipped_fighters.h"
#include "tests/client/battle/stub_entities.h"

namespace scorvex::test {

/// A panel over the stuff that counts how often it was shown or hidden.
class CountedHud final : public StubHUDLayout {
public:
    static const RecordType& Table();

    // Counts every call, even one that repeats the value, so a test can tell that the panel was
    // left alone and not merely set to the same state.
    void SetVisible(bool value) override {
        visible = value;
        ++changes;
    }

    bool visible = true;
    int changes = 0;
};

SCORVEX_COMPONENT(CountedHud, HUDLayout)

namespace {

constexpr float Frames[] = {1 / 30.f, 0.25f};

// The pool and the record of warmed templates outlive a single test, so the fixture clears them at
// its ends; otherwise a blast warmed by one test would count as warmed in the next.
class ShippedStuff : public ShippedFighters {
protected:
    ShippedStuff() { WarmUp::Reset(); }
    ~ShippedStuff() override {
        // This body runs before the base class is torn down, so the pooled copies go first.
        Pool::Destroy();
        WarmUp::Reset();
    }

    /// A piece of the stuff template on the cell, as the view spawns it.
    DynamicObject& Place(const std::string& templateId, Point at, TeamId team = TeamId::Team1) {
        // The piece is first made in the battle and then shown by the view, which needs the
        // battle's entity to spawn it.
        const BattleEntity entity = battle.SpawnStuff(templateId, at, team);
        const auto made = spawner->SpawnStuff(entity, team, at);
        // Spawning finishes over several frames, so this waits up to 60 of them, two seconds. The
        // step after it gives the new object a frame of its own.
        for (int frame = 0; frame < 60 && !made.IsDone(); ++frame) fixture.engine.Step(1, 1 / 30.f);
        fixture.engine.Step(1, 1 / 30.f);
        auto* object = made.IsDone() ? dynamic_cast<DynamicObject*>(made.Result().Get()) : nullptr;
        // Throws when the piece is late or of the wrong type, which lets the callers take a
        // reference without checking for null.
        if (!object) throw std::runtime_error(templateId + " was not made");
        return *object;
    }

    /// Plays a sequence to its end and on until the node has gone; the seconds that took, or -1.
    float PlayUntilGone(const SequencePtr& sequence, const engine::Node& node, float frame) {
        // A handle turns false once its node is destroyed, while the reference passed in would
        // dangle, so the loop watches the handle alone. The loop also goes on after the sequence
        // has completed, since the node may leave later.
        const engine::Handle<const engine::Node> watched = &node;
        float passed = 0;
        for (; passed < 10 && watched; passed += frame) {
            sequence->Next();
            fixture.engine.Step(1, frame);
        }
        return watched ? -1 : passed;
    }
};

// The kind is judged by the type of the object that the template made. A trap is the exception
// among the explosives: it is not explosive stuff, and it must have its animator.
TEST_F(ShippedStuff, EachPieceSpawnsAsItsKind) {
    const DynamicObject& barrel = Place("GasBarrel", {1, 1});
    const DynamicObject& mine = Place("PersonnelMine", {3, 1});
    const DynamicObject& trap = Place("Springtrap", {5, 1});
    const DynamicObject& charge = Place("C4Charge", {7, 1});
    EXPECT_NE(dynamic_cast<const ExplosiveStuff*>(&barrel), nullptr);
    EXPECT_NE(dynamic_cast<const Mine*>(&mine), nullptr);
    EXPECT_NE(dynamic_cast<const C4Bomb*>(&charge), nullptr);
    ASSERT_NE(dynamic_cast<const Trap*>(&trap), nullptr);
    EXPECT_TRUE(dynamic_cast<const Trap&>(trap)._animator);
    EXPECT_EQ(dynamic_cast<const ExplosiveStuff*>(&trap), nullptr);
    for (const DynamicObject* piece : {&barrel, &mine, &trap, &charge}) {
        EXPECT_NE(piece->Renderer(), nullptr) << piece->GetNode().Name();
        EXPECT_NE(piece->abilities(), nullptr) << piece->GetNode().Name();
        EXPECT_TRUE(piece->Visible());
    }
}

TEST_F(ShippedStuff, HiddenStuffIsSwitchedOffWholeAndShowsAgain) {
    DynamicObject& mine = Place("PersonnelMine", {2, 2});
    auto& hud = engine::Node::Create("Hud", &fixture.View().GetNode()).AddComponent<CountedHud>();
    mine.SetHUD(&hud);

    mine.SetVisible(true);
    // The piece was visible from its spawn, so the call returns before it reaches the panel.
    EXPECT_EQ(hud.changes, 0) << "the same value does nothing, to the panel either";
    mine.SetVisible(false);
    // Hiding placed stuff switches off its whole node, where a barrel only stops drawing.
    EXPECT_FALSE(mine.GetNode().IsActiveSelf());
    EXPECT_FALSE(hud.visible);
    mine.SetVisible(false);
    EXPECT_EQ(hud.changes, 1);
    mine.SetVisible(true);
    EXPECT_TRUE(mine.GetNode().IsActiveSelf());
    EXPECT_TRUE(mine.Visible());
    EXPECT_TRUE(hud.visible);
    // A finished ability of its own asks nothing of it; stuff has no outline.
    EXPECT_NO_THROW(mine.OnActionComplete(nullptr));
    const float width = mine.Renderer()->OutlineWidth;
    mine.ShowFrame(engine::Color{1, 0, 0, 1});
    EXPECT_EQ(mine.Renderer()->OutlineWidth, width);
    // Nor does selecting it pulse one.
    mine.SetSelected(true);
    // Half a second of frames gives a pulse the time to change the width, if there were one.
    Step(0.5f, 1 / 30.f);
    EXPECT_EQ(mine.Renderer()->OutlineWidth, width);
}

TEST_F(ShippedStuff, ABarrelIsOutlinedAndHiddenAsAnyEntityIs) {
    // A barrel is explosive stuff of no placed kind: it keeps an entity's outline and hides only what it draws.
    DynamicObject& barrel = Place("GasBarrel", {2, 2});
    const engine::Color red{1, 0, 0, 1};
    barrel.ShowFrame(red);
    EXPECT_EQ(barrel.Renderer()->OutlineColor, red);
    barrel.HideFrame();
    // Taking the frame away sets the outline back to opaque black and not to the colour it had
    // before.
    EXPECT_EQ(barrel.Renderer()->OutlineColor, (engine::Color{0, 0, 0, 1}));
    barrel.SetVisible(false);
    // The node stays active while the barrel is hidden, so whether a barrel shows must be asked of
    // Visible and not of its node.
    EXPECT_TRUE(barrel.GetNode().IsActiveSelf());
    EXPECT_FALSE(barrel.Renderer()->IsEnabled());
    EXPECT_FALSE(barrel.Visible());
    barrel.SetVisible(true);
    EXPECT_TRUE(barrel.Renderer()->IsEnabled());
}

TEST_F(ShippedStuff, ATrapsTemplateMustGiveTheAnimatorOfItsSnap) {
    auto& assets = engine::Assets::Current();
    // The bundle holds the prefab under its full lower-case path, and the shorter name given to
    // LoadTemplate below leads to it.
    assets.Mount(engine::Bundle::FromMemory("trapless",
                                            {{"assets/battle/stuff/trapless.prefab", "Trap:\nAbilityManager: {}\n"}}));
    EXPECT_THAT(FailureOf([&] { assets.LoadTemplate("Battle/Stuff/Trapless"); }),
                testing::HasSubstr("'_animator' of Trap is not bound"));
}

// A missing part has to stop the load with a message that names the field and its type, and not
// surface later when the ability is played.
TEST_F(ShippedStuff, AnAbilitysAssetOrItsPropThatLeavesOutWhatItShowsFailsToLoadNamingIt) {
    auto& assets = engine::Assets::Current();
    // Each entry leaves out the field that the message must name. Where another field would be
    // reported first, the entry supplies it: RPG gets its projectile so that the missing explosion
    // is the one named.
    const std::pair<const char*, const char*> cases[] = {
        {"FlameThrower:\n", "'flame' of FlameThrower"},
        {"InsecticideThrower:\n", "'particles' of InsecticideThrower"},
        {"Shocker:\n", "'lighting' of Shocker"},
        {"GranadeLauncher:\n", "'projectile' of GranadeLauncher"},
        {"RPG: {projectile: .}\n", "'explosion' of RPG"},
        {"FlameThrowerAbilityBehaviour:\n", "'weapon' of FlameThrowerAbilityBehaviour"},
        {"InsecticideAbilityBehaviour: {weapon: {template: Props/InsecticideThrower}}\n",
         "'particlesEffect' of InsecticideAbilityBehaviour"},
        {"ShockerAbilityBehaviiour:\n", "'electroEffect' of ShockerAbilityBehaviiour"},
        {"GranadeLauncherAbilityBehaviour: {explosion: {template: Effects/GenadeExplosion}}\n",
         "'weapon' of GranadeLauncherAbilityBehaviour"},
        {"RPGAbilityBehaviour:\n", "'rpg' of RPGAbilityBehaviour"},
        {"TicTacBombAbilityBehaviour:\n", "'stuff' of TicTacBombAbilityBehaviour"},
    };
    int index = 0;
    for (const auto& [yaml, missing] : cases) {
        // Every case gets a name of its own, from part0 on, so a load finds the prefab of its own
        // case and not one mounted earlier.
        const std::string name = "part" + std::to_string(index++);
        assets.Mount(engine::Bundle::FromMemory(name, {{"assets/battle/abilities/" + name + ".prefab", yaml}}));
        EXPECT_THAT(FailureOf([&] { assets.LoadTemplate("Battle/Abilities/" + name); }),
                    testing::HasSubstr(std::string(missing) + " is not bound"))
            << yaml;
    }
}

TEST_F(ShippedStuff, ATrapSnapsAndWaitsFourSecondsBeforeItGoesAndAMineGoesAtOnce) {
    int column = 0;
    for (const float frame : Frames) {
        // The column moves on by two each round, to 2 and then 4, so each round places its pieces
        // on fresh cells. The mine below uses the same column.
        auto& trap = dynamic_cast<Trap&>(Place("Springtrap", {column += 2, 4}));
        engine::Node* shut = trap.GetNode().FindChild("Shut");
        ASSERT_NE(shut, nullptr);
        const float trapTime = PlayUntilGone(trap.Death({1, 0, 0}, false, 1), trap.GetNode(), frame);
        // The last argument of Death is a wait in seconds that comes on top of the trap's own
        // delay. With the four seconds of the test's name that makes about five, and the tolerance
        // of two frames is 0.5 s at the coarse frame.
        EXPECT_NEAR(trapTime, Trap::DeathDelay + 1, 2 * frame) << frame;

        DynamicObject& mine = Place("PersonnelMine", {column, 6});
        // Taken before the death, since the reference to the mine is no longer valid once the
        // engine has stepped.
        const engine::Handle<const engine::Node> mineNode = &mine.GetNode();
        const SequencePtr death = mine.Death({1, 0, 0}, false, 0);
        death->Next();
        // The mine counts as dead from the first Next, while its node lives on until the end of
        // the frame.
        EXPECT_TRUE(mine.IsDead());
        fixture.engine.Step(1, frame);
        EXPECT_FALSE(mineNode) << "gone at the end of its frame";
    }
}

TEST_F(ShippedStuff, ATrapsSnapShowsItShut) {
    auto& trap = dynamic_cast<Trap&>(Place("Springtrap", {2, 4}));
    engine::Node* shut = trap.GetNode().FindChild("Shut");
    ASSERT_NE(shut, nullptr);
    EXPECT_FALSE(shut->IsActiveSelf());
    trap.Activation();
    // Gives the snap time to play, as the shut jaws are shown by the animation and are still
    // hidden when the trap is activated.
    Step(0.5f, 1 / 30.f);
    EXPECT_TRUE(shut->IsActiveSelf());
}

// Both rounds share one pool and one warm-up record on purpose: the first round sees the blast
// being warmed, the second sees that it is not warmed again.
TEST_F(ShippedStuff, ABarrelBlowsUpWarmsItsBlastOnceAndTheBlastGoesBackToItsPool) {
    const engine::Handle<engine::Node> blast = engine::Assets::Current().LoadTemplate("Battle/Effects/SmallExplosion");
    ASSERT_TRUE(blast);
    int column = 0;
    for (const float frame : Frames) {
        DynamicObject& barrel = Place("GasBarrel", {column += 3, 3});
        PrepareExplosion(blast.Get());
        const SubPool* pool = Pool::Find(blast->Name());
        ASSERT_NE(pool, nullptr);
        // Counts the used copies that are active, so a copy that has been switched off does not
        // count as a blast on show.
        const auto shown = [pool] {
            int count = 0;
            for (const engine::Node* copy : pool->Used()) count += copy->IsActive() ? 1 : 0;
            return count;
        };
        if (frame == Frames[0]) {
            ASSERT_EQ(shown(), 1) << "warmed the first time";
            EXPECT_TRUE(pool->Used().front()->GetComponent<SmallExplosion>()->IsWarming());
            // A warming copy is given back after half a second, so 0.6 s is just past that.
            Step(0.6f, frame);
            EXPECT_EQ(shown(), 0) << "the warming copy is back";
        } else {
            EXPECT_EQ(shown(), 0) << "a template is warmed once";
        }

        const engine::Vec3 at = barrel.GetNode().Position();
        const engine::Handle<engine::Node> barrelNode = &barrel.GetNode();
        const SequencePtr death = barrel.Death({}, false, 0);
        death->Next();
        // The test sets off the blast itself, at the position noted before the barrel began to
        // die, since the barrel's node will be gone by the time of the later checks.
        Explosion* set = SetOffExplosion(blast->Name(), at);
        ASSERT_NE(set, nullptr);
        // The pool hands out copies that may have served for warming, so the mark must be cleared
        // when one is set off for real.
        EXPECT_FALSE(set->IsWarming());
        EXPECT_NEAR((set->GetNode().Position() - at).Length(), 0, 1e-4f);
        const auto* particles = set->GetNode().GetComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_TRUE(particles->IsPlaying());
        int told = 0;
        // The callback gets the explosion itself, so a listener can tell which blast has gone off.
        set->OnExplotion().Connect(fixture.View(), [&](IExplosion* own) {
            EXPECT_EQ(own, set);
            ++told;
        });
        set->Explode();
        EXPECT_EQ(told, 1);
        // Half a second is enough for the barrel to go but not for the blast; the 1.2 s after it
        // take the total to 1.7 s, past the end of the particles.
        Step(0.5f, frame);
        EXPECT_FALSE(barrelNode) << "the barrel has gone";
        EXPECT_EQ(shown(), 1);
        Step(1.2f, frame);
        EXPECT_EQ(shown(), 0) << "the blast is back in its pool after its particles' time";
    }
    // An empty or unknown name gives null and does not throw, so callers have to check the result.
    EXPECT_EQ(SetOffExplosion("", {}), nullptr);
    EXPECT_EQ(SetOffExplosion("NoSuchBlast", {}), nullptr);
}

TEST_F(ShippedStuff, ABlastBackInItsPoolEarlyAndSetOffAgainPlaysToItsOwnEnd) {
    // One copy: the warm-up gives it back after half a second, before the end of the blast it played at the camera.
    const engine::Handle<engine::Node> blast = engine::Assets::Current().LoadTemplate("Battle/Effects/SmallExplosion");
    ASSERT_TRUE(blast);
    for (const float frame : Frames) {
        // Cleared in every round, unlike in the test above, so that the template is warmed afresh
        // at each frame length.
        Pool::Destroy();
        WarmUp::Reset();
        // A single copy forces the next blast to reuse the very node that was warmed, which the
        // check on the node's address confirms.
        PrepareExplosion(blast.Get(), 1);
        const SubPool* pool = Pool::Find(blast->Name());
        ASSERT_NE(pool, nullptr);
        ASSERT_EQ(pool->Used().size(), 1u);
        const engine::Handle<engine::Node> warmed = pool->Used().front();
        const auto* particles = warmed->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        // A blast stays out for its start delay and its duration together, and the times below are
        // measured against that sum.
        const float lasts = particles->Duration + particles->StartDelay;
        ASSERT_GT(lasts, 1.f);
        Step(0.6f, frame);
        ASSERT_FALSE(warmed->IsActive());

        Explosion* set = SetOffExplosion(blast->Name(), {});
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(&set->GetNode(), warmed.Get());
        // Takes the clock past the end that the warming blast would have had. If a blast lasts 1.5
        // s, the old end is at 1.5, the new blast starts at about 0.6 and ends at 2.1, and this
        // check falls at about 1.8, between the two.
        Step(lasts - 0.3f, frame);
        EXPECT_TRUE(warmed->IsActive()) << "the warming blast's return took the new one back, frame " << frame;
        // The remaining 0.3 s, with two frames to spare for the rounding of time to whole frames.
        Step(0.3f + 2 * frame, frame);
        EXPECT_FALSE(warmed->IsActive()) << "back after its own time, frame " << frame;
    }
}

}  // namespace

}  // namespace scorvex::test
