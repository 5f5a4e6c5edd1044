/*
 * Turns a bot set-up template into an account that can fight, and later refills the slots its
 * battles have emptied. Both commands look up the set-up by BotTemplateIdId, walk through its
 * enemies and reach each playcard through its template id. An item is granted before it is worn,
 * because the equip step searches the inventory for an unworn unit. Both commands end by clearing
 * the context's event list, which discards what the item and equip calls have raised by then.
 */
#include "shared/commands/strategy/bot_commands.h"

#include <algorithm>

#include "shared/commands/strategy/command_support.h"
#include "shared/data/battle/bots.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"

namespace scorvex {

using namespace strategy;

namespace {

/// The average level of the playcards, rounded up.
std::int32_t PlayerLevelOf(const BotSetupTemplate& setup) {
    // Without this check an empty set-up would divide zero by zero below.
    if (setup.Enemies.empty()) throw InvalidOperationException(Format("Bot set-up '{0}' has no playcards.", setup.Id));
    double sum = 0;
    for (const auto& enemy : setup.Enemies) sum += enemy.Level;
    // The sum is a double, so the division keeps its fraction: levels 3, 4 and 4 give 11 / 3 =
    // 3.67, which becomes 4. The lower bound of 1 covers set-ups whose levels are zero or
    // negative.
    return std::max(1, CeilToInt(sum / setup.Enemies.Count()));
}

// Takes the first playcard of the enemy's template, so one must have been granted beforehand. The
// reference leads to the account's own component, and AddBotPlaycard writes the level and talents
// through it.
PlaycardComponent& PlaycardOf(const BotEnemyTemplate& enemy, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    return items.GetPlaycard(items.ListPlaycards(enemy.Playcard->Id).First());
}

/// Grants one item and puts on the first unworn one of its kind, whose id it answers. It is put on as the player's own
/// equip does, so that an item already in the slot is taken off rather than left marked as worn.
std::int32_t AddAndEquipItem(const PlaycardComponent& playcard, const std::string& itemTemplateId,
                             ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    Items::AddItem(itemTemplateId, 1, context);
    const auto& item = items.GetItem(items.List(itemTemplateId, ItemsFilter::IsNotEquiped).First());
    return Playcards::Wear(playcard.Id, item.Id, context);
}

void AddBotPlaycard(const BotEnemyTemplate& enemy, ExecutionContext& context) {
    Items::AddItem(enemy.Playcard->Id, 1, context);
    auto& playcard = PlaycardOf(enemy, context);
    playcard.Level = std::max(1, enemy.Level);  // below 1 a playcard has no level template to be read by

    // The weapon goes on first because its modifications are stored on the worn instance, found
    // through the id that Wear answers.
    auto& weapon = context.Get<ItemsHelper>().GetWeapon(AddAndEquipItem(playcard, enemy.Weapon->Id, context));
    for (const auto& modification : enemy.WeaponModifications) {
        if (modification.Item->Type != ItemType::Special) weapon.WeaponModificationTemplateIds.Add(modification.Id);
    }

    // These three slots are optional in a set-up, whereas the weapon above is read without a null
    // check and must be present.
    if (enemy.UtilityItem) AddAndEquipItem(playcard, enemy.UtilityItem->Id, context);
    if (enemy.ArmorItem) AddAndEquipItem(playcard, enemy.ArmorItem->Id, context);
    if (enemy.AmmoItem) AddAndEquipItem(playcard, enemy.AmmoItem->Id, context);
    for (const auto& talent : enemy.Talents) playcard.TalentTemplateIds.Add(talent.Id);
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(InitializeBotCommand)

RequirementsBlock InitializeBotCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::BotSetupTemplateIsExists>(Stop, BotTemplateIdId);
}

void InitializeBotCommand::Commit(ExecutionContext& context) {
    auto& helpers = context.Get<StrategyHelpers>();
    auto& player = helpers.Player.GetPlayer();
    const auto* found = context.GameData().FindBotSetupTemplate(BotTemplateIdId);
    if (!found) return;
    const auto& setup = *found;

    player.Level = PlayerLevelOf(setup);
    for (const auto& enemy : setup.Enemies) AddBotPlaycard(enemy, context);
    // Read after the loop, so that the new playcards and their levels are already in place.
    player.GangLevel = helpers.Items.GetGangLevel();

    // Tops the rating up and never lowers it: with an initial rating of 500 and a score of 120 it
    // grants 380, while a score of 600 gives -100 and grants nothing.
    const auto missingScore = CheckedSubtract(setup.InitialRating, helpers.Player.Score());
    if (missingScore > 0) Items::AddItem(ItemIds::Score, missingScore, context);
    Items::AddItem(setup.Car->Id, 1, context);
    context.Events.clear();
}

SCORVEX_STRATEGY_COMMAND(RestoreUtilityItemBotCommand)

RequirementsBlock RestoreUtilityItemBotCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::BotSetupTemplateIsExists>(Stop, BotTemplateIdId);
}

void RestoreUtilityItemBotCommand::Commit(ExecutionContext& context) {
    const auto* setup = context.GameData().FindBotSetupTemplate(BotTemplateIdId);
    if (!setup) return;
    for (const auto& enemy : setup->Enemies) {
        const auto& playcard = PlaycardOf(enemy, context);
        // An id of 0 marks an empty slot. Slots still filled are left alone, so running the
        // command again does not pile up spare items.
        if (enemy.UtilityItem && playcard.UtilityItemId == 0) AddAndEquipItem(playcard, enemy.UtilityItem->Id, context);
        if (enemy.AmmoItem && playcard.AmmoItemId == 0) AddAndEquipItem(playcard, enemy.AmmoItem->Id, context);
        if (enemy.ArmorItem && playcard.ArmorItemId == 0) AddAndEquipItem(playcard, enemy.ArmorItem->Id, context);
    }
    context.Events.clear();
}

}  // namespace scorvex
