/*
 * Runs the battle view's spawner against a small battle and checks which figures, weapons and
 * placed objects it makes, refreshes or refuses. The fixture puts hand-built nodes into the
 * spawner's template cache, under the paths that the game data names, so a spawn finds its look
 * there. A test then places entities, starts the battle, runs `OnInitializeWorld` and reads the
 * result back through the view by entity id. The fakes record the calls they get, and template
 * loads can be held back to stop a spawn halfway.
 */
#include "client/battle/view/world_spawner.h"

#include <gtest/gtest.h>

#include "base/failures.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/core/battle_assets.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "engine/scene/fields.h"
#include "engine/tasks/task.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/stub_entities.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {

/// A fighter that notes what the view asked of it.
class FakeFigure final : public Character {
public:
    static const RecordType& Table();

    // Counted before the base runs, so an update that throws partway still counts.
    void UpdateData(const std::optional<BattleEntity>& data) override {
        ++updates;
        Character::UpdateData(data);
    }
    // Keeps only the latest flag: true after the first spawn, false once a rebuild has placed the
    // figure again. Read it before the next placement.
    void SetPositionOrtho(engine::Vec3 ortho, bool isFirst) override {
        Character::SetPositionOrtho(ortho, isFirst);
        first = isFirst;
    }
    void SetCurrentAbility(const std::string& id) override { current = id; }
    // With `animated` off the figure seems to have lost its animation, which makes a rebuild
    // throw.
    CharacterAnimation* characterAnimation() const override {
        return animated ? Character::characterAnimation() : nullptr;
    }
    /// Counts the weapons put on again: the refresh of a rebuild.
    void SetWeapon(IWeapon* weapon) override {
        // Compared before the base call takes the new weapon; afterwards the first arming would
        // count too. Taking a weapon away, with null, never counts.
        if (weapon && weapon == Weapon()) ++controllers;
        Character::SetWeapon(weapon);
    }

    engine::Vec3 position() const { return orthoPosition(); }
    bool first = false, animated = true;
    int controllers = 0, updates = 0;
    std::string current;
};

class FakeWeapon final : public StubWeapon {
public:
    static const RecordType& Table();

    engine::Vec3 PivotOffset() const override { return Offset; }
    engine::Vec3 PivotRotation() const override { return Angles; }
    // Static, because the spawner arms a copy of the template that a test cannot reach beforehand.
    // The values outlast a test, so whoever sets them must clear them.
    static inline engine::Vec3 Offset{}, Angles{};
};

SCORVEX_COMPONENT(FakeFigure, Character)
SCORVEX_COMPONENT(FakeWeapon, IWeapon)

namespace {

// `LooksWith` searches this text literally, so a change of spacing or wording here must be matched
// in the fixtures that call it.
constexpr std::string_view Looks = R"(
WeaponPrefab: {Id: Pistol, FullPath: Battle/Weapons/Pistol}
PlaycardSkinTemplate: {Id: FighterSkin, IsDefault: true, Prefab: {FullPath: Battle/Characters/IvanDefaultSkin}}
WeaponTemplate:
  - {Id: Pistol, Type: Pistol, DamageHitPoints: 20, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 5,
     MagazineSize: 6, GrantedAbilities: RangedAttack, Prefab: Pistol}
)";

/// A spawner whose loads can be held back, until `Release`.
class HeldSpawner final : public WorldSpawner {
public:
    using WorldSpawner::WorldSpawner;

    bool hold = false;
    // The list is emptied into a temporary before anything resumes, so a load that waits again
    // joins the fresh list and not the one being walked. `hold` stays as it is: while it is true,
    // later loads still wait.
    void Release() {
        for (auto& waiting : std::exchange(waiting_, {})) waiting.TrySetResult();
    }

protected:
    // `hold` is read once, on entry; clearing it later does not free a load already waiting, only
    // `Release` does. The name is taken by value so that it survives the wait.
    engine::Task<engine::Handle<engine::Node>> LoadTemplate(std::string name) override {
        if (hold) {
            engine::CompletionSource<> gate;
            waiting_.push_back(gate);
            co_await gate.AsTask();
        }
        co_return co_await WorldSpawner::LoadTemplate(std::move(name));
    }

private:
    std::vector<engine::CompletionSource<>> waiting_;
};

struct Spawning : ::testing::Test {
    Spawning() : Spawning(Looks) {}
    // Derived fixtures pass a temporary string, which dies once this base is built, so nothing
    // here may keep the view itself.
    explicit Spawning(std::string_view looks) : battle{looks} {
        figure = &engine::Node::Create("Figure");
        figure->AddComponent<CharacterAnimation>();
        figure->AddComponent<BodyHolders>();
        figure->AddComponent<FakeFigure>();
        pistol = &engine::Node::Create("Pistol");
        pistol->AddComponent<FakeWeapon>();
        figure->SetActive(false);
        pistol->SetActive(false);
        spawner =
            std::make_unique<HeldSpawner>(fixture.View(), fixture.View().GetNode(), battle.Services, TeamId::Team1);
        // Keys must equal the full path in the data. The skin's is written out; the weapon's is
        // looked up and comes to "Battle/Weapons/Pistol". Erasing a key is how a test makes a look
        // unavailable.
        spawner->cachedTemplates["Battle/Characters/IvanDefaultSkin"] = figure;
        spawner->cachedTemplates[TacticalGameInstanceExtend::GetWeaponPrefabPath(battle.Data(), "Pistol")] = pistol;
    }
    ~Spawning() override {
        // The spawner goes before the nodes its cache refers to. A test may already have reset it;
        // a second reset does nothing.
        spawner.reset();
        figure->DestroyNow();
        pistol->DestroyNow();
    }

    // Null both when the view has no entity with this id and when the entity is no `FakeFigure`.
    FakeFigure* FigureOf(std::int32_t id) const { return dynamic_cast<FakeFigure*>(fixture.View().GetEntityByID(id)); }

    // The spawner is built from the view and the battle's services, so it is declared last and
    // destroyed first.
    Battle battle;
    ViewFixture fixture;
    engine::Node* figure = nullptr;
    engine::Node* pistol = nullptr;
    std::unique_ptr<HeldSpawner> spawner;
};

TEST_F(Spawning, MakesEveryPlaycardOnceAndRefreshesItOnARebuild) {
    const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    const auto thug = battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.Start();

    spawner->OnInitializeWorld().Result();
    ASSERT_TRUE(spawner->IsAllSpawned);
    EXPECT_FALSE(spawner->isInitializeInProcess);
    FakeFigure* mine = FigureOf(hero.Id());
    FakeFigure* theirs = FigureOf(thug.Id());
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->GetNode().Name(), "Figure Team1 " + std::to_string(hero.Id()));
    // Enemy is meant relative to Team1, the team the fixture gave the spawner.
    EXPECT_FALSE(mine->model()->IsEnemy);
    EXPECT_TRUE(theirs->model()->IsEnemy);
    // Cell {1, 2} becomes {2, 0, 1}: the second cell number goes to X, the first to Z, and the
    // height is 0.
    EXPECT_EQ(mine->position(), (engine::Vec3{2, 0, 1}));
    EXPECT_TRUE(mine->first);
    ASSERT_NE(mine->Weapon(), nullptr);
    EXPECT_EQ(dynamic_cast<FakeWeapon*>(mine->Weapon())->templateId, "Pistol");
    EXPECT_EQ(mine->current, "RangedAttack");

    spawner->OnInitializeWorld().Result();
    EXPECT_EQ(FigureOf(hero.Id()), mine) << "a rebuild refreshes the figure it has";
    // The second pass places the same figure again, now not as a first placement, and puts its
    // weapon on once more. The view still counts two entities, not four.
    EXPECT_FALSE(mine->first);
    EXPECT_EQ(mine->controllers, 1);
    EXPECT_EQ(fixture.View().allEntities.Count(), 2u);
}

TEST_F(Spawning, AFighterGetsItsPanelBeforeItsDataFillsIt) {
    const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.Start();
    // Each call of the hook notes how many updates its figure has had so far. Two zeros mean one
    // panel for each fighter, made before any data; the count of 1 afterwards shows that the data
    // did follow.
    std::vector<int> updatesBeforePanel;
    spawner->MakeHUD = [&](IDynamicObject& entity, bool visible) {
        EXPECT_TRUE(visible);
        EXPECT_NE(entity.model(), nullptr);
        updatesBeforePanel.push_back(dynamic_cast<FakeFigure&>(entity).updates);
    };
    spawner->OnInitializeWorld().Result();
    EXPECT_EQ(updatesBeforePanel, (std::vector<int>{0, 0}));
    ASSERT_NE(FigureOf(hero.Id()), nullptr);
    EXPECT_EQ(FigureOf(hero.Id())->updates, 1);
}

TEST_F(Spawning, TheWeaponSitsInTheRightHandShiftedInTheWorldsAxesAndTurnedBeyondTheHand) {
    // Added to the template before the spawn, so each figure copied from it has a hand of its own.
    engine::Node& hand = engine::Node::Create("Hand", figure);
    hand.SetLocalPosition({0, 1, 0});
    hand.SetLocalRotation(engine::Quat::AngleAxis(90, {0, 0, 1}));
    figure->GetComponent<BodyHolders>()->RightHand = &hand;
    FakeWeapon::Offset = {0.5f, 0, 0};
    FakeWeapon::Angles = {0, 90, 0};
    const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.Start();

    spawner->OnInitializeWorld().Result();
    // Cleared before the first ASSERT, which could leave the test early and pass these values on
    // to the next one.
    FakeWeapon::Offset = FakeWeapon::Angles = {};
    FakeFigure* mine = FigureOf(hero.Id());
    ASSERT_TRUE(mine && mine->Weapon());
    const engine::Node& held = mine->Weapon()->GetNode();
    ASSERT_EQ(held.Parent(), mine->holders()->RightHand.Get());
    // Armed while the figure still stood unturned: the world's +X is the hand's -Y, the hand being turned about Z.
    EXPECT_NEAR(held.LocalPosition().X, 0, 1e-4f);
    // The offset of 0.5 along the world's X thus reads as (0, -0.5, 0) in the hand's axes.
    EXPECT_NEAR(held.LocalPosition().Y, -0.5f, 1e-4f);
    EXPECT_NEAR(held.LocalPosition().Z, 0, 1e-4f);
    // A quarter turn about Y takes +Z to +X, so the local rotation holds the weapon's own 90
    // degrees and nothing of the hand's turn.
    const engine::Vec3 forward = held.LocalRotation() * engine::Vec3{0, 0, 1};
    EXPECT_NEAR(forward.X, 1, 1e-4f) << "the weapon's own angles turn it on from the hand";
    EXPECT_NEAR(forward.Z, 0, 1e-4f);
}

TEST_F(Spawning, AFailedPlaycardKeepsTheLoadingWaitingAndAFailedRebuildCanBeRetried) {
    const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    const auto thug = battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.Start();
    // A look that cannot be loaded does not throw: the run ends normally and only `IsAllSpawned`
    // tells. With the template back, the next run makes the figure.
    spawner->cachedTemplates.erase("Battle/Characters/IvanDefaultSkin");

    spawner->OnInitializeWorld().Result();
    EXPECT_FALSE(spawner->IsAllSpawned) << "the figure could not be made";

    spawner->cachedTemplates["Battle/Characters/IvanDefaultSkin"] = figure;
    spawner->OnInitializeWorld().Result();
    ASSERT_TRUE(spawner->IsAllSpawned);

    // The figure exists by now, so this run refreshes it and trips over the missing animation.
    // Unlike a failed load, that throws.
    FigureOf(hero.Id())->animated = false;
    EXPECT_ANY_THROW(spawner->OnInitializeWorld().Result());
    EXPECT_FALSE(spawner->isInitializeInProcess) << "a failed rebuild must not block the next";
    FigureOf(hero.Id())->animated = true;
    spawner->OnInitializeWorld().Result();
    EXPECT_TRUE(spawner->IsAllSpawned);
}

TEST_F(Spawning, AFigureWithoutAWeaponObjectStrikesAndTakesBlowsByDefault) {
    const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    const auto thug = battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.Start();
    // Only the weapon's look is taken away, so the figure is still made, unarmed, and the attack
    // and damage types fall back to their defaults.
    spawner->cachedTemplates.erase(TacticalGameInstanceExtend::GetWeaponPrefabPath(battle.Data(), "Pistol"));

    spawner->OnInitializeWorld().Result();
    FakeFigure* mine = FigureOf(hero.Id());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->Weapon(), nullptr);
    EXPECT_EQ(DamageTypeOf(*mine), DamageType::SingleHit);
    EXPECT_EQ(AttackTypeOf(*mine), AttackType::Attack1);

    spawner->OnInitializeWorld().Result();
    EXPECT_TRUE(spawner->IsAllSpawned) << "the refresh skips the weapon";
    EXPECT_EQ(mine->controllers, 0);
}

// Swaps the first match only. If `from` is not in the text, `replace` throws `std::out_of_range`,
// so a fixture that no longer fits the data fails at once.
std::string LooksWith(std::string_view from, std::string_view to) {
    std::string looks(Looks);
    looks.replace(looks.find(from), from.size(), to);
    return looks;
}

/// The fighter's own skin is known, but its template has no default one.
struct NoDefaultSkin : Spawning {
    NoDefaultSkin() : Spawning(LooksWith("IsDefault: true", "IsDefault: false")) {}
};

/// The fighter's skin names no look.
struct NoSkinLook : Spawning {
    // Cutting from the comma on leaves {Id: FighterSkin, IsDefault: true}, which is still well
    // formed.
    NoSkinLook() : Spawning(LooksWith(", Prefab: {FullPath: Battle/Characters/IvanDefaultSkin}", "")) {}
};

TEST_F(NoDefaultSkin, FailsTheRebuildThoughTheFightersOwnSkinIsKnown) {
    const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.Start();

    // A missing default skin throws, whereas a skin without a look is merely logged.
    EXPECT_THROW(spawner->OnInitializeWorld().Result(), InvalidOperationException);
    EXPECT_EQ(FigureOf(hero.Id()), nullptr);
    EXPECT_FALSE(spawner->isInitializeInProcess);
}

TEST_F(NoSkinLook, IsLoggedAsAMissingPrefabAndMakesNoFigure) {
    const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.Start();
    GameLogManager& logs = GameLogManager::Default();
    const LogLevel level = logs.GetLogLevel(LogGroup::TacticalView);
    logs.SetLogLevel(LogGroup::TacticalView, LogLevel::Errors);
    // The log is shared and may already hold text, so only what lies beyond this length belongs to
    // the run.
    const std::size_t before = MemoryLogs::Contents().size();

    spawner->OnInitializeWorld().Result();
    logs.SetLogLevel(LogGroup::TacticalView, level);
    const std::string logged = MemoryLogs::Contents().substr(before);
    EXPECT_NE(logged.find("prefab is null"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("PrefabName is empty"), std::string::npos) << logged;
    EXPECT_EQ(FigureOf(hero.Id()), nullptr);
}

constexpr std::string_view PlacedStuff = R"(
StuffTemplate:
  - {Id: Crate, HitPoints: 5}
  - {Id: C4Charge, HitPoints: 1}
  - {Id: PersonnelMine, HitPoints: 1}
  - {Id: Springtrap, HitPoints: 1}
)";

/// Charges, mines and traps beside a plain crate; `without` names one that the data lacks.
struct StuffLooks : Spawning {
    explicit StuffLooks(std::string_view without = "") : Spawning(std::string(Looks) + LooksOfStuff(without)) {}
    static std::string LooksOfStuff(std::string_view without) {
        std::string stuff(PlacedStuff);
        // Erases from the named entry to the end of the text, not just its line. "Springtrap"
        // stands last and so goes alone; "Crate" would take all four with it.
        if (!without.empty()) stuff.erase(stuff.find("  - {Id: " + std::string(without)));
        return stuff;
    }
};

struct NoSpringtrap : StuffLooks {
    NoSpringtrap() : StuffLooks("Springtrap") {}
};

TEST_F(StuffLooks, OnlyChargesMinesAndTrapsAreHiddenFromTheEnemy) {
    const std::pair<const char*, bool> cases[] = {
        {"Crate", false}, {"C4Charge", true}, {"PersonnelMine", true}, {"Springtrap", true}};
    int column = 0;
    for (const auto& [templateId, invisible] : cases) {
        // The counter gives each object a cell of its own, from {0, 3} to {3, 3}. They belong to
        // Team2, the spawner's enemy.
        const BattleEntity placed = battle.SpawnStuff(templateId, {column++, 3}, TeamId::Team2);
        EXPECT_EQ(spawner->IsInvisibleStuff(placed), invisible) << templateId;
    }
}

TEST_F(NoSpringtrap, FailsForDataThatLacksOneOfThem) {
    const BattleEntity crate = battle.SpawnStuff("Crate", {1, 3}, TeamId::Team2);
    // Asking about a plain crate fails as well, so the check needs the trap's template whatever
    // object it is asked about.
    EXPECT_ANY_THROW(spawner->IsInvisibleStuff(crate));
}

/// A crate with a look of its own, beside the fighters' looks.
struct BrokenLooks : Spawning {
    BrokenLooks()
        : Spawning(std::string(Looks) +
                   "StuffTemplate:\n  - {Id: Crate, HitPoints: 5, Prefab: {FullPath: Battle/Stuff/Crate}}\n"
                   "  - {Id: Box, HitPoints: 5}\n") {}
};

TEST_F(BrokenLooks, ALookWithoutTheComponentItMustCarryFailsTheRebuild) {
    battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.SpawnStuff("Crate", {3, 3}, TeamId::Team1);
    battle.Start();
    engine::Node& bare = engine::Node::Create("Bare");
    bare.SetActive(false);
    // Each path comes with the node to put back afterwards. The fighters' look must be whole again
    // before the crate's turn, or the second failure would still be theirs; the crate comes last
    // and needs nothing restored.
    const std::pair<std::string, engine::Node*> cases[] = {{"Battle/Characters/IvanDefaultSkin", figure},
                                                           {"Battle/Stuff/Crate", nullptr}};
    for (const auto& [look, sound] : cases) {
        spawner->cachedTemplates[look] = &bare;
        EXPECT_THROW(spawner->OnInitializeWorld().Result(), NullReferenceException) << look;
        EXPECT_FALSE(spawner->isInitializeInProcess) << look;
        if (sound) spawner->cachedTemplates[look] = sound;
    }
    bare.DestroyNow();
}

TEST_F(BrokenLooks, APlacedObjectWhoseTemplateNamesNoLookFailsTheRebuild) {
    battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.SpawnStuff("Box", {3, 3}, TeamId::Team1);
    battle.Start();
    // A placed object without a look throws, while a fighter without one is logged and skipped.
    EXPECT_ANY_THROW(spawner->OnInitializeWorld().Result());
    EXPECT_FALSE(spawner->isInitializeInProcess);
}

TEST_F(Spawning, OneIdGetsOneObjectAndSpawnsInFlightEndWithTheSpawner) {
    const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}});
    const auto thug = battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.Start();
    spawner->hold = true;

    // Stops at the gate inside `LoadTemplate`, with the hero's id already taken but no figure
    // made.
    const auto first = spawner->SpawnPlaycard(hero, TeamId::Team1, hero.Cell());
    const auto second = spawner->SpawnPlaycard(hero, TeamId::Team1, hero.Cell());
    ASSERT_TRUE(second.IsDone()) << "the id is taken while the first waits";
    EXPECT_EQ(second.Result(), nullptr);
    // Cleared before the release, so that further loads of the resumed spawn do not wait at a new
    // gate.
    spawner->hold = false;
    spawner->Release();
    ASSERT_TRUE(first.IsDone());
    EXPECT_NE(first.Result(), nullptr);
    EXPECT_EQ(fixture.View().GetNode().Children().size(), 1u);

    spawner->hold = true;
    const auto pending = spawner->SpawnPlaycard(thug, TeamId::Team2, thug.Cell());
    // Destroys the spawner with the thug's load still waiting. The spawn must not succeed, and the
    // view keeps just the hero's node.
    spawner.reset();
    EXPECT_FALSE(pending.Status() == engine::TaskStatus::Succeeded);
    EXPECT_EQ(fixture.View().GetEntityByID(thug.Id()), nullptr);
    EXPECT_EQ(fixture.View().GetNode().Children().size(), 1u) << "nothing is made after the view has gone";
}

}  // namespace

}  // namespace scorvex::test
