/*
 * Sets up a tactical battle on a small arena and lets tests act on it. The constructors load or
 * take game data, fill the services, create the world and then its command processor, and run the
 * command that initializes the map. After that, tests go through the processor with Execute, or
 * straight to the rules with Do. Either way the events of the latest action replace the former
 * ones, and EventNames reads them.
 */
#include "tests/support/world/battle_fixture.h"

#include <fmt/format.h>

#include "base/digest.h"
#include "shared/commands/tactical/common.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "tests/support/world/world_game_data.h"

namespace scorvex::test {
namespace {

constexpr std::string_view SmallGame = R"(
BattleSettings:
  AttackAbilities: [RangedAttack, MeleeAttack]
  FirstTurnSpeedMultiplier: 1
  CriticalStrikeDamageMultiplier: 2
AbilityTemplate:
  - Id: RangedAttack
    Type: Targeted
    ChanceOfSuccess: 1
    UseCost: context.Source.RangedWeapon.UseCost
    TargetSelector: target.IsAlive && context.Source.IsHostileTowards(target)
    UseZoneLayer: Attack
    InheritZones: RangedWeapon
  - Id: MeleeAttack
    Type: Targeted
    ChanceOfSuccess: 1
    UseCost: context.Source.MeleeWeapon.UseCost
    TargetSelector: target.IsAlive && context.Source.IsHostileTowards(target)
    UseZoneLayer: Attack
    InheritZones: MeleeWeapon
WeaponTemplate:
  - {Id: Pistol, Type: Pistol, DamageHitPoints: 20, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 5,
     MagazineSize: 6, GrantedAbilities: RangedAttack}
  - {Id: Knife, Type: Melee, DamageHitPoints: 30, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 1,
     GrantedAbilities: MeleeAttack}
PlaycardSkinTemplate: {Id: FighterSkin, IsDefault: true}
PlaycardTemplate: {Id: Fighter, HitPoints: 100, Speed: 4, Skins: FighterSkin}
MultiplayerMap: {Id: Arena, Map: Arena}
)";

/// Choosing an applier looks up the abilities that the code knows by id, so each has at least an empty record.
#define SCORVEX_ID(id) "  - {Id: " #id "}\n"
// The included list becomes a run of string literals, which the compiler joins to the heading
// before them: an entry SCORVEX_ID(Foo) adds the line "  - {Id: Foo}".
constexpr std::string_view KnownAbilities = "AbilityTemplate:\n"
#include "shared/data/accessors/ability_ids.def"
    ;

// Each row is trimmed and indented anew, as YAML needs one even indent below `Grid: |`. Blank rows
// are dropped, so a raw string may begin with a line break. The id Arena is the one that the map
// in SmallGame names.
std::string DescribeArena(std::string_view grid) {
    std::string yaml = "Location:\n  - Id: Arena\n    Grid: |\n";
    for (const auto& row : Split(grid, '\n')) {
        if (!TrimView(row).empty()) yaml += "      " + Trim(row) + "\n";
    }
    return yaml;
}

struct StartInPlaceCommand final : StartGameCommand {
    SCORVEX_COMMAND_PARAMETERS(StartInPlaceCommand)

    void Commit(ExecutionContext& context) override {
        // Turns are opened in the order that FixTurnOrder returns, and the action points are given
        // only when all are open.
        for (const auto& playcard : FixTurnOrder(BeginFirstRound(context), context)) OpenFirstTurn(playcard, context);
        GiveFirstActionPoints(context);
    }
};
SCORVEX_TACTICAL_COMMAND(StartInPlaceCommand)

}  // namespace

// Hit points, speed and evasion come from the fighter, not from its template. The template must
// have at least one skin, as the first is taken.
SpawnPlaycardCommand Fighter::ToCommand(const GameData& gameData) const {
    const auto damageOf = [&](const Text& weaponId) {
        // The damage is passed on as a positive number, whatever its sign in the template: the
        // Pistol gives 20. A fighter without that weapon gets 0.
        return weaponId ? std::abs(gameData.GetWeaponTemplate(weaponId).DamageHitPoints) : 0;
    };
    SpawnPlaycardCommand command;
    command.Team = Team;
    command.Position = At;
    command.PlaycardExternalId = 1;
    command.PlaycardTemplateId = Template;
    command.SkinTemplateId = gameData.GetPlaycardTemplate(Template).Skins.front().Id;
    command.Level = 1;
    command.MaxHitPoints = HitPoints;
    command.Speed = Speed;
    command.Evasion = Evasion;
    command.PlaycardAbilityTemplateIds = Abilities;
    command.RangedWeaponTemplateId = RangedWeapon;
    command.RangedDamage = damageOf(RangedWeapon);
    command.MeleeWeaponTemplateId = MeleeWeapon;
    command.MeleeDamage = damageOf(MeleeWeapon);
    return command;
}

const std::string_view Battle::OpenGround = R"(
    ..........
    ..........
    ..........
    ..........
    ..........
    ..........
    ..........
    ..........
    ..........
    ..........)";

// The data loaded here belongs to the battle; the other constructor works on the caller's and
// leaves `ownData_` empty.
Battle::Battle(std::string_view yaml, std::string_view grid, int seed) : ownData_(LoadData(yaml, grid)) {
    Initialize(*ownData_, "Arena", seed);
}

Battle::Battle(const GameData& gameData, const std::string& mapId, int seed) { Initialize(gameData, mapId, seed); }

std::unique_ptr<GameData> Battle::LoadData(std::string_view yaml, std::string_view grid) {
    return LoadWorldGameData(KnownAbilities, std::string(SmallGame) + DescribeArena(grid), yaml);
}

void Battle::Initialize(const GameData& gameData, const std::string& mapId, int seed) {
    Log.Threshold = LogSeverity::Warn;
    Services.Add(gameData);
    Services.Add<ILogManager>(Log);

    // The id depends on the seed alone, so equal seeds give battles with the same world id and
    // first revision.
    const auto id = Md5Hex(std::to_string(seed));
    auto& world = Services.Create({.GameWorldId = id, .Revision = id, .WorldType = GameWorld::TYPE_TACTICAL});
    processor_ = std::make_unique<CommandProcessor>(Services, world.Time, id,
                                                    [this](CommandProcessor&, const CommandExecutedArgs& args) {
                                                        // The events are kept before the check for success,
                                                        // so a test can also look at those of a command that
                                                        // failed. Only a successful one is passed on to the
                                                        // world.
                                                        events_ = args.Context->Events;
                                                        if (!args.IsSuccessful()) return;
                                                        World().OnCommandExecuted(args);
                                                        World().World.Update();
                                                    });
    Run(tactical::InitializeCommand(mapId, 1, 2, TeamId::Team2, TeamId::Team1));
}

// Goes through Do, so the events of the creation replace those of the command before it.
BattleEntity Battle::SpawnStuff(const std::string& stuffTemplateId, Point at, TeamId team) {
    BattleEntityRef stuff;
    Do([&](ExecutionContext& context) {
        stuff = tactical::Common::CreateStuff(Data().GetStuffTemplate(stuffTemplateId), 1, at, team, context);
    });
    return *stuff;
}

void Battle::Start() { Run(StartInPlaceCommand()); }

void Battle::Execute(Shared<Command> command) {
    try {
        processor_->Execute(std::move(command));
    } catch (const GameWorldCorruptionException& corruption) {
        // Throws the cause in place of its wrapper, so a test meets the exception that the rule
        // itself threw.
        std::rethrow_exception(corruption.Inner());
    }
}

// Runs rules without the processor, so the callback set in Initialize is not called and the world
// gets no update from it. The command only serves to make a context and is never committed. If the
// rules throw, the former events stay.
void Battle::Do(const std::function<void(ExecutionContext&)>& rules) {
    ExecutionContext context(std::make_shared<StartInPlaceCommand>(), Services, World().Time, World().Revision());
    rules(context);
    events_ = std::move(context.Events);
}

std::vector<std::string> Battle::Refusals(const Command& command) const {
    std::vector<std::string> refusals;
    // Checks the condition without executing the command; an empty list means that nothing stands
    // against it.
    for (const auto& result : command.GetCondition().Check(Services)) refusals.push_back(result.ToString());
    return refusals;
}

std::vector<std::string> Battle::EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : events_) {
        const auto name = event.GetTable().Name();
        // "MoveEvent" becomes "Move". A name without "Event" stays whole, since a failed search
        // yields the largest position.
        names.emplace_back(name.substr(0, name.rfind("Event")));
    }
    return names;
}

// Returns a reference into the component, so a test can set the points as well as read them.
std::int32_t& Battle::ActionPoints(TeamId team) const {
    return Helpers().Teams.Get(team).RequireComponent<ActivityComponent>().ActionPoints;
}

TeamId Battle::TeamOnTurn() const {
    // Returns at the first team that has the turn; Neutral means that none has it.
    for (const auto& team : Helpers().Teams.List({TeamsFilter::HasTurn})) return Helpers().Teams.GetTeam(team).Id;
    return TeamId::Neutral;
}

}  // namespace scorvex::test
