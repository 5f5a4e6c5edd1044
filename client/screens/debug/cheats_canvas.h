#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/shared.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/buttons.h"
#include "client/ui/widgets/pool.h"
#include "engine/tasks/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_input.h"
#include "shared/data/model/document.h"

namespace scorvex {

struct CampaignMission;
struct ItemTemplate;
struct League;
struct PlaycardTemplate;
struct ShopLot;
namespace strategy {
struct PlaycardComponent;
}

/// One row of the debug menu: a label and the buttons beside it.
struct UiCheatsReelScrollData {
    std::string Id;
    bool IgnoreSearch = false;
    std::string Text;
    std::string SearchText;
    std::vector<UiButtonData> ButtonsData;
};

/// The drawn row: its text and one button per action.
class UiCheatReelCell final : public engine::Component {
public:
    static const RecordType& Table();

    void UpdateContent(const UiCheatsReelScrollData& row);
    const std::string& Text() const { return textComponent_->Text; }

private:
    engine::Handle<engine::Label> textComponent_;
    engine::Handle<engine::Button> button_;
    std::optional<UiPool<engine::Button>> buttonPool_;
};

/// The game's own debug menu: ten tabs of rows whose buttons run cheat and ordinary commands, narrowed by a filter.
class UiCheats final : public UiCanvas {
public:
    static const RecordType& Table();

    static constexpr std::array<std::string_view, 10> TabsNames{
        "Player", "Missions", "Bots", "Items", "Playcards", "Weapons", "Cars", "Shop", "LogsLevel", "DynamicLinks"};

    void Initialize() override;
    void EnterToState(UiState& state) override;

    /// Rebuilds that page at the end of the frame.
    void ShowData(std::string_view page) { dataToShow_ = std::string(page); }
    void SelectTab(std::string_view page);
    void UpdateData();
    const std::string& CurrentPage() const { return currentPage_; }
    const std::vector<UiCheatsReelScrollData>& CurrentData() const { return currentData_; }
    std::vector<const UiCheatsReelScrollData*> GetFilteredData() const;
    /// How far the rows are scrolled down.
    float ListOffset() const { return list_->Offset(); }

    /// The score that a league's button moves the player to.
    static std::int32_t LeagueTargetScore(const League& league);
    static bool ContainsSearch(const UiCheatsReelScrollData& row, const std::vector<std::string>& words);
    static std::vector<std::string> SearchWords(std::string_view filter);
    std::string GetSearchText(const ItemTemplate& item) const;
    /// Completes the campaign up to and including the mission; each mission is visited once however the data loops.
    void CompleteMission(const CampaignMission& mission, std::vector<const CampaignMission*>& visited);
    /// The missions of each chapter name, in id order, the chapters in the order of their first missions' ids.
    static std::vector<std::pair<std::string, std::vector<const CampaignMission*>>> ChaptersByName(
        const ReadOnlyList<CampaignMission>& missions);
    /// A chapter's missions, given in id order, as one chain of requirements.
    static std::vector<const CampaignMission*> ChainOrder(std::vector<const CampaignMission*> chapter);
    static std::string BotStartedKey(std::string_view setupId) { return "bot_started_" + std::string(setupId); }
    /// Leaves the menu for the battle preparation and straight on to the search.
    void SearchFromPreparation();

protected:
    void OnLateUpdate() override;

private:
    static UiCheatsReelScrollData CheatData(std::string text, std::vector<UiButtonData> buttons);
    static UiCheatsReelScrollData CheatDataText(std::string text);
    static UiButtonData ButtonData(std::string title, std::function<void()> action);
    UiCheatsReelScrollData CheatDataWithAddButtons(const std::string& itemId, std::string text,
                                                   const std::string& searchText,
                                                   std::vector<UiButtonData> extraButtons = {});
    std::vector<UiButtonData> GetAddButtons(const std::string& itemId);
    void AddItem(const std::string& itemId, std::int32_t count);
    /// The same without the rebuild.
    void AddItemCommand(const std::string& itemId, std::int32_t count);
    void AddAll(std::int32_t count);
    void DeleteAll();
    std::int32_t Quantity(std::string_view itemId) const;
    UiCheatsReelScrollData AddAllItemsLine();

    void LevelUpCard(const strategy::PlaycardComponent& playcard, std::int32_t level);
    UiCheatsReelScrollData GetPlaycardCheatData(const PlaycardTemplate& playcard);
    std::string GetTimeToGeneration(const ShopLot& lot) const;
    /// Buys at full price; a refusal shows what that many lots cost.
    void BuyItem(const std::string& lotId, std::int32_t count);

    void ShowPlayer();
    /// Moves the score into the league and, in a running season, makes it the player's.
    void SetUserScoreToMathLeague(const League* league);
    void PlayVideo(const std::string& url);
    static std::string VideoUrl(std::string_view container);
    engine::Task<> TestSocialSignIn();
    void ShowMissions();
    void ShowBots();
    void ShowItems();
    void ShowPlaycards();
    void ShowWeapons();
    void ShowCars();
    void ShowShop();
    void ShowLogLevels();
    void ShowDynamicLinks();
    void SaveLogsLevel(std::int32_t group, std::int32_t level);

    engine::Handle<engine::Node> tabs_;
    engine::Handle<engine::Toggle> tab_;
    engine::Handle<engine::TextInput> input_;
    engine::Handle<UiCheatReelCell> row_;
    engine::Handle<engine::ScrollView> list_;
    /// What the animation test switches off and on again.
    std::vector<engine::Handle<engine::Node>> animationObjects_;
    std::optional<UiPool<engine::Toggle>> tabPool_;
    std::optional<UiPool<UiCheatReelCell>> rowPool_;

    std::string dataToShow_;
    std::vector<UiCheatsReelScrollData> currentData_;
    std::string currentPage_ = "Player";
    bool isNewData_ = false;
    /// Set while the tabs are switched by code, so that the switch does not count as a choice.
    bool switchingTabs_ = false;
};

}  // namespace scorvex
