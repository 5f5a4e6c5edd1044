#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/commands/command_processor.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/game_data.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/world_services.h"
#include "tests/support/base/manual_clock.h"
#include "tests/support/base/recording_log.h"

// An initialised account over a small game, in a few lines:
//
//     test::Account account("ShopLot: [{Id: VanLot, Item: Van, Quantity: 1, Cost: 100 Money}]");
//     account.Give({{"Money", 100}});
//     account.Run(PurchaseItemCommand("VanLot", 1));
//     EXPECT_EQ(account.Quantity("Van"), 2);
//     EXPECT_EQ(account.Refusal(PurchaseItemCommand("VanLot", 1)), "!CouldPurchaseItem(VanLot, 1)");
namespace scorvex::test {

/// The game that every `Account` starts from, as YAML: the currencies and settings, five playcards (Ann, Bob, Cid, Dee
/// and Eve), a Van, and a few items of each kind. The player starts with the first four, the Van, and nothing else.
extern const char* const SmallCity;

/// A player's world with its processor. It also stops the machine's clock, at noon on 15 January 2026.
class Account {
public:
    /// The texts add to `SmallCity`, or replace fields of its records.
    template <std::convertible_to<std::string>... Texts>
    explicit Account(const Texts&... yamlTexts) : Account(std::vector<std::string>{yamlTexts...}) {}
    explicit Account(std::vector<std::string> yamlTexts);
    /// Over any whole game, such as the shipped one.
    explicit Account(std::shared_ptr<const GameData> gameData);

    /// Executes a command and updates the world, as its owner would. Failures reach the caller.
    void Run(Shared<Command> command);
    template <std::derived_from<Command> TCommand>
    void Run(TCommand command) {
        Run(std::make_shared<TCommand>(std::move(command)));
    }

    /// Runs `rule` as the commit of a command, but lets a failure through as it is and keeps the account usable.
    void Apply(const std::function<void(ExecutionContext&)>& rule);
    /// Grants items, playcard copies beyond their cap too.
    void Give(ItemsWithQuantity items);
    /// Puts the first item of `itemTemplateId` on the first playcard of `playcardTemplateId`, in `slot`.
    void Equip(std::string_view playcardTemplateId, std::string_view itemTemplateId, ItemSlot slot);
    /// Moves the world's clock and the machine's.
    void Advance(TimeSpan span);
    /// Replaces the world by a copy that was last migrated to that version.
    void Reload(Version gameDataVersion);

    /// The failed conditions of a command joined by blanks, such as "!ItemIsExists(7)"; empty when it may run.
    std::string Refusal(const Command& command) const;

    GameWorld& World() const { return Services.World(); }
    StrategyHelpers& Helpers() const { return World().Strategy(); }
    PlayerComponent& Player() const { return Helpers().Player.GetPlayer(); }
    std::int32_t Quantity(std::string_view templateId) const { return Helpers().Items.GetQuantity(templateId); }
    /// The id of the first item of that template.
    std::int32_t ItemId(std::string_view templateId) const;
    strategy::PlaycardComponent& Playcard(std::string_view templateId) const;

    /// The class names of the last command's events without "Event", joined by blanks.
    std::string EventNames() const;
    /// The last command's events of one class.
    template <class Event>
    std::vector<Event> EventsOf() const {
        std::vector<Event> found;
        for (const auto& event : Events) {
            if (event.Is<Event>()) found.push_back(event.Get<Event>());
        }
        return found;
    }
    /// The last of those; fails when there is none.
    template <class Event>
    Event Last() const {
        const auto found = EventsOf<Event>();
        return found.at(found.size() - 1);
    }

    ManualClock Clock;
    RecordingLog Log;
    const std::shared_ptr<const GameData> Data;
    WorldServices Services;
    std::vector<AnyOf<IEvent>> Events;  ///< Of the last command.

private:
    void Attach(GameWorld& world);

    std::unique_ptr<CommandProcessor> processor_;
};

}  // namespace scorvex::test
