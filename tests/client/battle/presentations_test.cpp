// Ability presentations played headless: real uses of the shipped abilities in a battle of the rules, their events
// queued as the battle room publishes them, each entity's presentations loaded from the shipped templates, and
// stand-in figures and weapons in place of the drawn ones.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/class_name.h"
#include "client/app/application.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/barrage_ability_behaviour.h"
#include "client/battle/presentations/bombardment_ability_behaviour.h"
#include "client/battle/presentations/flame_thrower_ability_behaviour.h"
#include "client/battle/presentations/grenade_ability_behaviour.h"
#include "client/battle/presentations/insecticide_ability_behaviour.h"
#include "client/battle/presentations/rpg_ability_behaviour.h"
#include "client/battle/presentations/shocker_ability_behaviour.h"
#include "client/battle/presentations/signature/relocations.h"
#include "client/battle/presentations/signature/signature_behaviour.h"
#include "client/battle/presentations/signature/target_reactions.h"
#include "client/battle/presentations/signature/vanishings.h"
#include "client/battle/presentations/single_attack_ability_behaviour.h"
#include "client/battle/view/world_spawner.h"
#include "client/ui/scene/geometry.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/world/renderer.h"
#include "engine/world/shapes.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"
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
    BodyHolders* holders() const override { return GetComponent<BodyHolders>(); }
    /// Where it stands in the view, as a figure does.
    engine::Vec3 GetLocalPosition() const override { return TileMath().OrthoToUnit(at); }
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
        inAbilityAnimation = true;
    }
    void RestoreWeaponController(const std::string&, std::int32_t) override { inAbilityAnimation = false; }
    /// Whether an ability's animation has taken the place of its weapon's.
    bool inAbilityAnimation = false;
    void SetTrigger(const std::string& name) override {
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(name);
    }
    void SetInteger(const std::string& name, std::int32_t value) override {
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetInteger(name, value);
    }
    void PlayFinishingAnimation() override {
        ++finishingBlows;
        StartRoutine(FinishingBlow());
    }

    bool melee = false;
    /// The body's drawing, when a use changes how it draws.
    engine::Handle<engine::Renderer> body;
    engine::Renderer* Renderer() const override { return body.Get(); }

private:
    engine::Task<> FinishingBlow() {
        co_await engine::WaitSeconds(0.2f);
        GetNode().Send("OnStartFinishing");
        co_await engine::WaitSeconds(0.3f);
        GetNode().Send("OnFinishingAnimationComplete");
    }
};

/// A placed object that shows its own abilities through its manager.
class StandInStuff final : public StubDynamicObject {
public:
    static const RecordType& Table();

    AbilityManager* abilities() const override { return GetComponent<AbilityManager>(); }
    SequencePtr UseAbility(const WrapperPtr& e) override {
        used.push_back(e);
        AbilityManager* manager = abilities();
        return manager ? manager->Use(e) : std::make_shared<SequenceOfAction>();
    }
};

SCORVEX_COMPONENT(StandInWeapon, IWeapon)
SCORVEX_COMPONENT(StandInStuff, IDynamicObject)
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
    /// Whether it is aimed at the foe's cell rather than at the foe.
    bool onTheCell = false;
    /// Where the foe stands; the user stands at X 10, Y 10.
    Point foeAt{.X = 10, .Y = 11};
    /// The template that shows the ability in place of its own: for a presentation that no ability of the game
    /// names yet.
    const char* shownBy = nullptr;
    /// With `onTheCell`, aimed two cells beyond the foe, away from the user, at a cell that nothing stands on.
    bool beyondTheFoe = false;
    /// The foe, a playcard of the game.
    const char* foe = "Bruno";
    /// A placed object of the game beside the foe, which the ability strikes in the foe's place.
    const char* stuff = nullptr;
    /// The blast that follows a death, its ability on the placed object or else on the foe, and the class that
    /// presents it.
    const char* blast = nullptr;
    const char* blastPresentation = nullptr;
    /// The ability sets an object down on the cell, which comes into view at the moment of its animation.
    bool places = false;
    /// Its damage comes turns later: the foe only flinches now.
    bool strikesLater = false;
    /// Whether the struck foe plays its hit reaction.
    bool reels = true;
    /// The ability is cast on the user itself, by a targeted use if `targeted`; the foe is not touched.
    bool atItself = false;
    /// The ability is aimed at a friend beside the user; the foe is not touched.
    bool atAlly = false;
    /// Whether the ability takes hit points of the foe that it strikes; a gag only silences it.
    bool harms = true;
    /// Whether its look outlasts the use until later events of the battle: a blank cheque's cigar, a prank's balloons.
    bool outlastsTheUse = false;
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, float>>& info) {
    const auto& [c, frame] = info.param;
    return std::string(c.name) + (frame > 0.1f ? "_At4Fps" : "_At30Fps");
}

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
        node.SetLocalPosition(figure.GetLocalPosition());
        // Hands at the height of a figure's, for what it takes into them.
        auto& holders = node.AddComponent<BodyHolders>();
        holders.RightHand = &engine::Node::Create("RightHand", &node);
        holders.RightHand->SetLocalPosition({0.2f, 1.1f, 0.1f});
        holders.LeftHand = &engine::Node::Create("LeftHand", &node);
        holders.LeftHand->SetLocalPosition({-0.2f, 1.1f, 0.1f});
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

    /// The placed object of the case, with its presentations.
    StandInStuff& ShowStuff(const BattleEntity& entity) {
        engine::Node& node = engine::Node::Create(entity.TemplateId(), &View().GetNode());
        auto& object = node.AddComponent<StandInStuff>();
        object.at = Vector3Extend::From(entity.Position()->ToPoint());
        object.Initialize(&View());
        object.model()->UpdateData(entity);
        auto& manager = node.AddComponent<AbilityManager>();
        const engine::Task<> loading = manager.Initialize(std::nullopt);
        for (int frame = 0; frame < 100 && !loading.IsDone(); ++frame) fixture.engine.Step(1, 1.0f / 30);
        View().allEntities.Set(entity.Id(), engine::Handle<IDynamicObject>(&object));
        return object;
    }

    /// Gives the user's manager the case's own template for its ability, when the case names one.
    void ShowThrough(IDynamicObject& user, const Case& c) {
        AbilityManager* manager = user.abilities();
        if (!c.shownBy || !manager) return;
        const engine::Handle<engine::Node> prefab = engine::Assets::Current().LoadTemplate(c.shownBy);
        const auto* pattern = prefab ? prefab->GetComponent<BaseAbilityBehaviour>() : nullptr;
        ASSERT_NE(pattern, nullptr) << c.shownBy;
        BaseAbilityBehaviour& copy = manager->Copy(*pattern);
        copy.Initialize(manager->GetAbility(c.ability), AbilityType::Targeted);
        AbilityManager::Presentations presentations = manager->CustomAbilityBehaviour();
        // Ahead of the ability's own, so that it plays in its place.
        presentations.emplace(presentations.begin(), &copy);
        const engine::Task<> loading = manager->Initialize(std::move(presentations));
        for (int frame = 0; frame < 100 && !loading.IsDone(); ++frame) fixture.engine.Step(1, 1.0f / 30);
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
        auto foe = battle.Spawn(ShippedPlaycard(c.foe, TeamId::Team2, c.foeAt));
        if (c.stuff) stuff = battle.SpawnStuff(c.stuff, {11, 11});
        if (c.atAlly) ally = battle.Spawn(ShippedPlaycard("Bishop", TeamId::Team1, {10, 9}));
        battle.Start();
        // Ready, whatever warm-up it starts a battle with.
        if (const auto ability = user.GetAbility(c.ability)) ability->Cooldown = 0;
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
        if (!c.onTheFoe && !c.atItself && !c.atAlly) {
            // Something to reload.
            if (const auto magazine = user.WeaponMagazine()) magazine->ShotsLeft = 0;
        }
        const bool targeted = c.targeted && (c.onTheFoe || c.atItself || c.atAlly);
        const std::int32_t aimedAt = c.atItself ? user.Id() : c.atAlly ? ally->Id() : stuff ? stuff->Id() : foe.Id();
        const Point cell = foe.Position()->ToPoint() + (c.beyondTheFoe ? Point{.X = 0, .Y = 2} : Point{});
        const Shared<Command> use = c.onTheCell ? run(UseGroundAbilityCommand(user.Id(), c.ability, cell))
                                    : targeted  ? run(UseTargetedAbilityCommand(user.Id(), c.ability, aimedAt))
                                                : run(UseSelfAbilityCommand(user.Id(), c.ability));
        EXPECT_EQ(battle.Events<EntityHasDiedEvent>().size(), (c.foeDies ? 1u : 0u) + (stuff ? 1u : 0u));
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

    /// The presentation of the case's blast, on the placed object or on the foe, and whether its entity is dead.
    static BaseAbilityBehaviour* BlastOf(const IDynamicObject& entity, const Case& c) {
        return PresentationOf(entity, {.ability = c.blast});
    }

    FakeView& View() { return fixture.View(); }
    EventQueueHandler& Queue() { return fixture.Queue(); }

    Battle battle;
    std::optional<BattleEntity> stuff;
    ViewFixture fixture;
    /// The friend beside the user, when the case aims at one.
    std::optional<BattleEntity> ally;
};

using Presentations = ShippedBattle<::testing::TestWithParam<std::tuple<Case, float>>>;

TEST_P(Presentations, PlayToTheEndAndFreeTheUser) {
    const auto& [c, frame] = GetParam();
    const auto [userEntity, foeEntity] = Meet(c);
    StandInFighter& user = Show(userEntity, c.arms, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    StandInStuff* placed = stuff ? &ShowStuff(*stuff) : nullptr;
    if (ally) Show(*ally, Arms::Gun, false);
    ShowThrough(user, c);
    // What the figures hold before the use, such as the chain that a chain's look makes once and keeps.
    const auto held = [](const StandInFighter& figure) {
        std::vector<const engine::Node*> props;
        const BodyHolders* hands = figure.holders();
        for (const engine::Node* hand : {hands->RightHand.Get(), hands->LeftHand.Get()}) {
            if (hand) props.insert(props.end(), hand->Children().begin(), hand->Children().end());
        }
        return props;
    };
    const auto heldBefore = std::pair{held(user), held(foe)};
    // What the scene holds besides, on the map and free.
    const auto setDown = [this] {
        std::vector<const engine::Node*> nodes(View().GetNode().Children().begin(), View().GetNode().Children().end());
        nodes.insert(nodes.end(), engine::Scene::Current().Roots().begin(), engine::Scene::Current().Roots().end());
        return nodes;
    };
    const std::vector<const engine::Node*> setDownBefore = setDown();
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
    const IAbilityBehaviour* reporter = c.onTheFoe || c.atItself || c.atAlly ? shown : nullptr;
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
    if (placed) EXPECT_EQ(placed->deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), (c.foeDies ? 1 : 0) + (placed ? 1 : 0));
    if (c.blast) {
        const BaseAbilityBehaviour* blast = BlastOf(placed ? static_cast<IDynamicObject&>(*placed) : foe, c);
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->TypeName(), c.blastPresentation);
        EXPECT_FALSE(blast->ActivatedAbility());
    }
    // The object set down came once, at its moment, and its spawn never played on its own.
    EXPECT_EQ(View().spawnedStuff.size(), c.places ? 1u : 0u);
    EXPECT_EQ(View().CountOf("OnSpawnStuff"), 0);
    if (c.onTheFoe && !c.places) {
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
        if (c.harms && !c.strikesLater) EXPECT_LT(foe.model()->HitPoints, c.foeHitPoints);
    }
    // Every figure ends with the hit points and armour that the rules have.
    for (const auto& [figure, entity] : {std::pair{&user, userEntity}, std::pair{&foe, foeEntity}}) {
        SCOPED_TRACE(entity.TemplateId());
        EXPECT_EQ(figure->model()->HitPoints, entity.Health()->HitPoints);
        if (const auto armor = entity.Armor()) EXPECT_EQ(figure->model()->ArmorPoints, armor->ArmorPoints);
    }
    // Only the weapon's own blow ends a kill with a finishing blow.
    const bool finishing =
        c.arms == Arms::CrushingBat && c.foeDies && std::string(c.presentation) == "SingleAttackAbilityBehaviour";
    EXPECT_EQ(user.finishingBlows, finishing ? 1 : 0);
    for (const auto& play : View().played) {
        // A finishing blow's victim falls without its own death, and is gone after 5 s.
        if (play.handler == "OnDie") EXPECT_EQ(play.wrapper->custominfo, finishing ? 5 : 0);
    }
    // Once the use's timers have run and its marks have faded, nothing that it put into a hand is left there, and
    // nothing that it set down on the map or in the scene still shows.
    for (float passed = 0; passed < 16; passed += frame) fixture.engine.Step(1, frame);
    if (!c.outlastsTheUse) {
        EXPECT_EQ(held(user), heldBefore.first);
        EXPECT_EQ(held(foe), heldBefore.second);
        // The living are back at their weapons' animations.
        for (const StandInFighter* figure : {&user, &foe}) {
            if (!figure->IsDead()) EXPECT_FALSE(figure->inAbilityAnimation) << figure->GetNode().Name();
        }
        for (const engine::Node* node : setDown()) {
            if (std::ranges::find(setDownBefore, node) != setDownBefore.end()) continue;
            EXPECT_TRUE(node->GetComponentsInChildren<engine::Renderer>().empty()) << node->Name() << " still shows";
        }
    }
    if (const auto* signature = dynamic_cast<const SignatureAbilityBehaviour*>(shown)) {
        EXPECT_EQ(signature->Prop(), nullptr);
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
    {.name = "APoisonDartFiredByItsOwnAnimation",
     .user = "Nettle",
     .ability = "PoisonDart",
     .presentation = "PoisonDartAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 13}},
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
    {.name = "ARocketThatWounds",
     .user = "Bishop",
     .ability = "ItemRPG",
     .presentation = "RPGAbilityBehaviour",
     .granted = "ItemRPG",
     .onTheCell = true,
     .beyondTheFoe = true},
    {.name = "ARocketThatKills",
     .user = "Bishop",
     .ability = "ItemRPG",
     .foeHitPoints = 5,
     .presentation = "RPGAbilityBehaviour",
     .foeDies = true,
     .granted = "ItemRPG",
     .onTheCell = true,
     .beyondTheFoe = true},
    {.name = "AShotBarrelBlowsUpBesideTheFoe",
     .user = "Bishop",
     .ability = "RangedAttack",
     .stuff = "GasBarrel",
     .blast = "BarrelExplosion",
     .blastPresentation = "StuffExplodeBarrelAbility"},
    {.name = "ABarrelThatKills",
     .user = "Bishop",
     .ability = "RangedAttack",
     .foeHitPoints = 5,
     .foeDies = true,
     .stuff = "GasBarrel",
     .blast = "BarrelExplosion",
     .blastPresentation = "StuffExplodeBarrelAbility"},
    {.name = "AFoeThatDiesLetsGoItsLiquidNitrogen",
     .user = "Bishop",
     .ability = "RangedAttack",
     .foeHitPoints = 5,
     .foeDies = true,
     .foe = "Sundae",
     .blast = "LiquidNitrogen",
     .blastPresentation = "LiquidNitrogenAbilityBehaviour"},
    {.name = "AMineSetDown",
     .user = "Bishop",
     .ability = "ItemPlaceMine",
     .presentation = "MineAbilityBehaviour",
     .granted = "ItemPlaceMine",
     .onTheCell = true,
     .beyondTheFoe = true,
     .places = true},
    {.name = "ATrapSetDown",
     .user = "Bishop",
     .ability = "ItemPlaceTrap",
     .presentation = "TrapAbilityBehaviour",
     .granted = "ItemPlaceTrap",
     .onTheCell = true,
     .beyondTheFoe = true,
     .places = true},
    {.name = "AChargePlanted",
     .user = "Tinker",
     .ability = "PlantC4",
     .presentation = "PlantC4AbilityBehaviour",
     .onTheCell = true,
     .beyondTheFoe = true,
     .places = true},
    {.name = "ATimeBombStuckOnTheFoe",
     .user = "Bishop",
     .ability = "TicTacBomb",
     .presentation = "TicTacBombAbilityBehaviour",
     .granted = "TicTacBomb",
     .strikesLater = true},
    {.name = "ABombardmentCalledInByRadio",
     .user = "Bishop",
     .ability = "Bombardment",
     .foeHitPoints = 5,
     .presentation = "BombardmentAbilityBehaviour",
     .foeDies = true,
     .granted = "Bombardment",
     .onTheCell = true},
    {.name = "AFlamethrowerSweptOverTheArea",
     .user = "Bishop",
     .ability = "ItemFlamethrower",
     .foeHitPoints = 5,
     .presentation = "FlameThrowerAbilityBehaviour",
     .foeDies = true,
     .granted = "ItemFlamethrower",
     .onTheCell = true,
     .foeAt = {.X = 10, .Y = 12}},
    {.name = "InsecticideSprayedAround",
     .user = "Bishop",
     .ability = "Insecticide",
     .presentation = "InsecticideAbilityBehaviour",
     .granted = "Insecticide",
     .targeted = false},
    {.name = "AShockerHeldOutAtTheFoe",
     .user = "Bishop",
     .ability = "ItemTaser",
     .presentation = "ShockerAbilityBehaviiour",
     .granted = "ItemTaser"},
    {.name = "AGrenadeLauncherFiredAtTheFoe",
     .user = "Bishop",
     .ability = "PrimingCharge",
     .foeHitPoints = 5,
     .presentation = "GranadeLauncherAbilityBehaviour",
     .foeDies = true,
     .granted = "PrimingCharge",
     .shownBy = "Battle/Abilities/GrenadeLauncher"},
    {.name = "AGrenadeThrownAtTheFoesCell",
     .user = "Bishop",
     .ability = "ItemGrenadeF1",
     .foeHitPoints = 5,
     .presentation = "GrenadeAbilityBehaviour",
     .foeDies = true,
     .granted = "ItemGrenadeF1",
     .onTheCell = true,
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "AMolotovThrownAtTheFoesCell",
     .user = "Bishop",
     .ability = "ItemMolotovCocktail",
     .presentation = "MolotovAbilityBehaviour",
     .granted = "ItemMolotovCocktail",
     .onTheCell = true,
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "SelfImmolationBurnsAllAround",
     .user = "Bishop",
     .ability = "SelfImmolation",
     .presentation = "SelfImmolationAbilytiBehaviour",
     .granted = "SelfImmolation",
     .targeted = false},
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
    // A club set down for a blow at the knees, which no ability of the game names yet.
    {.name = "AKneeBreakerThatKills",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .presentation = "BreakKneesAbilityBehaviour",
     .foeDies = true,
     .shownBy = "Battle/Abilities/BreakKnees"},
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
    {.name = "ABlindingStrikeWithoutAWeaponObjectThatKills",
     .user = "Mime",
     .ability = "BlindingStrike",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "BlindingStrikeAbilityBehaviour",
     .foeDies = true,
     .reels = false},
    {.name = "ASkullcrusherThatKills",
     .user = "Brakeman",
     .ability = "Skullcrusher",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .presentation = "SkullcrusherAbilityBehaviour",
     .foeDies = true},
    {.name = "ASpikedCollar",
     .user = "Brakeman",
     .ability = "ReflectDamageTarget",
     .presentation = "SelfEmpowerAbilityBehaviour",
     .onTheFoe = false,
     .granted = "ReflectDamageTarget",
     .targeted = false,
     .atItself = true},
    {.name = "AHatPutOn",
     .user = "Sheriff",
     .ability = "SheriffBadge",
     .presentation = "SheriffAbilityBehaviour",
     .onTheFoe = false,
     .granted = "SheriffBadge",
     .targeted = false,
     .atItself = true},
    {.name = "APrayerForItself",
     .user = "Bishop",
     .ability = "Prayer",
     .presentation = "PrayerAbilityBehaviour",
     .onTheFoe = false,
     .atItself = true},
    {.name = "ABlankChequeForAFriend",
     .user = "Bishop",
     .ability = "CarteBlanche",
     .presentation = "CarteBlancheAbilityBehaviour",
     .onTheFoe = false,
     .granted = "CarteBlanche",
     .atAlly = true,
     .outlastsTheUse = true},
    {.name = "AGasCloudThatKills",
     .user = "Fumes",
     .ability = "AuntsRemedy",
     .foeHitPoints = 5,
     .presentation = "AugieTheAuntAbilityBehaviour",
     .foeDies = true,
     .granted = "AuntsRemedy",
     .targeted = false},
    {.name = "ARoundOnTheHouse",
     .user = "Croupier",
     .ability = "RoundOnTheHouse",
     .presentation = "BeerBarrelAbilityBehaviour",
     .onTheFoe = false,
     .granted = "RoundOnTheHouse",
     .targeted = false,
     .atItself = true},
    {.name = "ADroneStrikeThatKills",
     .user = "Tinker",
     .ability = "DroneStrike",
     .foeHitPoints = 5,
     .presentation = "GeekActiveAbilityBehaviour",
     .foeDies = true,
     .granted = "DroneStrike"},
    {.name = "ADragonDanceForAFriend",
     .user = "Noodle",
     .ability = "DragonDance",
     .arms = Arms::Knife,
     .presentation = "RozoruzOzeAbilityBehaviour",
     .onTheFoe = false,
     .granted = "DragonDance",
     .atAlly = true},
    {.name = "APoisonedDish",
     .user = "Noodle",
     .ability = "SeverePoisoning",
     .arms = Arms::Knife,
     .presentation = "SeverePoisoningAbilityBehaviour",
     .strikesLater = true},
    {.name = "ATrayThatKills",
     .user = "Bishop",
     .ability = "Dinner",
     .foeHitPoints = 5,
     .presentation = "DinnerAbilityBehaviour",
     .foeDies = true,
     .granted = "Dinner"},
    {.name = "DogsThatBite",
     .user = "Bishop",
     .ability = "RandomImmobility",
     .presentation = "RandomImmobilityAbilityBehaviour",
     .granted = "RandomImmobility",
     .targeted = false},
    {.name = "ALastLaughThatKills",
     .user = "Jester",
     .ability = "LastLaugh",
     .foeHitPoints = 5,
     .presentation = "LastSufferingAbilityBehaviour",
     .foeDies = true,
     .granted = "LastLaugh",
     .targeted = false},
    {.name = "ABlackMarketCrateThatKills",
     .user = "Vesper",
     .ability = "BlackMarketCrate",
     .foeHitPoints = 5,
     .presentation = "BlackmarketscoreAbilityBahaviour",
     .foeDies = true,
     .granted = "BlackMarketCrate",
     .targeted = false},
    {.name = "ABribe",
     .user = "Duchess",
     .ability = "Bribe",
     .presentation = "BribeAbilityBehaviour",
     .reels = false,
     .harms = false},
    {.name = "ACoffeeFlaskForAFriend",
     .user = "Bishop",
     .ability = "RefreshCooldown",
     .presentation = "AllyEmpowerAbilityBehaviour",
     .onTheFoe = false,
     .granted = "RefreshCooldown",
     .atAlly = true},
    {.name = "ABlessingOnAFriend",
     .user = "Bishop",
     .ability = "GodsBlessingShield",
     .presentation = "GodsBlessingAbilitiBehaviour",
     .onTheFoe = false,
     .granted = "GodsBlessingShield",
     .atAlly = true},
    {.name = "ABlessingOnItself",
     .user = "Bishop",
     .ability = "GodsBlessingShield",
     .presentation = "GodsBlessingAbilitiBehaviour",
     .onTheFoe = false,
     .granted = "GodsBlessingShield",
     .atItself = true},
    {.name = "ABloodLotus",
     .user = "Lotus",
     .ability = "BloodLotus",
     .arms = Arms::Knife,
     .presentation = "BloodLotusAbilityBehaviour"},
    {.name = "ADontTouchMeThatKills",
     .user = "Brakeman",
     .ability = "DontTouchMe",
     .arms = Arms::CrushingBat,
     .foeHitPoints = 5,
     .presentation = "DonttouchmeConyAbilityBehaviour",
     .foeDies = true,
     .granted = "DontTouchMe",
     .targeted = false},
    // Buffs and heals.
    {.name = "ArmourForTheWholeGang",
     .user = "President",
     .ability = "ArmorUp",
     .presentation = "ArmorUpAbilityBehaviour",
     .onTheFoe = false,
     .targeted = false,
     .atItself = true},
    {.name = "AToastWithAFriend",
     .user = "Croupier",
     .ability = "Toast",
     .presentation = "RozazAbilityBehaviour",
     .onTheFoe = false,
     .atAlly = true},
    // Without a partner, the owner raises its glass alone.
    {.name = "AToastAlone",
     .user = "SWAT",
     .ability = "ShieldWall",
     .presentation = "RozazAbilityBehaviour",
     .onTheFoe = false,
     .targeted = false,
     .shownBy = "Battle/Abilities/Rozaz",
     .atItself = true},
    {.name = "AFriendBoosted",
     .user = "Bishop",
     .ability = "UnlimitedAttack",
     .presentation = "AllyBoostAbilityBehaviour",
     .onTheFoe = false,
     .granted = "UnlimitedAttack",
     .atAlly = true},
    {.name = "FirstAidForAFriend",
     .user = "Bishop",
     .ability = "FirstAidEffect",
     .presentation = "InjecionAbilityBehaviour",
     .onTheFoe = false,
     .granted = "FirstAidEffect",
     .atAlly = true},
    {.name = "AStimulantForItself",
     .user = "Bishop",
     .ability = "ItemStimulant",
     .presentation = "InjecionAbilityBehaviour",
     .onTheFoe = false,
     .granted = "ItemStimulant",
     .targeted = false,
     .atItself = true},
    {.name = "IncenseForTheSquad",
     .user = "Bishop",
     .ability = "CallOldSpirits",
     .presentation = "BirdsofFlyAbilityBehaviour",
     .onTheFoe = false,
     .granted = "CallOldSpirits",
     .targeted = false,
     .atItself = true},
    {.name = "DoughnutsOnWatch",
     .user = "Pigzby",
     .ability = "DonutsOverwatch",
     .presentation = "DefensivePigzbyPositionAbilityBehaviour",
     .onTheFoe = false,
     .targeted = false,
     .atItself = true},
    {.name = "AShieldThatTurnsBlowsBack",
     .user = "Duchess",
     .ability = "MirrorShield",
     .presentation = "ReflectDamageTargetAbilitybehaviour",
     .onTheFoe = false,
     .atAlly = true},
    // Shots of the fighter's own gun.
    {.name = "AHolyBullet", .user = "Vesper", .ability = "HolyBullet", .presentation = "HolyBulletAbilityBehaviour"},
    {.name = "AHolyBulletThatKills",
     .user = "Vesper",
     .ability = "HolyBullet",
     .foeHitPoints = 5,
     .presentation = "HolyBulletAbilityBehaviour",
     .foeDies = true},
    {.name = "ADetonatingBullet",
     .user = "Crow",
     .ability = "DetonatingBullet",
     .presentation = "DetonatingBulletAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 14}},
    {.name = "ADetonatingBulletThatKills",
     .user = "Crow",
     .ability = "DetonatingBullet",
     .foeHitPoints = 5,
     .presentation = "DetonatingBulletAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 14}},
    {.name = "AHolyBulletWithoutAWeaponObjectThatKills",
     .user = "Vesper",
     .ability = "HolyBullet",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "HolyBulletAbilityBehaviour",
     .foeDies = true,
     .reels = false},
    {.name = "ADetonatingBulletWithoutAWeaponObjectThatKills",
     .user = "Crow",
     .ability = "DetonatingBullet",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "DetonatingBulletAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 14},
     .reels = false},
    // Aimed shots.
    {.name = "CuttingWings",
     .user = "Moth",
     .ability = "CuttingWings",
     .presentation = "CuttingWingsAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 14}},
    {.name = "CuttingWingsThatKill",
     .user = "Moth",
     .ability = "CuttingWings",
     .foeHitPoints = 5,
     .presentation = "CuttingWingsAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 14}},
    // Bursts.
    {.name = "AtGunpoint", .user = "Sheriff", .ability = "AtGunpoint", .presentation = "AtGunpointAbilityBehaviuor"},
    {.name = "AtGunpointThatKills",
     .user = "Sheriff",
     .ability = "AtGunpoint",
     .foeHitPoints = 5,
     .presentation = "AtGunpointAbilityBehaviuor",
     .foeDies = true},
    {.name = "TheWrathOfTheCartel",
     .user = "Valdoro",
     .ability = "WrathoftheCartel",
     .presentation = "WrathOfTheCartelAbilityBehaviour"},
    {.name = "TheWrathOfTheCartelThatKills",
     .user = "Valdoro",
     .ability = "WrathoftheCartel",
     .foeHitPoints = 5,
     .presentation = "WrathOfTheCartelAbilityBehaviour",
     .foeDies = true},
    {.name = "AFlareFiredOverAFriend",
     .user = "Bishop",
     .ability = "CombatSupport",
     .presentation = "CombatSupportAbilityBehaviour",
     .onTheFoe = false,
     .granted = "CombatSupport",
     .atAlly = true},
    {.name = "StunRoundsForTheSquad",
     .user = "Bishop",
     .ability = "TeamStunBullets",
     .presentation = "TeamStunBulletsAbilityBehaviour",
     .onTheFoe = false,
     .granted = "TeamStunBullets",
     .targeted = false,
     .atItself = true},
    {.name = "CoverFireOverTheFoes",
     .user = "Bishop",
     .ability = "CoverFire",
     .presentation = "CoverFireAbilityBehaviour",
     .onTheFoe = false,
     .granted = "CoverFire",
     .targeted = false,
     .atItself = true},
    {.name = "PlacesChangedWithAFriend",
     .user = "Bishop",
     .ability = "Castling",
     .presentation = "CastlingAbilityBehaviour",
     .onTheFoe = false,
     .granted = "Castling",
     .atAlly = true},
    {.name = "AWalkUpToAFriend",
     .user = "Bishop",
     .ability = "MoveToAllyDamageUp",
     .presentation = "ElPerroMoveToAllyAbilityBehaviour",
     .onTheFoe = false,
     .granted = "MoveToAllyDamageUp",
     .atAlly = true},
    {.name = "ASavageRush",
     .user = "Butler",
     .ability = "SavageRush",
     .arms = Arms::Knife,
     .presentation = "SavageRushAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "AFlockCalledUpOverTheFoe",
     .user = "Bishop",
     .ability = "PrimingCharge",
     .presentation = "BirdsofFlyAbilityBehaviour",
     .granted = "PrimingCharge",
     .shownBy = "Battle/Abilities/BirdsofFly"},
    {.name = "ALeapThatLandsWithAShock",
     .user = "Bishop",
     .ability = "MassDispell",
     .presentation = "LeapAbilityBehaviour",
     .onTheFoe = false,
     .granted = "MassDispell",
     .targeted = false,
     .shownBy = "Battle/Abilities/Leap",
     .atItself = true},
    {.name = "ASavageRushThatKills",
     .user = "Butler",
     .ability = "SavageRush",
     .arms = Arms::Knife,
     .foeHitPoints = 5,
     .presentation = "SavageRushAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 13}},
    // Thrown at the target, and finishers that the victim answers.
    {.name = "AChainRoundTheNeck",
     .user = "Machinegunner",
     .ability = "CaptureChain",
     .presentation = "ChainAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "AChainThatKills",
     .user = "Machinegunner",
     .ability = "CaptureChain",
     .foeHitPoints = 5,
     .presentation = "ChainAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 13}},
    {.name = "ASnowball",
     .user = "Sundae",
     .ability = "IceCream",
     .presentation = "IceCreamAbilityBehaviour",
     .foeAt = {.X = 10, .Y = 12},
     .reels = false},
    {.name = "ASnowballThatKills",
     .user = "Sundae",
     .ability = "IceCream",
     .foeHitPoints = 5,
     .presentation = "IceCreamAbilityBehaviour",
     .foeDies = true,
     .foeAt = {.X = 10, .Y = 12},
     .reels = false},
    {.name = "AThrownBladeThatKills",
     .user = "Bishop",
     .ability = "Gutting",
     .foeHitPoints = 5,
     .presentation = "GuttingAbilityBehaviour",
     .foeDies = true,
     .granted = "Gutting"},
    {.name = "AThrownBlade",
     .user = "Bishop",
     .ability = "Gutting",
     .presentation = "GuttingAbilityBehaviour",
     .granted = "Gutting"},
    {.name = "ARoundKick",
     .user = "Brawler",
     .ability = "RoundKick",
     .arms = Arms::None,
     .presentation = "RoundKickAbilityBehaviour",
     .targeted = false,
     // Where a stand-in, which does not spin, faces.
     .foeAt = {.X = 9, .Y = 10}},
    {.name = "ARoundKickThatKills",
     .user = "Brawler",
     .ability = "RoundKick",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "RoundKickAbilityBehaviour",
     .foeDies = true,
     .targeted = false,
     // Where a stand-in, which does not spin, faces.
     .foeAt = {.X = 9, .Y = 10}},
    // A foe that the swing never faces, as a stand-in that does not spin, still falls when the use ends.
    {.name = "ARoundKickThatKillsAFoeItMayNeverFace",
     .user = "Brawler",
     .ability = "RoundKick",
     .arms = Arms::None,
     .foeHitPoints = 5,
     .presentation = "RoundKickAbilityBehaviour",
     .foeDies = true,
     .targeted = false,
     .reels = false,
     .harms = false},
    {.name = "ACannibalBite",
     .user = "Gristle",
     .ability = "Cannibalism",
     .arms = Arms::None,
     .presentation = "CannibalismAbilityBehaviour",
     .reels = false},
    {.name = "ABearMaulingThatKills",
     .user = "Bishop",
     .ability = "PawsAndClaws",
     .foeHitPoints = 5,
     .presentation = "BearAttackAbilityBehaviour",
     .foeDies = true,
     .granted = "PawsAndClaws"},
    {.name = "ABearMauling",
     .user = "Bishop",
     .ability = "PawsAndClaws",
     .presentation = "BearAttackAbilityBehaviour",
     .granted = "PawsAndClaws"},
    // Marks that outlast the use.
    {.name = "AGag",
     .user = "Bishop",
     .ability = "Gag",
     .presentation = "ColombianNecktieAbilityBehaviour",
     .granted = "Gag",
     .foeAt = {.X = 10, .Y = 12},
     .reels = false,
     .harms = false},
    {.name = "AnEvasion",
     .user = "Bishop",
     .ability = "Evasion",
     .presentation = "EvasionAbilityBehaviour",
     .onTheFoe = false,
     .granted = "Evasion",
     .targeted = false,
     .atItself = true},
    // Taking cover after the plain look, which no ability of the game names yet.
    {.name = "TakingCover",
     .user = "Bishop",
     .ability = "Evasion",
     .presentation = "CautionAbilityBehaviour",
     .onTheFoe = false,
     .granted = "Evasion",
     .targeted = false,
     .shownBy = "Battle/Abilities/Caution",
     .atItself = true},
    // Looks that the battle undoes later, and a move of the owner's that plays after the look.
    {.name = "APrankThatCarriesTheFoeOff",
     .user = "Jester",
     .ability = "Prankster",
     .presentation = "PranksterAbilityBehaviour",
     .reels = false,
     .harms = false,
     .outlastsTheUse = true},
    {.name = "AGlitchingShot", .user = "Vizuv", .ability = "DisarmingShot", .presentation = "GlitchAbilityBehaviour"},
    {.name = "ATeleportPastTheFoe",
     .user = "Bishop",
     .ability = "Teleport",
     .presentation = "MasterLaoTeleportAbilityBehaviour",
     .granted = "Teleport",
     .onTheCell = true,
     .beyondTheFoe = true,
     .reels = false,
     .harms = false},
};

/// The one-off shots whose looks the table cannot tell apart; the frame.
using ShippedShots = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedShots, ARussianRouletteShowsItsLoserOnce) {
    const float frame = GetParam();
    // The rules' draw for this command picks the user: the one death is its own.
    const Case roulette{.name = "Roulette", .user = "Domino", .ability = "RussianRoulette", .foeDies = true};
    const auto [userEntity, foeEntity] = Meet(roulette);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    // The use plays on after its user fell, so that the shot at the target comes too.
    View().onApplyAbility = [this](const WrapperPtr& e) {
        IDynamicObject* shooter = View().GetEntityByID(e->sourceId);
        SequencePtr sequence = shooter ? shooter->UseAbility(e) : std::make_shared<SequenceOfAction>();
        sequence->SetEvent(e);
        return sequence;
    };
    Use(roulette, userEntity, foeEntity);

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    EXPECT_EQ(Queue().LinkCount(0), 0);
    // The shot at itself shows its loss and its fall; the shot at the target does not show them again.
    EXPECT_EQ(std::ranges::count_if(user.blows, [](const auto& blow) { return !blow.dodged; }), 1);
    EXPECT_EQ(user.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    EXPECT_EQ(foe.deaths, 0);
}

TEST_P(ShippedShots, AtGunpointTakesAThirdAShotAndTheArmourOnce) {
    const float frame = GetParam();
    const Case burst{.name = "Burst", .user = "Sheriff", .ability = "AtGunpoint"};
    const auto [userEntity, foeEntity] = Meet(burst);
    foeEntity.Entity().AddComponent(ArmorComponent{.MaxArmorPoints = 20, .ArmorPoints = 20});
    foeEntity.Refresh();
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    const std::int32_t hitPointsBefore = foe.model()->HitPoints;
    Use(burst, userEntity, foeEntity);
    const std::int32_t lost = foeEntity.Health()->HitPoints - hitPointsBefore;
    ASSERT_LT(lost, 0);
    ASSERT_LT(foeEntity.Armor()->ArmorPoints, 20);

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    // Three shots, the first two floating a third of the loss, rounded toward zero, and the last what is left, so
    // that the figure ends with the hit points that the rules have; the armour goes once.
    ASSERT_NE(lost % 3, 0) << "a loss that three does not divide shows what the last shot must make up";
    ASSERT_EQ(foe.blows.size(), 3u);
    EXPECT_EQ(foe.blows[0].damage, lost / 3);
    EXPECT_EQ(foe.blows[1].damage, lost / 3);
    EXPECT_EQ(foe.blows[2].damage, lost - 2 * (lost / 3));
    EXPECT_EQ(foe.model()->HitPoints, foeEntity.Health()->HitPoints);
    EXPECT_EQ(foe.model()->ArmorPoints, foeEntity.Armor()->ArmorPoints);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedShots, ::testing::Values(1.0f / 30, 0.25f));

/// The melee strikes that the table cannot tell apart; the frame.
using ShippedStrikes = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedStrikes, ADoublePunchStartsADeathThatNeitherOfItsBlowsShows) {
    const float frame = GetParam();
    // The friend beside the user stands in for a third entity that the command killed.
    const Case punch{.name = "Punch", .user = "Ludmila", .ability = "DoublePunch", .atAlly = true};
    const auto [userEntity, foeEntity] = Meet(punch);
    Show(userEntity, Arms::Knife, false);
    Show(foeEntity, Arms::Gun, true);
    StandInFighter& third = Show(*ally, Arms::Gun, false);
    UseTargetedAbilityCommand use(userEntity.Id(), "DoublePunch", foeEntity.Id());
    ASSERT_EQ(battle.Refusals(use), std::vector<std::string>());
    battle.Run(use);
    // Gathered after both blows, as an entry of its own that no blow's handler shows.
    std::vector<AnyOf<IEvent>> events = battle.AllEvents();
    const auto used = std::ranges::find_if(events, [](const AnyOf<IEvent>& e) { return e.As<AbilityIsUsedEvent>(); });
    ASSERT_NE(used, events.end());
    const IdentityRef ability = used->As<AbilityIsUsedEvent>()->Ability;
    const auto done =
        std::ranges::find_if(events, [](const AnyOf<IEvent>& e) { return e.As<AbilityHasBeenUsedEvent>(); });
    ASSERT_NE(done, events.end());
    events.insert(done, EntityHasDiedEvent{.Entity = ally->Identity(), .DamageSource = ability});
    Queue().OnCommandExecutedEvent(
        Executed(battle.Services, std::make_shared<UseTargetedAbilityCommand>(use), std::move(events)));

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    EXPECT_EQ(third.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedStrikes, ::testing::Values(1.0f / 30, 0.25f));

/// Uses cancelled while their prop is out, waiting on their animation; the frame.
using CancelledUses = ShippedBattle<::testing::TestWithParam<std::tuple<Case, float>>>;

TEST_P(CancelledUses, LetGoOfTheirWaitAndTheirPropAndStillEnd) {
    const auto& [c, frame] = GetParam();
    const auto [userEntity, foeEntity] = Meet(c);
    StandInFighter& user = Show(userEntity, c.arms, false);
    Show(foeEntity, Arms::Gun, true);
    ShowThrough(user, c);
    Use(c, userEntity, foeEntity);
    auto* shown = dynamic_cast<SignatureAbilityBehaviour*>(PresentationOf(user, c));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->TypeName(), c.presentation);

    const int limit = static_cast<int>(30 / frame);
    int frames = 0;
    for (; frames < limit && !shown->Prop(); ++frames) fixture.engine.Step(1, frame);
    ASSERT_NE(shown->Prop(), nullptr) << "the prop never came out";
    const engine::Handle<engine::Node> prop(shown->Prop());
    shown->Cancel();
    EXPECT_FALSE(shown->ActivatedAbility());

    EXPECT_LT(fixture.PlayOut(frame, limit), limit) << "the cancelled use never ended";
    EXPECT_EQ(Queue().LinkCount(0), 0);
    EXPECT_FALSE(prop);
    EXPECT_EQ(shown->Prop(), nullptr);
    EXPECT_FALSE(user.IsBusy());
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    if (auto* weapon = dynamic_cast<StandInWeapon*>(user.Weapon())) EXPECT_TRUE(weapon->visible);
}

const Case CancelledCases[] = {
    // Held at its suspension.
    {.name = "AHammerBlow",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .presentation = "HammerAbilityBehaviour"},
    // Held at the wait for the prop's impact.
    {.name = "AKneeBreaker",
     .user = "Sexton",
     .ability = "OpenFracture",
     .arms = Arms::CrushingBat,
     .presentation = "BreakKneesAbilityBehaviour",
     .shownBy = "Battle/Abilities/BreakKnees"},
};

INSTANTIATE_TEST_SUITE_P(Shipped, CancelledUses,
                         ::testing::Combine(::testing::ValuesIn(CancelledCases), ::testing::Values(1.0f / 30, 0.25f)),
                         CaseName);

/// A head panel that keeps what floats up from it, in order.
class KeptFloats final : public StubHUDLayout {
public:
    static const RecordType& Table();
    void AddFloatValue(const HUDElement& element) override { floats.push_back(element); }
    std::vector<HUDElement> floats;
};
SCORVEX_COMPONENT(KeptFloats, HUDLayout)

/// Shots whose critical text floats up before their numbers; the frame.
using CriticalShots = ShippedBattle<::testing::TestWithParam<std::tuple<Case, float>>>;

TEST_P(CriticalShots, FloatTheirCriticalTextBeforeTheirNumbers) {
    const auto& [c, frame] = GetParam();
    const auto [userEntity, foeEntity] = Meet(c);
    const auto gun = userEntity.RangedWeapon();
    ASSERT_TRUE(gun);
    gun->Accuracy = 1;
    gun->CriticalStrikeChance = 1;
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    auto& panel = foe.GetNode().AddComponent<KeptFloats>();
    foe.SetHUD(engine::Handle<HUDLayout>(&panel));
    Use(c, userEntity, foeEntity);
    ASSERT_TRUE(std::ranges::any_of(battle.Events<ShotHitTargetEvent>(), [](const auto& hit) {
        return hit.IsCriticalStrike;
    })) << "the shot was not critical";

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    ASSERT_NE(View().GameData(), nullptr);
    const std::string critical = LocalizationStringsGetter(*View().GameData()).BattleCriticalHit();
    const auto& floats = panel.floats;
    const auto text = std::ranges::find_if(floats, [&](const HUDElement& e) { return e.text == critical; });
    const auto number = std::ranges::find_if(floats, [](const HUDElement& e) {
        return e.icon == HUDIconType::Attribute && e.attribute == EffectAttribute::HitPoints;
    });
    ASSERT_NE(text, floats.end());
    ASSERT_NE(number, floats.end());
    EXPECT_LT(text - floats.begin(), number - floats.begin());
}

const Case CriticalCases[] = {
    {.name = "CuttingWings", .user = "Moth", .ability = "CuttingWings", .foeAt = {.X = 10, .Y = 14}},
    {.name = "TheWrathOfTheCartel", .user = "Valdoro", .ability = "WrathoftheCartel"},
};

INSTANTIATE_TEST_SUITE_P(Shipped, CriticalShots,
                         ::testing::Combine(::testing::ValuesIn(CriticalCases), ::testing::Values(1.0f / 30, 0.25f)),
                         CaseName);

/// The buffs and heals that the table cannot tell apart; the frame.
using ShippedBuffs = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedBuffs, AHealOnItselfShowsOnceThoughItsOwnerAndItsTargetBothPlayTheMoment) {
    const float frame = GetParam();
    const Case flask{.name = "Flask",
                     .user = "Bishop",
                     .ability = "RefreshCooldown",
                     .onTheFoe = false,
                     .granted = "RefreshCooldown",
                     .atItself = true};
    const auto [userEntity, foeEntity] = Meet(flask);
    userEntity.Health()->HitPoints = userEntity.Health()->MaxHitPoints / 2;
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    const std::int32_t before = user.model()->HitPoints;
    Use(flask, userEntity, foeEntity);
    ASSERT_GT(userEntity.Health()->HitPoints, before);

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    EXPECT_EQ(user.model()->HitPoints, userEntity.Health()->HitPoints);
}

TEST_P(ShippedBuffs, ABuffThatShowsNoDeathStillStartsAGatheredOne) {
    const float frame = GetParam();
    const Case armour{.name = "Armour", .user = "President", .ability = "ArmorUp"};
    const auto [userEntity, foeEntity] = Meet(armour);
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    UseSelfAbilityCommand use(userEntity.Id(), "ArmorUp");
    ASSERT_EQ(battle.Refusals(use), std::vector<std::string>());
    battle.Run(use);
    // A death that the same command raised, which the armour's look gathers and shows nowhere itself.
    std::vector<AnyOf<IEvent>> events = battle.AllEvents();
    const auto used = std::ranges::find_if(events, [](const AnyOf<IEvent>& e) { return e.As<AbilityIsUsedEvent>(); });
    ASSERT_NE(used, events.end());
    const IdentityRef ability = used->As<AbilityIsUsedEvent>()->Ability;
    events.insert(used + 1, EntityHasDiedEvent{.Entity = foeEntity.Identity(), .DamageSource = ability});
    Queue().OnCommandExecutedEvent(
        Executed(battle.Services, std::make_shared<UseSelfAbilityCommand>(use), std::move(events)));

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    EXPECT_EQ(foe.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

// A fighter that kept its cell through its turn takes a defensive stance as the turn ends, shown as a reload is.
TEST_P(ShippedBuffs, ADefensiveStanceAtTheEndOfTheTurnPlaysAsAReloadAndFreesTheFighter) {
    const float frame = GetParam();
    const auto [userEntity, foeEntity] = Meet({.name = "Stance", .user = "Bishop", .ability = "Defensive"});
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    if (battle.TeamOnTurn() != TeamId::Team1) battle.EndTurn();
    const EndTurnCommand end(TeamId::Team1);
    battle.Run(end);
    ASSERT_EQ(
        std::ranges::count_if(battle.Events<AbilityIsUsedEvent>(),
                              [](const AbilityIsUsedEvent& e) { return OrEmpty(e.AbilityTemplateId) == "Defensive"; }),
        1);
    Publish(std::make_shared<EndTurnCommand>(end));

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    const BaseAbilityBehaviour* shown = PresentationOf(user, {.ability = "Defensive"});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "DefensiveAbilityBehaviour");
    EXPECT_FALSE(user.IsBusy());
    EXPECT_TRUE(Queue().ActionsInProcess().empty());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedBuffs, ::testing::Values(1.0f / 30, 0.25f));

/// Whether the injection is for the user itself; the frame.
using ShippedInjection = ShippedBattle<::testing::TestWithParam<std::tuple<bool, float>>>;

TEST_P(ShippedInjection, KnowsWhetherItIsForItself) {
    const auto [itself, frame] = GetParam();
    const Case injection{.name = "Injection",
                         .user = "Bishop",
                         .ability = itself ? "ItemStimulant" : "FirstAidEffect",
                         .onTheFoe = false,
                         .granted = itself ? "ItemStimulant" : "FirstAidEffect",
                         .targeted = !itself,
                         .atItself = itself,
                         .atAlly = !itself};
    const auto [userEntity, foeEntity] = Meet(injection);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    if (ally) Show(*ally, Arms::Gun, false);
    Use(injection, userEntity, foeEntity);

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    const auto* animator = user.GetNode().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetBool("Self"), itself);
    EXPECT_EQ(std::ranges::count(user.completed, PresentationOf(user, injection)), 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedInjection,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1.0f / 30, 0.25f)));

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

using ShippedSwap = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedSwap, CastlingWalksTheTargetThenTheOwnerEachWalkOnce) {
    const float frame = GetParam();
    const Case castling{.name = "Castling",
                        .user = "Bishop",
                        .ability = "Castling",
                        .onTheFoe = false,
                        .granted = "Castling",
                        .atAlly = true};
    const auto [userEntity, foeEntity] = Meet(castling);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    Show(*ally, Arms::Gun, false);
    Use(castling, userEntity, foeEntity);
    ASSERT_FALSE(battle.Events<EntityHasMovedEvent>().empty());
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    std::vector<std::int32_t> walkers;
    std::map<const EventWrapper*, int> plays;
    for (const auto& play : View().played) {
        if (play.handler != "MoveEntity") continue;
        if (plays[play.wrapper.get()]++ == 0) walkers.push_back(play.wrapper->targetId);
    }
    EXPECT_EQ(walkers.front(), ally->Id());
    EXPECT_EQ(walkers.back(), userEntity.Id());
    EXPECT_EQ(plays.size(), battle.Events<EntityHasMovedEvent>().size());
    for (const auto& [wrapper, count] : plays) EXPECT_EQ(count, 1) << "a walk played twice";
    EXPECT_EQ(std::ranges::count(user.completed, PresentationOf(user, castling)), 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSwap, ::testing::Values(1.0f / 30, 0.25f));

using ShippedRelocation = ShippedBattle<::testing::TestWithParam<float>>;

/// Nodes under the view of that name.
int CountNamed(const engine::Node& under, const std::string& name) {
    int count = under.Name() == name ? 1 : 0;
    for (const engine::Node* child : under.Children()) count += CountNamed(*child, name);
    return count;
}

TEST_P(ShippedRelocation, ATeleportOpensTwoPortalsAndClosesBoth) {
    const float frame = GetParam();
    const Case teleport{.name = "Teleport", .user = "Bishop", .ability = "Teleport", .granted = "Teleport"};
    const auto [userEntity, foeEntity] = Meet(teleport);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    engine::Renderer& body = user.GetNode().AddComponent<engine::SpriteRenderer>();
    user.body = engine::Handle<engine::Renderer>(&body);
    body.RenderQueue = 2100;
    const Point exit{.X = 10, .Y = 6};
    battle.Run(UseGroundAbilityCommand(userEntity.Id(), "Teleport", exit));
    ASSERT_EQ(battle.Events<EntityHasMovedEvent>().size(), 1u);
    Publish(std::make_shared<UseGroundAbilityCommand>(userEntity.Id(), "Teleport", exit));

    // Both portals open, and the body draws over them, through their mask.
    fixture.engine.Step(3, frame);
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 2);
    EXPECT_EQ(body.RenderQueue, MasterLaoTeleportAbilityBehaviour::PassingQueue);
    EXPECT_EQ(body.MaskLayer, MasterLaoTeleportAbilityBehaviour::PassingMaskLayer);
    const auto masks = View().GetNode().GetComponentsInChildren<engine::Renderer>();
    EXPECT_TRUE(std::ranges::any_of(masks, [](const engine::Renderer* r) {
        return r->WritesMask && r->MaskLayer == MasterLaoTeleportAbilityBehaviour::PassingMaskLayer;
    })) << "the portals mark where the body shows";

    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    auto* shown = PresentationOf(user, teleport);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "MasterLaoTeleportAbilityBehaviour");
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 0);
    EXPECT_EQ(body.RenderQueue, 2100);
    EXPECT_EQ(body.MaskLayer, 0);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    EXPECT_FALSE(user.IsBusy());
}

TEST_P(ShippedRelocation, ATeleportWithoutItsMoveShowsItsEffectsAndEnds) {
    const float frame = GetParam();
    const Case teleport{.name = "Teleport", .user = "Bishop", .ability = "Teleport", .granted = "Teleport"};
    const auto [userEntity, foeEntity] = Meet(teleport);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    const Point exit{.X = 10, .Y = 6};
    battle.Run(UseGroundAbilityCommand(userEntity.Id(), "Teleport", exit));
    Publish(std::make_shared<UseGroundAbilityCommand>(userEntity.Id(), "Teleport", exit));
    Queue().RemoveEvents([](const WrapperPtr& e) { return e->Holds<EntityHasMovedEvent>(); });

    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    auto* shown = PresentationOf(user, teleport);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 0);
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    EXPECT_FALSE(shown->ActivatedAbility());
}

TEST_P(ShippedRelocation, ATeleportCancelledBetweenThePortalsClosesBothAndDrawsTheBodyAsBefore) {
    const float frame = GetParam();
    const Case teleport{.name = "Teleport", .user = "Bishop", .ability = "Teleport", .granted = "Teleport"};
    const auto [userEntity, foeEntity] = Meet(teleport);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    engine::Renderer& body = user.GetNode().AddComponent<engine::SpriteRenderer>();
    user.body = engine::Handle<engine::Renderer>(&body);
    body.RenderQueue = 2100;
    const Point exit{.X = 10, .Y = 6};
    battle.Run(UseGroundAbilityCommand(userEntity.Id(), "Teleport", exit));
    Publish(std::make_shared<UseGroundAbilityCommand>(userEntity.Id(), "Teleport", exit));
    fixture.engine.Step(3, frame);
    ASSERT_EQ(CountNamed(View().GetNode(), "Portal"), 2);
    auto* shown = PresentationOf(user, teleport);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->ActivatedAbility());

    // The battle is spawned anew while the owner is between the portals.
    shown->Cancel();
    fixture.engine.Step(1, frame);
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 0);
    EXPECT_EQ(body.RenderQueue, 2100);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 0);
    EXPECT_EQ(body.RenderQueue, 2100);
    EXPECT_EQ(body.MaskLayer, 0);
    EXPECT_FALSE(shown->ActivatedAbility());
}

TEST_P(ShippedRelocation, ARetreatDropsItsSmokeBombAndItsMovePlaysAfterTheLook) {
    const float frame = GetParam();
    // Wounded in the foe's turn, the fighter falls back of its own accord.
    const Case retreat{.name = "Retreat", .user = "Moth", .ability = "TacticalRetreat"};
    const auto [userEntity, foeEntity] = Meet(retreat);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    battle.EndTurn();
    const UseTargetedAbilityCommand shot(foeEntity.Id(), "RangedAttack", userEntity.Id());
    ASSERT_EQ(battle.Refusals(shot), std::vector<std::string>());
    battle.Run(shot);
    const auto used = battle.Events<AbilityIsUsedEvent>();
    ASSERT_TRUE(std::ranges::any_of(used, [](const AbilityIsUsedEvent& e) {
        return OrEmpty(e.AbilityTemplateId) == "TacticalRetreat";
    })) << ::testing::PrintToString(battle.EventNames());
    ASSERT_EQ(battle.Events<EntityHasMovedEvent>().size(), 1u);
    Publish(std::make_shared<UseTargetedAbilityCommand>(shot));

    // Out of play from the moment its look starts until the bomb is down.
    bool outOfPlay = false;
    int bombs = 0;
    for (int f = 0; f < 200 && (!Queue().events.empty() || !Queue().ActionsInProcess().empty()); ++f) {
        fixture.engine.Step(1, frame);
        outOfPlay = outOfPlay || user.IsInactive();
        bombs = std::max(bombs, CountNamed(View().GetNode(), "SmokeBomb"));
    }
    EXPECT_TRUE(Queue().ActionsInProcess().empty());
    EXPECT_TRUE(outOfPlay);
    EXPECT_EQ(bombs, 1);

    auto* shown = PresentationOf(user, retreat);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "TacticalRetreatAbilityBehaviour");
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    EXPECT_FALSE(shown->ActivatedAbility());
    EXPECT_FALSE(user.IsInactive());
    EXPECT_FALSE(user.IsBusy());
    EXPECT_TRUE(dynamic_cast<StandInWeapon*>(user.Weapon())->visible);
    // The retreat itself played once, after the look.
    const auto at = [this](const std::string& handler, std::int32_t who) {
        const auto found = std::ranges::find_if(
            View().played, [&](const auto& play) { return play.handler == handler && play.wrapper->sourceId == who; });
        return found - View().played.begin();
    };
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_LT(at("OnApplyAbility", userEntity.Id()), at("MoveEntity", userEntity.Id()));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedRelocation, ::testing::Values(1.0f / 30, 0.25f));

/// Whether the walk's target is in the view; the frame.
using ShippedLuckyWalk = ShippedBattle<::testing::TestWithParam<std::tuple<bool, float>>>;

TEST_P(ShippedLuckyWalk, RunsItsOwnWayAndGivesBackAnimationsAndWeapon) {
    // Without its target in the view, the use shows its hits at once; the walk still runs the lucky way.
    const auto& [foeInView, frame] = GetParam();
    const Case rush{.name = "LuckyWalk",
                    .user = "Butler",
                    .ability = "SavageRush",
                    .arms = Arms::Knife,
                    .shownBy = "Battle/Abilities/LuckyWalk"};
    Case far = rush;
    far.foeAt = {.X = 10, .Y = 14};
    const auto [userEntity, foeEntity] = Meet(far);
    StandInFighter& user = Show(userEntity, Arms::Knife, false);
    if (foeInView) Show(foeEntity, Arms::Gun, true);
    {
        // The rush's own presentation gives way to the walk's.
        AbilityManager* manager = user.abilities();
        ASSERT_NE(manager, nullptr);
        AbilityManager::Presentations presentations = manager->CustomAbilityBehaviour();
        std::erase_if(presentations, [&](const auto& p) { return p && p->TemplateId() == rush.ability; });
        const engine::Handle<engine::Node> prefab = engine::Assets::Current().LoadTemplate(rush.shownBy);
        const auto* pattern = prefab ? prefab->GetComponent<BaseAbilityBehaviour>() : nullptr;
        ASSERT_NE(pattern, nullptr);
        BaseAbilityBehaviour& copy = manager->Copy(*pattern);
        copy.Initialize(manager->GetAbility(rush.ability), AbilityType::Targeted);
        presentations.emplace_back(&copy);
        const engine::Task<> loading = manager->Initialize(std::move(presentations));
        for (int f = 0; f < 100 && !loading.IsDone(); ++f) fixture.engine.Step(1, 1.0f / 30);
    }
    const auto own = engine::Assets::Current().Load<engine::AnimationController>("Battle/Animations/Melee");
    ASSERT_TRUE(own);
    auto& animator = user.GetNode().GetOrAddComponent<engine::Animator>();
    animator.SetController(own);
    Use(far, userEntity, foeEntity);
    ASSERT_GT(battle.Events<EntityHasMovedEvent>().front().Path->size(), LuckyWalkAbilityBehaviour::ShortestLuckyWalk);

    // The walk starts at once, with the lucky run in place of the run.
    fixture.engine.Step(1, frame);
    ASSERT_TRUE(animator.Controller());
    EXPECT_EQ(animator.Controller()->Base(), own);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);

    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_EQ(animator.Controller(), own);
    ASSERT_NE(user.Weapon(), nullptr);
    EXPECT_TRUE(dynamic_cast<StandInWeapon*>(user.Weapon())->visible);
    auto* shown = PresentationOf(user, rush);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "LuckyWalkAbilityBehaviour");
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLuckyWalk,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1.0f / 30, 0.25f)));

using ShippedVanish = ShippedBattle<::testing::TestWithParam<float>>;

int BalloonsInTheScene() {
    int count = 0;
    for (const engine::Node* root : engine::Scene::Current().Roots()) count += CountNamed(*root, "Balloons");
    return count;
}

TEST_P(ShippedVanish, APrankCarriesTheTargetOffUntilItIsNoLongerHidden) {
    const float frame = GetParam();
    const Case prank{.name = "Prank", .user = "Jester", .ability = "Prankster"};
    const auto [userEntity, foeEntity] = Meet(prank);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(prank, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    auto* shown = dynamic_cast<PranksterAbilityBehaviour*>(PresentationOf(user, prank));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    EXPECT_FALSE(foe.Visible());
    EXPECT_TRUE(foe.IsInactive());
    EXPECT_EQ(BalloonsInTheScene(), 1);

    // A change that keeps it hidden leaves it aloft; one that ends the hiding brings it down.
    const auto status = [&](EffectStatus now) {
        Queue().OnEvent(AnyOf<IEvent>(EntityStatusEffectsChangedEvent{.Entity = PlaycardIdentity(foeEntity.Id()),
                                                                      .OriginalStatusEffect = EffectStatus::Hidden,
                                                                      .StatusEffect = now}));
        return fixture.PlayOut(frame, 400);
    };
    EXPECT_LT(status(EffectStatus::Hidden | EffectStatus::Stunned), 400);
    EXPECT_FALSE(foe.Visible());
    EXPECT_LT(status(EffectStatus::None), 400);
    EXPECT_TRUE(foe.Visible());
    EXPECT_FALSE(foe.IsInactive());
    EXPECT_EQ(BalloonsInTheScene(), 0);
    EXPECT_EQ(View().CountOf("OnEntityStatusEffectsChangedEvent"), 2);
}

TEST_P(ShippedVanish, EachPrankBringsDownItsOwnVictimWithItsOwnBalloons) {
    const float frame = GetParam();
    const Case prank{.name = "Prank", .user = "Jester", .ability = "Prankster"};
    const auto [userEntity, foeEntity] = Meet(prank);
    const BattleEntity secondEntity = battle.Spawn(ShippedPlaycard("Bruno", TeamId::Team2, {.X = 11, .Y = 10}));
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& first = Show(foeEntity, Arms::Gun, true);
    StandInFighter& second = Show(secondEntity, Arms::Gun, true);
    Use(prank, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    // The second prank is played while the first victim is still aloft.
    const auto joke = userEntity.GetAbility(prank.ability);
    joke->Cooldown = 0;
    BattleEntity::FindTeamActivity(userEntity, battle.Services)->ActionPoints += 3;
    // A figure has its weapon's animations back between uses; the stand-in starts the next from none.
    if (auto* animator = user.GetComponent<engine::Animator>()) animator->SetController({});
    Use(prank, userEntity, secondEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_FALSE(first.Visible());
    EXPECT_FALSE(second.Visible());
    EXPECT_EQ(BalloonsInTheScene(), 2);

    const auto unhide = [&](const BattleEntity& victim) {
        Queue().OnEvent(AnyOf<IEvent>(EntityStatusEffectsChangedEvent{.Entity = PlaycardIdentity(victim.Id()),
                                                                      .OriginalStatusEffect = EffectStatus::Hidden,
                                                                      .StatusEffect = EffectStatus::None}));
        return fixture.PlayOut(frame, 400);
    };
    // The first victim falls with its own balloons; the second stays aloft until its own hiding ends.
    EXPECT_LT(unhide(foeEntity), 400);
    EXPECT_TRUE(first.Visible());
    EXPECT_FALSE(first.IsInactive());
    EXPECT_FALSE(second.Visible());
    EXPECT_TRUE(second.IsInactive());
    EXPECT_EQ(BalloonsInTheScene(), 1);
    EXPECT_LT(unhide(secondEntity), 400);
    EXPECT_TRUE(second.Visible());
    EXPECT_FALSE(second.IsInactive());
    EXPECT_EQ(BalloonsInTheScene(), 0);
    EXPECT_EQ(std::ranges::count(user.completed, PresentationOf(user, prank)), 2);
}

TEST_P(ShippedVanish, AGlitchFadesTheTargetUntilItIsNoLongerDisarmed) {
    const float frame = GetParam();
    const Case glitch{.name = "Glitch", .user = "Vizuv", .ability = "DisarmingShot"};
    const auto [userEntity, foeEntity] = Meet(glitch);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    engine::Renderer& body = foe.GetNode().AddComponent<engine::SpriteRenderer>();
    body.Tint = engine::Color::White();
    Use(glitch, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    auto* shown = PresentationOf(user, glitch);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "GlitchAbilityBehaviour");
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    EXPECT_FLOAT_EQ(body.Opacity, GlitchAbilityBehaviour::GlitchOpacity);
    // The shot's own blow shows too.
    EXPECT_EQ(foe.model()->HitPoints, foeEntity.Health()->HitPoints);
    EXPECT_LT(foe.model()->HitPoints, glitch.foeHitPoints);
    EXPECT_NE(body.Tint, engine::Color::White());

    Queue().OnEvent(AnyOf<IEvent>(EntityStatusEffectsChangedEvent{.Entity = PlaycardIdentity(foeEntity.Id()),
                                                                  .OriginalStatusEffect = EffectStatus::Disarmed,
                                                                  .StatusEffect = EffectStatus::None}));
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_FLOAT_EQ(body.Opacity, 1);
    EXPECT_EQ(body.Tint, engine::Color::White());
    EXPECT_EQ(View().CountOf("OnEntityStatusEffectsChangedEvent"), 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedVanish, ::testing::Values(1.0f / 30, 0.25f));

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

using ShippedRocket = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedRocket, ItsBlastShowsWhenItLandsEvenIfTheLauncherWasPutAwayFirst) {
    const float frame = GetParam();
    const Case rocket{.name = "Rocket",
                      .user = "Bishop",
                      .ability = "ItemRPG",
                      .foeHitPoints = 5,
                      .foeDies = true,
                      .granted = "ItemRPG",
                      .onTheCell = true,
                      .beyondTheFoe = true};
    const auto [userEntity, foeEntity] = Meet(rocket);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    auto* launcher = dynamic_cast<RPGAbilityBehaviour*>(PresentationOf(user, rocket));
    ASSERT_NE(launcher, nullptr);
    // The animation's events come from the test: fired and put away in one frame.
    launcher->_controller = {};
    Use(rocket, userEntity, foeEntity);
    const auto heldLauncher = [&user] { return user.GetNode().GetComponentInChildren<RPG>(); };
    // Until the fighter waits for its launcher.
    for (int frames = 0; frames < 20 && !user.IsBusy(); ++frames) fixture.engine.Step(1, frame);
    fixture.engine.Step(2, frame);
    user.GetNode().Send("OnEquipRPG");
    ASSERT_NE(heldLauncher(), nullptr);
    fixture.engine.Step(1, frame);
    for (const char* event : {"OnRPGFire", "OnUnEquipRPG", "OnRPGComplete"}) user.GetNode().Send(event);
    EXPECT_EQ(foe.deaths, 0);
    EXPECT_TRUE(user.IsBusy());

    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_EQ(foe.deaths, 1);
    EXPECT_LT(foe.model()->HitPoints, rocket.foeHitPoints);
    EXPECT_EQ(std::ranges::count(user.completed, launcher), 1);
    EXPECT_FALSE(user.IsBusy());
    EXPECT_TRUE(dynamic_cast<StandInWeapon*>(user.Weapon())->visible);
    // The launcher went once its rocket had landed, and the rocket with it.
    fixture.engine.Step(1, frame);
    EXPECT_EQ(heldLauncher(), nullptr);
    EXPECT_EQ(View().GetNode().FindDescendant("Rocket"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedRocket, ::testing::Values(1.0f / 30, 0.25f));

using ShippedPlacing = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedPlacing, APlantedChargeBlowsUpBesideTheFoeWhenDetonatedAndThenGoes) {
    const float frame = GetParam();
    const Case plant{.name = "Plant",
                     .user = "Tinker",
                     .ability = "PlantC4",
                     .foeHitPoints = 300,
                     .onTheCell = true,
                     .beyondTheFoe = true,
                     .places = true};
    const auto [userEntity, foeEntity] = Meet(plant);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(plant, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    ASSERT_EQ(View().spawnedStuff.size(), 1u);
    const auto placed = battle.Services.Get<GameWorld>().Tactical().Stuff.Find(View().spawnedStuff[0]);
    ASSERT_TRUE(placed);
    StandInStuff* charge = &ShowStuff(*placed);
    const std::int32_t before = foe.model()->HitPoints;

    const UseSelfAbilityCommand detonate(userEntity.Id(), "DetonateC4");
    ASSERT_EQ(battle.Refusals(detonate), std::vector<std::string>());
    battle.Run(detonate);
    Publish(std::make_shared<UseSelfAbilityCommand>(detonate));
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    // The detonator ended its user's action; the charge's death brought its blast, and then the charge went.
    const BaseAbilityBehaviour* detonator = PresentationOf(user, {.ability = "DetonateC4"});
    ASSERT_NE(detonator, nullptr);
    EXPECT_EQ(detonator->TypeName(), "DetonateC4Ability");
    EXPECT_EQ(std::ranges::count(user.completed, detonator), 1);
    const BaseAbilityBehaviour* blast = PresentationOf(*charge, {.ability = "C4Explosion"});
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->TypeName(), "C4ExplosionAbility");
    EXPECT_EQ(charge->deaths, 1);
    EXPECT_LT(foe.model()->HitPoints, before);
    EXPECT_TRUE(
        std::ranges::any_of(foe.blows, [](const auto& blow) { return blow.damageType == DamageType::Explode; }));
    EXPECT_FALSE(user.IsBusy());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

TEST_P(ShippedPlacing, ATimeBombBlowsUpWhenItsDamageComesTurnsLater) {
    const float frame = GetParam();
    const Case bomb{.name = "Bomb", .user = "Bishop", .ability = "TicTacBomb", .granted = "TicTacBomb"};
    const auto [userEntity, foeEntity] = Meet(bomb);
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(bomb, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    const auto hung = [&foe] { return foe.GetNode().FindDescendant("TimeBomb"); };
    ASSERT_NE(hung(), nullptr);

    // Turns go by until the bomb's damage comes.
    for (int turn = 0; turn < 6 && hung(); ++turn) {
        const EndTurnCommand end(battle.TeamOnTurn());
        battle.Run(end);
        Publish(std::make_shared<EndTurnCommand>(end));
        EXPECT_LT(fixture.PlayOut(frame, 400), 400);
    }
    // It went as its damage played.
    EXPECT_EQ(hung(), nullptr);
    EXPECT_TRUE(std::ranges::any_of(View().played, [&foe](const auto& play) {
        return play.handler == "OnHitPointsChanged" && play.wrapper->targetId == foe.model()->Id;
    }));
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedPlacing, ::testing::Values(1.0f / 30, 0.25f));

/// The dogs of the whistle, on a clear grid.
using ShippedDogs = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedDogs, EachUsesDogRunsToTheFoeAndGoesFiveSecondsAfterItsOwnDance) {
    const float frame = GetParam();
    auto grid = std::make_shared<GridComponent>();
    grid->Width = grid->Height = 30;
    grid->Cells = Shared<CellGrid>(CellGrid(30, std::vector(30, CellState::Clear)));
    View().gridData = Shared<GridComponent>(grid);
    const Case dogs{.name = "Dogs",
                    .user = "Bishop",
                    .ability = "RandomImmobility",
                    .granted = "RandomImmobility",
                    .targeted = false};
    const auto [userEntity, foeEntity] = Meet(dogs);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    const auto onTheMap = [this] {
        std::vector<engine::Handle<engine::Node>> found;
        const std::function<void(engine::Node&)> walk = [&](engine::Node& node) {
            if (node.Name() == "Dog") found.emplace_back(&node);
            for (engine::Node* child : node.Children()) walk(*child);
        };
        walk(View().GetNode());
        return found;
    };

    Use(dogs, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 400), 400);
    const auto* shown = dynamic_cast<const RandomImmobilityAbilityBehaviour*>(PresentationOf(user, dogs));
    ASSERT_NE(shown, nullptr);
    const auto first = onTheMap();
    ASSERT_EQ(first.size(), 1u) << "one dog for the one foe";
    // It ran to the foe's side and stays a while after the dance.
    EXPECT_LT((first[0]->Position() - foe.GetNode().Position()).Length(), 1.5f * TileMath::BattleTileSize);

    // A second use starts before the first dogs have gone; each dance takes away its own dogs.
    const auto whistle = userEntity.GetAbility(dogs.ability);
    whistle->Cooldown = 0;
    whistle->Charges.reset();
    BattleEntity::FindTeamActivity(userEntity, battle.Services)->ActionPoints += 3;
    Use(dogs, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 400), 400);
    // The second dance lasts less than 5 s: a second later the first dog has gone, and the second stays.
    fixture.engine.Step(static_cast<int>(1 / frame), frame);
    EXPECT_FALSE(first[0]) << "the first use's dog went 5 s after its dance";
    const auto second = onTheMap();
    ASSERT_EQ(second.size(), 1u);
    fixture.engine.Step(static_cast<int>(4.5f / frame), frame);
    EXPECT_FALSE(second[0]);
    EXPECT_TRUE(onTheMap().empty());
    EXPECT_FALSE(user.IsBusy());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedDogs, ::testing::Values(1.0f / 30, 0.25f));

TEST(Dogs, RunTowardTheOwnerAlongTheNearestOfEightDirections) {
    const struct {
        Point from, to, direction;
    } cases[] = {
        {{5, 5}, {5, 9}, {0, 1}}, {{5, 5}, {1, 5}, {-1, 0}}, {{5, 5}, {8, 8}, {1, 1}}, {{5, 5}, {2, 8}, {-1, 1}},
        {{5, 5}, {8, 6}, {1, 0}}, {{5, 5}, {7, 9}, {0, 1}},  {{5, 5}, {9, 8}, {1, 1}}, {{5, 5}, {2, 1}, {-1, -1}},
        {{5, 5}, {5, 5}, {0, 0}},  // the owner's own cell: no direction, never NaN
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RandomImmobilityAbilityBehaviour::DirectionToward(c.from, c.to), c.direction)
            << c.from.X << "," << c.from.Y << " -> " << c.to.X << "," << c.to.Y;
    }
}

/// A placed object that a foe sets off by stepping on it, and what shows it.
struct Snare {
    const char* name;
    const char* item;
    const char* ability;
    const char* presentation;
    DamageType damageType;
};

using ShippedSnares = ShippedBattle<::testing::TestWithParam<std::tuple<Snare, float>>>;

TEST_P(ShippedSnares, AFoeWhoStepsOnItSetsItOffAndItGoes) {
    const auto& [snare, frame] = GetParam();
    const Case set{.name = "Set",
                   .user = "Bishop",
                   .ability = snare.item,
                   .granted = snare.item,
                   .onTheCell = true,
                   .beyondTheFoe = true};
    const auto [userEntity, foeEntity] = Meet(set);
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(set, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    ASSERT_EQ(View().spawnedStuff.size(), 1u);
    const auto placed = battle.Services.Get<GameWorld>().Tactical().Stuff.Find(View().spawnedStuff[0]);
    ASSERT_TRUE(placed);
    StandInStuff& snared = ShowStuff(*placed);
    const std::int32_t before = foe.model()->HitPoints;

    const EndTurnCommand end(battle.TeamOnTurn());
    battle.Run(end);
    Publish(std::make_shared<EndTurnCommand>(end));
    const MoveCommand walk(foeEntity.Id(), placed->Position()->ToPoint());
    ASSERT_EQ(battle.Refusals(walk), std::vector<std::string>());
    battle.Run(walk);
    ASSERT_EQ(std::ranges::count(battle.Events<AbilityIsUsedEvent>(), Text(snare.ability),
                                 &AbilityIsUsedEvent::AbilityTemplateId),
              1);
    Publish(std::make_shared<MoveCommand>(walk));
    EXPECT_LT(fixture.PlayOut(frame, 400), 400);

    const BaseAbilityBehaviour* shown = PresentationOf(snared, {.ability = snare.ability});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), snare.presentation);
    EXPECT_EQ(snared.deaths, 1);
    EXPECT_LT(foe.model()->HitPoints, before);
    EXPECT_TRUE(std::ranges::any_of(foe.blows, [&](const auto& blow) { return blow.damageType == snare.damageType; }));
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

const Snare Snares[] = {
    {"AMine", "ItemPlaceMine", "PersonnelMineExplosion", "MineActivationAbility", DamageType::Explode},
    {"ATrap", "ItemPlaceTrap", "SpringtrapSlamming", "TrapActivationAbility", DamageType::Trap},
};

std::string SnareName(const ::testing::TestParamInfo<std::tuple<Snare, float>>& info) {
    const auto& [snare, frame] = info.param;
    return std::string(snare.name) + (frame > 0.1f ? "_At4Fps" : "_At30Fps");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSnares,
                         ::testing::Combine(::testing::ValuesIn(Snares), ::testing::Values(1.0f / 30, 0.25f)),
                         SnareName);
using ShippedBombardment = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedBombardment, ThreeBombsFallOnTheCellAndOneOrTwoCellsAlongEachAxis) {
    const float frame = GetParam();
    const Case call{
        .name = "Call", .user = "Bishop", .ability = "Bombardment", .granted = "Bombardment", .onTheCell = true};
    const auto [userEntity, foeEntity] = Meet(call);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(call, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    // The bombs, where they fell; the foe's cell is X 10, Y 11.
    std::vector<engine::Vec3> fell;
    for (engine::Node* child : View().GetNode().Children()) {
        if (child->GetComponent<AirBomb>()) fell.push_back(child->LocalPosition());
    }
    ASSERT_EQ(fell.size(), 3u);
    const TileMath tiles;
    const auto at = [&tiles](int x, int y) { return tiles.OrthoToUnit(Vector3Extend::From(Point{.X = x, .Y = y})); };
    EXPECT_EQ(fell[0], at(10, 11));
    EXPECT_TRUE(fell[1] == at(10, 12) || fell[1] == at(10, 13)) << fell[1].X << "," << fell[1].Z;
    EXPECT_TRUE(fell[2] == at(11, 11) || fell[2] == at(12, 11)) << fell[2].X << "," << fell[2].Z;
    // Only the first blast shows the results, as an explosion, without a caption of hit or miss; the radio is gone.
    const auto struck = std::ranges::count_if(foe.blows, [](const auto& blow) { return !blow.dodged; });
    EXPECT_EQ(struck, 1);
    if (struck == 1) EXPECT_EQ(foe.blows.front().damageType, DamageType::Explode);
    EXPECT_EQ(std::ranges::count(user.completed, PresentationOf(user, call)), 1);
    for (engine::Node* held : user.GetNode().Children()) EXPECT_NE(held->Name(), "Radio");
    // The bombs go when their time is up.
    for (int frames = 0; frames < static_cast<int>(7 / frame); ++frames) fixture.engine.Step(1, frame);
    EXPECT_TRUE(std::ranges::none_of(View().GetNode().Children(),
                                     [](engine::Node* child) { return child->GetComponent<AirBomb>(); }));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedBombardment, ::testing::Values(1.0f / 30, 0.25f));

/// A sprayer's use, the damage it shows, and the seconds from the use before which its target shows nothing.
struct Spray {
    Case use;
    DamageType damage;
    float notBefore;
};

const Spray Sprays[] = {
    {{.name = "Flame",
      .user = "Bishop",
      .ability = "ItemFlamethrower",
      .granted = "ItemFlamethrower",
      .onTheCell = true,
      .foeAt = {.X = 10, .Y = 12}},
     DamageType::Burn,
     0},
    {{.name = "Gas", .user = "Bishop", .ability = "Insecticide", .granted = "Insecticide", .targeted = false},
     DamageType::Smoke,
     InsecticideAbilityBehaviour::GasTime},
};

using ShippedSprayers = ShippedBattle<::testing::TestWithParam<std::tuple<Spray, float>>>;

TEST_P(ShippedSprayers, ShowEachTargetOnceByItsOwnDamageAndTheGasOnlyAfterItHasSpread) {
    const auto& [spray, frame] = GetParam();
    const auto [userEntity, foeEntity] = Meet(spray.use);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(spray.use, userEntity, foeEntity);
    float shownAt = -1;
    for (float t = 0; t < 10 && !(shownAt >= 0 && Queue().ActionsInProcess().empty()); t += frame) {
        fixture.engine.Step(1, frame);
        if (shownAt < 0 && !foe.blows.empty()) shownAt = t;
    }
    ASSERT_EQ(foe.blows.size(), 1u);
    EXPECT_EQ(foe.blows.front().damageType, spray.damage);
    EXPECT_GE(shownAt, spray.notBefore);
    EXPECT_FALSE(user.IsBusy());
    // The prop went with its animation.
    for (engine::Node* held : user.GetNode().Children()) {
        EXPECT_FALSE(held->GetComponent<FlameThrower>() || held->GetComponent<InsecticideThrower>());
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSprayers,
                         ::testing::Combine(::testing::ValuesIn(Sprays), ::testing::Values(1.0f / 30, 0.25f)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).use.name) +
                                    (std::get<1>(info.param) > 0.1f ? "_At4Fps" : "_At30Fps");
                         });

TEST(Sprayers, TheFlameRunsByItsCurveAndTheArcReachesAsFarAsItsTarget) {
    TestEngine engine;
    engine::Node& prop = engine::Node::Create("FlameThrower");
    auto& flamethrower = prop.AddComponent<FlameThrower>();
    engine::Node& flame = engine::Node::Create("Flame", &prop);
    flame.SetActive(false);
    flamethrower.flame = &flame;
    flamethrower.particles = {&flame.AddComponent<engine::ParticleSystem>()};
    flamethrower.playbackSpeed = {.Keys = {{0, 0.5f}, {1, 1.5f}}};
    engine.Step(3, 0.25f);
    EXPECT_FALSE(flame.IsActiveSelf());
    flamethrower.Fire();
    engine.Step(2, 0.25f);
    EXPECT_TRUE(flame.IsActiveSelf());
    EXPECT_FLOAT_EQ(flamethrower.particles.front()->SimulationSpeed, 1);

    for (const auto [distance, length] : {std::pair{0.5f, -0.5f}, {1.0f, 0.0f}, {2.0f, 3.6f}}) {
        EXPECT_FLOAT_EQ(Shocker::ArcLength(distance), length) << distance;
    }
}

using ShippedThrows = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedThrows, AGrenadeThatGoesOffAfterTheThrowStillShowsItsBlastWithinTheUse) {
    const float frame = GetParam();
    const Case toss{.name = "Toss",
                    .user = "Bishop",
                    .ability = "ItemGrenadeF1",
                    .foeHitPoints = 5,
                    .foeDies = true,
                    .granted = "ItemGrenadeF1",
                    .onTheCell = true,
                    .foeAt = {.X = 10, .Y = 13}};
    const auto [userEntity, foeEntity] = Meet(toss);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    auto* thrower = dynamic_cast<GrenadeAbilityBehaviour*>(PresentationOf(user, toss));
    ASSERT_NE(thrower, nullptr);
    // The grenades of the pool lie long on the ground: the throw's animation ends well before they go off.
    SubPool* grenades = Pool::Find(thrower->grenade_template->GetNode().Name());
    ASSERT_NE(grenades, nullptr);
    for (engine::Node* grenade : grenades->Stock()) {
        grenade->GetComponent<Grenade>()->delayExplosionTimeOnHitGround = 1.5f;
        grenade->GetComponent<Grenade>()->delayDestroyTimeOnHitGround = 1.6f;
    }
    Use(toss, userEntity, foeEntity);

    int blasts = 0;
    bool landed = false;
    std::size_t completedAtTheBlow = 99;
    for (int frames = 0; frames < static_cast<int>(10 / frame) && user.completed.empty(); ++frames) {
        fixture.engine.Step(1, frame);
        for (engine::Node* child : View().GetNode().Children()) {
            const auto* grenade = child->GetComponent<Grenade>();
            if (grenade && grenade->IsDropped && child->LocalPosition().Y <= 0.05f) landed = true;
        }
        for (const auto* blast : engine::Scene::Current().FindComponents<GenadeExplosion>()) {
            if (!blast->IsWarming()) ++blasts;
        }
        if (completedAtTheBlow == 99 && !foe.blows.empty()) completedAtTheBlow = user.completed.size();
    }
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_TRUE(landed);
    EXPECT_GT(blasts, 0);
    // Struck once, thrown up as it stood on the target cell, and died, all before the use reported its end.
    ASSERT_EQ(foe.blows.size(), 1u);
    EXPECT_EQ(foe.blows.front().damageType, DamageType::Explode);
    EXPECT_EQ(foe.blows.front().attackType, AttackType::ThrowUp);
    EXPECT_EQ(completedAtTheBlow, 0u);
    EXPECT_EQ(foe.deaths, 1);
    EXPECT_EQ(std::ranges::count(user.completed, thrower), 1);
    EXPECT_FALSE(thrower->_activeGrenade);
    // The far throw asks for the distance in cells, rounded.
    const auto* animator = user.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetInteger("DropDistance"), 3);
}

TEST_P(ShippedThrows, AMolotovLeavesAFireOnTheFloorThatBurnsDown) {
    const float frame = GetParam();
    const Case toss{.name = "Toss",
                    .user = "Bishop",
                    .ability = "ItemMolotovCocktail",
                    .granted = "ItemMolotovCocktail",
                    .onTheCell = true,
                    .foeAt = {.X = 10, .Y = 13}};
    const auto [userEntity, foeEntity] = Meet(toss);
    const auto fires = [] { return engine::Scene::Current().FindComponents<FireFromMolotovOnFloor>().size(); };
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    // Its blast was warmed with a fire of a tenth of a second, and the template keeps its own time.
    for (int frames = 0; frames < static_cast<int>(0.5f / frame); ++frames) fixture.engine.Step(1, frame);
    EXPECT_EQ(fires(), 0u);
    const auto blasts = engine::Scene::Current().FindComponents<MolotovExplosion>(engine::Search::IncludeInactive);
    ASSERT_FALSE(blasts.empty());
    for (const auto* blast : blasts) EXPECT_EQ(blast->fireAfterExplosionLifeTime, 6);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(toss, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    ASSERT_EQ(foe.blows.size(), 1u);
    EXPECT_EQ(foe.blows.front().damageType, DamageType::Burn);
    EXPECT_EQ(fires(), 1u);
    // The bottle broke and went; the fire burns its six seconds.
    EXPECT_TRUE(std::ranges::none_of(View().GetNode().Children(),
                                     [](engine::Node* child) { return child->GetComponent<Molotov>(); }));
    for (int frames = 0; frames < static_cast<int>(6.5f / frame); ++frames) fixture.engine.Step(1, frame);
    EXPECT_EQ(fires(), 0u);
    EXPECT_FALSE(user.IsBusy());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedThrows, ::testing::Values(1.0f / 30, 0.25f));

/// Whether the throw's roll failed, so that its use gathers nothing; and the frame.
using ShippedExpert = ShippedBattle<::testing::TestWithParam<std::tuple<bool, float>>>;

TEST_P(ShippedExpert, AFighterKilledWithAGrenadeInHandThrowsItAndFallsOnce) {
    const auto [rollFails, frame] = GetParam();
    // A grenade in its utility slot, and the talent that throws it as it dies.
    SpawnPlaycardCommand armed = ShippedPlaycard("Bruno", TeamId::Team2, {10, 11});
    armed.UtilityItemTemplateId = "Grenade";
    armed.TalentTemplateIds = SharedList<std::string>(std::vector<std::string>{"PyromaniaTalent"});
    auto victimEntity = battle.Spawn(armed);
    auto shooterEntity = battle.Spawn(ShippedPlaycard("Bishop", TeamId::Team1, {10, 10}));
    battle.Start();
    victimEntity.Health()->HitPoints = 5;
    StandInFighter& victim = Show(victimEntity, Arms::Gun, true);
    StandInFighter& shooter = Show(shooterEntity, Arms::Gun, false);
    UseTargetedAbilityCommand shot(shooterEntity.Id(), "RangedAttack", victimEntity.Id());
    ASSERT_EQ(battle.Refusals(shot), std::vector<std::string>());
    battle.Run(shot);
    std::vector<AnyOf<IEvent>> events = battle.AllEvents();
    const auto thrown = std::ranges::find_if(events, [](const AnyOf<IEvent>& e) {
        const auto* used = e.As<AbilityIsUsedEvent>();
        return used && used->AbilityTemplateId == Text("ExplosivesExpert");
    });
    ASSERT_NE(thrown, events.end());
    if (rollFails) {
        // The held-back death must still play, though the use shows nothing of its own.
        const auto& used = *thrown->As<AbilityIsUsedEvent>();
        events.emplace_back(AbilityRollFailedEvent{
            .Ability = used.Ability, .Target = used.Target, .AbilityTemplateId = used.AbilityTemplateId});
    }
    Queue().OnCommandExecutedEvent(
        Executed(battle.Services, std::make_shared<UseTargetedAbilityCommand>(shot), std::move(events)));

    for (int frames = 0; frames < static_cast<int>(10 / frame) && !victim.dead; ++frames) {
        fixture.engine.Step(1, frame);
    }
    EXPECT_TRUE(victim.dead);
    // It fell after its grenade had gone off on the shooter beside it.
    const bool blasted =
        std::ranges::any_of(shooter.blows, [](const auto& b) { return b.damageType == DamageType::Explode; });
    EXPECT_EQ(blasted, !rollFails);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_EQ(victim.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    const Case expert{.name = "Expert", .user = "Bruno", .ability = "ExplosivesExpert"};
    const BaseAbilityBehaviour* thrower = PresentationOf(victim, expert);
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->TypeName(), "GrenadeSuicideAbilityBehaviour");
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedExpert,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1.0f / 30, 0.25f)));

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
    View().onSpawnStuff = [&spawner](std::int32_t id) { spawner.SpawnStuff(id); };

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
    // A body that a special death animation replaced is gone once its time is up, before a long use ends.
    const engine::Handle<Character> foeLeft(&foe);
    IDynamicObject* placed = nullptr;
    if (stuff) {
        const auto made = spawner.SpawnStuff(*stuff, TeamId::Neutral, stuff->Position()->ToPoint());
        for (int f = 0; f < 100 && !made.IsDone(); ++f) fixture.engine.Step(1, 1.0f / 30);
        placed = made.IsDone() ? made.Result().Get() : nullptr;
        ASSERT_NE(placed, nullptr);
    }
    if (ally) spawn(*ally, TeamId::Team1);
    StandInWeapon* weapon = nullptr;
    if (c.arms != Arms::None) {
        weapon = &engine::Node::Create("Weapon", &user.GetNode()).AddComponent<StandInWeapon>();
        weapon->crushing = c.arms == Arms::CrushingBat;
        user.SetWeapon(weapon);
        user.GetNode().AddComponent<ShotRelay>().weapon = weapon;
    }
    ShowThrough(user, c);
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
    EXPECT_EQ(std::ranges::count(completed, c.onTheFoe || c.atItself || c.atAlly ? shown : nullptr), 1);
    EXPECT_FALSE(user.IsBusy());
    if (weapon) EXPECT_TRUE(weapon->visible);
    EXPECT_EQ(!foeLeft || foe.IsDead(), c.foeDies);
    EXPECT_EQ(View().CountOf("OnDie"), (c.foeDies ? 1 : 0) + (stuff ? 1 : 0));
    if (c.blast) {
        // The placed object goes with its death; its blast was presented before.
        const BaseAbilityBehaviour* blast = placed ? nullptr : BlastOf(foe, c);
        if (!placed) ASSERT_NE(blast, nullptr);
        if (blast) EXPECT_EQ(blast->TypeName(), c.blastPresentation);
    }
    if (c.onTheFoe && c.harms && !c.places && !c.strikesLater && foeLeft) {
        EXPECT_LT(foe.model()->HitPoints, c.foeHitPoints);
    }
    if (c.places) {
        ASSERT_EQ(View().spawnedStuff.size(), 1u);
        EXPECT_NE(View().GetEntityByID(View().spawnedStuff[0]), nullptr);
    }

    // No prop of the use is left in a hand or on the map, once what lingers has had its time.
    fixture.engine.Step(static_cast<int>(8 / frame), frame);
    if (const auto* signature = dynamic_cast<const SignatureAbilityBehaviour*>(shown)) {
        EXPECT_EQ(signature->Prop(), nullptr);
    }
    EXPECT_EQ(inHands(), heldBefore);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFigures,
                         ::testing::Combine(::testing::ValuesIn(Cases), ::testing::Values(1.0f / 30, 0.25f)), CaseName);

}  // namespace
}  // namespace scorvex::test
