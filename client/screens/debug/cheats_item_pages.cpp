// The debug menu's pages of things held: items, fighters, weapons, cars and the shops' lots.

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/enums.h"
#include "base/failures.h"
#include "client/core/game_services.h"
#include "client/screens/debug/cheats_canvas.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/time_formats.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// The cheat clamps a level to the highest that the game data has.
constexpr std::int32_t HighestLevel = std::numeric_limits<std::int32_t>::max();
constexpr engine::Color CheatGrey{.R = 0.5F, .G = 0.5F, .B = 0.5F, .A = 1};

/// The item that a weapon, car or playcard is held as; the game data gives each one.
template <class Template>
const ItemTemplate& ItemOf(const Template& owner, std::string_view kind) {
    // Thrown while a page is being built, this leaves the builder before its UpdateData, so that
    // page's new rows are not drawn.
    if (!owner.Item) throw InvalidOperationException(fmt::format("The {} {} has no item.", kind, owner.Id));
    return *owner.Item;
}

}  // namespace

void UiCheats::ShowItems() {
    currentData_.clear();
    currentData_.push_back(AddAllItemsLine());
    for (const auto& item : GameData().GetItemTemplates()) {
        // The same text is shown and searched, but the quantity is added only to the shown one, so
        // typing a number does not match on how many are held.
        const std::string search = GetSearchText(item);
        currentData_.push_back(
            CheatDataWithAddButtons(item.Id, fmt::format("{} ({})", search, Quantity(item.Id)), search));
    }
    UpdateData();
}

// The level is the one to reach, not a number of steps. The command names the held playcard by its
// own numeric id, not by the id of its template.
void UiCheats::LevelUpCard(const strategy::PlaycardComponent& playcard, std::int32_t level) {
    Log().Warn(fmt::format("level: {}", playcard.Level));
    UpgradePlaycardCheatCommand command;
    command.PlaycardItemId = playcard.Id;
    command.Level = level;
    StrategyGameService().TryExecute(std::move(command));
}

UiCheatsReelScrollData UiCheats::GetPlaycardCheatData(const PlaycardTemplate& playcard) {
    const ItemTemplate& item = ItemOf(playcard, "playcard");
    const std::string search = GetSearchText(item);
    // The first held playcard of this template stands for the row; null means that none is held,
    // and the row then offers only "Hire".
    const Entity* entity = GameWorld().Strategy().Items.ListPlaycards(playcard.Id).FirstOrNull();
    if (!entity) {
        return {.Id = playcard.Id,
                .Text = UiColorHelper::AddHtmlColorCode(item.DisplayName.Value() + " (have no one)", CheatGrey),
                .SearchText = search,
                .ButtonsData = {ButtonData("Hire", [this, id = playcard.Id] {
                    AddItem(id, 1);
                    ShowData("Playcards");
                })}};
    }
    const auto& component = GameWorld().Strategy().Items.GetPlaycard(*entity);
    const bool maxed = UiPlaycardsHelper::IsPlaycardMaxed(component, GameData());
    // The count after "collected:" leaves one copy out, so 8 held are shown as 7. The number after
    // the slash is how many the next upgrade takes, or 0 once the card is maxed, when the helper
    // is not asked.
    const std::string text =
        fmt::format("{} [{}] {}{}/{} )", item.DisplayName.Value(), component.Level,
                    UiColorHelper::AddHtmlColorCode("collected:", CheatGrey), Quantity(item.Id) - 1,
                    maxed ? 0 : UiPlaycardsHelper::GetPlaycardsUpdateCount(component, GameData()));
    // A maxed card gets no buttons, neither for levels nor for quantity.
    if (maxed) return {.Id = playcard.Id, .Text = text, .SearchText = search};
    // The id and level are copied because the click comes after this function has returned, when
    // the component may have changed or gone.
    const std::int32_t id = component.Id;
    const std::int32_t level = component.Level;
    // The card is looked up again by id at the click. If it is no longer held, no command is sent
    // and the page is only rebuilt, which brings the row up to date.
    const auto levelUp = [this, id](std::int32_t to) {
        if (const Entity* held = GameWorld().Strategy().Items.Find(id)) {
            LevelUpCard(GameWorld().Strategy().Items.GetPlaycard(*held), to);
        }
        ShowData("Playcards");
    };
    // The playcard's id is passed as an item id, so the add and remove buttons need the two to be
    // the same. "LevelUp" aims at the level seen at the build plus one: a row built at level 3
    // asks for 4, however often it is pressed before the rebuild.
    return CheatDataWithAddButtons(playcard.Id, text, search,
                                   {ButtonData("LevelUp", [levelUp, level] { levelUp(level + 1); }),
                                    ButtonData("LevelUpToMax", [levelUp] { levelUp(HighestLevel); })});
}

void UiCheats::ShowPlaycards() {
    currentData_.clear();
    // These pointers serve only to choose the buttons below; the click handlers do not keep them
    // and list the held cards afresh.
    std::vector<const strategy::PlaycardComponent*> owned;
    for (const Entity& entity : GameWorld().Strategy().Items.ListPlaycards()) {
        owned.push_back(&GameWorld().Strategy().Items.GetPlaycard(entity));
    }
    const auto& templates = GameData().GetPlaycardTemplates();
    const auto everyCardTo = [this](std::int32_t level) {
        // The listing is copied to a vector before the first command, so the loop does not walk a
        // listing of the items while commands change them.
        for (const Entity* entity : GameWorld().Strategy().Items.ListPlaycards().ToVector()) {
            LevelUpCard(GameWorld().Strategy().Items.GetPlaycard(*entity), level);
        }
        ShowData("Playcards");
    };
    const auto anyBelow = [&](std::int32_t level) {
        return std::ranges::any_of(owned, [&](const auto* playcard) { return playcard->Level < level; });
    };

    UiCheatsReelScrollData first =
        CheatData(fmt::format("Current Gang Level is {}", GameWorld().Strategy().Player.GangLevel()), {});
    // The totals are compared, not the cards themselves: 11 held against 12 templates shows the
    // button, 12 against 12 hides it.
    if (std::ssize(owned) != std::ranges::distance(templates)) {
        first.ButtonsData.push_back(ButtonData("Add All", [this] {
            // Each template gets one more, also those already held. AddItem queues a rebuild every
            // time, but they merge into one at the end of the frame.
            for (const auto& playcard : GameData().GetPlaycardTemplates()) AddItem(playcard.Id, 1);
            ShowData("Playcards");
        }));
    }
    // A target is offered only if some held card is below it: with cards at levels 7 and 12, "to
    // lvl 5" is left out while 10, 15 and 20 appear. The click then sends the command for each
    // held card, not just for those below. With no cards held, no level button appears.
    for (const std::int32_t level : {5, 10, 15, 20}) {
        if (anyBelow(level)) {
            first.ButtonsData.push_back(
                ButtonData(fmt::format("to lvl {}", level), [everyCardTo, level] { everyCardTo(level); }));
        }
    }
    if (std::ranges::any_of(
            owned, [&](const auto* playcard) { return !UiPlaycardsHelper::IsPlaycardMaxed(*playcard, GameData()); })) {
        first.ButtonsData.push_back(ButtonData("to lvl max", [everyCardTo] { everyCardTo(HighestLevel); }));
    }
    currentData_.push_back(std::move(first));
    for (const auto& playcard : templates) currentData_.push_back(GetPlaycardCheatData(playcard));
    UpdateData();
}

void UiCheats::ShowWeapons() {
    currentData_ = {};
    for (const auto& weapon : GameData().GetWeaponTemplates()) {
        const ItemTemplate& item = ItemOf(weapon, "weapon");
        // Weapons get a single "Add" button and no line for the whole list, so they cannot be
        // removed from this page.
        currentData_.push_back(
            {.Id = weapon.Id,
             .Text = fmt::format("{} [{}] ({})", item.DisplayName.Value(), EnumName(weapon.Type), Quantity(weapon.Id)),
             .SearchText = GetSearchText(item),
             .ButtonsData = {ButtonData("Add", [this, id = weapon.Id] { AddItem(id, 1); })}});
    }
    UpdateData();
}

void UiCheats::ShowCars() {
    currentData_.clear();
    // The bulk line acts on the car rows through their Id, so that must be an id the item commands
    // accept, here the car's own.
    currentData_.push_back(AddAllItemsLine());
    for (const auto& car : GameData().GetCarTemplates()) {
        const ItemTemplate& item = ItemOf(car, "car");
        currentData_.push_back(CheatDataWithAddButtons(
            car.Id, fmt::format("{} ({})", item.DisplayName.Value(), Quantity(car.Id)), GetSearchText(item)));
    }
    UpdateData();
}

std::string UiCheats::GetTimeToGeneration(const ShopLot& lot) const {
    // Lots of the other shops have no renewal time and give an empty string, which leaves the last
    // part of their row blank.
    if (lot.Shop != ShopType::CycleReward) return {};
    return GameWorld().Strategy().Shop.GetTimeToCycleRewardGeneration(lot.Id).ToString("g");
}

void UiCheats::BuyItem(const std::string& lotId, std::int32_t count) {
    PurchaseItemCommand command;
    command.ShopLotId = lotId;
    command.Count = count;
    if (!StrategyGameService().TryExecute(std::move(command))) {
        std::vector<std::string> cost;
        for (const auto& [item, amount] : GameWorld().Strategy().Shop.GetCost(lotId, count)) {
            cost.push_back(fmt::format("{}:{}", item, amount));
        }
        UiHelper<UiPopUpHelper>().ShowNotification("не хватает денег", fmt::format("{}", fmt::join(cost, ",")));
    }
    // The page is rebuilt at once instead of through ShowData, and this must stay the last step:
    // it clears the handlers of the reused buttons, and lotId refers to a copy held by the one
    // being run.
    ShowShop();
}

void UiCheats::ShowShop() {
    currentData_.clear();
    auto& shop = GameWorld().Strategy().Shop;
    // The shops change next when the first of their renewing rewards comes back.
    std::optional<TimeSpan> nextUpdate;
    for (const ShopLot* lot : shop.GetItemsOnSale()) {
        if (lot->Shop != ShopType::CycleReward) continue;
        const TimeSpan left = shop.GetTimeToCycleRewardGeneration(lot->Id);
        // Keeps the shortest wait: lots with 3 hours and 1 hour left give 1 hour. If no such lot
        // is on sale the value stays unset and the heading shows a time of zero.
        if (!nextUpdate || left < *nextUpdate) nextUpdate = left;
    }
    currentData_.push_back(CheatDataText(
        "Здесь отображаются все текущие доступные лоты из всех магазинов, покупаются за полную цену. Обновление "
        "через - " +
        UiTimeHelper::ParseTimeToRefresh(nextUpdate.value_or(TimeSpan::Zero))));
    for (const ShopLot* lot : shop.GetItemsOnSale()) {
        std::vector<std::string> parts;
        for (const auto& cost : shop.GetCost(lot->Id, 1)) {
            // The sign is dropped for display, so an amount of -50 reads as 50. A lot with no cost
            // entries is shown as "Free".
            parts.push_back(fmt::format("{}:{}", cost.first, std::abs(cost.second)));
        }
        const std::string price = parts.empty() ? "Free" : fmt::format("{}", fmt::join(parts, ", "));
        // A lot need not have an item; without one its own id stands in as the name.
        const std::string name = lot->Item ? GetSearchText(*lot->Item) : lot->Id;
        const std::string generation = GetTimeToGeneration(*lot);
        // Both buttons carry their own copy of the lot's id, since the lot pointer is only used
        // while the page is built. "BuyAll" sends one purchase with a count of 999, not 999
        // purchases.
        const auto buy = [this, id = lot->Id](std::int32_t count) { BuyItem(id, count); };
        currentData_.push_back(
            {.Id = lot->Id,
             .Text = fmt::format("{} - {} - {}", name, price, generation),
             .SearchText = fmt::format("{} {} {}", name, price, generation),
             .ButtonsData = {ButtonData("Buy", [buy] { buy(1); }), ButtonData("BuyAll", [buy] { buy(999); })}});
    }
    UpdateData();
}

}  // namespace scorvex
