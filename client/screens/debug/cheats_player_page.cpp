// The debug menu's page of the player: bots, league, currencies, preferences, the engine's settings and videos.

#include <algorithm>

#include <fmt/format.h>

#include "base/enums.h"
#include "base/text.h"
#include "client/core/accounts/social_api.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/garbage_collector_controller.h"
#include "client/core/session/connection_service.h"
#include "client/net/logging/game_log.h"
#include "client/screens/debug/cheats_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/local_notification_helper.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/tasks/workers.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "engine/video/video_player.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/matchmaking.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// Enough to remove whatever is held.
constexpr std::int32_t RemoveEverything = -(1 << 30);

}  // namespace

// Builds every row afresh from the world as it is now, so labels and button choices are fixed
// until the next build. A button whose effect should show at once calls ShowData(currentPage_)
// afterwards, as the bot and league buttons do.
void UiCheats::ShowPlayer() {
    currentData_.clear();
    const auto& world = GameWorld().Strategy();
    const auto& items = world.Items;
    const DateTime now = CoreService().ConnectionService.ServerTime;

    // Counts the entries of the setting: "A, B, C" gives 3. Empty pieces are dropped, so an empty
    // setting gives 0, and a counter of 0 already passes the test below.
    const auto forced =
        SplitAny(OrEmpty(GameData().MatchmakingSettings().ForcedBotBattles), ", ", SplitOptions::RemoveEmptyEntries)
            .size();
    // With 3 listed battles, a counter of 2 offers Skip Bots and a counter of 3 offers Return
    // Bots.
    const bool botsDone =
        world.Player.EventsTracker().GetCounterValue("VictoryTracker") >= static_cast<std::int64_t>(forced);
    currentData_.push_back({.Id = "Matchmaker bots",
                            .Text = "Matchmaker bots ",
                            .SearchText = "Matchmaker bots",
                            .ButtonsData = {botsDone ? ButtonData("Return Bots",
                                                                  [this] {
                                                                      StrategyGameService().TryExecute(
                                                                          ReturnStartBotsCommand());
                                                                      // The choice between the two buttons was made when
                                                                      // the row was built, so the page is shown again to
                                                                      // read the counter afresh.
                                                                      ShowData(currentPage_);
                                                                  })
                                                     : ButtonData("Skip Bots", [this] {
                                                           StrategyGameService().TryExecute(SkipStartBotsCommand());
                                                           ShowData(currentPage_);
                                                       })}});

    // Without a current season the page has no League row.
    if (const Season* season = world.Leagues.FindGameCurrentSeason(now)) {
        std::vector<const League*> leagues;
        // The loop variable is a reference so that the pointers lead to the season's own leagues
        // and not to a copy. The buttons below keep these pointers after the local vector is gone,
        // so the season's list must stay in place while the row can be tapped.
        for (const League& league : season->Leagues) leagues.push_back(&league);
        // Leagues with an equal MinScore keep the season's order.
        std::ranges::stable_sort(leagues, {}, &League::MinScore);
        UiCheatsReelScrollData row{.Id = "League", .Text = "League", .SearchText = "SetLeague"};
        for (const League* league : leagues) {
            row.ButtonsData.push_back(
                ButtonData(league->UiName.Value(), [this, league] { SetUserScoreToMathLeague(league); }));
        }
        currentData_.push_back(std::move(row));
    }

    // The letters stand, in order, for Money, RealMoney, TournamentMoney and DroneCharge; the
    // buttons call the second one gold.
    currentData_.push_back(
        {.Id = "Money",
         .Text = fmt::format("m:{}, g:{}, t:{}, d:{}", UiExtensions::ToShortKString(items.GetQuantity("Money")),
                             UiExtensions::ToShortKString(items.GetQuantity("RealMoney")),
                             UiExtensions::ToShortKString(items.GetQuantity("TournamentMoney")),
                             UiExtensions::ToShortKString(items.GetQuantity("DroneCharge"))),
         .SearchText = "money gold tournament drones",
         .ButtonsData = {
             ButtonData("+Money", [this] { AddItem("Money", 10'000'000); }),
             ButtonData("+Gold", [this] { AddItem("RealMoney", 1'000'000); }),
             ButtonData("+Tournament", [this] { AddItem("TournamentMoney", 1'000'000); }),
             ButtonData("+Drones", [this] { AddItem("DroneCharge", 100); }),
             ButtonData("-All",
                        [this] {
                            // Adds -1,073,741,824 to each, so no balance has to be read first. The
                            // list repeats the ids of the buttons above: a currency added to the
                            // row needs an entry here too, or -All leaves it untouched.
                            for (const char* id : {"Money", "RealMoney", "TournamentMoney", "DroneCharge"}) {
                                AddItem(id, RemoveEverything);
                            }
                        }),
         }});
    auto score =
        CheatDataWithAddButtons("Score", fmt::format("Authority {}", items.GetQuantity("Score")), "Authority Score");
    currentData_.push_back(std::move(score));

    const auto& player = world.Player;
    currentData_.push_back(
        {.Id = "Premium",
         .Text = "Premium: " + (player.HasPremium() ? UiTimeHelper::ParseTimeToRefresh(player.PremiumTime()) : "None"),
         .ButtonsData = {ButtonData("Add 1 day", [this] {
             // The day is added as an item first and converted second; the other way round, the
             // conversion would run before the new item is there.
             AddItem(ItemIds::Premium1Day, 1);
             StrategyGameService().TryConvertPremium();
         })}});
    currentData_.push_back({.Id = "Local Notifications",
                            .Text = "Add",
                            .ButtonsData = {ButtonData("AddLocalNotifications", [this] {
                                UiHelper<LocalNotificationHelper>().AddNotificationsToShowFormCheats();
                            })}});
    currentData_.push_back(
        {.Id = "Show Anim", .Text = "Show Animation test", .ButtonsData = {ButtonData("Show", [this] {
                                                               for (const auto& shown : animationObjects_) {
                                                                   if (!shown) continue;
                                                                   // Switching off first gives an object that is
                                                                   // already on a real change of state; SetActive(true)
                                                                   // alone would leave it as it was.
                                                                   shown->SetActive(false);
                                                                   shown->SetActive(true);
                                                               }
                                                           })}});
    currentData_.push_back({.Id = "Clear",
                            .Text = "Clear ",
                            .SearchText = "Clear saved language preferences",
                            .ButtonsData = {ButtonData("ClearSavedLanguage",
                                                       [this] {
                                                           auto& preferences =
                                                               engine::Device::Current().GetPreferences();
                                                           // Removes the language key alone, while the next
                                                           // button removes every preference. Both save
                                                           // afterwards so that the deletion is stored.
                                                           preferences.DeleteKey(LanguageHelper::GetLanguageKey());
                                                           preferences.Save();
                                                           Log().Info("ClearedSavedLanguage");
                                                       }),
                                            ButtonData("ClearAllPreferences", [this] {
                                                auto& preferences = engine::Device::Current().GetPreferences();
                                                preferences.DeleteAll();
                                                preferences.Save();
                                                Log().Info("All stored preferences were deleted");
                                            })}});
    currentData_.push_back({.Id = "DisableGC",
                            .Text = "Disable Automatic Garbage Collection",
                            .ButtonsData = {ButtonData("DisableGC", [] {
                                auto& collector = GarbageCollectorController::Current();
                                collector.Activate();
                                collector.DisableGC();
                            })}});
    auto& workers = engine::Engine::Current().Service<engine::Workers>();
    // The text names the priority at the time of building. The buttons below change it without
    // showing the page again, so the old name stays until the next build.
    UiCheatsReelScrollData loading{.Id = "BackgroundLoadingPriority",
                                   .Text = "BackgroundLoadingPriority " + EnumName(workers.Priority()),
                                   .SearchText = "BackgroundLoadingPriority"};
    for (const auto priority : {engine::ThreadPriority::Low, engine::ThreadPriority::BelowNormal,
                                engine::ThreadPriority::Normal, engine::ThreadPriority::High}) {
        // The level is copied because the loop variable is gone by the time of the tap, and the
        // service is looked up anew then.
        loading.ButtonsData.push_back(ButtonData(EnumName(priority), [priority] {
            engine::Engine::Current().Service<engine::Workers>().SetPriority(priority);
        }));
    }
    currentData_.push_back(std::move(loading));
    // The first three buttons show the same file inside the menu, as VideoUrl ignores its
    // argument. The last one does not use PlayVideo: it moves the state machine to the comics of
    // Chapter1.
    currentData_.push_back(
        CheatData("Video players", {
                                       ButtonData("Webm", [this] { PlayVideo(VideoUrl("webm")); }),
                                       ButtonData("mp4", [this] { PlayVideo(VideoUrl("mp4")); }),
                                       ButtonData("mov", [this] { PlayVideo(VideoUrl("mov")); }),
                                       ButtonData("ui", [this] { StateMachine().MoveToUiComicsState("Chapter1"); }),
                                   }));
    auto& engine = engine::Engine::Current();
    // This is the target rate read at build time, not a measured one.
    UiCheatsReelScrollData fps{.Id = "FPS", .Text = fmt::format("FPS {}", engine.TargetFrameRate), .SearchText = "FPS"};
    for (const std::int32_t rate : {10, 25, 30}) {
        fps.ButtonsData.push_back(
            ButtonData(std::to_string(rate), [rate] { engine::Engine::Current().TargetFrameRate = rate; }));
    }
    fps.ButtonsData.push_back(ButtonData("max", [] { engine::Engine::Current().TargetFrameRate = -1; }));
    currentData_.push_back(std::move(fps));
    currentData_.push_back({.Id = "addfbacc",
                            .Text = "Attach Facebook account",
                            .SearchText = "Attach Facebook account",
                            .ButtonsData = {ButtonData("Login", [this] { AddLoadingCoroutine(TestSocialSignIn()); })}});
    // Comes last, since the rows have to be complete before the list is refreshed from them.
    UpdateData();
}

// AddItem takes a change and not a total, so the method adds the distance to a score inside the
// league: with a target of 1,500 and a player at 1,800 it adds -300. During an active season it
// also sends the league's id in a command, because the score is only one part of the standing.
void UiCheats::SetUserScoreToMathLeague(const League* league) {
    if (!league) return;
    Log().Info(fmt::format("SetUserScoreToMathLeague {} ID {}", league->UiName.Value(), league->Id));
    const std::int32_t target = LeagueTargetScore(*league);
    const std::int32_t difference = target - GameWorld().Strategy().Player.Score();
    Log().Info(fmt::format("SetUserScoreToMathLeague score {}", difference));
    AddItem(ItemIds::Score, difference);
    const DateTime now = CoreService().ConnectionService.ServerTime;
    const auto& leagues = GameWorld().Strategy().Leagues;
    if (leagues.GetPlayerSeasonStatus(now) == PlayerSeasonStatus::Active) {
        UpdateLeagueCheat command;
        // If no season is found, the command still goes out, with its Season as constructed.
        if (const Season* season = leagues.FindGameCurrentSeason(now)) command.Season = season->Id;
        command.League = league->Id;
        StrategyGameService().TryExecute(std::move(command));
    }
    ShowData(currentPage_);
}

// Picks a score within the league. Bounds of 1,000 and 2,001 give 3,001 / 2 = 1,500. A MaxScore of
// 0 is treated as no upper bound, so a MinScore of 5,000 then gives 6,000.
std::int32_t UiCheats::LeagueTargetScore(const League& league) {
    // Negative bounds are caught first; otherwise a MaxScore of -1 would pass the nonzero test
    // below and be averaged.
    if (league.MaxScore < 0 || league.MinScore < 0) return 100'000;
    // The sum is made in 64 bits: 2,000,000,000 + 2,100,000,000 is beyond the 32-bit limit of
    // 2,147,483,647, while its half, 2,050,000,000, fits again.
    if (league.MaxScore != 0) return static_cast<std::int32_t>((std::int64_t{league.MinScore} + league.MaxScore) / 2);
    return league.MinScore + 1'000;
}

std::string UiCheats::VideoUrl(std::string_view container) {
    // The content stands in for the delivery host's three files of the chapter: the player takes files of the content
    // only and decodes MP4 alone, so each container's row plays the chapter's one video there.
    static_cast<void>(container);
    return "Comics/Chapter1/Chapter1_ld.mp4";
}

// Each call makes its own node under the menu, which holds both the player and the picture that
// shows its frames.
void UiCheats::PlayVideo(const std::string& url) {
    Log().Debug("Play video by url:" + url);
    // Over the whole menu, as the camera's near plane would show it.
    auto& node = engine::Node::Create("DebugVideo", &GetNode());
    engine::Box::Of(node);
    auto& picture = node.AddComponent<engine::Image>();
    auto& player = node.AddComponent<engine::VideoPlayer>();
    player.Url = url;
    // The texture is fetched once the player reports that it is prepared, not when the node is
    // made. Both captured references are to components of the node that the connection is tied to.
    player.Prepared.Connect(node, [&picture, &player] { picture.Texture = player.Frame(); });
    player.Failed.Connect(
        node, [this](std::string_view message) { Log().Error(fmt::format("video player catch error: {}", message)); });
    // The node is removed when the video ends. It is captured as a handle and tested, in case it
    // has already been destroyed by then.
    player.Ended.Connect(node, [handle = engine::Handle<engine::Node>(node)] {
        if (handle) handle->Destroy();
    });
    // Started last, so that the handlers are connected before playback can raise a signal.
    player.Play();
}

// Waits for the sign-in and reduces its result to True or False. Both outcomes go through the same
// Error call, so an entry at that level does not by itself mean a failed sign-in.
engine::Task<> UiCheats::TestSocialSignIn() {
    const auto signIn = co_await SocialAPI::Instance().Authorizaton(SocialService::fb);
    // The proof itself stays out of the log.
    GameLogManager::Default()
        .GetLogger(LogGroup::Social)
        .Error(fmt::format("Facebook sign-in succeeded: {}", signIn ? "True" : "False"));
}

}  // namespace scorvex
