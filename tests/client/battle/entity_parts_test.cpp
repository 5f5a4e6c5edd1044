// The smaller parts of the battle's entities: the selection outline and the death of a placed object, the figure's
// idles and torso, and the effects that come from a body.

#include <cmath>

#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/death_presentation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/entities/shape_particles.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/world_spawner.h"
#include "client/core/battle_assets.h"
#include "client/net/logging/memory_logs.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/scene/layers.h"
#include "engine/world/camera.h"
#include "engine/world/shapes.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/shipped_fighters.h"
#include "tests/support/base/paths.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {
namespace {

using engine::Node;
using engine::Vec3;

/// A placed object with one picture, whose outline starts `width` wide.
DynamicObject& PlacedObject(TacticalViewInstance& view, float width = 0.04f) {
    // The node stays inactive until the picture and its outline width are in place, so the object
    // wakes with its renderer already there. Initialize comes after the waking.
    Node& node = Node::Create("Charge", &view.GetNode());
    node.SetActive(false);
    auto& picture = Node::Create("Look", &node).AddComponent<engine::SpriteRenderer>();
    picture.OutlineWidth = width;
    auto& object = node.AddComponent<DynamicObject>();
    node.SetActive(true);
    object.Initialize(&view);
    return object;
}

TEST(DynamicObjectTest, TheOutlinePulsesWhileSelectedAndComesBackBlackAtItsWidth) {
    ViewFixture fixture;
    DynamicObject& charge = PlacedObject(fixture.View());
    const engine::Renderer& look = *charge.Renderer();
    charge.ShowFrame({0, 1, 0, 1});
    charge.SetSelected(true);
    constexpr float dt = 1 / 30.f;
    // The width follows sin(20t) + 1.001. At the first frame that is sin(0.667) + 1.001, about
    // 1.619; at the seventh sin(4.667) is nearly -1 and about 0.002 is left. The extra 0.001 keeps
    // the width above zero at the bottom of the wave. One pulse takes about 9.4 frames, so twelve
    // frames cover a whole one.
    for (int n = 1; n <= 12; ++n) {
        fixture.engine.Step(1, dt);
        EXPECT_NEAR(look.OutlineWidth, std::sin(20 * n * dt) + 1.001f, 1e-4f) << n;
        EXPECT_GT(look.OutlineWidth, 0);
    }
    EXPECT_EQ(look.OutlineColor, (engine::Color{0, 1, 0, 1})) << "the colour stays what the frame set";
    // Deselecting is checked one frame later. The width goes back to the 0.04 that PlacedObject
    // gave the picture, and the green of the frame gives way to black.
    charge.SetSelected(false);
    fixture.engine.Step(1, dt);
    EXPECT_FLOAT_EQ(look.OutlineWidth, 0.04f);
    EXPECT_EQ(look.OutlineColor, (engine::Color{0, 0, 0, 1}));
}

TEST(DynamicObjectTest, APlacedObjectKeepsItsCellItsModelAndGoesWholeAtItsTime) {
    ViewFixture fixture;
    DynamicObject& charge = PlacedObject(fixture.View());
    // Between two cells the node keeps the exact place and the entity takes the cell it rounds to.
    charge.SetLocalPosition({-2.5f * 0.98f, 0, -1.2f * 0.98f}, true);
    // A cell is 0.98 wide and both ground axes run backwards, so a local X of -2.45 is 2.5 cells
    // and a local Z of -1.176 is 1.2. They round to 2 and 1; the half goes to 2 here, not up to 3.
    EXPECT_EQ(charge.orthoPosition(), (Vec3{2, 0, 1}));
    EXPECT_FLOAT_EQ(charge.GetLocalPosition().X, -2.5f * 0.98f);
    // The other direction: a cell is multiplied by -0.98 on each ground axis, so {3, 0, 4} puts
    // the node at {-2.94, 0, -3.92}.
    charge.SetPositionOrtho({3, 0, 4}, false);
    EXPECT_EQ(charge.GetLocalPosition(), (Vec3{-3 * 0.98f, 0, -4 * 0.98f}));

    charge.model()->HitPoints = 5;
    charge.model()->MaxHitPoints = 10;
    charge.UpdateData(std::nullopt);
    EXPECT_EQ(charge.model()->HitPoints, 5) << "no entity keeps the old values";

    EXPECT_NO_THROW(charge.OnActionComplete(nullptr)) << "a placed object has nothing to finish";
    // Unlike OnActionComplete, which lets a placed object pass quietly, UseAbility throws.
    EXPECT_ANY_THROW(charge.UseAbility(nullptr));

    // The handles turn false once their node is destroyed, so they can still be asked after the
    // death, when plain references would dangle.
    const engine::Handle<Node> body = &charge.GetNode();
    const engine::Handle<Node> projector = &Node::Create("Projector");
    const engine::Handle<Node> receiver = &Node::Create("Receiver");
    charge.SetShadowProjector(projector);
    charge.SetReceiver(receiver);
    charge.SetSelected(true);
    // The first Next already marks the object dead and drops the selection, before any frame has
    // run. Removing the nodes is left for later frames.
    charge.Death({}, false, 2)->Next();
    EXPECT_TRUE(charge.IsDead());
    EXPECT_FALSE(charge.IsSelected());
    // Seven frames of 0.25 s make 1.75 s, just short of the delay of 2. The next two bring it to
    // 2.25 s, and by then the body, the projector and the receiver must all be gone.
    fixture.engine.Step(7, 0.25f);
    EXPECT_TRUE(body && projector && receiver) << "not before two seconds";
    fixture.engine.Step(2, 0.25f);
    EXPECT_FALSE(body || projector || receiver) << "then all together";
}

using ShippedFigures = ShippedFighters;

TEST_F(ShippedFigures, TheIdlesNeverRepeatAFigureOrAnIdleAndSkipThoseThatCannotPlay) {
    Character& first = Spawn({1, 1});
    Character& second = Spawn({3, 1});
    Character& frozen = Spawn({5, 1});
    Character& covered = Spawn({7, 1});
    // The frozen and the covered figure stand in the battle with the others, but must be passed
    // over whenever the manager looks for the next one to play.
    frozen.SetFrozen(true);
    covered.SetCovered(true);
    auto& idles = Node::Create("Idles", &fixture.View().GetNode()).AddComponent<IdlesAnimationManager>();
    fixture.engine.Step(1, 1 / 30.f);
    idles.Initialize(&fixture.View());

    std::vector<IdleType> played;
    std::vector<const ICharacter*> players;
    for (int round = 0; round < 45; ++round) {
        idles.PlayIdleNextCharacter();
        ASSERT_TRUE(idles._currentCard) << round;
        players.push_back(idles._currentCard.Get());
        played.push_back(idles._currentIdle);
        EXPECT_EQ(idles._currentCard->characterAnimation()->GetIdle(), idles._currentIdle);
        // The idle plays out and the pause is over.
        idles._currentCard->characterAnimation()->PlayIdle(IdleType::None, IdleType::None);
        idles._isNeedPause = false;
    }
    // Each round is compared with the one before it, so the loop starts at 1. With just two
    // figures able to play, never repeating a figure means that first and second take strict
    // turns.
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_NE(played[i], played[i - 1]) << i;
        EXPECT_NE(players[i], players[i - 1]) << i;
        EXPECT_THAT(players[i], testing::AnyOf(&first, &second));
    }
    // A set drops duplicates, so a size of 20 means that the first twenty idles were all
    // different. That is a stronger demand than the check of neighbours above.
    EXPECT_EQ(std::set(played.begin(), played.begin() + 20).size(), 20u) << "each idle once in a pass of the list";
}

TEST_F(ShippedFigures, OnlyAFigureThatTheBattleCameraShowsPlaysAnIdle) {
    Character& seen = Spawn({1, 1});
    // Six cells further on both axes, about 5.9 units at 0.98 a cell, which is well outside the
    // one unit that the camera shows above and below its centre.
    Spawn({7, 7});
    // A camera of the battle straight above the first figure, two units high on the screen.
    Node& rig = Node::Create("Camera", &fixture.View().GetNode());
    // The rig is kept inactive while the lens and its camera are added below it, so that
    // CameraControl finds them when it wakes.
    rig.SetActive(false);
    Node& lens = Node::Create("Lens", &rig);
    auto& camera = lens.AddComponent<engine::Camera>();
    camera.OrthographicSize = 1;
    lens.SetPosition(seen.GetNode().Position() + Vec3{0, 10, 0});
    // The view direction is straight down, parallel to the usual up axis, so an up vector of its
    // own (+Z) is needed to make the rotation definite.
    lens.SetRotation(engine::Quat::LookRotation({0, -1, 0}, {0, 0, 1}));
    rig.AddComponent<CameraControl>();
    rig.SetActive(true);
    auto& idles = Node::Create("Idles", &fixture.View().GetNode()).AddComponent<IdlesAnimationManager>();
    fixture.engine.Step(1, 1 / 30.f);
    idles.Initialize(&fixture.View());
    for (int round = 0; round < 12; ++round) {
        // The manager does not pick the same figure twice running. Forgetting the last one lets
        // the single visible figure be chosen in every round.
        idles._currentCardId = -1;
        idles._isNeedPause = false;
        idles.PlayIdleNextCharacter();
        ASSERT_EQ(idles._currentCard.Get(), &seen) << round;
        seen.characterAnimation()->PlayIdle(IdleType::None, IdleType::None);
    }
}

TEST_F(ShippedFigures, TheIdlesGoOnWhenTheFigureThatPlayedLastHasGone) {
    Character& first = Spawn({1, 1});
    Character& second = Spawn({3, 1});
    auto& idles = Node::Create("Idles", &fixture.View().GetNode()).AddComponent<IdlesAnimationManager>();
    fixture.engine.Step(1, 1 / 30.f);
    fixture.View().idlesManager = &idles;
    idles.Initialize(&fixture.View());
    idles._delay = 1;
    // Nine frames of 0.25 s make 2.25 s, just past the moment when the first idle starts.
    fixture.engine.Step(9, 0.25f);
    ASSERT_TRUE(idles._currentCard) << "the first idle starts two seconds in";
    // Either figure may have been picked first, so the test reads which one played instead of
    // assuming an order.
    Character& played = idles._currentCard.Get() == &first ? first : second;
    Character& other = &played == &first ? second : first;
    // Its object goes without a death being shown, as a rebuild of the scene can make it go.
    played.GetNode().Destroy();
    // Destroy takes effect with the next frame. After it the manager's handle to the figure is
    // empty, and the manager has to cope with that.
    fixture.engine.Step(1, 0.25f);
    ASSERT_FALSE(idles._currentCard);
    // The figure that played can no longer report that it is back in its base idle, so the call is
    // made on the one that remains.
    other.characterAnimation()->OnBaseIdleState();
    // Six frames of 0.25 s make 1.5 s, longer than the delay of 1 set above.
    fixture.engine.Step(6, 0.25f);
    EXPECT_EQ(idles._currentCard.Get(), &other) << "the next idle plays after the pause";
}

TEST_F(ShippedFigures, TheTorsoTurnsInATenthOfASecondAndHoldsTheAim) {
    Character& hero = Spawn({1, 1});
    CharacterAnimation& animation = *hero.characterAnimation();
    Node& spine = *hero.holders()->Spine;
    const engine::Quat aim = engine::Quat::FromEuler({0, 40, 0});
    for (const float dt : {1 / 30.f, 0.25f}) {
        int pending = 0;
        // AimTo has to be called again in every frame until it stops returning Pending; the turn
        // advances with the frame time. The limit of ten below keeps a turn that never ends from
        // hanging the test.
        while (animation.AimTo(aim) == ActionStatus::Pending) {
            ++pending;
            fixture.engine.Step(1, dt);
            ASSERT_LT(pending, 10);
        }
        // Until ten times the frame time adds up to 1: three frames of 1/30 s (four if the sum falls short), one of
        // 1/4.
        EXPECT_NEAR(pending, dt < 0.1f ? 3.5 : 1, dt < 0.1f ? 0.5 : 0);
        // No AimTo is called during these three frames, yet the spine must keep its 40 degrees
        // while the animator goes on running.
        fixture.engine.Step(3, dt);
        EXPECT_NEAR(spine.LocalRotation().Euler().Y, 40, 0.01f) << "held while captured";
        // Releasing puts the spine back to no rotation at once, without a frame in between, so the
        // second frame time starts from the same pose as the first.
        animation.ReleaseTorso();
        EXPECT_EQ(spine.LocalRotation(), engine::Quat{});
    }

    // The spine's turn that points the aim at a target, found without leaving the spine turned.
    Node& muzzle = Node::Create("Muzzle", hero.holders()->RightHand.Get());
    muzzle.SetLocalPosition({0, 0, 0.3f});
    fixture.engine.Step(1, 1 / 30.f);
    const engine::Quat before = spine.LocalRotation();
    const Vec3 target{-6, 1, -1};
    // The target is given in the space of the view's node, which is why it goes through
    // TransformPoint before it is compared with the muzzle's world position. The result is a local
    // rotation for the spine.
    const engine::Quat turn = animation.GetTargetRotation(target, muzzle, false);
    EXPECT_EQ(spine.LocalRotation(), before);
    spine.SetLocalRotation(turn);
    const Vec3 towards = (fixture.View().GetNode().TransformPoint(target) - muzzle.Position()).Normalized();
    // A dot product above 0.99 between unit vectors means that the muzzle points within about 8
    // degrees of the target.
    EXPECT_GT(Dot(muzzle.Forward(), towards), 0.99f);
    spine.SetLocalRotation(before);

    // A weapon's controller comes back with the state that an ability's controller replaced.
    engine::Animator& animator = *animation.animator();
    const auto weapon = animator.Controller();
    animator.SetInteger("IdleType", static_cast<int>(IdleType::Cover));
    animation.SetAbilityController(weapon);
    EXPECT_TRUE(animation.HasSavedState());
    // The parameter is overwritten while the ability's controller is in place, so the Cover read
    // at the end has to come from the saved state.
    animator.SetInteger("IdleType", 0);
    animation.SetMainController(weapon, std::nullopt, 0).Forget();
    fixture.engine.Step(1, 1 / 30.f);
    EXPECT_FALSE(animation.HasSavedState()) << "and it is forgotten";
    EXPECT_EQ(animator.GetInteger("IdleType"), static_cast<int>(IdleType::Cover));
}

// An idle is written to two parameters, and this controller has just one of them. The sub-idle
// must still arrive, while GetIdle stays at None and OnChangeIdle is not raised, since the idle
// type itself could not be set.
TEST(CharacterAnimationTest, AControllerWithoutTheIdleTypeStillTakesTheSubIdleAndRaisesNothing) {
    TestEngine game;
    game.Mount({{"assets/plain.controller", std::string("parameters: {SubIdleType: int}\nstates: {Idle: {}}\n")}});
    Node& figure = Node::Create("Figure");
    figure.SetActive(false);
    auto& animator = figure.AddComponent<engine::Animator>();
    animator.SetController(engine::Assets::Current().Load<engine::AnimationController>("plain"));
    auto& animation = figure.AddComponent<CharacterAnimation>();
    figure.SetActive(true);
    std::vector<IdleType> raised;
    animation.OnChangeIdle.Connect(figure, [&](IdleType type) { raised.push_back(type); });

    animation.PlayIdle(IdleType::Cover, IdleType::CoverLeft);
    EXPECT_EQ(animator.GetInteger("SubIdleType"), static_cast<int>(IdleType::CoverLeft));
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(animation.GetIdle(), IdleType::None);
    EXPECT_FALSE(animation.IsHitAnimationPlay()) << "without the state, no hit is playing";
    EXPECT_FALSE(animation.IsBaseIdle());
    // The handler holds a reference to the local vector, which dies before the engine does, so the
    // figure is destroyed while the vector still exists.
    figure.DestroyNow();
}

TEST(CharacterAnimationTest, AFigurePlaysItsOwnClipsInTheSharedController) {
    TestEngine game;
    game.Mount(
        {{"assets/shared.controller", std::string("states: {Idle: {clip: {length: 1}}, Shot: {clip: {length: 2}}}\n")},
         {"assets/swagger.anim", std::string("length: 3\n")}});
    Node& figure = Node::Create("Figure");
    figure.SetActive(false);
    auto& animator = figure.AddComponent<engine::Animator>();
    auto& own = figure.AddComponent<ReplaceAnimations>();
    const auto swagger = engine::Assets::Current().Load<engine::AnimationClip>("swagger");
    ASSERT_TRUE(swagger);
    // The four items cover the cases. Under the main controller Idle goes from 1 s to 3 s, and
    // Shot keeps its 2 s because its clip is empty. The Ability item applies to Shot just under an
    // ability's controller, and the item without a name is ignored.
    own.animations = {{.type = ReplaceAnimationType::Main, .name = "Idle", .clip = swagger},
                      {.type = ReplaceAnimationType::Main, .name = "Shot", .clip = nullptr},
                      {.type = ReplaceAnimationType::Ability, .name = "Shot", .clip = swagger},
                      {.type = ReplaceAnimationType::Main, .name = "", .clip = nullptr}};
    auto& animation = figure.AddComponent<CharacterAnimation>();
    figure.SetActive(true);
    const auto shared = engine::Assets::Current().Load<engine::AnimationController>("shared");

    // The log holds earlier text too, so its size is noted and the search covers what is added
    // from here on.
    const auto before = MemoryLogs::Contents().size();
    animation.SetMainController(shared, std::nullopt, 0).Forget();
    game.Step(1, 1 / 30.f);
    const std::string logged = MemoryLogs::Contents().substr(before);
    EXPECT_NE(logged.find("ReplaceAnimations Shot clip is empty"), std::string::npos);
    // The two spaces in the searched text are where the missing name would have stood.
    EXPECT_EQ(logged.find("ReplaceAnimations  clip is empty"), std::string::npos) << "a nameless item is passed over";
    ASSERT_TRUE(animator.Controller());
    EXPECT_EQ(animator.Controller()->Base(), shared) << "an override of the weapon's controller";
    EXPECT_FLOAT_EQ(animator.CurrentState(0).Length, 3) << "its idle is the figure's own";
    animator.Play("Shot");
    EXPECT_FLOAT_EQ(animator.CurrentState(0).Length, 2) << "the empty replacement is left out";

    // The same controller now serves as the ability's, so a different Shot length can come just
    // from the choice of clips: 3 s from the Ability item instead of 2 s. The main controller
    // stays remembered beside it.
    animation.SetAbilityController(shared);
    animator.Play("Shot");
    EXPECT_FLOAT_EQ(animator.CurrentState(0).Length, 3) << "an ability's controller takes the ability clips";
    EXPECT_EQ(animation.MainController(), shared);
    figure.DestroyNow();
}

// Effects on a body.

class BodyEffects : public testing::Test {
protected:
    // Pools are reached through static calls and would outlast the test. This body runs before the
    // member `game` is destroyed, so the engine is still there when the pooled nodes go.
    ~BodyEffects() override { Pool::Destroy(); }

    /// An effect template of that name with one particle system, and a pool of two of it.
    template <class Effect>
    Node& Pooled(const std::string& name, float lifeTime) {
        Node& original = Node::Create(name);
        original.SetActive(false);
        auto& system = original.AddComponent<engine::ParticleSystem>();
        auto& effect = original.AddComponent<Effect>();
        effect.particles = &system;
        // Decided at compile time: an effect type without a lifeTime field still compiles here,
        // and the argument is then ignored.
        if constexpr (requires { effect.lifeTime; }) effect.lifeTime = lifeTime;
        Pool::CreatePool(&original, 2, EmptyActionType::create);
        return original;
    }

    // Counts the idle and the handed-out items together, so a lost item shows up as a smaller sum.
    // A pool of that name must exist, as the result of Find is used unchecked.
    static std::size_t Held(const std::string& name) {
        return Pool::Find(name)->Stock().size() + Pool::Find(name)->Used().size();
    }

    TestEngine game;
};

TEST_F(BodyEffects, ShapedParticlesGoBackAfterTheirTimeOrStayAndAreReplacedWhenTheirFighterGoes) {
    Pooled<SmokeShapeParticles>("Poison", 1);
    Pooled<ShapeParticles>("Embers", 0);
    Node& body = Node::Create("Body");
    auto& part = Node::Create("Torso", &body).AddComponent<engine::SpriteRenderer>();

    Node* poison = Pool::GetItem("Poison");
    poison->SetParent(&body);
    // The pooled effect is a SmokeShapeParticles, but it is found and given its shape through
    // ShapeParticles.
    poison->GetComponent<ShapeParticles>()->SetShape(part);
    EXPECT_EQ(poison->GetComponent<engine::ParticleSystem>()->Shape, engine::EmitterShape::Figure);
    Node* embers = Pool::GetItem("Embers");
    embers->SetParent(&body);
    // Five frames make 1.25 s, past the life time of 1 for Poison. Embers has a life time of 0,
    // which means no limit, so it is still out after the further five seconds below.
    game.Step(5, 0.25f);
    EXPECT_FALSE(poison->IsActiveSelf()) << "back in its pool after a second";
    EXPECT_EQ(Pool::Find("Poison")->Used().size(), 0u);
    EXPECT_EQ(Pool::Find("Embers")->Used().size(), 1u) << "without a life time it stays until returned";
    game.Step(20, 0.25f);
    EXPECT_TRUE(embers->IsActive());

    // Embers still hangs below the body and is destroyed with it. The pool must notice and make up
    // the number, or it would shrink with every fighter that leaves.
    body.Destroy();
    game.Step(1, 0.25f);
    EXPECT_EQ(Held("Embers"), 2u) << "the pool keeps as many as before";
    EXPECT_EQ(Held("Poison"), 2u);
}

TEST_F(BodyEffects, FrostGrowsForAHundredAndFiftyFramesAndThenStays) {
    Node& frost = Node::Create("Frost");
    frost.SetActive(false);
    auto& particles = frost.AddComponent<engine::ParticleSystem>();
    frost.AddComponent<FrozenShapeParticles>().particles = &particles;
    frost.SetActive(true);
    // Checked one frame before the limit and one frame after it. A simulation speed of 0 stops the
    // particles where they are, so the frost stays as grown.
    game.Step(FrozenShapeParticles::GrowingFrames - 1, 1 / 30.f);
    EXPECT_FLOAT_EQ(particles.SimulationSpeed, 1);
    game.Step(2, 1 / 30.f);
    EXPECT_FLOAT_EQ(particles.SimulationSpeed, 0);
    frost.DestroyNow();
}

TEST_F(BodyEffects, BleedingDripsFastWhileTheFighterWalksAndSlowsInTheFirstStillFrame) {
    Node& drops = Node::Create("Bleeding");
    drops.SetActive(false);
    auto& blood = drops.AddComponent<engine::ParticleSystem>();
    blood.Rate = 4;
    drops.AddComponent<BleedingParticles>().blood = &blood;
    drops.SetActive(true);
    game.Step(2, 1 / 30.f);
    EXPECT_FLOAT_EQ(blood.Rate, 4) << "only a change sets the rate";
    for (int i = 1; i <= 3; ++i) {
        // The node stands at 0.1, 0.2 and 0.3 in turn, so it has moved since the previous frame
        // every time, and the rate holds at 10.
        drops.SetLocalPosition({0.1f * static_cast<float>(i), 0, 0});
        game.Step(1, 1 / 30.f);
        EXPECT_FLOAT_EQ(blood.Rate, 10);
    }
    // The position is left alone for one frame, which is enough to bring the rate from 10 down to
    // 0.3.
    game.Step(1, 1 / 30.f);
    EXPECT_FLOAT_EQ(blood.Rate, 0.3f);
    drops.DestroyNow();
}

TEST_F(BodyEffects, ParticlesTellOnlyOfTheFightersTheyHit) {
    Node& spray = Node::Create("Spray");
    auto& collision = spray.AddComponent<ParticleCollision>();
    std::vector<ICharacter*> hit;
    collision.OnCollision.Connect(spray, [&](ICharacter* character) { hit.push_back(character); });
    Node& wall = Node::Create("Wall");
    // The wall has no Character on it or above it, so the signal must stay silent instead of
    // passing on a null.
    collision.OnParticleCollision(wall);
    EXPECT_TRUE(hit.empty());
    Node& fighter = Node::Create("Fighter");
    auto& character = fighter.AddComponent<Character>();
    // The particle strikes a child node, and the character is found on its parent.
    collision.OnParticleCollision(Node::Create("Arm", &fighter));
    EXPECT_THAT(hit, testing::ElementsAre(&character));
    // The handler writes to the local vector, so the spray goes first, while that vector is alive.
    spray.DestroyNow();
    wall.DestroyNow();
    fighter.DestroyNow();
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST_F(ShippedFigures, TheShippedBodyEffectsHoldTheirParticles) {
    // EXPECT_TRUE records a missing template and carries on, so each caller asserts the returned
    // handle before following it.
    const auto load = [](const std::string& name) {
        const engine::Handle<Node> effect = engine::Assets::Current().LoadTemplate("Battle/Effects/" + name);
        EXPECT_TRUE(effect) << name;
        return effect;
    };
    const auto fire = load("Fire");
    ASSERT_TRUE(fire && fire->GetComponent<FireShapeParticles>());
    EXPECT_EQ(fire->GetComponent<FireShapeParticles>()->fire.Get(), fire->GetComponent<engine::ParticleSystem>());
    EXPECT_TRUE(fire->GetComponent<FireShapeParticles>()->smoke);
    EXPECT_FLOAT_EQ(fire->GetComponent<FireShapeParticles>()->lifeTime, 0) << "it burns until it is taken back";
    // Both are asked for as ShapeParticles, so a derived type will do as well. What counts is that
    // the field points to the particle system on the same node.
    for (const char* name : {"Poison", "ContinuingFire"}) {
        const auto effect = load(name);
        ASSERT_TRUE(effect && effect->GetComponent<ShapeParticles>()) << name;
        EXPECT_EQ(effect->GetComponent<ShapeParticles>()->particles.Get(),
                  effect->GetComponent<engine::ParticleSystem>());
    }
    // Bleeding has a component of its own, with its system in `blood`, so it is checked apart from
    // the shaped effects.
    const auto bleeding = load("Bleeding");
    ASSERT_TRUE(bleeding && bleeding->GetComponent<BleedingParticles>());
    EXPECT_EQ(bleeding->GetComponent<BleedingParticles>()->blood.Get(),
              bleeding->GetComponent<engine::ParticleSystem>());
}

}  // namespace
}  // namespace scorvex::test
