// The in-battle screen over a real bot battle shown by the battle view: the player's side played through the
// screen's own commands to the end and the move to the rewards, the rules that allow an action, and the ways a
// mission ends.

#include "client/screens/battle/battle_state.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/grid/visual_grid.h"
#include "client/battle/presentations/base_ability_behaviour.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/cheats.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/core/battle_assets.h"
#include "client/core/core_service.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/battle/battle_hud_canvas.h"
#include "client/screens/battle/round_info_canvas.h"
#include "client/screens/battle/status_popup.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/resources/colors.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/battle/effects.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/mission_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "tests/client/battle/stub_entities.h"
#include "tests/client/ui/battle_screens_fixture.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {

/// A fighter without a body that arrives at once where it walks.
class InstantFigure final : public Character {
public:
    static const RecordType& Table();

    bool IsBaseIdle() const override { return true; }
    SequencePtr MoveByPath(const std::vector<Point>& path, engine::Vec3) override {
        auto sequence = std::make_shared<SequenceOfAction>();
        const engine::Handle<InstantFigure> self = this;
        const engine::Vec3 last = TileMath::PointToVector3(path.back());
        sequence->Add([self, last] {
            if (self) self->Character::SetPositionOrtho(last, false);
            return ActionStatus::Next;
        });
        return sequence;
    }
};

SCORVEX_COMPONENT(InstantFigure, Character)

/// A presentation that only takes in its use, as every presentation does before its own steps.
class TakingIn final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();
    void TakeIn(ICharacter& user) {
        card = engine::Handle<ICharacter>(&user);
        effects = std::make_shared<ExtractResult<EventTarget>>();
        abilityEvent = AbilityIsUsedEvent{};
        InitializeAbilityParams();
    }
};

/// A weapon that only names its template.
class NamedWeapon final : public StubWeapon {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(TakingIn, BaseAbilityBehaviour)
SCORVEX_COMPONENT(NamedWeapon, IWeapon)

namespace {

using ActionType = UiBattleStateModel::ActionType;
using PlaycardSelection = UiBattleStateModel::PlaycardSelection;

/// The battle screen as the client runs it, with its session always live. It goes by the same name.
class UiBattleState final : public scorvex::UiBattleState {
public:
    using scorvex::UiBattleState::UiBattleState;

protected:
    bool IsConnected() const override { return true; }
};

/// Stand in for the screens before and after the battle screen.
class UiBattleLoadingState final : public UiState {
public:
    explicit UiBattleLoadingState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiBattleState>()) {}
};
class UiBattleRewardState final : public UiState {
public:
    explicit UiBattleRewardState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiBattleLoadingState>()) {}
};
class UiBattleLostState final : public UiState {
public:
    explicit UiBattleLostState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiBattleLoadingState>()) {}
};

/// Runs the player's commands in the bot battle, as the battle's room would take them.
class BattleSink final : public ITacticalCommandSink {
public:
    explicit BattleSink(BotBattle& battle) : battle_(battle) {}

    bool Check(const TacticalCommand& command) const override { return command.CheckCondition(battle_.Services); }
    bool TryExecute(Shared<TacticalCommand> command) override {
        if (!command || !Check(*command)) return false;
        executed.push_back(command->ToString());
        battle_.Run(Shared<Command>(command));
        return true;
    }
    std::vector<std::string> executed;

private:
    BotBattle& battle_;
};

std::int32_t IndexOf(const scorvex::UiBattleState& state) {
    return static_cast<std::int32_t>(state.MyPlaycardSelection.Value());
}

class BattleStateTest : public BattleScreensFixture {
protected:
    BattleStateTest() {
        // The view makes the tester's panel in a test build.
        Components().Add<Cheats>();
        States.Add<UiBattleLoadingState>();
        States.Add<UiBattleState>();
        States.Add<UiBattleRewardState>();
        States.Add<UiBattleLostState>();
    }
    ~BattleStateTest() override {
        Core().TacticalGameService.TacticalViewInstance = {};
        if (view_) view_->GetNode().DestroyNow();
    }

    /// A squad with every kind of gear, or the playcards given with their weapons, against the mission's enemies,
    /// shown by the view, and the screen entered.
    void EnterBattleState(int seed = 5, const std::vector<std::pair<std::string, std::string>>& squad = {}) {
        Start();
        Battle = std::make_unique<BotBattle>("Mission01_1", seed);
        view_ = &engine::Node::Create("Battle").AddComponent<BattleSceneController>();
        FillTemplates();
        sink_ = std::make_unique<BattleSink>(*Battle);
        view_->autoTurn = false;
        view_->Init(Battle->Services, *sink_, TeamId::Team1);
        view_->EventsQueue()->Init();
        if (squad.empty()) {
            Battle->SpawnRandomSquad(TeamId::Team1, 1);
        } else {
            Battle->SpawnSquad(TeamId::Team1, squad);
        }
        Battle->SpawnMissionEnemies();
        Battle->Start();
        // From here on the battle's commands reach the client as its room sends them; what came before arrives
        // with the world, as it does when a battle is joined.
        Battle->AfterCommand = [](ExecutionContext& context) {
            const Shared<ExecutionContext> shared(
                std::shared_ptr<ExecutionContext>(&context, [](ExecutionContext*) {}));
            PublishNextFrame(CommandExecutedEvent(CommandExecutedArgs(context.Command, shared)),
                             MessageBroker::TacticalCommand, MessageBroker::Tactical);
        };
        auto start = view_->StartGame();
        for (int i = 0; i < 1000 && start.IsPending(); ++i) Engine.Step(1, 1.0f / 30);
        ASSERT_TRUE(view_->IsAllSpawned());

        auto& service = Core().TacticalGameService;
        service.GameWorld = Shared<GameWorld>(std::shared_ptr<GameWorld>(&Battle->World(), [](GameWorld*) {}));
        service.PlayerTeam = TeamId::Team1;
        service.TacticalViewInstance = view_;
        // The loading screen hands over once the scene, the view and the world are ready.
        Machine().MoveTo(Machine().GetState("UiBattleLoadingState"), State());
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState(State())) << testing::PrintToString(TakeErrors());
        Popups().Init();
        Quiet();
    }

    /// Back from the screen after the battle, into the same battle as if it were the next.
    void Reenter() {
        Machine().MoveTo(*Machine().CurrentState(), Machine().GetState("UiBattleLoadingState"));
        Settle();
        Core().TacticalGameService.TacticalViewInstance = view_;
        Machine().MoveTo(Machine().GetState("UiBattleLoadingState"), State());
        Settle();
        ASSERT_TRUE(IsAt("UiBattleState"));
    }

    scorvex::UiBattleState& State() const {
        return dynamic_cast<scorvex::UiBattleState&>(Machine().GetState("UiBattleState"));
    }
    BattleSceneController& View() const { return *view_; }
    StateParameters& Parameters() const { return Machine().Parameters; }
    BattleSink& Sink() const { return *sink_; }
    bool IsAt(const char* name) const { return Machine().IsCurrentState(Machine().GetState(name)); }

    /// The errors logged, but those of a scene without a map and of figures without a body.
    std::vector<std::string> RealErrors() {
        auto errors = TakeErrors();
        std::erase_if(errors, [](const std::string& error) {
            return error == "_selectedTile is null" || error.starts_with("PlayAnimation cant play animation");
        });
        return errors;
    }

    /// Plays until the view has nothing left to show.
    void Quiet() {
        auto& queue = *view_->EventsQueue();
        Engine.Step(2, 1.0f / 30);
        for (int i = 0; i < 20000 && (!queue.events.empty() || !queue.ActionsInProcess().empty()); ++i) {
            Engine.Step(1, 1.0f / 30);
        }
        Engine.Step(2, 1.0f / 30);
    }
    void Wait(float seconds) { Engine.Step(static_cast<int>(seconds * 10) + 1, 0.1f); }

    /// The player's fighter at that place in the row.
    BattleEntityRef Mine(std::int32_t index) const {
        const auto mine = Team(true);
        return index < static_cast<std::int32_t>(mine.size()) ? mine[static_cast<std::size_t>(index)] : nullptr;
    }

    /// The fighter's own ability that is not passive, as the battle screen offers it.
    const AbilityTemplate* ActiveAbilityOf(const BattleEntity& card) const {
        for (const auto& ability : *card.Abilities()) {
            if (!ability->ProvidedBy || ability->ProvidedBy->Type != IdentityType::Playcard) continue;
            const auto* found = Battle->Data().FindAbilityTemplate(ability->TemplateId);
            if (found && !found->IsPassive()) return found;
        }
        return nullptr;
    }

    std::string LabelText(std::string_view path) const {
        return Dereference(Ui.Find(path).GetComponent<engine::Label>()).Text;
    }

    bool IsSelfTargeted(const std::string& abilityId) const {
        const auto* ability = Battle->Data().FindAbilityTemplate(abilityId);
        return ability && (ability->Type == AbilityType::Self || ability->Type == AbilityType::None);
    }

    /// A tap on the fighter or cell that the rules take for the armed ability of the current fighter, if any.
    bool TapTargetFor(const std::string& abilityId) {
        const BattleEntityRef actor = BattleEntity::Find(View().Taps().Current(), Battle->Services);
        const auto* ability = Battle->Data().FindAbilityTemplate(abilityId);
        if (!actor || !ability) return false;
        for (const auto& target : Battle->Helpers().Playcards.List()) {
            if (!target.IsAlive()) continue;
            const bool fits =
                ability->Type == AbilityType::Ground
                    ? UseGroundAbilityCommand(actor->Id(), abilityId, target.Cell()).CheckCondition(Battle->Services)
                    : UseTargetedAbilityCommand(actor->Id(), abilityId, target.Id()).CheckCondition(Battle->Services);
            if (!fits) continue;
            View().Taps().OnClickAtTile({.cell = target.Cell(), .entityId = target.Id()});
            return true;
        }
        return false;
    }

    /// A tap on the free cell in reach that is nearest to an opponent.
    bool TapCellTowardsTheEnemy(const BattleEntity& actor) {
        const auto reach =
            Battle->Helpers().Get<MoveGraph>().GetMovementRange(actor.Cell(), actor.Movement()->GetMoveRange(1));
        std::optional<Point> best;
        int bestDistance = std::numeric_limits<int>::max();
        for (const Point cell : reach) {
            if (!MoveCommand(actor.Id(), cell).CheckCondition(Battle->Services)) continue;
            for (const auto& enemy : Battle->Helpers().Playcards.List()) {
                if (enemy.Side() == TeamId::Team1 || !enemy.IsAlive()) continue;
                const int distance = std::abs(enemy.Cell().X - cell.X) + std::abs(enemy.Cell().Y - cell.Y);
                if (distance < bestDistance) bestDistance = distance, best = cell;
            }
        }
        if (!best) return false;
        View().Taps().OnClickAtTile({.cell = *best});
        return true;
    }

    /// Presses the execute button when something waits for it; answers whether a command ran.
    bool Confirm() {
        if (!State().IsWaitingForConfirm.Value()) return false;
        const auto before = Sink().executed.size();
        Hud().executeButtonReactiveCommand.Execute();
        Quiet();
        return Sink().executed.size() > before;
    }

    /// The screen's values of each fighter, as the world has them.
    void ExpectTheRowsAsTheWorld() {
        for (const bool mine : {true, false}) {
            const auto team = Team(mine);
            for (std::size_t k = 0; k < team.size(); ++k) {
                SCOPED_TRACE(testing::Message() << (mine ? "mine " : "theirs ") << k);
                const auto i = static_cast<std::int32_t>(k);
                const auto health = team[k]->Health();
                const auto& hp = mine ? State().myHp : State().opponentHp;
                const auto& maxHp = mine ? State().myPlaycardMaxHp : State().opponentPlaycardMaxHp;
                ASSERT_TRUE(hp.contains(i) && maxHp.contains(i));
                EXPECT_EQ(hp.at(i)->Value(), health->HitPoints);
                EXPECT_EQ(maxHp.at(i)->Value(), health->MaxHitPoints);
                if (mine && !team[k]->IsAlive()) {
                    EXPECT_EQ(State().MyPlaycardActions.at(i)->Value(),
                              (UiBattleStateModel::PlaycardActionState{true, true, true, true}));
                }
            }
        }
    }

private:
    void FillTemplates() {
        FillStandInTemplates(Battle->Data(), view_->cachedTemplates,
                             [](engine::Node& figure) { figure.AddComponent<InstantFigure>(); });
    }

    BattleSceneController* view_ = nullptr;
    std::unique_ptr<BattleSink> sink_;
};

TEST_F(BattleStateTest, ThePlayersSidePlaysAWholeBattleThroughTheScreenAndMovesOnToTheRewards) {
    EnterBattleState();
    auto& state = State();
    auto& hud = Hud();
    // On entry the screen follows the view: the player's turn, the fighter that the view made current, its first
    // allowed action, and the action points of the world.
    ASSERT_EQ(Battle->TeamOnTurn(), TeamId::Team1);
    EXPECT_TRUE(state.IsMineTurnNow.Value());
    EXPECT_TRUE(state.IsInteractable.Value());
    ASSERT_TRUE(View().CurrentPlaycard());
    EXPECT_EQ(state.CurrentSelectedBattleEntity.Value()->Id(), View().CurrentPlaycard()->model()->Id);
    EXPECT_EQ(state.CurrentActionType.Value(), ActionType::Move);
    EXPECT_EQ(state.FreeActionPointCount.Value(), View().GetActionPoints(TeamId::Team1));
    EXPECT_EQ(Parameters().BattleSelectedActionType.Value(), BattleActionType::Move);
    EXPECT_EQ(Parameters().BattleSelectedAbility.Value(), "Move");
    ExpectTheRowsAsTheWorld();
    Pass(1);  // the timer's first tick
    ShootEverySize("battle-state-en");
    InLanguage("ru");
    ShootEverySize("battle-state-ru");
    InLanguage("en");
    Ui.Resize(1280, 720);

    int moves = 0, attacks = 0, abilities = 0, utilities = 0, turns = 0;
    while (!Battle->Winner() && Battle->Turn() <= 40) {
        ASSERT_EQ(Battle->TeamOnTurn(), TeamId::Team1);
        ASSERT_TRUE(state.IsMineTurnNow.Value());
        const auto mine = Team(true);
        for (std::int32_t index = 0; index < static_cast<std::int32_t>(mine.size()) && !Battle->Winner(); ++index) {
            if (!mine[static_cast<std::size_t>(index)]->IsAlive() || Battle->TeamOnTurn() != TeamId::Team1) continue;
            hud.myPlaycardPressedReactiveCommand.Execute(index);
            Quiet();
            if (IndexOf(state) != index) continue;
            ASSERT_EQ(state.CurrentSelectedBattleEntity.Value()->Id(), mine[static_cast<std::size_t>(index)]->Id());
            EXPECT_EQ(Parameters().BattlePlaycardSelection.Value(), index);

            if (state.CanChangeActionType(ActionType::Ability)) {
                hud.abilityButtonReactiveCommand.Execute();
                Quiet();
                ASSERT_EQ(state.CurrentActionType.Value(), ActionType::Ability);
                ASSERT_TRUE(state.CurrentSelectedAbility.Value());
                // One that the fighter uses on itself waits for the word at once, and is used without a target.
                const std::string id = state.CurrentSelectedAbility.Value()->TemplateId;
                const bool self = IsSelfTargeted(id);
                EXPECT_EQ(state.IsWaitingForConfirm.Value(), self) << id;
                if (!self) TapTargetFor(id);
                if (Confirm()) {
                    ++abilities;
                    if (self) EXPECT_THAT(Sink().executed.back(), testing::StartsWith("UseSelfAbility"));
                }
            }
            if (!Battle->Winner() && state.CanChangeActionType(ActionType::Utility)) {
                hud.utilityButtonReactiveCommand.Execute();
                Quiet();
                ASSERT_EQ(state.CurrentActionType.Value(), ActionType::Utility);
                ASSERT_TRUE(state.CurrentSelectedUtility.Value());
                const std::string id = state.CurrentSelectedUtility.Value()->TemplateId;
                EXPECT_EQ(state.IsWaitingForConfirm.Value(), IsSelfTargeted(id)) << id;
                if (!state.IsWaitingForConfirm.Value()) TapTargetFor(id);
                if (Confirm()) ++utilities;
            }
            // The turn ends by itself once the last point is spent.
            for (int step = 0; step < 2 && !Battle->Winner() && Battle->TeamOnTurn() == TeamId::Team1; ++step) {
                if (state.CanChangeActionType(ActionType::Attack)) {
                    hud.attackButtonReactiveCommand.Execute();
                    Quiet();
                    ASSERT_EQ(state.CurrentActionType.Value(), ActionType::Attack);
                    const std::string basic = state.CurrentSelectedBattleEntity.Value()->HasAbility("RangedAttack")
                                                  ? "RangedAttack"
                                                  : "MeleeAttack";
                    if (TapTargetFor(basic)) {
                        // The target waits for the player's word, and the screen names it.
                        ASSERT_TRUE(state.IsWaitingForConfirm.Value());
                        ASSERT_TRUE(state.SelectedTarget());
                        EXPECT_EQ(Parameters().BattleTargetSelected.Value(), state.SelectedTarget());
                        if (Confirm()) ++attacks;
                        continue;
                    }
                }
                if (!state.CanChangeActionType(ActionType::Move)) break;
                hud.moveButtonReactiveCommand.Execute();
                Quiet();
                ASSERT_EQ(state.CurrentActionType.Value(), ActionType::Move);
                if (!TapCellTowardsTheEnemy(*mine[static_cast<std::size_t>(index)])) break;
                if (Confirm()) ++moves;
            }
        }
        if (Battle->Winner()) break;

        // The player's end of turn hands the screen over to the opponent: spectator, no points, no selection.
        if (Battle->TeamOnTurn() == TeamId::Team1) {
            hud.endTurnButtonReactiveCommand.Execute();
            Quiet();
        }
        ASSERT_EQ(Battle->TeamOnTurn(), TeamId::Team2);
        EXPECT_FALSE(state.IsMineTurnNow.Value());
        EXPECT_EQ(state.CurrentActionType.Value(), ActionType::Spectator);
        EXPECT_EQ(state.CurrentUiTeamId.Value(), TeamId::Team2);
        EXPECT_FALSE(state.TryEndTurn());
        ++turns;

        Battle->Play(Bot::ActionList);
        if (!Battle->Winner()) Battle->EndTurn();
        Quiet();
        ExpectTheRowsAsTheWorld();
        if (Battle->Winner()) break;
        EXPECT_TRUE(state.IsMineTurnNow.Value());
        EXPECT_EQ(state.FreeActionPointCount.Value(), View().GetActionPoints(TeamId::Team1));
        EXPECT_NE(state.CurrentActionType.Value(), ActionType::Spectator);
    }
    EXPECT_GT(moves, 0);
    EXPECT_GT(attacks, 0);
    EXPECT_GT(abilities, 0);
    EXPECT_GT(utilities, 0);
    EXPECT_GT(turns, 1);

    // A battle that no side has won by then is given up from the timer's button.
    if (!Battle->Winner()) {
        hud.runAwayButtonReactiveCommand.Execute();
        Quiet();
        EXPECT_THAT(Sink().executed.back(), testing::StartsWith("Surrender"));
    }
    ASSERT_TRUE(Battle->Winner());
    const TeamId winner = *Battle->Winner();
    MessageBroker::Tactical.Publish(
        api::BattleResolutionEvent{.WinningTeam = winner, .VictoryType = MissionVictoryType::Elimination});
    Quiet();
    EXPECT_FALSE(state.IsInteractable.Value());
    EXPECT_EQ(state.CurrentActionType.Value(), ActionType::Spectator);
    ASSERT_TRUE(state.IsBattleCompleteEventCome());

    // The result of the player's world arrives after the view's end: the rewards follow a moment later.
    BattleCompletedEvent completed;
    completed.CompletionStatus =
        winner == TeamId::Team1 ? MissionCompletionStatus::Victory : MissionCompletionStatus::Defeat;
    completed.VictoryType = MissionVictoryType::Elimination;
    MessageBroker::Strategy.Publish(completed);
    EXPECT_TRUE(state.IsMissionFinished());
    Wait(1.0f);
    EXPECT_TRUE(IsAt("UiBattleState"));
    Wait(1.0f);
    Settle();
    ASSERT_TRUE(IsAt("UiBattleRewardState"));
    ASSERT_TRUE(Parameters().BattleCompletedEvent.Value());
    EXPECT_EQ(Parameters().BattleCompletedEvent.Value()->CompletionStatus, completed.CompletionStatus);
    // Leaving forgets the view and the end of the mission; the lost screen's fallback never fires.
    EXPECT_FALSE(Core().TacticalGameService.TacticalViewInstance);
    EXPECT_FALSE(state.IsMissionFinished());
    Wait(12.0f);
    EXPECT_TRUE(IsAt("UiBattleRewardState"));
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, TheMissionEndsWhenTheViewAndTheWorldHaveBothToldItsEnd) {
    struct Case {
        const char* name;
        bool worldFirst;
        MissionCompletionStatus status;
        MissionVictoryType victoryType;
        float wait;  ///< from the second report to the rewards
    };
    EnterBattleState();
    for (const Case& c : {
             Case{"lost by elimination, world first", true, MissionCompletionStatus::Defeat,
                  MissionVictoryType::Elimination, 1.5f},
             Case{"won by surrender, view first", false, MissionCompletionStatus::Victory,
                  MissionVictoryType::Surrender, 5},
             Case{"lost by surrender", false, MissionCompletionStatus::Defeat, MissionVictoryType::Surrender, 1.5f},
             Case{"technical defeat", true, MissionCompletionStatus::Defeat, MissionVictoryType::TechnicalVictory, 5},
         }) {
        SCOPED_TRACE(c.name);
        auto& state = State();
        EXPECT_FALSE(state.IsBattleCompleteEventCome());
        EXPECT_FALSE(state.StoredCompletedEvent());
        BattleCompletedEvent completed;
        completed.CompletionStatus = c.status;
        completed.VictoryType = c.victoryType;
        if (c.worldFirst) {
            MessageBroker::Strategy.Publish(completed);
            Wait(3);
            EXPECT_FALSE(state.IsMissionFinished());
            MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
        } else {
            MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
            Wait(3);
            EXPECT_FALSE(state.IsMissionFinished());
            MessageBroker::Strategy.Publish(completed);
        }
        EXPECT_EQ(state.CurrentActionType.Value(), ActionType::Spectator);
        ASSERT_TRUE(state.IsMissionFinished());
        // A second report of the view's changes nothing once the mission is finishing.
        MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
        Wait(c.wait - 0.3f);
        EXPECT_TRUE(IsAt("UiBattleState"));
        Wait(0.5f);
        Settle();
        ASSERT_TRUE(IsAt("UiBattleRewardState"));
        EXPECT_EQ(Parameters().BattleCompletedEvent.Value()->VictoryType, c.victoryType);
        Reenter();
    }

    // Without the world's word the lost screen opens ten seconds after the view's.
    MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
    Wait(9.5f);
    EXPECT_TRUE(IsAt("UiBattleState"));
    Wait(1);
    Settle();
    EXPECT_TRUE(IsAt("UiBattleLostState"));
    Reenter();

    // That wait ends with the visit: a battle left within the ten seconds does not send the next one to the lost
    // screen.
    MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
    Wait(2);
    MessageBroker::Strategy.Publish(CampaignMissionCanceledEvent{});
    Settle();
    ASSERT_TRUE(IsAt("UiBattleLostState"));
    Reenter();
    Wait(9);
    Settle();
    EXPECT_TRUE(IsAt("UiBattleState"));

    // A mission called off while the rewards are on their way: the lost screen, and no later move to the rewards.
    Parameters().BattleCompletedEvent.Set(nullptr);
    MessageBroker::Strategy.Publish(BattleCompletedEvent{});
    MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
    ASSERT_TRUE(State().IsMissionFinished());
    MessageBroker::Strategy.Publish(CampaignMissionCanceledEvent{});
    Settle();
    EXPECT_TRUE(IsAt("UiBattleLostState"));
    Wait(6);
    EXPECT_TRUE(IsAt("UiBattleLostState"));
    EXPECT_FALSE(Parameters().BattleCompletedEvent.Value());
    Reenter();

    // A campaign mission that is called off leaves at once, and events after the screen was left are not heard.
    MessageBroker::Strategy.Publish(CampaignMissionCanceledEvent{});
    Settle();
    EXPECT_TRUE(IsAt("UiBattleLostState"));
    MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
    EXPECT_FALSE(State().IsBattleCompleteEventCome());
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, AFighterOrASkinThatTheGameDataLacksFailsTheRefreshNamingIt) {
    EnterBattleState();
    const auto playcard = Mine(0)->Playcard();
    ASSERT_TRUE(playcard);
    const tactical::PlaycardComponent kept = *playcard;
    // The world as the battle's room sends it again.
    const auto refresh = [this] {
        const auto& service = Core().TacticalGameService;
        MessageBroker::Tactical.Publish(
            TacticalGameWorldStateEvent{.GameWorld = service.GameWorld, .CommandProcessor = service.CommandProcessor});
    };
    struct Case {
        const char* name;
        std::function<void(tactical::PlaycardComponent&)> change;
        const char* failure;
    };
    for (const Case& c : {
             Case{"a skin", [](auto& p) { p.SkinTemplateId = Text("NoSuchSkin"); },
                  "Unable find PlaycardSkinTemplate with Id 'NoSuchSkin'. (Parameter 'id')"},
             Case{"a fighter", [](auto& p) { p.TemplateId = "Nobody"; },
                  "Unable find PlaycardTemplate with Id 'Nobody'. (Parameter 'id')"},
         }) {
        SCOPED_TRACE(c.name);
        c.change(*playcard);
        EXPECT_EQ(FailureOf(refresh), c.failure);
        *playcard = kept;
    }
    // Without a skin of its own a fighter wears its default one.
    playcard->SkinTemplateId = std::nullopt;
    EXPECT_EQ(FailureOf(refresh), "");
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, AUseByAWeaponThatTheGameDataLacksFailsNamingTheWeapon) {
    EnterBattleState();
    // As the loading screen hands the view the battle's game service.
    View().TacticalViewBase::Init(&Core().TacticalGameService);
    auto& user = Dereference(dynamic_cast<ICharacter*>(View().GetEntityByID(Mine(0)->Id())));
    // A figure without a body comes without its weapon's object.
    auto& weapon = engine::Node::Create("Gun", &user.GetNode()).AddComponent<NamedWeapon>();
    user.SetWeapon(&weapon);
    // A presentation takes its owner when it is first active.
    user.GetNode().SetActive(true);
    auto& use = user.GetNode().AddComponent<TakingIn>();
    ASSERT_EQ(use.Owner(), &user);
    weapon.templateId = Player.Data->GetWeaponTemplates().begin()->Id;
    EXPECT_EQ(FailureOf([&] { use.TakeIn(user); }), "") << weapon.templateId;
    weapon.templateId = "Crowbar";
    EXPECT_EQ(FailureOf([&] { use.TakeIn(user); }), "Unable find WeaponTemplate with Id 'Crowbar'. (Parameter 'id')");
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, AFightersStatusEffectsAndCoolDownsDecideWhichActionsItMayTake) {
    EnterBattleState();
    auto& state = State();
    const std::int32_t index = IndexOf(state);
    const BattleEntityRef card = Mine(index);
    ASSERT_TRUE(card);
    const AbilityTemplate* active = ActiveAbilityOf(*card);
    const AbilityTemplate* base = active ? active->BaseAbility.Get() : nullptr;
    const bool activeIsAnAttack = base && (base->Id == "RangedAttack" || base->Id == "MeleeAttack");
    struct Case {
        const char* name;
        UiBattleStateModel::StatusList statuses;
        std::int32_t attackCoolDown;
        bool move, attack, utility;
    };
    for (const Case& c : {
             Case{"free", {EffectStatus::None}, 0, true, true, true},
             Case{"stunned", {EffectStatus::Stunned}, 0, false, false, false},
             Case{"rooted", {EffectStatus::Rooted}, 0, false, true, true},
             Case{"broken", {EffectStatus::Broken}, 0, true, false, true},
             Case{"disarmed", {EffectStatus::Disarmed}, 0, true, false, true},
             Case{"silenced", {EffectStatus::Silenced}, 0, true, true, false},
             Case{"attack cooling down", {EffectStatus::None}, 1, true, false, true},
             Case{"two at once",
                  {EffectStatus::Burning, EffectStatus::Rooted | EffectStatus::Silenced},
                  0,
                  false,
                  true,
                  false},
         }) {
        SCOPED_TRACE(c.name);
        state.MyPlaycardActions.at(index)->Set({});
        state.MyPlaycardUtilityCharges.at(index)->Set(1);
        state.MyPlaycardAbilityCoolDown.at(index)->Set(0);
        state.MyPlaycardAttackCoolDown.at(index)->Set(c.attackCoolDown);
        state.MyPlaycardEffectsStatus.at(index)->Set(c.statuses);
        EXPECT_EQ(state.CanChangeActionType(ActionType::Move), c.move);
        EXPECT_EQ(state.CanChangeActionType(ActionType::Attack), c.attack);
        EXPECT_EQ(state.CanChangeActionType(ActionType::Utility), c.utility);
        // Silence does not keep the fighter from its own ability; a stun does, and so does a disarm when the
        // ability is an attack.
        const auto has = [&c](EffectStatus status) {
            return std::ranges::any_of(c.statuses, [status](EffectStatus s) { return HasAnyFlag(s, status); });
        };
        EXPECT_EQ(state.CanChangeActionType(ActionType::Ability),
                  active && !has(EffectStatus::Stunned) && !(has(EffectStatus::Disarmed) && activeIsAnAttack));
        EXPECT_TRUE(state.CanChangeActionType(ActionType::NothingSelected));
        EXPECT_TRUE(state.CanChangeActionType(ActionType::Spectator));
    }
    // A refused change leaves the action as it was.
    state.MyPlaycardEffectsStatus.at(index)->Set({EffectStatus::Stunned});
    const ActionType before = state.CurrentActionType.Value();
    Hud().attackButtonReactiveCommand.Execute();
    Hud().moveButtonReactiveCommand.Execute();
    EXPECT_EQ(state.CurrentActionType.Value(), before);
    // A used action is refused however free the fighter is.
    state.MyPlaycardEffectsStatus.at(index)->Set({EffectStatus::None});
    state.MyPlaycardActions.at(index)->Set(
        {.MoveUsed = true, .AttackUsed = true, .AbilityUsed = true, .UtilityUsed = true});
    for (const ActionType type : {ActionType::Move, ActionType::Attack, ActionType::Ability, ActionType::Utility}) {
        EXPECT_FALSE(state.CanChangeActionType(type)) << static_cast<int>(type);
    }
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, AFightersOwnAbilityThatTheGameDataLacksFailsWhereTheScreenReadsItsTemplate) {
    EnterBattleState();
    auto& state = State();
    const auto mine = Team(true);
    // The first of the player's fighters with an ability of its own, selected.
    std::int32_t index = -1;
    Shared<Ability> active;
    for (std::size_t k = 0; k < mine.size() && !active; ++k) {
        for (const auto& ability : *mine[k]->Abilities()) {
            if (!ability->ProvidedBy || ability->ProvidedBy->Type != IdentityType::Playcard) continue;
            const auto* found = Battle->Data().FindAbilityTemplate(ability->TemplateId);
            if (!found || found->IsPassive()) continue;
            active = ability;
            index = static_cast<std::int32_t>(k);
            break;
        }
    }
    ASSERT_TRUE(active) << "the squad has no fighter with an ability of its own";
    if (IndexOf(state) != index) {
        Hud().myPlaycardPressedReactiveCommand.Execute(index);
        Quiet();
    }
    ASSERT_EQ(IndexOf(state), index);
    state.MyPlaycardEffectsStatus.at(index)->Set({EffectStatus::None});
    state.MyPlaycardActions.at(index)->Set({});
    state.MyPlaycardAbilityCoolDown.at(index)->Set(0);
    ASSERT_TRUE(state.CanChangeActionType(ActionType::Ability));

    const auto failureOf = [](const std::function<void()>& act) -> std::string {
        try {
            act();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return {};
    };
    const std::string kept = active->TemplateId;
    active->TemplateId = "NoSuchAbility";
    const std::string failure = "Unable find AbilityTemplate with Id 'NoSuchAbility'. (Parameter 'id')";
    // Whether the ability may be taken, and the choice of the fighter's ability when the world comes again.
    EXPECT_EQ(failureOf([&] { state.CanChangeActionType(ActionType::Ability); }), failure);
    EXPECT_EQ(failureOf([&] { state.SetValuesFromData(false); }), failure);
    active->TemplateId = kept;
    EXPECT_EQ(failureOf([&] { state.SetValuesFromData(false); }), "");
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, ATemporaryLockEndsWithItsTimeUnlessANewerOneTakesItsPlace) {
    EnterBattleState();
    auto& state = State();
    ASSERT_TRUE(state.IsInteractable.Value());
    MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = false, .timeInSeconds = 2.5f});
    EXPECT_FALSE(state.IsInteractable.Value());
    Wait(2.2f);
    EXPECT_FALSE(state.IsInteractable.Value());
    Wait(0.5f);
    EXPECT_TRUE(state.IsInteractable.Value());

    MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = false, .timeInSeconds = 2.5f});
    Wait(2);
    MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = false, .timeInSeconds = 2.5f});
    Wait(1);
    EXPECT_FALSE(state.IsInteractable.Value());
    Wait(1.7f);
    EXPECT_TRUE(state.IsInteractable.Value());

    // The resolution of the battle locks the screen until it is left.
    MessageBroker::Tactical.Publish(api::BattleResolutionEvent{.WinningTeam = TeamId::Team2});
    EXPECT_FALSE(state.IsInteractable.Value());
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, ATurnThatTheServerHasCutIsAnnouncedForAFewSecondsAndAWholeOneIsNot) {
    EnterBattleState();
    auto& info = RoundInfo();
    const auto& settings = Player.Data->BattleSettings();
    ASSERT_LT(settings.DisconnectedTurnTime, settings.TurnTime);
    const auto beat = [&](TimeSpan left) {
        MessageBroker::Tactical.Publish(api::BattleHeartbeatEvent{
            .WorldRevision = Core().TacticalGameService.GameWorld->Revision(), .TimeTillEndOfTurn = left});
        Ui.Step();
    };
    const auto turnOfTheSquad = [] { MessageBroker::Ui.Publish(UiBattleEndTurnEvent{.nextTeam = TeamId::Team1}); };

    beat(settings.TurnTime);
    EXPECT_FALSE(info.IsMessageShown()) << "the first turn is whole";
    // Later in a whole turn the clock comes down to the cut turn's length: that is no cut.
    beat(settings.DisconnectedTurnTime);
    EXPECT_FALSE(info.IsMessageShown());

    turnOfTheSquad();
    beat(settings.DisconnectedTurnTime);
    const auto seconds = std::to_string(static_cast<int>(settings.DisconnectedTurnTime.TotalSeconds()));
    ASSERT_TRUE(info.IsMessageShown());
    EXPECT_EQ(info.Message(), Player.Data->LocalizationStrings().BattleTurnShortened(seconds));
    // It stands clear of the round's banner, which the same turn's start shows, on a wide screen and a squarer one.
    info.RoundEvent(UiBattleNewRoundEvent{.round = 2});
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        Ui.Resize(width, height);
        Ui.Step(2);
        ASSERT_TRUE(info.IsBannerShown() && info.IsMessageShown());
        const engine::Rect banner = engine::Box::Of(Ui.Find("UiBattleAdditionalInfoCanvas/Banner")).ScreenArea();
        const engine::Rect notice = engine::Box::Of(Ui.Find("UiBattleAdditionalInfoCanvas/Message")).ScreenArea();
        EXPECT_FALSE(banner.Overlaps(notice)) << width << "x" << height << ": the banner reaches down to "
                                              << banner.Min.Y << ", the notice up to " << notice.Max.Y;
    }
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        info.AnnounceAShortTurn(std::stoi(seconds));
        ShootEverySize(std::string("battle-turn-cut-") + language);
    }
    InLanguage("en-US");
    Wait(UiBattleAdditionalInfoCanvas::ShortTurnNoticeSeconds + 0.5f);
    EXPECT_FALSE(info.IsMessageShown()) << "the notice goes, and the turn goes on";

    turnOfTheSquad();
    beat(settings.TurnTime - TimeSpan::FromSeconds(1));
    EXPECT_FALSE(info.IsMessageShown()) << "a whole turn again";
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, WhileTheServerHoldsThePlayersClockItsCaptionSaysSo) {
    EnterBattleState();
    const auto caption = [&] { return LabelText("UiBattleStrategyCanvas/Timer/Caption"); };
    const auto beat = [&](TimeSpan left) {
        MessageBroker::Tactical.Publish(api::BattleHeartbeatEvent{
            .WorldRevision = Battle->World().Revision(), .TimeTillForcedEndOfTurn = left, .TimeTillEndOfTurn = left});
    };
    const auto texts = Player.Data->LocalizationStrings();
    const TimeSpan whole = Player.Data->BattleSettings().TurnTime;
    const TimeSpan second = TimeSpan::FromSeconds(1);

    // The whole turn, heartbeat after heartbeat: the clock has not started.
    beat(whole);
    EXPECT_EQ(caption(), texts.BattleTurnClockHeld());
    beat(whole);
    EXPECT_EQ(caption(), texts.BattleTurnClockHeld());
    // It runs.
    beat(whole - second);
    EXPECT_EQ(caption(), texts.BattleTimeToEndTurn());
    beat(whole - second - second);
    EXPECT_EQ(caption(), texts.BattleTimeToEndTurn());
    // A cut turn held at its length stands from one heartbeat to the next.
    MessageBroker::Ui.Publish(UiBattleEndTurnEvent{.nextTeam = TeamId::Team1});
    const TimeSpan cut = Player.Data->BattleSettings().DisconnectedTurnTime;
    beat(cut);
    EXPECT_EQ(caption(), texts.BattleTimeToEndTurn()) << "one heartbeat of a cut turn cannot tell";
    beat(cut);
    EXPECT_EQ(caption(), texts.BattleTurnClockHeld());

    // The opponent's clock is never called held, and the player's next turn starts with its own caption.
    MessageBroker::Ui.Publish(UiBattleEndTurnEvent{.nextTeam = TeamId::Team2});
    EXPECT_EQ(caption(), texts.BattleTimeToOpponentEndTurn());
    MessageBroker::Ui.Publish(UiBattleEndTurnEvent{.nextTeam = TeamId::Team1});
    EXPECT_EQ(caption(), texts.BattleTimeToEndTurn());
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        beat(whole);
        ShootEverySize(std::string("battle-turn-clock-held-") + language);
    }
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

// A clock that the server held, and then no word from it, as while the server is away: the clock runs by itself,
// and its caption says that, until a heartbeat holds it again.
TEST_F(BattleStateTest, AHeldClockThatNoHeartbeatHoldsAnyMoreRunsUnderItsTurnsCaption) {
    EnterBattleState();
    const auto seconds = [&] { return std::stoi(LabelText("UiBattleStrategyCanvas/Timer/Seconds")); };
    const auto caption = [&] { return LabelText("UiBattleStrategyCanvas/Timer/Caption"); };
    const auto beat = [&](TimeSpan left) {
        MessageBroker::Tactical.Publish(api::BattleHeartbeatEvent{
            .WorldRevision = Battle->World().Revision(), .TimeTillForcedEndOfTurn = left, .TimeTillEndOfTurn = left});
    };
    const auto texts = Player.Data->LocalizationStrings();
    const TimeSpan whole = Player.Data->BattleSettings().TurnTime;
    const auto tick = [&](double by) {
        Player.Clock.Advance(TimeSpan::FromSeconds(by));
        Hud().UpdateTimer();
    };
    beat(whole);
    const int held = seconds();
    ASSERT_EQ(caption(), texts.BattleTurnClockHeld());
    // A heartbeat a little late leaves it held.
    tick(1.5);
    EXPECT_EQ(caption(), texts.BattleTurnClockHeld());
    beat(whole);
    EXPECT_EQ(seconds(), held);
    // No heartbeat for long: the seconds go down, and the caption is the turn's.
    for (int second = 1; second <= 20; ++second) {
        tick(1);
        if (second >= 2) EXPECT_EQ(caption(), texts.BattleTimeToEndTurn()) << second << " s without a heartbeat";
    }
    EXPECT_LE(seconds(), held - 20);
    // The server back and holding the clock again.
    beat(whole);
    EXPECT_EQ(caption(), texts.BattleTurnClockHeld());
    EXPECT_EQ(seconds(), held);
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, TheClockKeepsTheTurnOnShowUntilTheViewHasShownTheNextOne) {
    EnterBattleState();
    const auto seconds = [&] { return LabelText("UiBattleStrategyCanvas/Timer/Seconds"); };
    const auto caption = [&] { return LabelText("UiBattleStrategyCanvas/Timer/Caption"); };
    const auto beat = [&](TimeSpan left, TimeSpan forced) {
        MessageBroker::Tactical.Publish(api::BattleHeartbeatEvent{
            .WorldRevision = Battle->World().Revision(), .TimeTillForcedEndOfTurn = forced, .TimeTillEndOfTurn = left});
    };
    const auto texts = Player.Data->LocalizationStrings();
    beat(TimeSpan::FromSeconds(40), TimeSpan::FromSeconds(50));
    Hud().UpdateTimer();
    ASSERT_EQ(caption(), texts.BattleTimeToEndTurn());
    ASSERT_EQ(seconds(), "40");

    // The squad's turn is over in the world, and the view still plays it out: the server's time for the next turn
    // does not stand beside the squad's caption.
    Hud().endTurnButtonReactiveCommand.Execute();
    ASSERT_EQ(Battle->TeamOnTurn(), TeamId::Team2);
    ASSERT_EQ(View().CurrentTeamID, TeamId::Team1);
    beat(TimeSpan::FromSeconds(89), TimeSpan::FromSeconds(89));
    Hud().UpdateTimer();
    EXPECT_EQ(caption(), texts.BattleTimeToEndTurn());
    EXPECT_EQ(seconds(), "40");

    // Once the view shows the opponent's turn, its clock is the server's.
    Quiet();
    ASSERT_EQ(View().CurrentTeamID, TeamId::Team2);
    beat(TimeSpan::FromSeconds(80), TimeSpan::FromSeconds(70));
    Hud().UpdateTimer();
    EXPECT_EQ(caption(), texts.BattleTimeToOpponentEndTurn());
    EXPECT_EQ(seconds(), "70");
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, TheTimersButtonGivesTheBattleUp) {
    EnterBattleState();
    ASSERT_FALSE(Battle->Winner());
    Hud().runAwayButtonReactiveCommand.Execute();
    Quiet();
    ASSERT_FALSE(Sink().executed.empty());
    EXPECT_THAT(Sink().executed.back(), testing::StartsWith("Surrender"));
    EXPECT_EQ(Battle->Winner(), TeamId::Team2);
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, EnteringOnTheOpponentsTurnWatchesAndATapOnAnOpponentChangesNothing) {
    EnterBattleState();
    Hud().endTurnButtonReactiveCommand.Execute();
    Quiet();
    ASSERT_EQ(Battle->TeamOnTurn(), TeamId::Team2);
    MessageBroker::Strategy.Publish(CampaignMissionCanceledEvent{});
    Settle();
    ASSERT_TRUE(IsAt("UiBattleLostState"));

    // The same battle entered again, as after a reconnection: the opponent is on turn.
    Reenter();
    auto& state = State();
    EXPECT_FALSE(state.IsMineTurnNow.Value());
    EXPECT_EQ(state.FreeActionPointCount.Value(), 0);
    EXPECT_EQ(state.CurrentActionType.Value(), ActionType::Spectator);
    EXPECT_FALSE(state.IsMissionFinished());
    ExpectTheRowsAsTheWorld();
    const auto selection = state.MyPlaycardSelection.Value();
    Hud().opponentPlaycardPressedReactiveCommand.Execute(0);
    Hud().myPlaycardPressedReactiveCommand.Execute(1);
    Quiet();
    EXPECT_EQ(state.MyPlaycardSelection.Value(), selection);
    EXPECT_EQ(state.CurrentActionType.Value(), ActionType::Spectator);
    EXPECT_FALSE(state.TryEndTurn());
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, ActionPointsCountOnlyOnThePlayersTurnAndOnlyAWalkSpendsTheMove) {
    EnterBattleState();
    auto& state = State();
    ASSERT_TRUE(state.IsMineTurnNow.Value());
    const BattleEntityRef first = Mine(0);
    ASSERT_TRUE(first && state.MyPlaycardActions.contains(0));
    ASSERT_FALSE(state.MyPlaycardActions.at(0)->Value().MoveUsed);

    // The world has the fighter moved; the row learns it from a walk, never from being pushed, pulled or moved.
    first->Movement()->MadeMoveInThisTurn = true;
    for (const MovementType type : {MovementType::Push, MovementType::Pull, MovementType::Teleport}) {
        MessageBroker::Tactical.Publish(EntityHasMovedEvent{.Entity = first->Identity(), .MovementType = type});
        EXPECT_FALSE(state.MyPlaycardActions.at(0)->Value().MoveUsed) << EnumName(type);
    }
    MessageBroker::Tactical.Publish(
        EntityHasMovedEvent{.Entity = first->Identity(), .MovementType = MovementType::Walk});
    EXPECT_TRUE(state.MyPlaycardActions.at(0)->Value().MoveUsed);

    // Points count while the player is on turn, whichever team the event names, and are left alone after.
    MessageBroker::Tactical.Publish(ActionPointsChangedEvent{.Team = TeamId::Team2, .ActionPoints = 2});
    EXPECT_EQ(state.FreeActionPointCount.Value(), 2);
    Hud().endTurnButtonReactiveCommand.Execute();
    Quiet();
    ASSERT_FALSE(state.IsMineTurnNow.Value());
    const std::int32_t watching = state.FreeActionPointCount.Value();
    MessageBroker::Tactical.Publish(ActionPointsChangedEvent{.Team = TeamId::Team1, .ActionPoints = 3});
    EXPECT_EQ(state.FreeActionPointCount.Value(), watching);
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, AnEndOfTurnNotYetShownEndsNoLaterTurnAndTheTurnShownNextEndsAsAsked) {
    EnterBattleState();
    auto& state = State();
    ASSERT_TRUE(state.IsMineTurnNow.Value());
    const auto ends = [&] {
        return std::ranges::count_if(Sink().executed, [](const std::string& command) {
            return command.starts_with(EndTurnCommand(TeamId::Team1).ShortName());
        });
    };
    const auto playerHasTheTurn = [&] { return TeamsFilter::HasTurn(Battle->Helpers().Teams.Get(TeamId::Team1)); };

    Hud().endTurnButtonReactiveCommand.Execute();
    ASSERT_EQ(ends(), 1);
    // The opponent's turn is over before the view has shown the end of the player's, as when a bot plays at once.
    Battle->Run(EndTurnCommand(TeamId::Team2));
    ASSERT_TRUE(playerHasTheTurn());
    // Meanwhile the view still shows the turn that has ended: a second press, and the end of an action's show with
    // no points left, which ends a turn by itself, belong to that turn, and not to the one after.
    Hud().endTurnButtonReactiveCommand.Execute();
    MessageBroker::Tactical.Publish(ActionPointsChangedEvent{.Team = TeamId::Team1, .ActionPoints = 0});
    MessageBroker::Ui.Publish(UiSetTemporaryInteractableEvent{.isInteractable = true, .timeInSeconds = 5});
    Engine.Step(1, 1.0f / 30);
    EXPECT_EQ(ends(), 1) << testing::PrintToString(Sink().executed);
    EXPECT_TRUE(playerHasTheTurn());

    // Once the view has shown both ends, the player's new turn ends when asked.
    Quiet();
    ASSERT_TRUE(state.IsMineTurnNow.Value());
    Hud().endTurnButtonReactiveCommand.Execute();
    EXPECT_EQ(ends(), 2);
    EXPECT_FALSE(playerHasTheTurn());
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, AfterTheWorldIsReloadedTheTurnItShowsEndsWhenAsked) {
    EnterBattleState();
    const auto ends = [&] {
        return std::ranges::count_if(Sink().executed, [](const std::string& command) {
            return command.starts_with(EndTurnCommand(TeamId::Team1).ShortName());
        });
    };
    Hud().endTurnButtonReactiveCommand.Execute();
    ASSERT_EQ(ends(), 1);
    Battle->Run(EndTurnCommand(TeamId::Team2));
    // A reload, as a heartbeat of another revision brings, shows the world's own turn: the player's, and no end of
    // it is awaited any more.
    MessageBroker::Tactical.Publish(TacticalGameWorldStateEvent{});
    Quiet();
    ASSERT_EQ(View().CurrentTeamID, TeamId::Team1);
    ASSERT_TRUE(State().IsMineTurnNow.Value());
    Hud().endTurnButtonReactiveCommand.Execute();
    EXPECT_EQ(ends(), 2);
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

TEST_F(BattleStateTest, TheStatusPopupTellsAStatusNameKindAndEffectInItsColourAndCloses) {
    struct Case {
        EffectStatus status;
        const char* name;
        const char* kind;
        engine::Color color;
    };
    Start();
    for (const Case& c : {Case{EffectStatus::Stunned, "Stunned", "Harmful effect", UiColor::HitPointsColor},
                          Case{EffectStatus::Invisible, "Invisible", "Helpful effect", UiColor::MoneyColor}}) {
        SCOPED_TRACE(c.name);
        auto made = Canvases().CreateCanvasAsync("UiStatusPopUp");
        for (int i = 0; i < 100 && made.IsPending(); ++i) Ui.Step();
        ASSERT_TRUE(made.IsDone());
        auto& popup = dynamic_cast<UiStatusPopUp&>(*made.Result());
        popup.SetSortingOrder(100);
        popup.Show();
        popup.SetStatusEffect(c.status);
        Ui.Step(5);
        EXPECT_EQ(LabelText("Plate/Name"), c.name);
        EXPECT_EQ(LabelText("Plate/Kind"), c.kind);
        EXPECT_EQ(LabelText("Plate/Description/Text"), Player.Data->GetStatusEffects(c.name).Description.Value());
        EXPECT_EQ(popup.Icon().Color, c.color);
        if (c.status == EffectStatus::Stunned) {
            ShootEverySize("status-popup-en");
            InLanguage("ru");
            popup.SetStatusEffect(c.status);
            EXPECT_EQ(LabelText("Plate/Kind"), "Вредный эффект");
            ShootEverySize("status-popup-ru");
            InLanguage("en");
        }
        const engine::Handle<UiStatusPopUp> handle = &popup;
        Ui.Click("Plate/Close");
        Ui.Step(2);
        EXPECT_FALSE(handle);
    }
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

/// Every shipped playcard with each weapon of its own and with the spare weapon of its specialisation, which it
/// fights with when it holds none.
std::vector<std::pair<std::string, std::string>> ShippedFightersAndWeapons() {
    const GameData& data = ShippedGameData();
    const BattleSettings& settings = data.BattleSettings();
    const std::pair<WeaponType, const WeaponTemplate*> spares[] = {
        {WeaponType::None, settings.DefaultUnarmedWeapon.Get()},
        {WeaponType::Unarmed, settings.DefaultUnarmedWeapon.Get()},
        {WeaponType::Pistol, settings.DefaultPistolWeapon.Get()},
        {WeaponType::MachineGun, settings.DefaultMachineGunWeapon.Get()},
        {WeaponType::Shotgun, settings.DefaultShotgunWeapon.Get()},
        {WeaponType::SniperRifle, settings.DefaultSniperWeapon.Get()},
        {WeaponType::Melee, settings.DefaultMeleeWeapon.Get()},
    };
    std::vector<std::pair<std::string, std::string>> fighters;
    for (const PlaycardTemplate& playcard : data.GetDocuments<PlaycardTemplate>()) {
        for (const WeaponTemplate& weapon : playcard.Weapons) fighters.emplace_back(playcard.Id, weapon.Id);
        for (const auto& [type, spare] : spares) {
            if (type == playcard.WeaponSpecialization && spare) fighters.emplace_back(playcard.Id, spare->Id);
        }
    }
    return fighters;
}

constexpr int FightersInASquad = 4;
constexpr int SquadsOfShippedFighters = 20;

/// The cells that carry the attack's red outline.
std::set<std::pair<std::int32_t, std::int32_t>> AttackOutline(const TileRecords& records) {
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    for (const VisualGridData& record : records) {
        if (HasAnyFlag(record.type, VisualTileType::EdgeOfAttack)) cells.emplace(record.i, record.j);
    }
    return cells;
}

class BasicAttackTest : public BattleStateTest, public testing::WithParamInterface<int> {};

// The move preview outlines in red the reach of the fighter's basic attack, from where it stands or would stand; the
// attack button must arm that very attack, or a target inside the outline is refused as out of range.
TEST_P(BasicAttackTest, TheAttackButtonArmsTheAttackWhoseReachTheMovePreviewOutlines) {
    const auto all = ShippedFightersAndWeapons();
    const auto first = static_cast<std::size_t>(GetParam() * FightersInASquad);
    if (GetParam() == SquadsOfShippedFighters - 1) {
        ASSERT_LE(all.size(), first + FightersInASquad) << "more shipped fighters than squads: raise the count";
    }
    ASSERT_LT(first, all.size()) << "fewer shipped fighters than squads: lower the count";
    const std::vector squad(all.begin() + static_cast<std::ptrdiff_t>(first),
                            all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + FightersInASquad)));
    EnterBattleState(5, squad);
    auto& state = State();
    auto& hud = Hud();
    const auto mine = Team(true);
    ASSERT_EQ(mine.size(), squad.size());
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(mine.size()); ++index) {
        const BattleEntity& card = *mine[static_cast<std::size_t>(index)];
        const auto& [playcard, weapon] = squad[static_cast<std::size_t>(index)];
        SCOPED_TRACE(playcard + " with " + weapon);
        ASSERT_EQ(card.TemplateId(), playcard);
        if (IndexOf(state) != index) {
            hud.myPlaycardPressedReactiveCommand.Execute(index);
            Quiet();
        }
        ASSERT_EQ(IndexOf(state), index);
        ICharacter* figure = View().CurrentPlaycard();
        ASSERT_TRUE(figure && figure->model() && figure->model()->Id == card.Id());
        ASSERT_EQ(state.CurrentActionType.Value(), ActionType::Move);

        // The preview of a move, from the fighter's own cell and from a cell it could walk to.
        const Point here = card.Cell();
        std::vector<Point> cells{here};
        for (const Point cell : Battle->Helpers().Get<MoveGraph>().GetMovementRange(here, 1)) {
            if (cell != here && MoveCommand(card.Id(), cell).CheckCondition(Battle->Services)) {
                cells.push_back(cell);
                break;
            }
        }
        std::vector<std::set<std::pair<std::int32_t, std::int32_t>>> previews;
        for (const Point cell : cells) {
            previews.push_back(AttackOutline(
                View().Indication().UpdateGrid(figure, true, true, TileMath::PointToVector3(cell), nullptr)));
            EXPECT_FALSE(previews.back().empty());
        }

        ASSERT_TRUE(state.CanChangeActionType(ActionType::Attack));
        hud.attackButtonReactiveCommand.Execute();
        Quiet();
        ASSERT_EQ(state.CurrentActionType.Value(), ActionType::Attack);
        EXPECT_TRUE(View().Taps().IsAbilityState());
        // The reach that a tap on a target is judged by, from each of those cells.
        const std::string& armed = View().Taps().CurrentAbility();
        EXPECT_TRUE(armed == "RangedAttack" || armed == "MeleeAttack") << armed;
        const Shared<Ability> attack = card.GetAbility(armed);
        ASSERT_TRUE(attack) << armed;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            TileRecords reach;
            View().FillEdgeOfAbility(Battle->Helpers().Playcards.GetAbilityPointsFromZone(*attack, cells[k]),
                                     VisualTileType::EdgeOfAttack, reach);
            EXPECT_EQ(AttackOutline(reach), previews[k]) << "from " << cells[k].ToString();
        }
        hud.moveButtonReactiveCommand.Execute();
        Quiet();
    }
    EXPECT_THAT(RealErrors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryShippedFighter, BasicAttackTest, testing::Range(0, SquadsOfShippedFighters));

}  // namespace
}  // namespace scorvex::test
