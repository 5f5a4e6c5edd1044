/*
 * Sets up a battle, tells when it is over and reports the outcome. It changes the world only
 * through commands given to the executor and otherwise reads the tactical helpers, keeping no
 * state of its own. Squads and enemies are deployed first; during play, eliminated teams are made
 * to surrender, and the teams still playing determine the winner. That winner is then passed in to
 * build each team's result, whose status decides the change of score.
 */
#include "shared/ai/referee.h"

#include "base/numerics.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

BattleSquad BattleSquad::Of(const StrategyHelpers& strategy, const std::vector<std::int32_t>& playcardItemIds,
                            std::int32_t carItemId) {
    BattleSquad squad{.CarTemplateId = strategy.Items.GetCar(carItemId).TemplateId};
    for (const auto itemId : playcardItemIds) {
        // Team and position are left open here, since the squad doesn't know its side yet;
        // `Deploy` sets both.
        squad.Playcards.push_back(SpawnPlaycardCommand::Create(strategy, itemId, TeamId::Neutral, {}));
    }
    return squad;
}

namespace Referee {
namespace {

constexpr std::int32_t SmallestSkinSet = 2;

// Moves the command into a shared object, the form the executor takes. Callers that pass an lvalue
// keep their own copy.
template <class TCommand>
void Run(const CommandExecutor& execute, TCommand command) {
    execute(std::make_shared<TCommand>(std::move(command)));
}

// Playcard and skin must both match a member of the set. Each matching playcard counts, even if
// two are alike.
std::int32_t CountWearers(const PlaycardSkinSet& set, const BattleSquad& squad) {
    return static_cast<std::int32_t>(std::ranges::count_if(squad.Playcards, [&](const SpawnPlaycardCommand& playcard) {
        return set.HasMember(OrEmpty(playcard.PlaycardTemplateId), OrEmpty(playcard.SkinTemplateId));
    }));
}

std::vector<TeamId> PlayingTeams(const TacticalHelpers& tactical) {
    std::vector<TeamId> teams;
    for (const auto& team : tactical.Teams.List({TeamsFilter::IsNotNeutral, TeamsFilter::IsNotDefeated})) {
        teams.push_back(tactical.Teams.GetTeam(team).Id);
    }
    return teams;
}

/// The playing teams that have no living playcard left.
std::vector<TeamId> EliminatedTeams(const TacticalHelpers& tactical) {
    auto eliminated = PlayingTeams(tactical);
    std::erase_if(eliminated, [&](TeamId team) {
        return tactical.Playcards.List(team).Where(tactical::PlaycardsFilter::IsNotDead).Any();
    });
    return eliminated;
}

Text TemplateIdOf(const Shared<tactical::WeaponComponent>& weapon) {
    return weapon ? Text(weapon->TemplateId) : std::nullopt;
}

std::int32_t AttacksOf(const Shared<tactical::WeaponComponent>& weapon) { return weapon ? weapon->AttacksCount : 0; }

// The effect must have brought hit points to zero or below: a hit that takes 5 down to 0 is fatal,
// one that leaves 1 is not. Effects on other attributes don't count, whatever value they reach.
bool IsFatal(const Effect& effect) {
    const bool hurts = effect.Attribute == EffectAttribute::HitPoints ||
                       effect.Attribute == EffectAttribute::HitPointsPassingArmorPoints;
    return hurts && effect.AttributeValueAfterApply <= 0;
}

// Goes through playcards and stuff alike and makes an entry for each fatal effect with a known
// death cause, so the entries are per effect and not per victim.
std::vector<PlaycardKillResult> ListKills(const TacticalHelpers& tactical) {
    std::vector<PlaycardKillResult> kills;
    for (const auto& entities : {tactical.Playcards.List(), tactical.Stuff.List()}) {
        for (const auto& victim : entities) {
            if (victim.IsAlive() || !victim.Effects()) continue;
            for (const auto& effect : victim.Effects()->Applied) {
                auto kill =
                    IsFatal(*effect) ? PlaycardKillResult::FromDeathCause(victim, *effect, tactical) : std::nullopt;
                if (!kill) continue;
                // The ranged weapon is named if there is one, otherwise the melee weapon; a victim
                // with neither leaves this empty.
                kill->VictimWeaponTemplateId =
                    victim.RangedWeapon() ? TemplateIdOf(victim.RangedWeapon()) : TemplateIdOf(victim.MeleeWeapon());
                kills.push_back(std::move(*kill));
            }
        }
    }
    return kills;
}

// Abilities from other sources, or with no recorded source, are passed over; a playcard without
// abilities gives 0.
std::int32_t CountUtilityItemUses(const BattleEntity& playcard) {
    std::int32_t uses = 0;
    if (const auto abilities = playcard.Abilities()) {
        for (const auto& ability : *abilities) {
            if (ability->ProvidedBy && ability->ProvidedBy->Type == IdentityType::UtilityItem)
                uses += ability->UseCount;
        }
    }
    return uses;
}

PlaycardResult ResultOf(const BattleEntity& playcard, const std::vector<PlaycardKillResult>& kills) {
    const auto uses = CountUtilityItemUses(playcard);
    PlaycardResult result{.ItemId = playcard.Playcard()->ExternalId,
                          .TemplateId = playcard.TemplateId(),
                          .RangedWeaponTemplateId = TemplateIdOf(playcard.RangedWeapon()),
                          .MeleeWeaponTemplateId = TemplateIdOf(playcard.MeleeWeapon()),
                          .UtilityItemTemplateId = playcard.Playcard()->UtilityItemTemplateId,
                          .Attacks = AttacksOf(playcard.RangedWeapon()) + AttacksOf(playcard.MeleeWeapon()),
                          .Steps = playcard.Movement() ? playcard.Movement()->TotalDistanceTraveled : 0,
                          .IsDead = playcard.IsDead(),
                          .UtilityItemIsUsed = uses > 0,
                          .UtilityItemUseCount = uses};
    // Matched by the killer's id alone, so the victim's side and kind make no difference.
    for (const auto& kill : kills) {
        if (kill.KillerId == playcard.Id()) result.Kills.Add(kill);
    }
    return result;
}

MissionCompletionStatus StatusOf(TeamId team, TeamId winner) {
    // Neutral as winner means that nobody won, as `FindWinner` reports it, so this must be tested
    // before comparing teams.
    if (winner == TeamId::Neutral) return MissionCompletionStatus::Draw;
    return winner == team ? MissionCompletionStatus::Victory : MissionCompletionStatus::Defeat;
}

}  // namespace

void Deploy(const TacticalHelpers& tactical, const BattleSquad& squad, TeamId team, const CommandExecutor& execute) {
    // Each command is copied before team and position are set, so the squad stays unchanged and
    // can be deployed again.
    for (auto spawn : squad.Playcards) {
        spawn.Team = team;
        // Asked anew for each playcard, after the previous spawn has gone to the executor, and not
        // for all of them ahead.
        spawn.Position = tactical.Grid.GetSpawnPoint(team);
        Run(execute, std::move(spawn));
    }
    if (squad.CarTemplateId) Run(execute, ApplyCarBonusCommand(team, squad.CarTemplateId));
    for (const auto& set : tactical.Get<GameData>().GetPlaycardSkinSets()) {
        const auto wearers = CountWearers(set, squad);
        // The bonus depends on the number of wearers, so the set must have one for this count, and
        // the command carries the count along.
        if (wearers >= SmallestSkinSet && set.FindBonuses(wearers)) {
            Run(execute, ApplySkinSetBonusCommand(team, set.Id, wearers));
        }
    }
}

void DeployEnemies(const CampaignMission& mission, TeamId team, const CommandExecutor& execute) {
    Run(execute, SpawnNpcPlayerCommand(team, mission.Id));
    if (mission.EnemyCar) Run(execute, ApplyCarBonusCommand(team, mission.EnemyCar->Id));
}

void HandToComputer(const TacticalHelpers& tactical, TeamId team, const CommandExecutor& execute) {
    // Copied into a vector first, because the commands in the loop act on the same playcards that
    // the list is drawn from.
    for (const auto& playcard : tactical.Playcards.List(team).ToVector()) {
        if (!playcard.Ai()) Run(execute, SwitchAiCommand(playcard.Id()));
    }
}

TeamId TeamOnTurn(const TacticalHelpers& tactical) {
    const auto* team = tactical.Teams.List({TeamsFilter::HasTurn}).FirstOrNull();
    return team ? tactical.Teams.GetTeam(*team).Id : TeamId::Neutral;
}

bool SurrenderEliminatedTeams(const TacticalHelpers& tactical, const CommandExecutor& execute) {
    // The list is complete before the first surrender. If two teams are wiped out together, both
    // surrender, and the order of the loop doesn't hand one of them the win.
    const auto eliminated = EliminatedTeams(tactical);
    for (const auto team : eliminated) Run(execute, SurrenderCommand(team, SurrenderReason::Eliminated));
    return !eliminated.empty();
}

// Null means that the battle goes on, because two or more teams are still playing. Neutral is a
// real answer: no team is left, which `StatusOf` turns into a draw.
std::optional<TeamId> FindWinner(const TacticalHelpers& tactical) {
    const auto playing = PlayingTeams(tactical);
    if (playing.size() > 1) return std::nullopt;
    return playing.empty() ? TeamId::Neutral : playing.front();
}

bool IsDecided(const TacticalHelpers& tactical) {
    // In round 0 a team whose playcards are not yet on the grid would look eliminated, so nothing
    // is decided then.
    if (tactical.Grid.GetMission().Round == 0) return false;
    // The optional is tested for having a value, so a draw counts as decided too. The second test
    // already holds before the eliminated team has surrendered.
    return FindWinner(tactical) || !EliminatedTeams(tactical).empty();
}

MissionVictoryType VictoryTypeOf(SurrenderReason reason) {
    if (reason == SurrenderReason::Leave) return MissionVictoryType::Surrender;
    // Reasons other than leaving and disconnecting, `Eliminated` among them, count as elimination.
    return reason == SurrenderReason::Disconnected ? MissionVictoryType::TechnicalVictory
                                                   : MissionVictoryType::Elimination;
}

BattleResult ResultFor(const TacticalHelpers& tactical, TeamId team, TeamId winner, MissionVictoryType victoryType) {
    const auto& mission = tactical.Grid.GetMission();
    BattleResult result{.MapId = mission.MapId,
                        .Round = mission.Round,
                        .Turn = mission.Turn,
                        .CompletionStatus = StatusOf(team, winner),
                        .VictoryType = victoryType};
    // Gathered once for the whole battle; `ResultOf` then picks each playcard's share.
    const auto kills = ListKills(tactical);
    std::int32_t lastNpcId = 0;
    for (const auto& playcard : tactical.Playcards.List()) {
        auto outcome = ResultOf(playcard, kills);
        const bool isItem = outcome.ItemId > 0;
        // Playcards without a positive item id are numbered -1, -2 and so on across all teams, so
        // they differ from each other and from real items.
        if (!isItem) outcome.ItemId = --lastNpcId;
        if (playcard.Side() != team) {
            // Enemies are listed with or without an item, but on the team's own side a playcard
            // without one is left out, though it has used up a number.
            result.Enemies.Add(std::move(outcome));
        } else if (isItem) {
            result.Playcards.Add(std::move(outcome));
        }
    }
    return result;
}

std::int32_t ScoreChange(const GameData& gameData, MissionCompletionStatus status, std::int32_t playerScore,
                         std::int32_t opponentScore) {
    const auto& settings = gameData.BattleSettings();
    if (status == MissionCompletionStatus::Victory) {
        return TruncateToInt(settings.ScoreGainFormulaPvP.InvokeSafe(playerScore, opponentScore, 0.0));
    }
    if (status != MissionCompletionStatus::Defeat) return 0;
    // Taking the absolute value first makes a defeat cost points whichever sign the formula
    // returns: 12.7 and -12.7 both become -12.
    return -TruncateToInt(std::abs(settings.ScoreLossFormulaPvP.InvokeSafe(playerScore, opponentScore, 0.0)));
}

}  // namespace Referee
}  // namespace scorvex
