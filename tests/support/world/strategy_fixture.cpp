/*
 * Sets up a strategy account on a small YAML game and lets a test drive it. LoadCity lays the
 * test's texts over SmallCity; the constructor then registers the services, creates the world,
 * attaches a processor and runs the InitializeCommand. Run goes through that processor, whereas
 * Apply commits a rule directly, and both replace Events and update the world. A processor belongs
 * to one world, so Reload drops the old one and attaches another to the loaded copy.
 */
#include "tests/support/world/strategy_fixture.h"

#include "shared/commands/strategy/initialize_command.h"
#include "shared/commands/strategy/rules/items.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/snapshot.h"
#include "shared/world/world_formulas.h"
#include "tests/support/data/game_data_fixture.h"

namespace scorvex::test {

// The formulas can be worked out by hand: 120 remaining seconds give a boost cost of 2,
// modification numbers 0 and 1 cost 100 and 200 to install, and an unlock with one current slot
// costs 50. Tests that state such results depend on these numbers, so a test that needs others
// should pass its own text to Account.
const char* const SmallCity = R"(
Global:
  StartingSquad: {Id: First, Car: Van, Playcard1: Ann, Playcard2: Bob, Playcard3: Cid, Playcard4: Dee}
  BoostCostFormula: remainingTimeInSeconds / 60
  TalentTransmutationCount: 3
ItemTemplate:
  - {Id: Money, Type: Special}
  - {Id: RealMoney, Type: Special}
  - {Id: Experience, Type: Special}
  - {Id: Score, Type: Special}
  - {Id: Star, Type: Special}
  - {Id: WeaponParts, Type: Special}
  - {Id: DroneCharge, Type: Special}
  - {Id: Premium1Day, Type: Special}
  - {Id: TournamentMoney, Type: Special}
LevelTemplate: [{ExperienceForNextLevel: 100}, {ExperienceForNextLevel: 200}, {ExperienceForNextLevel: 0}]
PlaycardLevelTemplate:
  - {PlaycardsForUpgrade: 3, CostOfUpgrade: 100 Money, ExperienceReward: 10, CostOfPaidUpgrade: 10 RealMoney,
     CostOfAllPlaycards: 30 RealMoney}
  - {PlaycardsForUpgrade: 10, CostOfUpgrade: 200 Money, ExperienceReward: 20}
  - {PlaycardsForUpgrade: 0, ExperienceReward: 30}
PlaycardTemplate:
  - {Id: Ann, WeaponSpecialization: Pistol, Weapons: [Revolver], Items: [Cap, Helmet], ActionPoints: 2, Speed: 4}
  - {Id: Bob, WeaponSpecialization: Melee, Weapons: [Bat]}
  - {Id: Cid}
  - {Id: Dee}
  - {Id: Eve}
WeaponTemplate: [{Id: Revolver, Type: Pistol}, {Id: Bat, Type: Melee}, {Id: Luger, Type: Pistol, IsPvp: true}]
WeaponModificationTemplate: [{Id: Grip, Rarity: 1}, {Id: Scope, Rarity: 1, Restriction: RangedWeapon}]
CarTemplate: [{Id: Van}]
ArmorItemTemplate: [{Id: Vest}]
AmmoItemTemplate: [{Id: Slugs}]
UtilityItemTemplate: [{Id: Grenade}]
TalentTemplate: [{Id: Brave}, {Id: Quick}, {Id: Sly}]
TalentTrainingTemplate: [{CostOfTraining: 50 Money, Time: 1h}]
PlaycardEquipment: [{Id: Cap, Slot: Slot1, Rarity: Common}, {Id: Helmet, Slot: Slot1, Rarity: Rare}]
PlaycardEquipmentSettings:
  {CostOfEquipCommon: 10 Money, CostOfEquipUnCommon: 20 Money, CostOfEquipRare: 30 Money,
   CostOfInstantEquipCommon: 1 RealMoney, CostOfInstantEquipUnCommon: 2 RealMoney, CostOfInstantEquipRare: 3 RealMoney,
   TimeToEquipCommon: 10m, TimeToEquipUnCommon: 20m, TimeToEquipRare: 30m}
WeaponModificationsSettings:
  {PreinstalledWeaponModificationsCountFormula: "0", InstallationCurrency: Money, RemovalCost: 5 RealMoney,
   InstallationCostFormula: 100 * (modificationNumber + 1), MaximumWeaponModifications: 2,
   WeaponModificationScrapWeaponParts: 7, WeaponUpgradeChanceCost: 1 RealMoney}
TrainingSettings:
  {ExperiencePerHour: 2, AdvertisementTrainingLength: 1, HourTrainingCost: 10 Money,
   HourTrainingSpeedupCost: 4 RealMoney, MaximumSlotsNumber: 2, FreeSlots: 1,
   UnlockSlotRealMoneyCostFormula: 50 * currentSlotsNumber, NumberAdvertisementTrainingPerPeriod: 3,
   AdvertisementTrainingUpdatePeriod: 8h}
CaseSettings:
  {StarCaseCost: 10 Star, CaseStorageCapacity: 4, PremiumAdditionalCaseStorageCapacity: 2, StarCaseUpdatePeriod: 1d}
CasinoSettings:
  {FreeRollCount: 3, FreeRollsUpdatePeriod: 1d, AdvertisementRollCount: 5, AdvertisementRollsUpdatePeriod: 1h}
ShopSettings: {PlaycardDuplicateDropChanceFormula: baseChance / (count + 1)}
DailyQuestSettings: {TimeOnDayUpdate: 4h, UpdatePeriod: 1d}
TournamentSettings: {TournamentPassMoneyMultiplier: 1.5}
RaidsSettings: {SimultaneousMissionsQuantity: 1}
SeasonSettings: {RequiredGangLevel: 0}
)";

namespace {

/// Without validation, so that a test need state only the fields that it is about.
std::shared_ptr<const GameData> LoadCity(std::vector<std::string> yamlTexts) {
    // SmallCity has to come first, since the later texts add to its records or replace their
    // fields.
    yamlTexts.insert(yamlTexts.begin(), SmallCity);
    auto gameData = LoadGameData({.FormulaTypes = &WorldFormulaTypes(), .Validate = false}, yamlTexts);

    // The Account constructor gives this version to the world that it creates.
    gameData->Version =
        Version::Parse(fmt::format("{}.{}", OrEmpty(gameData->Global().GameDataVersion), gameData->ChangeNumber()));
    // Gathers the weapons that playcards list, as pointers into the game data and not as copies.
    // For SmallCity alone these are Ann's Revolver and Bob's Bat; the Luger stays out because no
    // playcard lists it. A weapon listed by two playcards is pushed twice.
    std::vector<const WeaponTemplate*> weapons;
    for (const auto& playcard : gameData->GetPlaycardTemplates()) {
        for (const auto& weapon : playcard.Weapons) weapons.push_back(&weapon);
    }
    gameData->PlaycardWeapons = weapons;
    return gameData;
}

// Wraps any callable as a command, because an ExecutionContext is built around one. Its condition
// is empty, so it never refuses. The using-declaration makes AfterCommit public, which
// Account::Apply needs in order to call it.
struct ApplyRuleCommand final : StrategyCommand {
    std::function<void(ExecutionContext&)> Rule;

    SCORVEX_COMMAND(ApplyRuleCommand)
    using StrategyCommand::AfterCommit;
};
SCORVEX_STRATEGY_COMMAND(ApplyRuleCommand)

RequirementsBlock ApplyRuleCommand::GetCondition() const { return RequirementsBlock::Empty(); }
void ApplyRuleCommand::Commit(ExecutionContext& context) { Rule(context); }

}  // namespace

Account::Account(std::vector<std::string> yamlTexts) : Account(LoadCity(std::move(yamlTexts))) {}

Account::Account(std::shared_ptr<const GameData> gameData) : Data(std::move(gameData)) {
    // Services is declared after Log and Data, so it is destroyed before the two objects that it
    // is handed here.
    Services.Add<ILogManager>(Log);
    Services.Add(*Data);
    const std::string id = "0123456789abcdef0123456789abcdef";
    Attach(Services.Create({id, Data->Version, id, 0, GameWorld::TYPE_STRATEGY}));
    Run(strategy::InitializeCommand());
    // Only now does the world take the clock's time of day, 12 hours at noon; the
    // InitializeCommand has already run at the time the world was created with.
    World().Time.SetSpan(Clock.UtcNow().TimeOfDay());
}

// The callback keeps a reference to the world, so the processor must not be used once that world
// is gone.
void Account::Attach(GameWorld& world) {
    processor_ = std::make_unique<CommandProcessor>(Services, world.Time, world.Revision(),
                                                    [&world](CommandProcessor&, const CommandExecutedArgs& args) {
                                                        if (args.IsSuccessful()) world.OnCommandExecuted(args);
                                                    });
}

void Account::Reload(Version gameDataVersion) {
    const SerializableGameWorld snapshot(World());
    snapshot.Info->GameDataVersion = gameDataVersion;
    // The old processor's callback refers to the old world, so it goes before the copy takes that
    // world's place.
    processor_.reset();
    Attach(Services.Load(snapshot));
}

// When the command throws, the assignment and the update are both skipped, and Events still holds
// what the command before raised.
void Account::Run(Shared<Command> command) {
    Events = processor_->Execute(std::move(command)).Context->Events;
    World().World.Update();
}

// Calls the commit itself instead of the processor, so no condition is checked and
// OnCommandExecuted is not called from here. A rule that throws skips AfterCommit and leaves
// Events as they were.
void Account::Apply(const std::function<void(ExecutionContext&)>& rule) {
    const auto command = std::make_shared<ApplyRuleCommand>();
    command->Rule = rule;
    ExecutionContext context(command, Services, World().Time, World().Revision());
    command->Commit(context);
    command->AfterCommit(context);
    Events = context.Events;
    World().World.Update();
}

void Account::Give(ItemsWithQuantity items) {
    Apply([&](ExecutionContext& context) { strategy::Items::AddReward(items, context, {.IgnoreCap = true}); });
}

// Uses the real command through Run and not Apply, so the command's own conditions count here too.
void Account::Equip(std::string_view playcardTemplateId, std::string_view itemTemplateId, ItemSlot slot) {
    EquipItemCommand wear;
    wear.PlaycardItemId = ItemId(playcardTemplateId);
    wear.ItemId = ItemId(itemTemplateId);
    wear.Slot = slot;
    Run(wear);
}

// Both clocks move by the same span, so they stay in step: an hour after the start at noon, the
// world's time and the machine's time of day are both 13 hours.
void Account::Advance(TimeSpan span) {
    Clock.Advance(span);
    World().Time.SetSpan(World().Time.Span() + span);
}

std::string Account::Refusal(const Command& command) const {
    return Join(" ", command.GetCondition().Check(Services), &RequirementCheckResult::ToString);
}

std::int32_t Account::ItemId(std::string_view templateId) const {
    const auto& items = Helpers().Items;
    return items.GetItem(items.List(templateId).First()).Id;
}

strategy::PlaycardComponent& Account::Playcard(std::string_view templateId) const {
    return Helpers().Items.GetPlaycard(ItemId(templateId));
}

// Cuts each name at its last "Event", so a class LevelUpEvent would give "LevelUp". A name without
// that word stays whole, since rfind then returns npos.
std::string Account::EventNames() const {
    return Join(" ", Events, [](const AnyOf<IEvent>& event) {
        const std::string_view name = event.GetTable().Name();
        return std::string(name.substr(0, name.rfind("Event")));
    });
}

}  // namespace scorvex::test
