#include "base/encoding.h"
#include "base/gzip.h"
#include "base/wire.h"
#include "shared/commands/journal.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/server_api/envelope_framing.h"
#include "standin/game/hosted_world.h"
#include "tests/standin/loopback_socket.h"
#include "tests/standin/standin_fixture.h"

namespace scorvex::test {
namespace {

using standin::Share;
using testing::HasSubstr;
using CityUpdate = api::player_room::GameWorldUpdateRequest;
using BattleUpdate = api::battle_room::GameWorldUpdateRequest;

/// An update that is sound in everything but, perhaps, its command.
template <class Update>
Update UpdateOf(const WorldRoomClient& room, const Shared<Command>& command) {
    const auto& revision = room.GameWorld->Revision();
    return {{}, {revision, Journal::ComputeHash(revision, *command), room.GameWorld->Time.Span(), command}};
}

/// A client's binary frame, with a mask of zeros.
std::string FrameOf(ByteView payload) {
    const auto size = payload.size();
    const auto header = size < 126 ? std::string{'\x82', static_cast<char>(0x80 | size)}
                                   : std::string{'\x82', '\xfe', static_cast<char>(size >> 8), static_cast<char>(size)};
    return header + std::string(4, '\0') + std::string(payload.AsText());
}

class StandinForgery : public StandinFixture {
protected:
    /// Sent as a request, a message comes back with the reason for its refusal.
    std::string Refusal(Device& device, const std::string& destination, AnyRecord message) {
        return FailureIn(device.Session->Sender().SendRequest<api::SuccessResponse>(destination, std::move(message)));
    }

    /// Everything that the server says before it ends the connection.
    std::string Converse(const std::string& request, const std::string& frames = "") {
        const auto socket = LoopbackSocket::Connect(server_->Port());
        std::string answer;
        socket.Send(request);
        StepUntil([&] { return !socket.Receive(answer) || !answer.empty(); });
        socket.Send(frames);
        StepUntil([&] { return !socket.Receive(answer); });
        return answer;
    }
};

TEST_F(StandinForgery, ForgedAndForbiddenCityUpdatesChangeNothing) {
    auto& device = NewPlayer();
    const auto revision = device.City->GameWorld->Revision();
    const auto of = [&](const Shared<Command>& command) { return UpdateOf<CityUpdate>(*device.City, command); };
    const auto bent = [&](auto member, auto value) {
        auto update = of(Share(PurchaseItemCommand("Parts", 1)));
        update.*member = value;
        return update;
    };
    const std::pair<CityUpdate, const char*> cases[] = {
        {of(Share(CompleteInAppPurchaseCommand("GemPack"))), "may not send"},
        {of(Share(ActivatePromoCodeCommand("FREE", ItemsWithQuantity{{"Money", 1}}))), "may not send"},
        {of(Share(AddItemCheatCommand("Money", 1))), "may not send"},
        {of(Share(UpdateLeagueCheat("Silver", "Winter"))), "may not send"},
        {of(Share(BoostProcessCommand(1, true))), "may not send"},
        {of(Share(EndTurnCommand(TeamId::Team1))), "may not send"},
        {of(Share(PurchaseItemCommand("Parts", 100'000))), "conditions were not met"},
        {bent(&CityUpdate::Command, nullptr), "no command"},
        {bent(&CityUpdate::FromRevision, std::string(32, '0')), "does not follow"},
        {bent(&CityUpdate::ToRevision, std::string(32, '0')), "not that of its command"},
        {bent(&CityUpdate::GameTime, TimeSpan::FromSeconds(1)), "game time"},
        {bent(&CityUpdate::GameTime, TimeSpan::FromDays(2)), "game time"},
    };
    for (const auto& [update, reason] : cases) {
        EXPECT_THAT(Refusal(device, device.City->RoomId, update), HasSubstr(reason)) << TextOf(update);
        EXPECT_EQ(server_->WorldRevision(device.Session->AccountId), revision);
    }

    // A client that has run such a command keeps what came before it, and is put back to that.
    device.City->CommandProcessor->Execute(PurchaseItemCommand("Parts", 1));
    device.City->CommandProcessor->Execute(AddItemCheatCommand("WeaponParts", 1000));
    device.City->CommandProcessor->Execute(PurchaseItemCommand("Parts", 1));
    Sync(device);
    EXPECT_EQ(device.Quantity("WeaponParts"), 5);
}

TEST_F(StandinForgery, CheatsAreAllowedByTheFlagButServerCommandsNever) {
    options_.Cheats = true;
    auto& device = NewPlayer();
    EXPECT_TRUE(device.City->IsCheatsEnabled);
    device.City->CommandProcessor->Execute(AddItemCheatCommand("WeaponParts", 1000));
    device.City->CommandProcessor->Execute(CompleteInAppPurchaseCommand("GemPack"));
    Sync(device);
    EXPECT_EQ(device.Quantity("WeaponParts"), 1000);
    EXPECT_LT(device.Quantity("RealMoney"), 105);
}

// Skipping the tutorial completes its missions and gives the fighter that it then upgrades; a release server takes
// those two cheats for that alone.
TEST_F(StandinForgery, AReleaseServerTakesOnlyTheTutorialSkipsCheats) {
    auto& device = NewPlayer();
    ASSERT_FALSE(device.City->IsCheatsEnabled);
    const auto revision = device.City->GameWorld->Revision();
    const auto of = [&](const Shared<Command>& command) { return UpdateOf<CityUpdate>(*device.City, command); };
    for (const auto& update : {of(Share(AddItemCheatCommand("Ivan", 2))), of(Share(AddItemCheatCommand("Money", 1))),
                               of(Share(CompleteCampaignMissionCheatCommand("Mission01_1")))}) {
        EXPECT_THAT(Refusal(device, device.City->RoomId, update), HasSubstr("may not send")) << TextOf(update);
        EXPECT_EQ(server_->WorldRevision(device.Session->AccountId), revision);
    }

    // The skip, as the client sends it.
    auto& processor = *device.City->CommandProcessor;
    for (const CampaignMission& mission : gameData_->TutorialSettings().TutorialCampaignMissions) {
        processor.Execute(CompleteCampaignMissionCheatCommand(mission.Id));
        processor.Execute(GetCampaignMissionRewardCommand(mission.Id));
    }
    const auto copies = [&] {
        const auto& items = device.City->GameWorld->Strategy().Items;
        for (const auto& playcard : items.ListPlaycards()) {
            if (items.GetItem(playcard).TemplateId == "Ivan") return items.GetItem(playcard).Quantity;
        }
        return 0;
    };
    const std::int32_t ivans = copies();
    processor.Execute(AddItemCheatCommand("Ivan", 1));
    Sync(device);
    EXPECT_EQ(copies(), ivans + 1);
    EXPECT_EQ(server_->WorldRevision(device.Session->AccountId), device.City->GameWorld->Revision());

    // Once the fighter has the cards for its upgrade, more are no part of the skip.
    server_->Execute(device.Session->AccountId, Share(AddItemCheatCommand("Ivan", 10)));
    Sync(device);
    EXPECT_THAT(Refusal(device, device.City->RoomId, of(Share(AddItemCheatCommand("Ivan", 1)))),
                HasSubstr("may not send"));
}

TEST_F(StandinForgery, ABattleTakesOnlyAPlayersOwnMovesInTurn) {
    auto& one = NewPlayer();
    auto& other = NewPlayer();
    one.Matchmaker->FindGame(api::MatchType::TwoPlayers);
    Search(other);
    one.Matchmaker->AcceptMatchRequest(true, one.Squad(), one.Car());
    AcceptMatch(other);
    Begin({&one, &other});
    auto& mover = one.HasTurn() ? one : other;
    auto& waiter = one.HasTurn() ? other : one;
    const auto moverCard = mover.LivingPlaycards(mover.Team()).front();
    const auto waiterCard = mover.LivingPlaycards(waiter.Team()).front();
    const auto revision = mover.Battle->GameWorld->Revision();

    const std::tuple<Device&, Shared<Command>, const char*> cases[] = {
        {mover, Share(StartGameCommand()), "may not send"},
        {mover, Share(ApplyCarBonusCommand(mover.Team(), "Van")), "may not send"},
        {mover, Share(TutorialVictoryCommand(mover.Team())), "may not send"},
        {mover, Share(KillCommand(waiterCard)), "may not send"},
        {mover, Share(PurchaseItemCommand("Parts", 1)), "may not send"},
        {mover, Share(SurrenderCommand(waiter.Team(), SurrenderReason::Leave)), "may not send"},
        {mover, Share(SurrenderCommand(mover.Team(), SurrenderReason::Disconnected)), "may not send"},
        {mover, Share(MoveCommand(waiterCard, {9, 9})), "may not send"},
        {mover, Share(UseSelfAbilityCommand(999, "RangedAttack")), "may not send"},
        {mover, Share(MoveCommand(moverCard, {-5, 900})), "conditions were not met"},
        {waiter, Share(EndTurnCommand(mover.Team())), "may not send"},
        {waiter, Share(UseTargetedAbilityCommand(moverCard, "RangedAttack", waiterCard)), "may not send"},
        {waiter, Share(UseTargetedAbilityCommand(waiterCard, "RangedAttack", moverCard)), "other team's turn"},
    };
    frameTime_ = {};
    for (const auto& [device, command, reason] : cases) {
        const auto update = UpdateOf<BattleUpdate>(*device.Battle, command);
        EXPECT_THAT(Refusal(device, device.Battle->RoomId, update), HasSubstr(reason)) << command->ToString();
        EXPECT_EQ(device.Battle->GameWorld->Revision(), revision);
    }

    waiter.Battle->CommandProcessor->Execute(SurrenderCommand(waiter.Team(), SurrenderReason::Leave));
    EXPECT_EQ(Await(mover.Battle->Resolution).WinningTeam, mover.Team());
}

TEST_F(StandinForgery, ASessionReachesOnlyItsOwnRooms) {
    auto& victim = NewPlayer();
    auto& intruder = NewPlayer();
    const auto battleId =
        *Await(victim.City->StartCampaignMission("TutorialMission1", victim.Squad(), victim.Car())).BattleRoomId;

    for (const auto& roomId : {victim.City->RoomId, battleId, std::string("Clan_1")}) {
        EXPECT_THAT(FailureIn(intruder.Session->JoinBattleRoomAsync(roomId, *gameData_)), HasSubstr("NotFound"));
        EXPECT_THAT(Refusal(intruder, roomId, api::player_room::GameWorldStateRequest()), HasSubstr("not joined"));
        EXPECT_THAT(Refusal(intruder, roomId, api::battle_room::GameWorldStateRequest()), HasSubstr("not joined"));
    }
    EXPECT_THAT(Refusal(intruder, "Matchmaker", api::ChallengeRequest()), HasSubstr("not understood"));
    EXPECT_THAT(Refusal(intruder, "admin", api::WebApiRequest()), HasSubstr("no such action"));
    EXPECT_THAT(FailureIn(intruder.City->StartCampaignMission("Finale", intruder.Squad(), intruder.Car())),
                HasSubstr("conditions were not met"));
}

TEST_F(StandinForgery, AMalformedMessageEndsItsConnectionAndNothingElse) {
    auto& device = NewPlayer();
    const auto token = EscapeUriData(device.Session->AuthToken);
    const auto upgrade = [](const std::string& authToken) {
        return "GET /ws/?authToken=" + authToken +
               " HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    };
    const auto push = [](const std::string& authToken, const std::string& parameters) {
        return "POST /push?authToken=" + authToken +
               " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/mixed;boundary=b;" + parameters +
               "\r\nContent-Length: 4\r\n\r\njunk";
    };
    const auto frameOf = [](const api::MessageEnvelope& envelope) { return FrameOf(api::EncodeEnvelope(envelope)); };
    const auto connect =
        frameOf({.Type = api::MessageType::Connect, .Content = AnyRecord(api::ConnectionEvent{.ConnectionId = "c"})});
    const auto handshake = connect + frameOf({.Type = api::MessageType::Ready});

    EXPECT_EQ(Converse("\x01 nonsense\r\n\r\n"), "");
    EXPECT_THAT(Converse(upgrade("forged")), HasSubstr(" 401 "));
    EXPECT_THAT(Converse(push("forged", "lastMessageNumber=0;connectionId=c")), HasSubstr(" 401 "));
    EXPECT_THAT(Converse(push(token, "lastMessageNumber=0;connectionId=c")), HasSubstr(" 400 "));
    for (const auto& frames : {
             FrameOf("not gzip"),
             frameOf({.Number = 1, .Type = api::MessageType::Event}),
             frameOf({.Type = api::MessageType::Connect}),
             connect + connect,
             handshake + FrameOf(GzipCompress("\xc1")),
             handshake + FrameOf(GzipCompress(std::string(api::MaxEnvelopeSize + 1, '\0'))),
             handshake + FrameOf(GzipCompress(ToMessagePack(ValueMap{{"_type", "No.Such.Class"}}))),
             handshake + frameOf({.Type = static_cast<api::MessageType>(-7)}),
         }) {
        EXPECT_THAT(Converse(upgrade(token), frames), HasSubstr(" 101 "));
    }

    EXPECT_TRUE(device.Session->IsActive());
    device.City->CommandProcessor->Execute(PurchaseItemCommand("Parts", 1));
    Sync(device);
    EXPECT_EQ(device.Quantity("WeaponParts"), 5);
}

/// Spends money, and then fails.
struct BotchedCommand final : StrategyCommand {
    SCORVEX_COMMAND(BotchedCommand)
};
SCORVEX_STRATEGY_COMMAND(BotchedCommand)
RequirementsBlock BotchedCommand::GetCondition() const { return RequirementsBlock::Empty(); }
void BotchedCommand::Commit(ExecutionContext& context) {
    PurchaseItemCommand("Parts", 1).Commit(context);
    throw InvalidOperationException();
}

TEST_F(StandinForgery, ACommandThatFailsHalfwayLeavesNoTrace) {
    auto& device = NewPlayer();
    EXPECT_THROW(server_->Execute(device.Session->AccountId, Share(BotchedCommand())), GameWorldCorruptionException);
    server_->Execute(device.Session->AccountId, Share(PurchaseItemCommand("Parts", 2)));
    LogIn(device);
    EXPECT_EQ(device.Quantity("WeaponParts"), 10);
}

}  // namespace
}  // namespace scorvex::test
