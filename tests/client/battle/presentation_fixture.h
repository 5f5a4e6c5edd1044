#pragma once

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
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {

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

inline std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, float>>& info) {
    const auto& [c, frame] = info.param;
    return std::string(c.name) + (frame > 0.1f ? "_At4Fps" : "_At30Fps");
}

/// A battle of the rules on the tutorial's map, shown by a view whose figures stand in for the drawn ones.
template <class Base>
class ShippedBattle : public Base {
protected:
    ShippedBattle() : battle(ShippedGameData(), "TutorialMission3") {
        RegisterComponents(engine::Assets::Current().Registry);
        MountShippedAssets();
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
        // Hands and a head at the height of a figure's, for what it takes into them or puts on.
        auto& holders = node.AddComponent<BodyHolders>();
        holders.RightHand = &engine::Node::Create("RightHand", &node);
        holders.RightHand->SetLocalPosition({0.2f, 1.1f, 0.1f});
        holders.LeftHand = &engine::Node::Create("LeftHand", &node);
        holders.LeftHand->SetLocalPosition({-0.2f, 1.1f, 0.1f});
        holders.Head = &engine::Node::Create("Head", &node);
        holders.Head->SetLocalPosition({0, 1.7f, 0});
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

}  // namespace scorvex::test
