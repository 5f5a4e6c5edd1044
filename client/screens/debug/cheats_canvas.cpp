#include "client/screens/debug/cheats_canvas.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/enums.h"
#include "base/text.h"
#include "client/core/accounts/social_api.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/loading/installation.h"
#include "client/core/matchmaker_service.h"
#include "client/core/session/connection_service.h"
#include "client/core/ui_layer.h"
#include "client/net/logging/game_log.h"
#include "client/screens/rewards/common_reward.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/dynamic_links_helper.h"
#include "client/ui/helpers/local_notification_helper.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/scene/fields.h"
#include "engine/tasks/workers.h"
#include "engine/video/video_player.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/battle/bots.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/matchmaking.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/mission_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// Enough to remove whatever is held.
constexpr std::int32_t RemoveEverything = -(1 << 30);
/// The cheat clamps a level to the highest that the game data has.
constexpr std::int32_t HighestLevel = std::numeric_limits<std::int32_t>::max();
/// What the promo-code link test carries: fourteen lower-case letters that no code of the game uses.
constexpr std::string_view DebugPromoCode = "debugpromocode";
constexpr engine::Color CheatGrey{.R = 0.5F, .G = 0.5F, .B = 0.5F, .A = 1};

}  // namespace

SCORVEX_COMPONENT(UiCheatReelCell, engine::Component, textComponent_, button_)

void UiCheatReelCell::UpdateContent(const UiCheatsReelScrollData& row) {
    if (!buttonPool_) {
        // A row copied from another brings that one's buttons, which are not this row's to reuse.
        for (engine::Node* sibling : button_->GetNode().Parent()->Children()) {
            if (sibling != &button_->GetNode()) sibling->SetActive(false);
        }
        buttonPool_.emplace(*button_, false);
    }
    buttonPool_->Reset();
    for (const auto& data : row.ButtonsData) {
        auto& button = buttonPool_->GetNextElement();
        button.Clicked.Clear();
        // A copy: a click may rebuild the page, and with it this row.
        button.Clicked.Connect(button, [action = data.Delegate] {
            if (action) action();
        });
        if (auto* label = button.GetNode().GetComponentInChildren<engine::Label>(engine::Search::IncludeInactive)) {
            label->Text = data.Title;
        }
    }
    buttonPool_->DisableAllNext();
    textComponent_->Text = row.Text;
}

SCORVEX_COMPONENT(UiCheats, UiCanvas, tabs_, tab_, input_, row_, animationObjects_)

void UiCheats::Initialize() {
    UiCanvas::Initialize();
    tabPool_.emplace(*tab_, false);
    rowPool_.emplace(*row_, false);
    for (const auto name : TabsNames) {
        auto& toggle = tabPool_->GetNextElement();
        toggle.GetNode().SetName(std::string(name));
        if (auto* label = toggle.GetNode().GetComponentInChildren<engine::Label>(engine::Search::IncludeInactive)) {
            label->Text = std::string(name);
        }
        toggle.Changed.Connect(*this, [this, name](bool on) {
            if (on && !switchingTabs_) SelectTab(name);
        });
    }
    input_->Changed.Connect(*this, [this](const std::string&) { UpdateData(); });
    SelectTab(TabsNames.front());
    // Opened during a tutorial battle, the menu stays above the tutorial's own layers.
    if (HasCoreService() && UiService().Layer.IsTutorial()) SetAlmostMaxSortLayer();
}

void UiCheats::SelectTab(std::string_view page) {
    Log().Debug(fmt::format("OnSelected {}", page));
    switchingTabs_ = true;
    for (auto* toggle : tabPool_->Elements()) toggle->SetOn(toggle->GetNode().Name() == page);
    switchingTabs_ = false;
    isNewData_ = true;
    currentPage_ = std::string(page);
    currentData_.clear();
    input_->SetText("");
    ShowData(currentPage_);
}

void UiCheats::EnterToState(UiState&) {
    currentData_.clear();
    input_->SetText("");
    ShowData(currentPage_);
}

void UiCheats::OnLateUpdate() {
    if (dataToShow_.empty() || !HasCoreService()) return;
    // The request is taken first, so that a page that fails to build is reported once, not every frame.
    const std::string page = std::exchange(dataToShow_, {});
    const std::pair<std::string_view, void (UiCheats::*)()> builders[] = {
        {"Player", &UiCheats::ShowPlayer},       {"Playcards", &UiCheats::ShowPlaycards},
        {"Bots", &UiCheats::ShowBots},           {"Missions", &UiCheats::ShowMissions},
        {"Items", &UiCheats::ShowItems},         {"Weapons", &UiCheats::ShowWeapons},
        {"Cars", &UiCheats::ShowCars},           {"Shop", &UiCheats::ShowShop},
        {"LogsLevel", &UiCheats::ShowLogLevels}, {"DynamicLinks", &UiCheats::ShowDynamicLinks},
    };
    for (const auto& [name, build] : builders) {
        if (name != page) continue;
        try {
            (this->*build)();
        } catch (const std::exception& failure) {
            Log().Error(fmt::format("The page {} could not be built: {}", page, failure.what()));
        }
        return;
    }
}

std::vector<std::string> UiCheats::SearchWords(std::string_view filter) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : ToLower(filter)) {
        if (c == ' ' || c == '\t' || c == '\n') {
            words.push_back(std::exchange(word, {}));
        } else {
            word += c;
        }
    }
    words.push_back(word);
    return words;
}

bool UiCheats::ContainsSearch(const UiCheatsReelScrollData& row, const std::vector<std::string>& words) {
    if (row.IgnoreSearch) return true;
    const std::string text = ToLower(row.SearchText);
    return std::ranges::all_of(words, [&](const std::string& word) { return text.find(word) != std::string::npos; });
}

std::vector<const UiCheatsReelScrollData*> UiCheats::GetFilteredData() const {
    std::vector<const UiCheatsReelScrollData*> rows;
    const std::string& filter = input_->Text();
    const auto words = SearchWords(filter);
    for (const auto& row : currentData_) {
        if (filter.empty() || ContainsSearch(row, words)) rows.push_back(&row);
    }
    return rows;
}

void UiCheats::UpdateData() {
    const auto rows = GetFilteredData();
    Log().Debug(fmt::format("data is {}", rows.size()));
    rowPool_->Reset();
    for (const auto* row : rows) rowPool_->GetNextElement().UpdateContent(*row);
    rowPool_->DisableAllNext();
    isNewData_ = false;
}

UiCheatsReelScrollData UiCheats::CheatData(std::string text, std::vector<UiButtonData> buttons) {
    return {.Id = text, .Text = text, .SearchText = text, .ButtonsData = std::move(buttons)};
}

UiCheatsReelScrollData UiCheats::CheatDataText(std::string text) {
    return {.IgnoreSearch = true, .Text = std::move(text)};
}

UiButtonData UiCheats::ButtonData(std::string title, std::function<void()> action) {
    UiButtonData data;
    data.Id = title;
    data.Title = std::move(title);
    data.Delegate = action ? std::move(action) : [] {};
    return data;
}

std::int32_t UiCheats::Quantity(std::string_view itemId) const {
    return GameWorld().Strategy().Items.GetQuantity(std::string(itemId));
}

std::vector<UiButtonData> UiCheats::GetAddButtons(const std::string& itemId) {
    std::vector<UiButtonData> buttons;
    for (const std::int32_t count : {1, 10, 100}) {
        buttons.push_back(ButtonData(fmt::format("+{}", count), [this, itemId, count] { AddItem(itemId, count); }));
    }
    for (const std::int32_t count : {1, 10, 100}) {
        buttons.push_back(ButtonData(fmt::format("-{}", count),
                                     [this, itemId, count] { AddItem(itemId, -std::min(count, Quantity(itemId))); }));
    }
    return buttons;
}

UiCheatsReelScrollData UiCheats::CheatDataWithAddButtons(const std::string& itemId, std::string text,
                                                         const std::string& searchText,
                                                         std::vector<UiButtonData> extraButtons) {
    auto buttons = GetAddButtons(itemId);
    std::ranges::move(extraButtons, std::back_inserter(buttons));
    return {.Id = itemId,
            .Text = std::move(text),
            .SearchText = searchText + " " + itemId,
            .ButtonsData = std::move(buttons)};
}

void UiCheats::AddItem(const std::string& itemId, std::int32_t count) {
    AddItemCheatCommand command;
    command.ItemTemplateId = itemId;
    command.Count = count;
    StrategyGameService().TryExecute(std::move(command));
    ShowData(currentPage_);
}

std::string UiCheats::GetSearchText(const ItemTemplate& item) const {
    std::string type = EnumName(item.Type);
    if (const auto* weapon = GameData().FindWeaponTemplate(item.Id); weapon && item.Type == ItemType::Weapon) {
        type += " - " + EnumName(weapon->Type);
    }
    return fmt::format("{}{}   [{}]", item.DisplayName.Value(), item.Id, type);
}

UiCheatsReelScrollData UiCheats::AddAllItemsLine() {
    UiCheatsReelScrollData row{.IgnoreSearch = true};
    for (const std::int32_t count : {1, 5, 10, 100, -1, -5, -10, -100}) {
        row.ButtonsData.push_back(ButtonData(fmt::format("{:+}", count), [this, count] { AddAll(count); }));
    }
    row.ButtonsData.push_back(ButtonData("-ALL", [this] { DeleteAll(); }));
    return row;
}

void UiCheats::AddAll(std::int32_t count) {
    for (const auto* row : GetFilteredData()) {
        if (row->IgnoreSearch || row->Id.empty()) continue;
        AddItemCheatCommand command;
        command.ItemTemplateId = row->Id;
        command.Count = count < 0 ? std::max(count, -Quantity(row->Id)) : count;
        StrategyGameService().TryExecute(std::move(command));
    }
    ShowData(currentPage_);
}

void UiCheats::DeleteAll() {
    for (const auto* row : GetFilteredData()) {
        if (row->IgnoreSearch || row->Id.empty()) continue;
        AddItemCheatCommand command;
        command.ItemTemplateId = row->Id;
        command.Count = -Quantity(row->Id);
        StrategyGameService().TryExecute(std::move(command));
    }
    ShowData(currentPage_);
}

// The pages

void UiCheats::ShowPlayer() {
    currentData_.clear();
    const auto& world = GameWorld().Strategy();
    const auto& items = world.Items;
    const DateTime now = CoreService().ConnectionService.ServerTime;

    const auto forced =
        SplitAny(GameData().MatchmakingSettings().ForcedBotBattles, ", ", SplitOptions::RemoveEmptyEntries).size();
    const bool botsDone =
        world.Player.EventsTracker().GetCounterValue("VictoryTracker") >= static_cast<std::int64_t>(forced);
    currentData_.push_back({.Id = "Matchmaker bots",
                            .Text = "Matchmaker bots ",
                            .SearchText = "Matchmaker bots",
                            .ButtonsData = {botsDone ? ButtonData("Return Bots",
                                                                  [this] {
                                                                      StrategyGameService().TryExecute(
                                                                          ReturnStartBotsCommand());
                                                                      ShowData(currentPage_);
                                                                  })
                                                     : ButtonData("Skip Bots", [this] {
                                                           StrategyGameService().TryExecute(SkipStartBotsCommand());
                                                           ShowData(currentPage_);
                                                       })}});

    if (const Season* season = world.Leagues.FindGameCurrentSeason(now)) {
        std::vector<const League*> leagues;
        for (const League& league : season->Leagues) leagues.push_back(&league);
        std::ranges::stable_sort(leagues, {}, &League::MinScore);
        UiCheatsReelScrollData row{.Id = "League", .Text = "League", .SearchText = "SetLeague"};
        for (const League* league : leagues) {
            row.ButtonsData.push_back(
                ButtonData(league->UiName.Value(), [this, league] { SetUserScoreToMathLeague(league); }));
        }
        currentData_.push_back(std::move(row));
    }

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
                                // Memory here is freed as it goes: there is no collector to switch off.
                                throw NotSupportedException("This platform has no garbage collector to control.");
                            })}});
    auto& workers = engine::Engine::Current().Service<engine::Workers>();
    UiCheatsReelScrollData loading{.Id = "BackgroundLoadingPriority",
                                   .Text = "BackgroundLoadingPriority " + EnumName(workers.Priority()),
                                   .SearchText = "BackgroundLoadingPriority"};
    for (const auto priority : {engine::ThreadPriority::Low, engine::ThreadPriority::BelowNormal,
                                engine::ThreadPriority::Normal, engine::ThreadPriority::High}) {
        loading.ButtonsData.push_back(ButtonData(EnumName(priority), [priority] {
            engine::Engine::Current().Service<engine::Workers>().SetPriority(priority);
        }));
    }
    currentData_.push_back(std::move(loading));
    currentData_.push_back(
        CheatData("Video players", {
                                       ButtonData("Webm", [this] { PlayVideo(VideoUrl("webm")); }),
                                       ButtonData("mp4", [this] { PlayVideo(VideoUrl("mp4")); }),
                                       ButtonData("mov", [this] { PlayVideo(VideoUrl("mov")); }),
                                       ButtonData("ui", [this] { StateMachine().MoveToUiComicsState("Chapter1"); }),
                                   }));
    auto& engine = engine::Engine::Current();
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
    UpdateData();
}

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
        if (const Season* season = leagues.FindGameCurrentSeason(now)) command.Season = season->Id;
        command.League = league->Id;
        StrategyGameService().TryExecute(std::move(command));
    }
    ShowData(currentPage_);
}

std::int32_t UiCheats::LeagueTargetScore(const League& league) {
    if (league.MaxScore < 0 || league.MinScore < 0) return 100'000;
    if (league.MaxScore != 0) return static_cast<std::int32_t>((std::int64_t{league.MinScore} + league.MaxScore) / 2);
    return league.MinScore + 1'000;
}

std::string UiCheats::VideoUrl(std::string_view container) {
    std::string host = Installation::Current().ContentAddress;
    if (!host.empty() && host.back() == '/') host.pop_back();
    return fmt::format("{}/scorvexassets/video/Chapter1/Chapter1.{}", host, container);
}

void UiCheats::PlayVideo(const std::string& url) {
    Log().Debug("Play video by url:" + url);
    auto& node = engine::Node::Create("DebugVideo", &GetNode());
    auto& player = node.AddComponent<engine::VideoPlayer>();
    player.Url = url;
    player.Failed.Connect(
        node, [this](std::string_view message) { Log().Error(fmt::format("video player catch error: {}", message)); });
    player.Ended.Connect(node, [handle = engine::Handle<engine::Node>(node)] {
        if (handle) handle->Destroy();
    });
    player.Play();
}

engine::Task<> UiCheats::TestSocialSignIn() {
    const auto signIn = co_await SocialAPI::Instance().Authorizaton(SocialService::fb);
    // The proof itself stays out of the log.
    GameLogManager::Default()
        .GetLogger(LogGroup::Social)
        .Error(fmt::format("Facebook sign-in succeeded: {}", signIn ? "True" : "False"));
}

void UiCheats::CompleteMission(const CampaignMission& mission, std::vector<const CampaignMission*>& visited) {
    if (std::ranges::find(visited, &mission) != visited.end()) return;
    visited.push_back(&mission);
    auto& campaign = UiHelper<SingleCampaignHelper>();
    std::string last = campaign.LastCompletedMission();
    const bool hasOther = std::ranges::any_of(mission.RequiredMissions,
                                              [&](const CampaignMission& required) { return required.Id != last; });
    if (hasOther) {
        for (const auto& required : mission.RequiredMissions) CompleteMission(required, visited);
        last = campaign.LastCompletedMission();
    }
    if (!last.empty() && last != campaign.LastAwardedMission()) {
        for (const auto& required : mission.RequiredMissions) {
            GetCampaignMissionRewardCommand reward;
            reward.CampaignMissionId = required.Id;
            StrategyGameService().TryExecute(std::move(reward));
        }
    }
    CompleteCampaignMissionCheatCommand command;
    command.CampaignMissionId = mission.Id;
    StrategyGameService().TryExecute(std::move(command));
}

std::vector<std::pair<std::string, std::vector<const CampaignMission*>>> UiCheats::ChaptersByName(
    const ReadOnlyList<CampaignMission>& missions) {
    std::vector<std::pair<std::string, std::vector<const CampaignMission*>>> chapters;
    for (const CampaignMission& mission : missions) {
        if (!mission.Chapter) continue;
        const std::string name = mission.Chapter->ChapterName.Value();
        auto found = std::ranges::find(chapters, name, [](const auto& chapter) { return chapter.first; });
        if (found == chapters.end()) {
            chapters.emplace_back(name, std::vector<const CampaignMission*>{&mission});
        } else {
            found->second.push_back(&mission);
        }
    }
    // Each group holds its missions in id order; the groups go by their first mission's id, byte by byte.
    for (auto& chapter : chapters) {
        std::ranges::stable_sort(chapter.second, {}, [](const CampaignMission* mission) { return mission->Id; });
    }
    std::ranges::stable_sort(chapters, {}, [](const auto& chapter) { return chapter.second.front()->Id; });
    return chapters;
}

std::vector<const CampaignMission*> UiCheats::ChainOrder(std::vector<const CampaignMission*> chapter) {
    const auto inChapter = [&chapter](const CampaignMission& mission) {
        return std::ranges::find(chapter, &mission) != chapter.end();
    };
    std::vector<const CampaignMission*> chain;
    auto next = std::ranges::find_if(chapter, [&](const CampaignMission* mission) {
        return mission->RequiredMissions.empty() || !inChapter(*mission->RequiredMissions.begin());
    });
    while (!chapter.empty()) {
        // A chapter that is no single chain goes on with its first mission left.
        if (next == chapter.end()) next = chapter.begin();
        chain.push_back(*next);
        chapter.erase(next);
        const CampaignMission* last = chain.back();
        next = std::ranges::find_if(chapter, [last](const CampaignMission* mission) {
            return std::ranges::any_of(mission->RequiredMissions,
                                       [last](const CampaignMission& required) { return &required == last; });
        });
    }
    return chain;
}

void UiCheats::SearchFromPreparation() {
    StateMachine().MoveBack();
    StateMachine().MoveToUiBattlePrepareState();
    StateMachine().MoveToUiBattleMatchmakingState();
}

void UiCheats::ShowMissions() {
    currentData_.clear();
    const auto& missions = GameData().GetCampaignMissions();
    auto& campaign = UiHelper<SingleCampaignHelper>();
    const auto completed = GameWorld().Strategy().Campaigns.GetCompletedMissions();
    const std::string last = campaign.LastCompletedMission();
    const std::string awarded = campaign.LastAwardedMission();
    const auto doubled =
        std::ranges::find_if(missions, [](const auto& mission) { return mission.RequiredMissions.size() > 1; });
    if (doubled != missions.end()) {
        std::vector<std::string> ids;
        for (const auto& required : doubled->RequiredMissions) ids.push_back(required.Id);
        currentData_.push_back({.Text = fmt::format("Single mission cheats disabled: Mission {} has more that one "
                                                    "required mission: {}",
                                                    doubled->Title.Value(), fmt::join(ids, ", "))});
    } else {
        currentData_.push_back(
            {.Text = "Single campaign. " + (completed.empty() ? std::string("not started") : last + " " + awarded)});
        for (const auto& [name, chapter] : ChaptersByName(missions)) {
            UiCheatsReelScrollData row;
            for (const CampaignMission* target : ChainOrder(chapter)) {
                std::string shortName = target->Id;
                for (std::size_t at; (at = shortName.find("CampaignMission")) != std::string::npos;) {
                    shortName.erase(at, std::string_view("CampaignMission").size());
                }
                if (!completed.Contains(target)) {
                    row.ButtonsData.push_back(ButtonData(shortName + "\nComplete", [this, target] {
                        std::vector<const CampaignMission*> visited;
                        CompleteMission(*target, visited);
                        ShowMissions();
                    }));
                } else if (std::ranges::any_of(target->RequiredMissions, [&](const CampaignMission& required) {
                               return required.Id == awarded;
                           })) {
                    row.ButtonsData.push_back(ButtonData(shortName + "\nReward", [this, target] {
                        GetCampaignMissionRewardCommand command;
                        command.CampaignMissionId = target->Id;
                        StrategyGameService().TryExecute(std::move(command));
                        ShowMissions();
                    }));
                }
            }
            row.Text = "chapter " + name + (row.ButtonsData.empty() ? " Completed" : "");
            currentData_.push_back(std::move(row));
        }
        currentData_.push_back({.Text = " "});
    }
    currentData_.push_back({.Text = "MultiPlayerMissions:"});
    for (const auto& map : GameData().GetMultiplayerMaps()) {
        const std::string id = map.Id;
        currentData_.push_back({.Id = map.Id,
                                .Text = fmt::format("{} [{}]", map.Title.Value(), map.Map ? map.Map->Id : ""),
                                .SearchText = map.ToString(),
                                .ButtonsData = {ButtonData("Search opponent", [this, id] {
                                    CoreService().MatchmakerService.SearchingMissionTemplate = id;
                                    SearchFromPreparation();
                                })}});
    }
    currentData_.push_back(BattleRewardWindowLine());
    UpdateData();
}

UiCheatsReelScrollData UiCheats::BattleRewardWindowLine() {
    // The window of a battle's reward, for the first mission's first reward as if just won, or for a lost match.
    const auto open = [this](bool victory, bool mission) {
        const auto& missions = GameData().GetCampaignMissions();
        const auto& maps = GameData().GetMultiplayerMaps();
        if (missions.empty() || maps.empty()) return;
        BattleCompletedEvent result;
        result.MapId = mission ? missions[0].Id : maps[0].Id;
        result.CompletionStatus = victory ? MissionCompletionStatus::Victory : MissionCompletionStatus::Defeat;
        result.Reward = std::make_shared<ItemsWithQuantity>();
        if (victory) {
            for (const auto& drop : missions[0].FirstReward) result.Reward->Add(drop.Item->Id, drop.QuantityMax);
        }
        UiCanvasHelper().CreateCanvas<UiCommonReward>().Open(result);
    };
    return {.Text = "Battle reward window",
            .SearchText = "battle reward window",
            .ButtonsData = {ButtonData("Won\nmission", [open] { open(true, true); }),
                            ButtonData("Won\nmatch", [open] { open(true, false); }),
                            ButtonData("Lost\nmatch", [open] { open(false, false); })}};
}

void UiCheats::ShowBots() {
    currentData_.clear();
    currentData_.push_back({.Text = "Bots setups:"});
    auto& preferences = engine::Device::Current().GetPreferences();
    for (const auto& setup : GameData().GetBotSetupTemplates()) {
        std::vector<std::string> enemies;
        for (const BotEnemyTemplate& enemy : setup.Enemies) {
            enemies.push_back(enemy.Playcard ? enemy.Playcard->Id : std::string());
        }
        const std::string id = setup.Id;
        currentData_.push_back({.Id = setup.Id,
                                .Text = fmt::format("{} [ {} ] :{}", setup.Id, fmt::join(enemies, ", "),
                                                    preferences.GetInt(BotStartedKey(setup.Id))),
                                .SearchText = setup.Id,
                                .ButtonsData = {ButtonData("Start mission", [this, id] {
                                    auto& stored = engine::Device::Current().GetPreferences();
                                    stored.SetInt(BotStartedKey(id), stored.GetInt(BotStartedKey(id)) + 1);
                                    stored.Save();
                                    CoreService().MatchmakerService.SearchingBotTemplate = id;
                                    SearchFromPreparation();
                                })}});
    }
    UpdateData();
}

void UiCheats::ShowItems() {
    currentData_.clear();
    currentData_.push_back(AddAllItemsLine());
    for (const auto& item : GameData().GetItemTemplates()) {
        const std::string search = GetSearchText(item);
        currentData_.push_back(
            CheatDataWithAddButtons(item.Id, fmt::format("{} ({})", search, Quantity(item.Id)), search));
    }
    UpdateData();
}

void UiCheats::LevelUpCard(const strategy::PlaycardComponent& playcard, std::int32_t level) {
    Log().Warn(fmt::format("level: {}", playcard.Level));
    UpgradePlaycardCheatCommand command;
    command.PlaycardItemId = playcard.Id;
    command.Level = level;
    StrategyGameService().TryExecute(std::move(command));
}

UiCheatsReelScrollData UiCheats::GetPlaycardCheatData(const PlaycardTemplate& playcard) {
    const ItemTemplate& item = *playcard.Item;
    const std::string search = GetSearchText(item);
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
    const std::string text =
        fmt::format("{} [{}] {}{}/{} )", item.DisplayName.Value(), component.Level,
                    UiColorHelper::AddHtmlColorCode("collected:", CheatGrey), Quantity(item.Id) - 1,
                    maxed ? 0 : UiPlaycardsHelper::GetPlaycardsUpdateCount(component, GameData()));
    if (maxed) return {.Id = playcard.Id, .Text = text, .SearchText = search};
    const std::int32_t id = component.Id;
    const std::int32_t level = component.Level;
    const auto levelUp = [this, id](std::int32_t to) {
        if (const Entity* held = GameWorld().Strategy().Items.Find(id)) {
            LevelUpCard(GameWorld().Strategy().Items.GetPlaycard(*held), to);
        }
        ShowData("Playcards");
    };
    return CheatDataWithAddButtons(playcard.Id, text, search + " " + playcard.Id,
                                   {ButtonData("LevelUp", [levelUp, level] { levelUp(level + 1); }),
                                    ButtonData("LevelUpToMax", [levelUp] { levelUp(HighestLevel); })});
}

void UiCheats::ShowPlaycards() {
    currentData_.clear();
    std::vector<const strategy::PlaycardComponent*> owned;
    for (const Entity& entity : GameWorld().Strategy().Items.ListPlaycards()) {
        owned.push_back(&GameWorld().Strategy().Items.GetPlaycard(entity));
    }
    const auto& templates = GameData().GetPlaycardTemplates();
    const auto everyCardTo = [this](std::int32_t level) {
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
    if (std::ssize(owned) != std::ranges::distance(templates)) {
        first.ButtonsData.push_back(ButtonData("Add All", [this] {
            for (const auto& playcard : GameData().GetPlaycardTemplates()) AddItem(playcard.Id, 1);
            ShowData("Playcards");
        }));
    }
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
    for (const auto& playcard : templates) {
        if (playcard.Item) currentData_.push_back(GetPlaycardCheatData(playcard));
    }
    UpdateData();
}

void UiCheats::ShowWeapons() {
    currentData_ = {};
    for (const auto& weapon : GameData().GetWeaponTemplates()) {
        if (!weapon.Item) continue;
        currentData_.push_back({.Id = weapon.Id,
                                .Text = fmt::format("{} ({})", weapon.Item->DisplayName.Value(), Quantity(weapon.Id)),
                                .SearchText = GetSearchText(*weapon.Item),
                                .ButtonsData = {ButtonData("Add", [this, id = weapon.Id] { AddItem(id, 1); })}});
    }
    UpdateData();
}

void UiCheats::ShowCars() {
    currentData_.clear();
    currentData_.push_back(AddAllItemsLine());
    for (const auto& car : GameData().GetCarTemplates()) {
        if (!car.Item) continue;
        currentData_.push_back(CheatDataWithAddButtons(
            car.Id, fmt::format("{} ({})", car.Item->DisplayName.Value(), Quantity(car.Id)), GetSearchText(*car.Item)));
    }
    UpdateData();
}

std::string UiCheats::GetTimeToGeneration(const ShopLot& lot) const {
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
        if (!nextUpdate || left < *nextUpdate) nextUpdate = left;
    }
    currentData_.push_back(CheatDataText(
        "Здесь отображаются все текущие доступные лоты из всех магазинов, покупаются за полную цену. Обновление "
        "через - " +
        UiTimeHelper::ParseTimeToRefresh(nextUpdate.value_or(TimeSpan::Zero))));
    for (const ShopLot* lot : shop.GetItemsOnSale()) {
        std::vector<std::string> parts;
        for (const auto& cost : shop.GetCost(lot->Id, 1)) {
            parts.push_back(fmt::format("{}:{}", cost.first, std::abs(cost.second)));
        }
        const std::string price = parts.empty() ? "Free" : fmt::format("{}", fmt::join(parts, ", "));
        const std::string name = lot->Item ? GetSearchText(*lot->Item) : lot->Id;
        const std::string generation = GetTimeToGeneration(*lot);
        const auto buy = [this, id = lot->Id](std::int32_t count) { BuyItem(id, count); };
        currentData_.push_back(
            {.Id = lot->Id,
             .Text = fmt::format("{} - {} - {}", name, price, generation),
             .SearchText = fmt::format("{} {} {}", name, price, generation),
             .ButtonsData = {ButtonData("Buy", [buy] { buy(1); }), ButtonData("BuyAll", [buy] { buy(999); })}});
    }
    UpdateData();
}

void UiCheats::SaveLogsLevel(std::int32_t group, std::int32_t level) {
    auto& logs = GameLogManager::Default();
    logs.SetLogLevel(static_cast<LogGroup>(group), static_cast<LogLevel>(level));
    auto& preferences = engine::Device::Current().GetPreferences();
    preferences.SetString("LogLevels", logs.GetLogLevelString());
    preferences.Save();
}

void UiCheats::ShowLogLevels() {
    currentData_.clear();
    auto& preferences = engine::Device::Current().GetPreferences();
    auto& logs = GameLogManager::Default();
    currentData_.push_back(
        CheatDataText("Log Levels: " + preferences.GetString("LogLevels", logs.GetLogLevelString())));
    const auto groups = EnumValues<LogGroup>();
    UiCheatsReelScrollData all = CheatData("AllLogs", {});
    for (const auto level :
         {LogLevel::None, LogLevel::Debug, LogLevel::InfoAndHigher, LogLevel::WarnAndError, LogLevel::All}) {
        all.ButtonsData.push_back(ButtonData(EnumName(level), [this, groups, level] {
            // The network's own level is kept, since its messages would drown everything else.
            for (const auto group : groups) {
                if (group != LogGroup::Network) SaveLogsLevel(static_cast<int>(group), static_cast<int>(level));
            }
            ShowLogLevels();
        }));
    }
    all.ButtonsData.push_back(ButtonData("Default", [this] {
        auto& stored = engine::Device::Current().GetPreferences();
        stored.SetString("LogLevels", std::string(GameLogManager::DefaultLogLevels()));
        stored.Save();
        GameLogManager::Default().LoadLogLevels();
        ShowLogLevels();
    }));
    currentData_.push_back(std::move(all));
    for (const auto group : groups) {
        UiCheatsReelScrollData row{.Id = EnumName(group),
                                   .Text = EnumName(group) + " : " + EnumName(logs.GetLogLevel(group)),
                                   .SearchText = EnumName(group)};
        for (const auto level : {LogLevel::None, LogLevel::Debug, LogLevel::Info, LogLevel::Warnings, LogLevel::Errors,
                                 LogLevel::InfoAndHigher, LogLevel::WarnAndError, LogLevel::All}) {
            row.ButtonsData.push_back(ButtonData(EnumName(level), [this, group, level] {
                SaveLogsLevel(static_cast<int>(group), static_cast<int>(level));
                ShowLogLevels();
            }));
        }
        currentData_.push_back(std::move(row));
    }
    UpdateData();
}

void UiCheats::ShowDynamicLinks() {
    currentData_.clear();
    struct Test {
        const char* Name;
        std::optional<DynamicLinkType> Type;
        DynamicLinksHelper::Query Values;
    };
    const Test tests[] = {
        {"PromoCode", DynamicLinkType::PromoCode, {{"promoCode", std::string(DebugPromoCode)}}},
        {"NewSeasonAvailable", DynamicLinkType::LocalNotificationNewSeasonAvailable, {}},
        {"RaidCompleted", DynamicLinkType::LocalNotificationRaidCompleted, {{"locationMap", "LocationMap4"}}},
        {"RaidCanBeStarted", DynamicLinkType::LocalNotificationRaidCanBeStarted, {{"locationMap", "LocationMap4"}}},
        {"SpecialOfferEndsSoon",
         DynamicLinkType::LocalNotificationSpecialOfferEndsSoon,
         {{"specialOffer", "Character_Chapter_1_lvl_2"}}},
        {"FreeCasinoRoll", DynamicLinkType::LocalNotificationFreeCasinoRoll, {}},
        {"PlaycardCanBeUpgraded", std::nullopt, {}},
    };
    for (const auto& [name, type, values] : tests) {
        std::function<void()> action;
        if (type) {
            action = [this, linkType = *type, values] {
                auto& links = UiHelper<DynamicLinksHelper>();
                links.CreateDynamicLink(
                    linkType, values, [&links](const std::string& link) { links.DynamicLnksReceivedExternal(link); },
                    false);
            };
        }
        currentData_.push_back(CheatData(name, {ButtonData(name, std::move(action))}));
    }
    UpdateData();
}

}  // namespace scorvex
