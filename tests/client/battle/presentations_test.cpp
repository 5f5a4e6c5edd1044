// Ability presentations played headless: real uses of the shipped abilities in a battle of the rules, their events
// queued as the battle room publishes them, each entity's presentations loaded from the shipped templates, and
// stand-in figures and weapons in place of the drawn ones.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/class_name.h"
#include "client/app/application.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/barrage_ability_behaviour.h"
#include "client/battle/presentations/signature/signature_behaviour.h"
#include "client/battle/presentations/single_attack_ability_behaviour.h"
#include "client/battle/view/world_spawner.h"
#include "client/ui/scene/geometry.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/stub_entities.h"
#include "tests/content/shipped_battle.h"
#include "tests/support/base/paths.h"

namespace scorvex::test {
namespace {

/// A weapon that strikes as the drawn ones do: it prepares the blow, strikes a frame later, and ends its attack a
/// moment after that, showing itself again at the end if an animation hid it.
class StandInWeapon final : public StubWeapon {
public:
    static const RecordType& Table();

    SequencePtr Use(engine::Vec3) override {
        ++attacks;
        auto sequence = std::make_shared<SequenceOfAction>();
        sequence->Add([this] {
            visible = false;
            if (auto prepare = std::exchange(before, nullptr)) prepare();
            return ActionStatus::NextFrame;
        });
        sequence->Add(SequenceOfAction::Delay(0.2f));
        sequence->Add([this] {
            StartAttack();
            return ActionStatus::Next;
        });
        sequence->Add(SequenceOfAction::Delay(0.3f));
        sequence->Add([this] {
            EndAttack();
            return ActionStatus::Next;
        });
        return sequence;
    }
    void StartAttack() override {
        if (auto blow = std::exchange(moment, nullptr)) blow();
    }
    void EndAttack() override {
        visible = true;
        if (auto end = std::exchange(after, nullptr)) end();
    }
    void PrepareAttack() {
        if (auto prepare = std::exchange(before, nullptr)) prepare();
    }
};

/// Hands the shot events of a drawn figure's animation to the weapon in its hand, as a drawn weapon hears them.
class ShotRelay final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Handle<StandInWeapon> weapon;

    ShotRelay() {
        Expose("OnShotAnimationPrepare", [this] {
            if (weapon) weapon->PrepareAttack();
        });
        Expose("OnShotAnimationStart", [this] {
            if (weapon) weapon->StartAttack();
        });
        Expose("OnShotComplete", [this] {
            if (weapon) weapon->EndAttack();
        });
    }
};

/// A fighter that uses its abilities through its own manager, is freed by each reported end as a fighter is, reloads
/// a gun for a moment, and lets its finishing blow end half a second after it starts.
class StandInFighter final : public StubCharacter {
public:
    static const RecordType& Table();

    int finishingBlows = 0;

    AbilityManager* abilities() const override { return GetComponent<AbilityManager>(); }
    SequencePtr UseAbility(const WrapperPtr& e) override {
        used.push_back(e);
        AbilityManager* manager = abilities();
        return manager ? manager->Use(e) : std::make_shared<SequenceOfAction>();
    }
    void OnActionComplete(IAbilityBehaviour* ability) override {
        completed.push_back(ability);
        busy = false;
    }
    SequencePtr Reload(const AbilityIsUsedEvent&) override {
        auto sequence = std::make_shared<SequenceOfAction>();
        if (dead || !Weapon() || melee) return sequence;
        sequence->Add(SequenceOfAction::Delay(0.4f));
        sequence->Add([this] {
            OnActionComplete(nullptr);
            return ActionStatus::Next;
        });
        return sequence;
    }
    /// The ability's own animation, from the ability's template, plays on the figure and calls its handlers; as on a
    /// drawn figure, it starts with "Shot".
    void SetAbilityController(const engine::AssetRef<engine::AnimationController>& controller) override {
        auto& animator = GetNode().GetOrAddComponent<engine::Animator>();
        animator.SetController(controller);
        animator.SetTrigger("Shot");
    }
    void SetTrigger(const std::string& name) override {
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(name);
    }
    void PlayFinishingAnimation() override {
        ++finishingBlows;
        StartRoutine(FinishingBlow());
    }

    bool melee = false;

private:
    engine::Task<> FinishingBlow() {
        co_await engine::WaitSeconds(0.2f);
        GetNode().Send("OnStartFinishing");
        co_await engine::WaitSeconds(0.3f);
        GetNode().Send("OnFinishingAnimationComplete");
    }
};

SCORVEX_COMPONENT(StandInWeapon, IWeapon)
SCORVEX_COMPONENT(StandInFighter, ICharacter)
SCORVEX_COMPONENT(ShotRelay, engine::Component)

enum class Arms { Gun, Knife, CrushingBat, None };

/// One use of a shipped ability and what playing it must show.
struct Case {
    const char* name;
    /// The user, a playcard of the game with its own weapon and abilities, and the ability it uses on its foe.
    const char* user;
    const char* ability;
    Arms arms = Arms::Gun;
    /// The foe's hit points before the blow: low enough, it dies.
    std::int32_t foeHitPoints = 300;
    /// The class of the presentation that the ability's template carries.
    const char* presentation = "SingleAttackAbilityBehaviour";
    bool foeDies = false;
    /// Whether the ability strikes the foe; a reload is aimed at its user.
    bool onTheFoe = true;
    /// An ability that an item of the user's grants.
    const char* granted = nullptr;
    /// Whether the ability is aimed at the foe, or strikes all around the user.
    bool targeted = true;
    /// Whether the struck foe plays its hit reaction.
    bool reels = true;
};

/// A battle of the rules on the tutorial's map, shown by a view whose figures stand in for the drawn ones.
template <class Base>
class ShippedBattle : public Base {
protected:
    ShippedBattle() : battle(ShippedGameData(), "TutorialMission3") {
        RegisterComponents(engine::Assets::Current().Registry);
        engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
        View().services = &battle.Services;
        View().onApplyAbility = [this](const WrapperPtr& e) {
            auto sequence = std::make_shared<SequenceOfAction>();
            IDynamicObject* user = View().GetEntityByID(e->sourceId);
            if (user) {
                if (const SequencePtr use = user->UseAbility(e)) sequence->AddRange(*use);
                const engine::Handle<IDynamicObject> alive(user);
                sequence->Break([alive] { return !alive || alive->IsDead(); });
            }
            sequence->SetEvent(e);
            return sequence;
        };
        View().onDie = [this](const WrapperPtr& e) {
            IDynamicObject* dead = View().GetEntityByID(e->targetId);
            SequencePtr sequence = dead ? dead->Death({}, e->custominfo == 0, static_cast<float>(e->custominfo))
                                        : std::make_shared<SequenceOfAction>();
            sequence->SetEvent(e);
            return sequence;
        };
    }

    /// The entity's figure, with its weapon and its presentations loaded from the templates of its abilities.
    StandInFighter& Show(const BattleEntity& entity, Arms arms, bool enemy) {
        engine::Node& node = engine::Node::Create(entity.TemplateId(), &View().GetNode());
        auto& figure = node.AddComponent<StandInFighter>();
        figure.at = Vector3Extend::From(entity.Position()->ToPoint());
        figure.Initialize(&View());
        figure.model()->IsEnemy = enemy;
        figure.model()->UpdateData(entity);
        if (arms != Arms::None) {
            StandInWeapon& weapon = engine::Node::Create("Weapon", &node).AddComponent<StandInWeapon>();
            weapon.crushing = arms == Arms::CrushingBat;
            figure.SetWeapon(&weapon);
        }
        figure.melee = arms == Arms::Knife || arms == Arms::CrushingBat;
        auto& manager = node.AddComponent<AbilityManager>();
        const engine::Task<> loading = manager.Initialize(std::nullopt);
        for (int frame = 0; frame < 100 && !loading.IsDone(); ++frame) fixture.engine.Step(1, 1.0f / 30);
        EXPECT_TRUE(loading.IsDone());
        View().allEntities.Set(entity.Id(), engine::Handle<IDynamicObject>(&figure));
        return figure;
    }

    /// Publishes the last command as the battle room does.
    void Publish(Shared<Command> command) {
        Queue().OnCommandExecutedEvent(Executed(battle.Services, std::move(command), battle.AllEvents()));
    }

    /// The user and its foe side by side, the foe with the case's hit points.
    std::pair<BattleEntity, BattleEntity> Meet(const Case& c) {
        std::vector<std::string> granted;
        if (c.granted) granted.emplace_back(c.granted);
        auto user = battle.Spawn(ShippedPlaycard(c.user, TeamId::Team1, {10, 10}, granted));
        auto foe = battle.Spawn(ShippedPlaycard("Bruno", TeamId::Team2, {10, 11}));
        battle.Start();
        foe.Health()->HitPoints = c.foeHitPoints;
        foe.Health()->MaxHitPoints = std::max(foe.Health()->MaxHitPoints, c.foeHitPoints);
        return {user, foe};
    }

    /// Runs the case's use by the rules and publishes it.
    void Use(const Case& c, const BattleEntity& user, const BattleEntity& foe) {
        const auto run = [this](auto command) {
            EXPECT_EQ(battle.Refusals(command), std::vector<std::string>());
            battle.Run(command);
            return Shared<Command>(std::make_shared<decltype(command)>(command));
        };
        if (!c.onTheFoe) {
            // Something to reload.
            if (const auto magazine = user.WeaponMagazine()) magazine->ShotsLeft = 0;
        }
        const Shared<Command> use = c.onTheFoe && c.targeted
                                        ? run(UseTargetedAbilityCommand(user.Id(), c.ability, foe.Id()))
                                        : run(UseSelfAbilityCommand(user.Id(), c.ability));
        EXPECT_EQ(battle.Events<EntityHasDiedEvent>().size(), c.foeDies ? 1u : 0u);
        Publish(use);
    }

    /// The presentation that the user's manager made for the case's ability.
    static BaseAbilityBehaviour* PresentationOf(const IDynamicObject& user, const Case& c) {
        const AbilityManager* manager = user.abilities();
        if (!manager) return nullptr;
        for (const auto& presentation : manager->CustomAbilityBehaviour()) {
            if (presentation && presentation->TemplateId() == c.ability) return presentation.Get();
        }
        return nullptr;
    }

    FakeView& View() { return fixture.View(); }
    EventQueueHandler& Queue() { return fixture.Queue(); }

    Battle battle;
    ViewFixture fixture;
};

using Presentations = ShippedBattle<::testing::TestWithParam<std::tuple<Case, float>>>;

TEST_P(Presentations, PlayToTheEndAndFreeTheUser) {
    const auto& [c, frame] = GetParam();
    const auto [userEntity, foeEntity] = Meet(c);
    StandInFighter& user = Show(userEntity, c.arms, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(c, userEntity, foeEntity);

    const int frames = fixture.PlayOut(frame, static_cast<int>(30 / frame));
    EXPECT_LT(frames, static_cast<int>(30 / frame)) << "the sequence never ended";
    EXPECT_TRUE(Queue().ActionsInProcess().empty());
    EXPECT_EQ(Queue().LinkCount(0), 0);

    // The presentation of the template played, and its end was reported once.
    BaseAbilityBehaviour* shown = PresentationOf(user, c);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), c.presentation);
    if (const auto* barrage = dynamic_cast<const BarrageAbilityBehaviour*>(shown)) {
        EXPECT_NE(barrage->muzzle_template.Get(), nullptr);
    }
    // A kill may set off a passive of the user, a use of its own that reports its own end.
    // A reload's end is the figure's own, reported without a presentation.
    const IAbilityBehaviour* reporter = c.onTheFoe ? shown : nullptr;
    EXPECT_EQ(std::ranges::count(user.completed, reporter), 1) << ::testing::PrintToString(battle.EventNames());
    EXPECT_EQ(user.completed.size(), user.used.size());
    EXPECT_FALSE(shown->ActivatedAbility());

    // The user is free, its weapon shown; the foe took its blow, and died at most once.
    EXPECT_FALSE(user.IsBusy());
    if (auto* weapon = dynamic_cast<StandInWeapon*>(user.Weapon())) {
        EXPECT_TRUE(weapon->visible);
        // Nothing that the use put on the muzzle stays there.
        fixture.engine.Step(1, frame);
        EXPECT_TRUE(weapon->GetNode().Children().empty());
    }
    EXPECT_EQ(foe.deaths, c.foeDies ? 1 : 0);
    EXPECT_EQ(View().CountOf("OnDie"), c.foeDies ? 1 : 0);
    if (c.onTheFoe) {
        const auto struck = std::ranges::count_if(foe.blows, [](const auto& blow) { return !blow.dodged; });
        if (c.reels) EXPECT_GT(struck, 0);
        if (std::string(c.presentation) == "MultiAttackAbilityBehaviour") {
            // Each shot that hit shows its own blow.
            EXPECT_EQ(struck, std::ssize(battle.Events<ShotHitTargetEvent>()));
            if (!c.foeDies) EXPECT_GT(struck, 1);
        }
        if (std::string(c.presentation) == "DoublePunchAbilityBehaviour") {
            // Each blow shows on its own, a missed one too.
            const auto blows = battle.Events<ShotHitTargetEvent>().size() + battle.Events<ShotMissTargetEvent>().size();
            EXPECT_EQ(struck, std::ssize(foe.blows));
            EXPECT_EQ(std::ssize(foe.blows), static_cast<std::ptrdiff_t>(blows));
            if (!c.foeDies) EXPECT_EQ(blows, 2u);
        }
        EXPECT_LT(foe.model()->HitPoints, c.foeHitPoints);
    }
    // Only the weapon's own blow ends a kill with a finishing blow.
    const bool finishing =
        c.arms == Arms::CrushingBat && c.foeDies && std::string(c.presentation) == "SingleAttackAbilityBehaviour";
    EXPECT_EQ(user.finishingBlows, finishing ? 1 : 0);
    for (const auto& play : View().played) {
        // A finishing blow's victim falls without its own death, and is gone after 5 s.
        if (play.handler == "OnDie") EXPECT_EQ(play.wrapper->custominfo, finishing ? 5 : 0);
    }
}

const Case Cases[] = {
    {.name = "AShotThatWounds", .user = "Bishop", .ability = "RangedAttack"},
    {.name = "AShotThatKills", .user = "Bishop", .ability = "RangedAttack", .foeHitPoints = 5, .foeDies = true},
    {.name = "AKnifeThatKills",
     .user = "Ludmila",
     .ability = "MeleeAttack",
     .arms = Arms::Knife,
     .foeHitPoints = 5,
     .foeDies = true},
    {.name = "ACrushingKillEndsInAFinishingBlow",
     .user = "Brakeman",
     .ability = "MeleeAttack",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .foeDies = true},
    {.name = "APoisonedRoundFiredByItsOwnAnimation",
     .user = "Dozozura",
     .ability = "PoisonBullet",
     .presentation = "PoisonBulletAbilityBehaviour"},
    {.name = "AReload",
     .user = "Bishop",
     .ability = "Reload",
     .presentation = "ReloadAbilityBehaviour",
     .onTheFoe = false},
    {.name = "AShotWithoutAWeaponObjectStillStrikes",
     .user = "Bishop",
     .ability = "RangedAttack",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .foeDies = true},
    {.name = "AHandfulOfBulletsReloads",
     .user = "Bishop",
     .ability = "HandfulBullets",
     .presentation = "HandfulBulletsAbilityBehaviour",
     .onTheFoe = false,
     .granted = "HandfulBullets"},
    {.name = "ABarrageOverTheArea",
     .user = "VovevAvuvi",
     .ability = "Barrage",
     .presentation = "BarrageAbilityBehaviour",
     .targeted = false},
    {.name = "ABarrageThatKills",
     .user = "VovevAvuvi",
     .ability = "Barrage",
     .foeHitPoints = 5,
     .presentation = "BarrageAbilityBehaviour",
     .foeDies = true,
     .targeted = false},
    {.name = "SustainedFireShotByShot",
     .user = "Bishop",
     .ability = "SustainedFire",
     .presentation = "MultiAttackAbilityBehaviour",
     .granted = "SustainedFire"},
    {.name = "SustainedFireThatKills",
     .user = "Bishop",
     .ability = "SustainedFire",
     .foeHitPoints = 5,
     .presentation = "MultiAttackAbilityBehaviour",
     .foeDies = true,
     .granted = "SustainedFire"},
    {.name = "AHammerBlow",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .presentation = "HammerAbilityBehaviour"},
    {.name = "AHammerBlowThatKills",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .presentation = "HammerAbilityBehaviour",
     .foeDies = true},
    {.name = "AKnockoutPunch",
     .user = "Thug",
     .ability = "KnockoutPunch",
     .arms = Arms::CrushingBat,
     .presentation = "KnockoutPunchAbilityBehaviour"},
    {.name = "ADoublePunchThatKills",
     .user = "Ludmila",
     .ability = "DoublePunch",
     .arms = Arms::Knife,
     .foeHitPoints = 5,
     .presentation = "DoublePunchAbilityBehaviour",
     .foeDies = true},
    {.name = "ADoublePunch",
     .user = "Ludmila",
     .ability = "DoublePunch",
     .arms = Arms::Knife,
     .presentation = "DoublePunchAbilityBehaviour"},
    {.name = "ABlindingStrike",
     .user = "Mime",
     .ability = "BlindingStrike",
     .arms = Arms::Knife,
     .presentation = "BlindingStrikeAbilityBehaviour",
     .reels = false},
    {.name = "ASkullcrusherThatKills",
     .user = "Brakeman",
     .ability = "Skullcrusher",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .presentation = "SkullcrusherAbilityBehaviour",
     .foeDies = true},
};

using ShippedCheer = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedCheer, ACleanCriticalStrikeAfterAHandfulOfBulletsEndsInACheer) {
    const float frame = GetParam();
    const Case reload{.name = "Reload",
                      .user = "Bishop",
                      .ability = "HandfulBullets",
                      .onTheFoe = false,
                      .granted = "HandfulBullets"};
    const auto [userEntity, foeEntity] = Meet(reload);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    Use(reload, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    auto* handful = PresentationOf(user, reload);
    ASSERT_NE(handful, nullptr);
    ASSERT_EQ(handful->TypeName(), "HandfulBulletsAbilityBehaviour");
    EXPECT_EQ(std::ranges::count(user.completed, handful), 0);

    // The special bullets make the next shot a critical strike, and it cannot miss a foe next to the user.
    const Case shot{.name = "Shot", .user = "Bishop", .ability = "RangedAttack"};
    Use(shot, userEntity, foeEntity);
    ASSERT_FALSE(battle.Events<ShotCriticalStrikeTargetEvent>().empty());
    ASSERT_TRUE(battle.Events<ShotMissTargetEvent>().empty());
    EXPECT_LT(fixture.PlayOut(frame, 200), 200) << "the cheer never ended";
    // The cheer took the ability's own animation, played to its end and reported it.
    const auto* animator = user.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller(), handful->_controller);
    EXPECT_EQ(std::ranges::count(user.completed, handful), 1);
    EXPECT_FALSE(user.IsBusy());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedCheer, ::testing::Values(1.0f / 30, 0.25f));

using ShippedAvenger = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedAvenger, StrikesBackBeforeItsDeathPlays) {
    const float frame = GetParam();
    auto sheriffEntity = battle.Spawn(ShippedPlaycard("Sheriff", TeamId::Team2, {10, 12}));
    auto bishopEntity = battle.Spawn(ShippedPlaycard("Bishop", TeamId::Team1, {10, 10}));
    battle.Start();
    sheriffEntity.Health()->HitPoints = 5;
    StandInFighter& sheriff = Show(sheriffEntity, Arms::Gun, true);
    StandInFighter& bishop = Show(bishopEntity, Arms::Gun, false);
    UseTargetedAbilityCommand shot(bishopEntity.Id(), "RangedAttack", sheriffEntity.Id());
    ASSERT_EQ(battle.Refusals(shot), std::vector<std::string>());
    battle.Run(shot);
    const auto uses = battle.Events<AbilityIsUsedEvent>();
    ASSERT_EQ(std::ranges::count(uses, Text("Revenge"), &AbilityIsUsedEvent::AbilityTemplateId), 1);
    Publish(std::make_shared<UseTargetedAbilityCommand>(shot));

    // Struck, the sheriff stands until its own shot has hit.
    for (int frames = 0; frames < 200 && !sheriff.dead; ++frames) fixture.engine.Step(1, frame);
    EXPECT_TRUE(std::ranges::any_of(bishop.blows, [](const auto& blow) { return !blow.dodged; }));
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_EQ(sheriff.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    EXPECT_FALSE(bishop.IsBusy());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedAvenger, ::testing::Values(1.0f / 30, 0.25f));

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, float>>& info) {
    const auto& [c, frame] = info.param;
    return std::string(c.name) + (frame > 0.1f ? "_At4Fps" : "_At30Fps");
}

INSTANTIATE_TEST_SUITE_P(Shipped, Presentations,
                         ::testing::Combine(::testing::ValuesIn(Cases), ::testing::Values(1.0f / 30, 0.25f)), CaseName);

/// The same uses shown by the fighters that the view spawns: the shipped figures, with their presentations loaded by
/// their ability managers; only the weapon in the hand stands in for the drawn one.
using ShippedFigures = ShippedBattle<::testing::TestWithParam<std::tuple<Case, float>>>;

TEST_P(ShippedFigures, PlayToTheEndAndFreeTheUser) {
    const auto& [c, frame] = GetParam();
    for (int layer = 8; const char* name : {"World", "DynamicObjects", "Characters", "RaycastGround"}) {
        engine::Layers::Name(layer++, name);
    }
    auto grid = std::make_shared<GridComponent>();
    grid->Width = grid->Height = 30;
    grid->Cells = Shared<CellGrid>(CellGrid(30, std::vector(30, CellState::Clear)));
    View().gridData = Shared<GridComponent>(grid);
    WorldSpawner spawner(View(), View().GetNode(), battle.Services, TeamId::Team1);

    const auto [userEntity, foeEntity] = Meet(c);
    const auto spawn = [&](const BattleEntity& entity, TeamId team) -> Character& {
        const auto made = spawner.SpawnPlaycard(entity, team, entity.Position()->ToPoint());
        for (int f = 0; f < 100 && !made.IsDone(); ++f) fixture.engine.Step(1, 1.0f / 30);
        auto* character = made.IsDone() ? dynamic_cast<Character*>(made.Result().Get()) : nullptr;
        if (!character) throw std::runtime_error("the shipped fighter was not made");
        return *character;
    };
    Character& user = spawn(userEntity, TeamId::Team1);
    Character& foe = spawn(foeEntity, TeamId::Team2);
    StandInWeapon* weapon = nullptr;
    if (c.arms != Arms::None) {
        weapon = &engine::Node::Create("Weapon", &user.GetNode()).AddComponent<StandInWeapon>();
        weapon->crushing = c.arms == Arms::CrushingBat;
        user.SetWeapon(weapon);
        user.GetNode().AddComponent<ShotRelay>().weapon = weapon;
    }
    const auto inHands = [&user] {
        std::vector<std::string> held;
        for (const auto& hand : {user.holders()->RightHand, user.holders()->LeftHand}) {
            for (const engine::Node* child : hand->Children()) held.push_back(child->Name());
        }
        return held;
    };
    const std::vector<std::string> heldBefore = inHands();
    std::vector<IAbilityBehaviour*> completed;
    user.OnActionCompleteCallback.Connect(
        View(), [&completed](ICharacter*, IAbilityBehaviour* ability) { completed.push_back(ability); });

    Use(c, userEntity, foeEntity);

    const int limit = static_cast<int>(30 / frame);
    EXPECT_LT(fixture.PlayOut(frame, limit), limit) << "the sequence never ended";
    EXPECT_EQ(Queue().LinkCount(0), 0);

    BaseAbilityBehaviour* shown = PresentationOf(user, c);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), c.presentation);
    EXPECT_EQ(std::ranges::count(completed, c.onTheFoe ? shown : nullptr), 1);
    EXPECT_FALSE(user.IsBusy());
    if (weapon) EXPECT_TRUE(weapon->visible);
    // No prop of the use is left in a hand or on the map.
    if (const auto* signature = dynamic_cast<const SignatureAbilityBehaviour*>(shown)) {
        EXPECT_EQ(signature->Prop(), nullptr);
    }
    EXPECT_EQ(inHands(), heldBefore);
    EXPECT_EQ(foe.IsDead(), c.foeDies);
    EXPECT_EQ(View().CountOf("OnDie"), c.foeDies ? 1 : 0);
    if (c.onTheFoe) EXPECT_LT(foe.model()->HitPoints, c.foeHitPoints);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFigures,
                         ::testing::Combine(::testing::ValuesIn(Cases), ::testing::Values(1.0f / 30, 0.25f)), CaseName);

}  // namespace
}  // namespace scorvex::test
