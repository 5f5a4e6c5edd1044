// The local server stops in the middle of a battle: the game gives the session up once it has heard nothing for its
// time-out, and says that the server is unavailable.

#include <gmock/gmock.h>

#include "client/screens/battle/battle_state.h"
#include "client/ui/framework/state_machine.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

/// The silence after which the session is given up, and a little for the first rebuild's status request.
constexpr double NoticeWithin = 18 + 3;

TEST_F(PlayTest, AServerThatStopsInTheMiddleOfABattleIsNamedUnavailableWithinTheSessionsTimeOut) {
    game.Launch();
    ReachHub("start");
    EnterABattleAtTheSquadsTurn();

    game.StopServer();
    game.WaitUntil("the notice", [&] { return game.TryFind("UiConnectionIndicator/ServerUnavailable"); }, NoticeWithin);
    EXPECT_NE(game.TryFind("UiConnectionIndicator/WaitingIndicator"), nullptr) << "and it waits for the server";
    game.Wait(1);
    player.ShootInPassing("battle-server-lost");
    // Each rebuild that finds no server is logged, as it should be; nothing else is.
    auto outage = game.TakeErrors();
    std::erase_if(outage,
                  [](const std::string& error) { return error.find("Connection refused") != std::string::npos; });
    EXPECT_THAT(outage, testing::IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
