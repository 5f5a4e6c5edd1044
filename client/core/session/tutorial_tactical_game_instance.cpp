/*
 * Plays a tutorial battle locally, from the setup of both squads to the completion of the mission
 * in the player's world. StartFakeMission creates the world and its processor and runs the setup
 * commands. Each command that succeeds comes back through OnCommandExecuted, which queues its
 * events and any follow-up: an AI turn, a defeat check or an end check. OnUpdate runs one queued
 * follow-up per call and OnLateUpdate publishes the queued events, so consequences spread over
 * several frames instead of nesting inside the command that caused them. MissionId must be set
 * before the start, since positions, balance and AI are chosen by it.
 */
#include "client/core/session/tutorial_tactical_game_instance.h"

#include <algorithm>

#include "base/guid.h"
#include "base/log.h"
#include "client/core/accounts/account_info.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/net/bus/session_events.h"
#include "client/net/bus/world_events.h"
#include "shared/ai/referee.h"
#include "shared/ai/roles/roles.h"
#include "shared/ai/tutorial/tutorial_ai.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/tactical/checks.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/values/game_random.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/mission_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {
namespace {

using enum TeamId;

// Keeps the concrete command type in the shared pointer, which OnCommandExecuted relies on when it
// recognises EndTurnCommand and SurrenderCommand by dynamic_cast.
template <std::derived_from<Command> T>
Shared<Command> Share(T command) {
    return std::make_shared<T>(std::move(command));
}

// These rows serve several purposes: Team1 rows choose which of the player's cards are spawned,
// Team2 rows fill the enemy squad on the battle screens, and the whole list goes to the start
// command. A Team1 template must therefore exist among the player's playcards, or FirstItemOf
// throws. The rows marked true belong to one side per mission: Team1 in TutorialMission1, Team2 in
// the other two.
std::map<std::string, std::vector<PlaycardPosition>> TutorialStartPositions() {
    const auto row = PlaycardPosition::Get;
    return {
        {"TutorialMission1",
         {row(Team1, "Ivan", {15, 3}, true), row(Team1, "VovevAvuvi", {12, 3}, true),
          row(Team1, "Ludmila", {9, 3}, true), row(Team1, "Bishop", {6, 3}, true),
          row(Team2, "Dozozura", {9, 16}, false), row(Team2, "Vizuv", {12, 16}, false)}},
        {"TutorialMission2",
         {row(Team1, "Ivan", {15, 3}, false), row(Team1, "VovevAvuvi", {12, 3}, false),
          row(Team1, "Ludmila", {9, 3}, false), row(Team1, "Bishop", {6, 3}, false),
          row(Team2, "Machinegunner", {11, 12}, true)}},
        {"TutorialMission3",
         {row(Team1, "Ivan", {15, 3}, false), row(Team1, "Ludmila", {9, 3}, false), row(Team1, "Bishop", {6, 3}, false),
          row(Team1, "President", {12, 3}, false), row(Team2, "SWAT", {8, 18}, true),
          row(Team2, "Pigzby", {10, 18}, true), row(Team2, "Thug", {12, 18}, true),
          row(Team2, "Brawler", {14, 18}, true)}},
    };
}

/// The ranged weapon, or else the melee one.
Shared<tactical::WeaponComponent> WeaponOf(const BattleEntity& playcard) {
    if (auto ranged = playcard.RangedWeapon()) return ranged;
    return playcard.MeleeWeapon();
}

// With several copies of a playcard the first in list order is taken.
std::int32_t FirstItemOf(const StrategyHelpers& strategy, const std::string& templateId) {
    for (const auto& item : strategy.Items.ListPlaycards()) {
        if (strategy.Items.GetItem(item).TemplateId == templateId) return strategy.Items.GetItem(item).Id;
    }
    throw ArgumentException("The player has no playcard " + templateId + ".", "templateId");
}

// The loop returns on its first pass, so the throw is reached only when the player has no cars.
std::int32_t FirstCarItem(const StrategyHelpers& strategy) {
    for (const auto& car : strategy.Items.ListCars()) return strategy.Items.GetItem(car).Id;
    throw InvalidOperationException("The player has no car.");
}

TeamId TeamOf(const TacticalHelpers& tactical, const Entity& team) { return tactical.Teams.GetTeam(team).Id; }

// Neutral is not filtered out, and the end check depends on that when it counts the remaining
// teams.
std::vector<TeamId> TeamsNotDefeated(const TacticalHelpers& tactical) {
    std::vector<TeamId> teams;
    for (const auto& team : tactical.Teams.List({TeamsFilter::IsNotDefeated})) teams.push_back(TeamOf(tactical, team));
    return teams;
}

}  // namespace

TutorialTacticalGameInstance::TutorialTacticalGameInstance() : StartPositions(TutorialStartPositions()) {}

// The order matters: StartMission runs before this returns and reads the strategy handle, the game
// data, the account id, the world and the processor. It also reads the player's world directly, so
// that world must already be available even though the returned promise may still be waiting for
// the strategy instance.
Promise<> TutorialTacticalGameInstance::StartFakeMission(StrategyGameInstance& strategyGameInstance) {
    Loading = LoadFake();
    UpdateParentServiceProvider(strategyGameInstance);
    GameData = strategyGameInstance.GameData;
    accountId_ = strategyGameInstance.AccountId();
    gameWorld_ = CreateFakeTacticalGameWorld();
    commandProcessor_ = std::make_shared<TutorialCommandProcessor>(
        *WorldProvider(), gameWorld_->Time, gameWorld_->Revision(),
        [this](scorvex::CommandProcessor&, const CommandExecutedArgs& args) { OnCommandExecuted(args); });
    StartMission();
    return *Loading;
}

// Both handles refer to the same instance: one gives access to the player's world and processor,
// the other serves the inherited service lookup. Updating them together makes a battle that ends
// after a session change complete its mission in the new session.
void TutorialTacticalGameInstance::UpdateParentServiceProvider(StrategyGameInstance& strategyGameInstance) {
    strategy_ = &strategyGameInstance;
    parentServiceProvider_ = &strategyGameInstance;
}

// Only waits; nothing of the battle's setup depends on it, because StartFakeMission fills the
// fields itself.
Coroutine<> TutorialTacticalGameInstance::LoadFake() {
    const engine::Handle<StrategyGameInstance> strategy = GetComponent<StrategyGameInstance>();
    if (!strategy) throw InvalidOperationException("StrategyGameInstance is not found on the current scene object.");
    log_.Debug("Waiting while strategy game complete loading.");
    if (strategy->Loading && !strategy->Loading->IsCompleted()) co_yield *strategy->Loading;
}

// The fresh id also serves as the initial revision. TryPlayAi derives its random seed from the
// revision, so two runs of the same mission need not play alike.
Shared<GameWorld> TutorialTacticalGameInstance::CreateFakeTacticalGameWorld() const {
    const auto id = Guid::NewGuid().ToString("N");
    return std::make_shared<scorvex::GameWorld>(*WorldProvider(), GameWorldInfo{.GameWorldId = id,
                                                                                .GameDataVersion = GameData->Version,
                                                                                .Revision = id,
                                                                                .GameTime = 0,
                                                                                .WorldType = GameWorld::TYPE_TACTICAL});
}

ExecutionResult TutorialTacticalGameInstance::Execute(Shared<Command> command) {
    return commandProcessor_->Execute(std::move(command));
}

// The steps build on each other: teams and map, the player's squad and its adjustments, the enemy
// squad and its balance, the AI, and then the start command, which needs both squads in place. The
// commands already pass through OnCommandExecuted here, but their events stay queued until
// OnLateUpdate.
void TutorialTacticalGameInstance::StartMission() {
    PlayerTeam = Team1;
    const auto positions = StartPositions.find(MissionId);
    if (positions == StartPositions.end()) {
        throw InvalidOperationException("There are no start positions for the mission '" + MissionId + "'.");
    }
    // One marked row is enough to decide which side begins; the remaining rows are not compared
    // with it.
    const auto first = std::ranges::find_if(positions->second, &PlaycardPosition::IsFirstStep);
    if (first == positions->second.end()) {
        throw InvalidOperationException("No team moves first in the mission '" + MissionId + "'.");
    }
    firstTeam_ = first->TeamId;
    const auto& tactical = gameWorld_->Tactical();
    const auto& strategy = strategy_->GameWorld().Strategy();

    Execute(Share(tactical::InitializeCommand(MissionId, 1, 2, EnemyTeam, firstTeam_)));

    const auto profileName =
        strategy_->AccountInfo ? strategy_->AccountInfo->GetCustomStateValue("ProfileName", "Scorvex") : "Scorvex";
    // The squad has four places. With three cards the last place keeps its default value; a fifth
    // card would still be spawned but not listed.
    std::vector<api::SquadInfo> ownSquad(4);
    const auto spawns = GetMissionPlaycards(strategy);
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        auto spawn = spawns[i];
        spawn.Team = PlayerTeam;
        // A provisional cell: the start command later moves the card to the one in its row.
        spawn.Position = tactical.Grid.GetSpawnPoint(PlayerTeam);
        if (MissionId == "TutorialMission3" && spawn.PlaycardTemplateId == "President") {
            spawn.UtilityItemTemplateId = "Grenade";
        }
        Execute(Share(spawn));
        if (i < ownSquad.size()) ownSquad[i] = SquadInfoOf(OrEmpty(spawn.PlaycardTemplateId));
    }

    // Runs before the enemies are spawned, so these values reach the player's squad and not
    // theirs. The components are changed directly, without a command or an event.
    for (const auto& playcard : tactical.Playcards.List()) {
        if (const auto abilities = playcard.Abilities()) {
            for (const auto& ability : *abilities) {
                if (ability->TemplateId == "RangedOverwatch") ability->Cooldown = 0;
            }
        }
        if (const auto weapon = WeaponOf(playcard)) {
            weapon->Accuracy = 100;
            weapon->CriticalStrikeChance = -100;
        }
    }

    const auto carItemId = FirstCarItem(strategy);
    const auto carTemplateId = strategy.Items.GetItem(carItemId).TemplateId;
    Execute(Share(ApplyCarBonusCommand(PlayerTeam, carTemplateId)));

    const auto& mission = GameData->GetCampaignMission(MissionId);
    // The enemies come out of the mission's weighted draw, seeded by this world's fresh revision: their order, and with
    // it the order of their cards in the battle's row, differs from run to run. Each keeps its own weapon, and the
    // start command puts each on its own cell whatever the order.
    Execute(Share(SpawnNpcPlayerCommand(EnemyTeam, MissionId)));
    // Has to follow the spawn, as it changes the cards that exist at this moment, and it precedes
    // the car bonus, which is thus applied to cards already balanced.
    ApplyTutorialBalance();
    if (mission.EnemyCar) {
        log_.DebugFormat("Applying npc car bonus '{0}' to team {1}.", mission.EnemyCar->Id, EnemyTeam);
        Execute(Share(ApplyCarBonusCommand(EnemyTeam, mission.EnemyCar->Id)));
    }

    // Filled from the start table rather than from the spawned cards, so the order shown is the
    // same in each run. TutorialMission2 has one enemy row: place 0 is filled and places 1 to 3
    // keep their defaults.
    std::vector<api::SquadInfo> enemySquad(4);
    std::size_t enemyPlace = 0;
    for (const auto& row : positions->second) {
        if (row.TeamId != PlayerTeam && enemyPlace < enemySquad.size())
            enemySquad[enemyPlace++] = SquadInfoOf(row.TemplateId);
    }

    const auto localization = Localization ? *Localization : GameData->LocalizationStrings();
    opponents_ = {
        api::OpponentInfo{.AccountId = accountId_,
                          .Name = profileName,
                          .ClanId = {},
                          .Team = PlayerTeam,
                          .SquadInfo = SharedList<api::SquadInfo>(ownSquad),
                          .CarTemplateId = carTemplateId,
                          .Score = 1},
        api::OpponentInfo{.AccountId = "000000000000000000000000",
                          .Name = localization.DefaultGangName(),
                          .ClanId = {},
                          .Team = EnemyTeam,
                          .SquadInfo = SharedList<api::SquadInfo>(enemySquad),
                          .CarTemplateId = carTemplateId,
                          .Score = 1},
    };

    // The three scripts are registered before InitAi, which is given the type that GetAiType picks
    // for this mission.
    ai::TeamAi::RegisterAI(ai::AiTypes::TutorialScene1, std::make_shared<ai::Tutorial1Ai>());
    ai::TeamAi::RegisterAI(ai::AiTypes::TutorialScene2, std::make_shared<ai::Tutorial2Ai>());
    ai::TeamAi::RegisterAI(
        ai::AiTypes::TutorialScene3,
        std::make_shared<ai::Tutorial3Ai>(std::make_shared<ai::BaseTactial>(ai::TacticalHousebreaker())));
    ai::TeamAi::InitAi(GetAiType());

    TutorialStartGameCommand start;
    start.Positions = positions->second;
    Execute(Share(std::move(start)));

    // These three events are published directly, while those of the setup commands still wait in
    // the queues. Listeners thus receive the world and processor before the first queued event
    // that refers to them.
    MessageBroker::Tactical.Publish(
        TacticalGameWorldStateEvent{.GameWorld = gameWorld_, .CommandProcessor = commandProcessor_});
    MessageBroker::Tactical.Publish(api::BattleInitializationEvent{
        .MissionTemplateId = MissionId, .Opponents = SharedList<api::OpponentInfo>(opponents_)});
    MessageBroker::Ui.Publish(UiTacticalGameInitializedEvent{.TacticalGameInstance = this});
}

// Keeps the order of the table, which also becomes the order of the squad on the battle screens.
// PlayerTeam must be set before the call, since it selects the rows.
std::vector<SpawnPlaycardCommand> TutorialTacticalGameInstance::GetMissionPlaycards(
    const StrategyHelpers& strategy) const {
    std::vector<SpawnPlaycardCommand> spawns;
    const auto& positions = StartPositions.at(MissionId);
    for (const auto& row : positions) {
        if (row.TeamId != PlayerTeam) continue;
        spawns.push_back(SpawnPlaycardCommand::Create(strategy, FirstItemOf(strategy, row.TemplateId), PlayerTeam, {}));
    }
    return spawns;
}

// If several skins are marked as default the last one wins; if none is, the first skin is used. A
// template without skins leaves the skin id unset.
api::SquadInfo TutorialTacticalGameInstance::SquadInfoOf(const std::string& playcardTemplateId) const {
    const auto& model = GameData->GetPlaycardTemplate(playcardTemplateId);
    Text skin;
    for (const auto& candidate : model.Skins) {
        if (candidate.IsDefault) skin = candidate.Id;
    }
    if (!skin && !model.Skins.empty()) skin = model.Skins.front().Id;
    return {.PlaycardTemplateId = playcardTemplateId, .SkinTemplateId = skin, .Level = 1};
}

// Touches every card that is not on the player's side and writes to the components directly, so no
// command is executed and no event is queued. Each of these cards must have health, which is
// dereferenced without a test.
void TutorialTacticalGameInstance::ApplyTutorialBalance() const {
    for (const auto& playcard : gameWorld_->Tactical().Playcards.List()) {
        if (playcard.Side() == PlayerTeam) continue;
        auto& health = *playcard.Health();
        const auto weapon = WeaponOf(playcard);
        if (MissionId == "TutorialMission1") {
            health.HitPoints = health.MaxHitPoints = 30;
        } else if (MissionId == "TutorialMission2") {
            health.HitPoints = health.MaxHitPoints = 70;
            if (weapon) {
                weapon->Accuracy = 100;
                weapon->Damage = 150;
            }
        } else if (MissionId == "TutorialMission3") {
            // The cast drops the fraction: 50 hit points become 37, from 37.5.
            health.HitPoints = static_cast<std::int32_t>(health.HitPoints * 0.75);
            health.MaxHitPoints = static_cast<std::int32_t>(health.MaxHitPoints * 0.75);
            // A lower bound, not a fixed speed: 5 is raised to 7, while 9 stays 9.
            if (const auto movement = playcard.Movement(); movement && movement->Speed < 7) movement->Speed = 7;
            if (weapon) {
                weapon->Damage /= 2;
                // Armed cards are reduced a second time and then filled up to the new maximum.
                // Starting from 100 of 100, the first step gives 75 and this one 75 * 3 / 4 = 56;
                // a card without a weapon stays at 75.
                health.MaxHitPoints = health.MaxHitPoints * 3 / 4;
                health.HitPoints = health.MaxHitPoints;
            }
        }
    }
}

// StartMission initializes this type and TryPlayAi plays it, so both must get the same answer;
// MissionId should not change during a battle.
ai::AiTypes TutorialTacticalGameInstance::GetAiType() const {
    if (MissionId == "TutorialMission1") return ai::AiTypes::TutorialScene1;
    if (MissionId == "TutorialMission2") return ai::AiTypes::TutorialScene2;
    if (MissionId == "TutorialMission3") return ai::AiTypes::TutorialScene3;
    return ai::AiTypes::Common;
}

// Queued rather than played here, so the AI moves in a later OnUpdate. When the player begins, the
// AI's first turn is queued by the player's EndTurnCommand instead.
void TutorialTacticalGameInstance::OnStartGame() {
    if (firstTeam_ == EnemyTeam) actionQueue_.emplace_back([this] { TryPlayAi(); });
}

// Runs inside the processor's Execute, for setup, player and AI commands alike, so it queues
// follow-ups and does not execute further commands itself. Failed commands leave no trace here,
// and once the mission is completed later commands are ignored too.
void TutorialTacticalGameInstance::OnCommandExecuted(const CommandExecutedArgs& args) {
    if (args.Error || missionIsCompleted_) return;
    const auto& context = *args.Context;
    if (log_.IsInfoEnabled()) {
        std::string events;
        for (const auto& event : context.Events) events += (events.empty() ? "    " : "\n    ") + TextOf(event);
        log_.InfoFormat("command: <color=navy>{0}</color> ({1}) has been executed.{2}{2}Events: {2}{3}{2}",
                        args.Command->GetTable().Name(), args.Command->ToString(), "\n", events);
    }
    gameWorld_->OnCommandExecuted(args);
    commandEventsQueue_.emplace_back(args);
    for (const auto& event : context.Events) eventsQueue_.push_back(event);

    // Queued whichever side ended its turn; TryPlayAi itself finds out whether an AI team is now
    // to move.
    if (dynamic_cast<const EndTurnCommand*>(args.Command.get())) actionQueue_.emplace_back([this] { TryPlayAi(); });
    // The clock only moves forward: a command that carries an earlier time leaves it as it is.
    if (context.Time.Span() > gameWorld_->Time.Span()) gameWorld_->Time.SetSpan(context.Time.Span());
    // Deaths and surrenders are followed up only once the game has started, so setup commands
    // cannot end the battle.
    if (tactical::Check::GameIsNotStarted(*this)) return;

    if (std::ranges::any_of(context.Events,
                            [](const auto& event) { return event.template Is<EntityHasDiedEvent>(); })) {
        actionQueue_.emplace_back([this] { CheckTeamsForDefeat(); });
    }
    // The victory type is worked out now and captured by value, because the command may be gone
    // when the queued check runs.
    if (const auto* surrender = dynamic_cast<const SurrenderCommand*>(args.Command.get())) {
        const auto victoryType = Referee::VictoryTypeOf(surrender->Reason);
        actionQueue_.emplace_back([this, victoryType] { CheckEndOfGameConditions(victoryType); });
    }
}

// Does nothing unless an AI-controlled team has the turn and at least two teams are undefeated, so
// a superfluous call in the queue is harmless.
void TutorialTacticalGameInstance::TryPlayAi() {
    const auto& tactical = gameWorld_->Tactical();
    if (TeamsNotDefeated(tactical).size() < 2) return;
    const auto* team = tactical.Teams.List({TeamsFilter::HasTurn}).FirstOrNull();
    if (!team || !TeamsFilter::IsAiControlled(*team)) return;
    const auto teamId = TeamOf(tactical, *team);
    try {
        // Seeding from the revision gives the AI the same random sequence whenever the revision is
        // the same.
        GameRandom random(static_cast<std::int32_t>(std::hash<std::string>{}(gameWorld_->Revision())));
        ai::TeamAi::Play(
            tactical, teamId, [this](const Shared<Command>& command) { return Execute(command); }, false, GetAiType(),
            random);
    } catch (const std::exception& failure) {
        log_.Error("An AI error is occurred.", failure);
    }
    // Separate from the block above so that the turn is passed on even when the AI has thrown;
    // otherwise the battle would stay on the AI's turn.
    try {
        Execute(Share(EndTurnCommand(teamId)));
    } catch (const std::exception& failure) {
        log_.Error("Failed to end turn of AI Team.", failure);
    }
}

// Turns the loss of all living cards into a surrender. The end of the battle is not decided here:
// the executed SurrenderCommand queues CheckEndOfGameConditions, which runs in a later update.
void TutorialTacticalGameInstance::CheckTeamsForDefeat() {
    const auto& tactical = gameWorld_->Tactical();
    // The teams are copied to a vector first, since the commands executed in the loop change the
    // teams being listed.
    for (const auto* team : tactical.Teams.List().ToVector()) {
        const auto teamId = TeamOf(tactical, *team);
        if (teamId == Neutral || TeamsFilter::IsDefeated(*team)) continue;
        if (tactical.Playcards.List(teamId).Where(tactical::PlaycardsFilter::IsNotDead).Any()) continue;
        try {
            Execute(Share(SurrenderCommand(teamId, SurrenderReason::Eliminated)));
        } catch (const std::exception& failure) {
            log_.Error("Failed to surrender Team. Reason to surrender: No alive playcard.", failure);
            continue;
        }
        // The team is fetched again to see its state after the surrender. If it still holds the
        // turn, it has to give it up so that the other side can move.
        if (TeamsFilter::HasTurn(tactical.Teams.Get(teamId))) Execute(Share(EndTurnCommand(teamId)));
    }
}

void TutorialTacticalGameInstance::CheckEndOfGameConditions(MissionVictoryType victoryType) {
    // One command that defeats both sides queues two checks; the battle ends, and is completed, only once.
    if (missionIsCompleted_) return;
    // Neutral is never made to surrender by CheckTeamsForDefeat and counts as a remaining team.
    // Three teams left means the battle goes on, two means that the one that isn't Neutral has
    // won, and Neutral alone means that both sides lost, which is reported with Neutral as the
    // winner.
    const auto teams = TeamsNotDefeated(gameWorld_->Tactical());
    if (teams.size() == 2) {
        OnEndOfGame(teams[0] == Neutral ? teams[1] : teams[0], victoryType);
    } else if (teams.size() == 1) {
        OnEndOfGame(Neutral, victoryType);
    }
}

void TutorialTacticalGameInstance::OnEndOfGame(TeamId winningTeam, MissionVictoryType victoryType) {
    // Set first, so that end checks still in the queue return early and events of later commands
    // are no longer collected.
    missionIsCompleted_ = true;
    const auto results = GetMissionResults(winningTeam, victoryType);
    const auto& strategy = strategy_->GameWorld().Strategy();

    CompleteTutorialMissionCommand complete;
    complete.CampaignMissionId = MissionId;
    complete.CarItemId = FirstCarItem(strategy);
    std::vector<std::int32_t> playcards;
    // The completion command gets at most the first four playcards of the player's list, which
    // need not be the ones that fought.
    for (const auto& item : strategy.Items.ListPlaycards()) {
        if (playcards.size() < 4) playcards.push_back(strategy.Items.GetItem(item).Id);
    }
    complete.PlaycardItemIds = SharedList<std::int32_t>(playcards);

    BattleCompletedEvent completed;
    completed.MapId = MissionId;
    completed.CompletionStatus = results.CompletionStatus;
    completed.TurnNumber = results.Turn;
    completed.RoundNumber = results.Round;
    completed.VictoryType = results.VictoryType;
    completed.Reward = std::make_shared<ItemsWithQuantity>();
    for (const auto& playcard : results.Playcards) {
        completed.LostPlaycards += playcard.IsDead ? 1 : 0;
        completed.KilledPlaycards += static_cast<std::int32_t>(std::ranges::count_if(
            playcard.Kills, [](const PlaycardKillResult& kill) { return kill.VictimIsPlaycard; }));
        completed.AttacksMade += playcard.Attacks;
        completed.StepsMade += playcard.Steps;
    }
    MessageBroker::Strategy.Publish(completed);
    strategy_->CommandProcessor().Execute(std::move(complete));

    // Only stored here; OnLateUpdate publishes it after the remaining battle events.
    resolution_ = api::BattleResolutionEvent{.WinningTeam = winningTeam, .VictoryType = victoryType};
    resolutionWaitsAFrame_ = true;
}

// The status is Victory even after a defeat, so the tutorial can move on; only the score shows who
// won. If the computed gain is 20, a win gives 20, and a defeat or a draw gives -20.
BattleResult TutorialTacticalGameInstance::GetMissionResults(TeamId winningTeam, MissionVictoryType victoryType) const {
    auto results = Referee::ResultFor(gameWorld_->Tactical(), PlayerTeam, winningTeam, victoryType);
    results.CompletionStatus = MissionCompletionStatus::Victory;
    const auto gain = std::abs(Referee::ScoreChange(*GameData, MissionCompletionStatus::Victory, 1000, 1000));
    results.ScoreChange = winningTeam == PlayerTeam ? gain : -gain;
    return results;
}

void TutorialTacticalGameInstance::OnUpdate() {
    // The clock moves only with the commands, and the store is never updated: helpers see what commands add at once.
    if (actionQueue_.empty()) return;
    // Removed from the queue before it runs, so an action that throws is not repeated, and
    // whatever it queues waits for a later update.
    auto action = std::move(actionQueue_.front());
    actionQueue_.pop_front();
    action();
}

void TutorialTacticalGameInstance::OnLateUpdate() {
    // Commands are published before single events. Each loop tests the queue again after every
    // publication, so an event added by a listener during its own loop still goes out in this
    // call.
    while (!commandEventsQueue_.empty()) {
        auto executed = std::move(commandEventsQueue_.front());
        commandEventsQueue_.pop_front();
        MessageBroker::TacticalCommand.Publish(executed);
    }
    while (!eventsQueue_.empty()) {
        auto event = std::move(eventsQueue_.front());
        eventsQueue_.pop_front();
        MessageBroker::Tactical.Publish(event);
    }
    // The exchange reads the flag and clears it. The first late update after the end finds true
    // and only clears it; the next finds false, publishes the resolution and empties it, so it is
    // sent once.
    if (resolution_ && !std::exchange(resolutionWaitsAFrame_, false)) {
        MessageBroker::Tactical.Publish(*std::exchange(resolution_, std::nullopt));
    }
}

void TutorialTacticalGameInstance::OnDestroyed() {
    TacticalGameInstance::OnDestroyed();
    log_.Debug("tutorial OnDestroyed");
}

}  // namespace scorvex
