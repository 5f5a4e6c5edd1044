#pragma once

#include <optional>

#include <gmock/gmock.h>

#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/rules/playcards.h"
#include "shared/events/events.h"
#include "shared/world/world_formulas.h"
#include "tests/shared/commands/strategy/economy_game.h"
#include "tests/support/data/game_data_fixture.h"
#include "tests/support/world/failure_text.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex::test {

/// A new account in `EconomyGame`, with both clocks at the midnight that begins 15 January 2026.
class EconomyTest : public testing::Test {
protected:
    EconomyTest() { Restart("{}"); }

    /// Starts over with game data to which `moreYaml` has been added.
    void Restart(std::string_view moreYaml) {
        account_.emplace(std::shared_ptr<const GameData>(
            LoadGameData({.FormulaTypes = &WorldFormulaTypes()}, EconomyGame, moreYaml)));
        World().Time.SetSpan(TimeSpan::Zero);
        WallClock().SetUtcNow(Clock::UtcNow().Date());
    }

    template <class TCommand>
    void Run(TCommand command) {
        account_->Run(std::move(command));
    }
    void Advance(TimeSpan span) { account_->Advance(span); }
    void Reload(Version gameDataVersion) { account_->Reload(gameDataVersion); }

    /// The failed conditions, or the complaint about the parameters.
    std::string Refusal(const Command& command) const {
        try {
            return account_->Refusal(command);
        } catch (const InvalidOperationException& failure) {
            return failure.Message();
        }
    }

    /// Gives or takes items, and answers the id of the first such item that is not worn, or 0.
    std::int32_t Give(const std::string& templateId, std::int32_t count = 1) {
        Run(AddItemCheatCommand(templateId, count));
        const auto* item = Helpers().Items.List(templateId, ItemsFilter::IsNotEquiped).FirstOrNull();
        return item ? Helpers().Items.GetItem(*item).Id : 0;
    }

    void Wear(std::string_view playcard, std::int32_t itemId) {
        strategy::Playcards::Wear(IdOf(playcard), itemId, *NewContext());
    }

    /// For calling a rule outside any command.
    std::unique_ptr<ExecutionContext> NewContext() const {
        return std::make_unique<ExecutionContext>(std::make_shared<AddItemCheatCommand>(), account_->Services,
                                                  World().Time, World().Revision());
    }

    /// The first event of that class that the last command raised; fails when there is none.
    template <class T>
    T Event() const {
        return account_->EventsOf<T>().at(0);
    }
    template <class T>
    bool Raised() const {
        return !account_->EventsOf<T>().empty();
    }

    const GameData& Data() const { return *account_->Data; }
    ManualClock& WallClock() { return account_->Clock; }
    GameWorld& World() const { return account_->World(); }
    StrategyHelpers& Helpers() const { return account_->Helpers(); }
    PlayerComponent& Player() const { return account_->Player(); }
    strategy::PlaycardComponent& Playcard(std::string_view templateId) const { return account_->Playcard(templateId); }
    std::int32_t IdOf(std::string_view templateId) const { return account_->ItemId(templateId); }
    std::int32_t Quantity(std::string_view templateId) const { return account_->Quantity(templateId); }

private:
    std::optional<Account> account_;
};

}  // namespace scorvex::test
