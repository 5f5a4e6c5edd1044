/*
 * Runs whole battles between bots on the shipped data. The constructor initializes the map, the
 * Spawn methods turn templates into spawn commands and deploy them, and PlayOut then alternates
 * Play and EndTurn until there is a winner or the turns run out. Commands from the bots, the
 * referee and the battle itself pass through Run, which reports them to AfterCommand. Random
 * choices here draw from `random_`, so adding, dropping or reordering a draw changes what a given
 * seed plays.
 */
#include "tests/support/bots/bot_battle.h"

#include "shared/ai/action_list/team_ai.h"
#include "shared/ai/actors.h"
#include "shared/ai/roles/team_ai.h"
#include "shared/commands/tactical/playcards.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/tactical/move_graph.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

constexpr int SquadSize = 4;
constexpr int ErraticTriesPerTurn = 24;

using Ids = std::vector<std::string>;

template <class Records>
Ids IdsOf(const Records& records) {
    Ids ids;
    for (const auto& record : records) ids.push_back(record.Id);
    return ids;
}

/// From none of the records up to `limit` different ones.
template <class Records>
Ids ChooseSome(const Records& records, std::int32_t limit, GameRandom& random) {
    // A limit of 3 asks for 0 to 3 ids. Pull takes each chosen id out of `rest`, so none comes
    // twice, and a short list ends the loop early.
    auto rest = IdsOf(records);
    Ids chosen;
    for (auto count = random.Next(limit + 1); count > 0 && !rest.empty(); --count) chosen.push_back(random.Pull(rest));
    return chosen;
}

template <class Records>
Text ChooseMaybe(const Records& records, GameRandom& random) {
    // The record is drawn only when the coin falls on 0, so the number of draws differs between
    // the two outcomes.
    return random.Next(2) == 0 ? Text(random.Choose(records).Id) : std::nullopt;
}

// Builds the plain form of a playcard: first skin, its own abilities, and hit points and damage
// worked out for the level. The weapon fills either the melee or the ranged pair of fields; the
// other pair keeps its defaults.
SpawnPlaycardCommand Describe(const PlaycardTemplate& playcard, const WeaponTemplate& weapon, std::int32_t level) {
    const auto& data = ShippedGameData();
    SpawnPlaycardCommand command;
    command.PlaycardExternalId = 1;
    command.PlaycardTemplateId = playcard.Id;
    command.SkinTemplateId = playcard.Skins.front().Id;
    command.Level = level;
    command.MaxHitPoints = tactical::Playcards::GetMaxHitPoints(playcard, level, data);
    command.ActionPoints = playcard.ActionPoints;
    command.Speed = playcard.Speed;
    command.Evasion = playcard.Evasion;
    command.PlaycardAbilityTemplateIds = IdsOf(playcard.Abilities);
    (weapon.IsMelee() ? command.MeleeWeaponTemplateId : command.RangedWeaponTemplateId) = weapon.Id;
    (weapon.IsMelee() ? command.MeleeDamage : command.RangedDamage) =
        tactical::Playcards::GetWeaponDamage(weapon, level, data);
    return command;
}

// Starts from Describe and then overwrites the skin and adds gear. The weapon and equipped items
// come from the playcard's own lists, while utility item, armor, ammo, talents and modifications
// come from all the game data. Modifications go to the same side, melee or ranged, as the weapon.
SpawnPlaycardCommand DescribeWithAnyGear(const PlaycardTemplate& playcard, std::int32_t level, GameRandom& random) {
    const auto& data = ShippedGameData();
    const auto& weapon = random.Choose(playcard.Weapons);
    auto command = Describe(playcard, weapon, level);
    command.SkinTemplateId = random.Choose(playcard.Skins).Id;
    command.UtilityItemTemplateId = random.Choose(data.GetDocuments<UtilityItemTemplate>()).Id;
    command.ArmorItemTemplateId = ChooseMaybe(data.GetDocuments<ArmorItemTemplate>(), random);
    command.AmmoItemTemplateId = ChooseMaybe(data.GetDocuments<AmmoItemTemplate>(), random);
    command.TalentTemplateIds = ChooseSome(data.GetDocuments<TalentTemplate>(), 3, random);
    command.EquippedItemTemplateIds = ChooseSome(playcard.Items, 5, random);
    (weapon.IsMelee() ? command.MeleeWeaponModificationTemplateIds : command.RangedWeaponModificationTemplateIds) =
        ChooseSome(data.GetDocuments<WeaponModificationTemplate>(), 2, random);
    return command;
}

}  // namespace

BotBattle::BotBattle(const std::string& mapId, int seed, std::int32_t level, TeamId firstTeam)
    : HostedWorld(ShippedGameData(), GameWorld::TYPE_TACTICAL, seed), random_(std::int64_t{seed}) {
    // AfterCommand is still empty here, so a caller's hook does not see this command.
    Run(tactical::InitializeCommand(mapId, level, 2, TeamId::Team2, firstTeam));
}

void BotBattle::SpawnStartingSquad(TeamId team) {
    const auto& starting = *Data().Global().StartingSquad;
    BattleSquad squad{.CarTemplateId = starting.Car->Id};
    for (const auto* playcard : starting.Playcards()) {
        squad.Playcards.push_back(Describe(*playcard, playcard->Weapons.front(), 1));
    }
    Deploy(squad, team);
}

void BotBattle::SpawnRandomSquad(TeamId team, std::int32_t level) {
    // Playcards drawn from all seldom share a tribe, so one squad in four is drawn from a single one.
    auto candidates = random_.Next(4) == 0 ? IdsOf(random_.Choose(Data().GetDocuments<PlaycardSkinSet>()).Playcards)
                                           : IdsOf(Data().GetDocuments<PlaycardTemplate>());
    BattleSquad squad{.CarTemplateId = random_.Choose(Data().GetDocuments<CarTemplate>()).Id};
    // A skin set with fewer than four playcards gives a smaller squad. Pulling from `candidates`
    // keeps the playcards different.
    while (squad.Playcards.size() < SquadSize && !candidates.empty()) {
        const auto& playcard = Data().GetPlaycardTemplate(random_.Pull(candidates));
        squad.Playcards.push_back(DescribeWithAnyGear(playcard, level, random_));
    }
    Deploy(squad, team);
}

void BotBattle::SpawnSquad(TeamId team, const std::vector<std::pair<std::string, std::string>>& playcardsAndWeapons) {
    BattleSquad squad{.CarTemplateId = Data().Global().StartingSquad->Car->Id};
    for (const auto& [playcard, weapon] : playcardsAndWeapons) {
        squad.Playcards.push_back(Describe(Data().GetPlaycardTemplate(playcard), Data().GetWeaponTemplate(weapon), 1));
    }
    Deploy(squad, team);
}

// Both steps go through `executor_`, so AfterCommand, if set by then, also sees the commands of
// deployment.
void BotBattle::Deploy(const BattleSquad& squad, TeamId team) {
    Referee::Deploy(Helpers(), squad, team, executor_);
    Referee::HandToComputer(Helpers(), team, executor_);
}

void BotBattle::SpawnMissionEnemies() {
    // The mission is looked up by the map of the running battle, so this suits only maps that
    // belong to a campaign mission.
    Referee::DeployEnemies(Data().GetCampaignMission(Helpers().Grid.GetMission().MapId), TeamId::Team2, executor_);
}

void BotBattle::Play(Bot bot) {
    const auto team = TeamOnTurn();
    switch (bot) {
        case Bot::Roles: return ai::TeamAi::Play(Helpers(), team, executor_, false, ai::AiTypes::Common, random_);
        case Bot::ActionList: return ai::NewAi::TeamAi::PlayForTheTeam(Helpers(), team, executor_, random_);
        case Bot::Erratic: return PlayErratically();
    }
}

void BotBattle::EndTurn() {
    // When a team has just surrendered the battle is decided, and the turn is not passed on.
    if (Referee::SurrenderEliminatedTeams(Helpers(), executor_)) return;
    Run(EndTurnCommand(TeamOnTurn()));
    // Asked again because the change of turn may itself finish off a team.
    Referee::SurrenderEliminatedTeams(Helpers(), executor_);
}

// `lastTurn` is still played: with 30, play stops once Turn() reads 31, and the answer is empty if
// nobody has won by then. Squads must be deployed and the battle started beforehand, as nothing
// here does so.
std::optional<TeamId> BotBattle::PlayOut(Bot first, Bot second, std::int32_t lastTurn) {
    while (!Winner() && Turn() <= lastTurn) {
        Play(TeamOnTurn() == TeamId::Team1 ? first : second);
        EndTurn();
    }
    return Winner();
}

ExecutionResult BotBattle::Run(const Shared<Command>& command) {
    auto result = Execute(command);
    if (AfterCommand) AfterCommand(*result.Context);
    return result;
}

// Each try asks afresh who can act, because the command before it may have changed that. A try
// that yields no command, or one that the rules refuse, still uses up one of the 24, which bounds
// the turn.
void BotBattle::PlayErratically() {
    for (int attempt = 0; attempt < ErraticTriesPerTurn; ++attempt) {
        const auto actors = ai::GetActors(Helpers(), TeamOnTurn());
        if (actors.empty()) return;
        const auto command = MakeUpCommand(random_.Choose(actors));
        if (command && command->CheckCondition(Services)) Run(command);
    }
}

Shared<Command> BotBattle::MakeUpCommand(const BattleEntity& actor) {
    // About one try in five is a move; the rest use an ability. Null means that there is nowhere
    // to go or nothing to aim at, and the caller skips it.
    if (random_.Next(5) == 0) {
        const auto reach = Helpers().Get<MoveGraph>().GetMovementRange(actor.Cell(), actor.Movement()->GetMoveRange(1));
        return reach.empty() ? nullptr : std::make_shared<MoveCommand>(actor.Id(), random_.Choose(reach));
    }

    auto abilities = actor.Abilities()->ToVector();
    // Passive abilities cannot be used by command, so they leave the draw.
    std::erase_if(abilities, [&](const auto& own) { return Data().GetAbilityTemplate(own->TemplateId).IsPassive(); });
    const auto ability = random_.Choose(abilities);
    const auto& abilityTemplate = Data().GetAbilityTemplate(ability->TemplateId);
    // The return type is spelled out because the two returns, a null and a command, would not
    // deduce to one type.
    const auto aimAtOneOf = [&](const auto& targets) -> Shared<Command> {
        if (targets.empty()) return nullptr;
        return ai::AbilityHelper::CreateUseCommand(abilityTemplate, actor, random_.Choose(targets));
    };
    // Targeted abilities aim at an entity, ground abilities at a point of the grid, and the others
    // need no target.
    switch (abilityTemplate.Type) {
        case AbilityType::Targeted: return aimAtOneOf(Helpers().Playcards.GetAbilityTargets(actor, ability));
        case AbilityType::Ground: return aimAtOneOf(Helpers().Playcards.GetAbilityUsePoints(*ability, actor));
        default: return ai::AbilityHelper::CreateUseCommand(abilityTemplate, actor);
    }
}

}  // namespace scorvex::test
