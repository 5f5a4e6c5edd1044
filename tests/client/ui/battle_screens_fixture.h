#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/screens/battle/battle_state_model.h"
#include "client/ui/framework/ui_state.h"
#include "engine/core/handle.h"
#include "engine/scene/node.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

class PlaycardData;
class UiBattleAdditionalInfoCanvas;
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

/// Stands in for the battle's reward screens.
class UiTestBattleScoreState final : public UiState, public ISelfDrivenUiState {
public:
    explicit UiTestBattleScoreState(UiStateMachine& machine);
};

/// Stands in for the squad screen before a battle.
class UiTestBattlePrepareState final : public UiState {
public:
    explicit UiTestBattlePrepareState(UiStateMachine& machine);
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
    /// Starts the battle and enters it as the battle screen does: the timer, both rows, the binding, then the
    /// player's turn with the first fighter selected to move.
    void EnterBattle();
    /// Goes back to an empty screen, as the battle screen moves on by itself.
    void LeaveBattleScreen();

    /// The values of the battle screen, refreshed from the world: one entry per fighter, by squad index.
    void Refresh();
    std::vector<BattleEntityRef> Team(bool mine) const;
    std::vector<Shared<PlaycardData>> PlaycardsOf(bool mine);
    std::vector<Shared<Ability>> AbilitiesOf(bool utility) const;

    void InLanguage(const std::string& language);
    /// Shoots the screen at the three sizes, each after a check that no label is cut.
    void ShootEverySize(const std::string& name);

    UiBattleStrategyCanvas& Hud() const;
    UiBattleAdditionalInfoCanvas& RoundInfo() const;

    std::unique_ptr<BotBattle> Battle;
    UiBattleStateModel Model;

private:
    engine::OptionalHandle<engine::Node> shading_;
};

}  // namespace scorvex::test
