#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/ui/framework/ui_state.h"
#include "client/ui/screens/battle/battle_state_model.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

class PlaycardData;
class UiBattleStrategyCanvas;

/// Stands in for the battle screen: it lists the canvases that a running battle shows.
class UiTestBattleHomeState final : public UiState {
public:
    explicit UiTestBattleHomeState(UiStateMachine& machine);
};

class UiTestBattleState final : public UiState, public ISelfDrivenUiState, public IBattleUiState {
public:
    explicit UiTestBattleState(UiStateMachine& machine);
};

}  // namespace scorvex

namespace scorvex::test {

/// A bot battle on the game's own data, whose world the battle screens read as the running battle's, with the values
/// that the battle screen's state derives from it.
class BattleScreensFixture : public UiFixture {
protected:
    BattleScreensFixture();
    ~BattleScreensFixture() override;

    /// After `Start`: a new account's squad against the mission's enemies, started, the player on the first team.
    void StartBattle(const std::string& mapId = "Mission01_1", int seed = 3);
    /// Enters the stand-in battle screen.
    void EnterBattleScreen();

    /// The values of the battle screen, refreshed from the world: one entry per fighter, by squad index.
    void Refresh();
    std::vector<BattleEntityRef> Team(bool mine) const;
    std::vector<Shared<PlaycardData>> PlaycardsOf(bool mine);
    std::vector<Shared<Ability>> AbilitiesOf(bool utility) const;

    void InLanguage(const std::string& language);
    /// Shoots the screen at the three sizes, each after a check that no label is cut.
    void ShootEverySize(const std::string& name);

    UiBattleStrategyCanvas& Hud() const;

    std::unique_ptr<BotBattle> Battle;
    UiBattleStateModel Model;
};

}  // namespace scorvex::test
