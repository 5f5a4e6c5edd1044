/*
 * Runs the controls and the list of the reward screens. One canvas turns its buttons into skip and
 * next commands, unless it is locked; the other turns the items of a reward state into pooled rows
 * with a picture, a count and a rarity colour. Rows are rebuilt on each entry to a reward state:
 * the pool is reset, filled, and its remainder disabled.
 */
#include "client/ui/screens/rewards/reward_canvases.h"

#include "client/services/sound/sound_manager.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/screens/rewards/reward_states.h"
#include "client/ui/widgets/reward_items.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/world/strategy/items_helper.h"

namespace scorvex {

SCORVEX_COMPONENT(UiSkipCanvas, UiCanvas, skipButton_, nextButton_, backGroundClose_)

void UiSkipCanvas::Initialize() {
    UiCanvas::Initialize();
    skipButton_->Clicked.Connect(*this, [this] { SkipPressed(); });
    nextButton_->Clicked.Connect(*this, [this] { NextPressed(); });
    // A press anywhere on the background counts as next, with the same lock and sound.
    backGroundClose_->Clicked.Connect(*this, [this] { NextPressed(); });
}

void UiSkipCanvas::EnterToState(UiState& state) {
    // In these two states only next is offered; in any other state the skip button shows too.
    const bool city = state.IsExactly<UiRewardState>() || state.IsExactly<UiPlaycardExpState>();
    skipButton_->GetNode().SetActive(!city);
    nextButton_->GetNode().SetActive(true);
    backGroundClose_->GetNode().SetActive(true);
}

void UiSkipCanvas::SkipPressed() {
    if (locked_) return;
    // The helper is told before the command goes out, so listeners to the skip already find the
    // experience marked as shown.
    UiHelper<RewardHelper>().PlaycardExpShowed();
    SkipCommand.Raise();
}

void UiSkipCanvas::NextPressed() {
    if (locked_) return;
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
    NextCommand.Raise();
}

SCORVEX_COMPONENT(UiRewardReceivedCanvas, UiCanvas, adsContainer_, rewardItemElement_)

void UiRewardReceivedCanvas::Initialize() {
    UiCanvas::Initialize();
    pool_.emplace(*rewardItemElement_, false);
}

void UiRewardReceivedCanvas::EnterToState(UiState& state) {
    auto* reward = state.As<UiRewardState>();
    // For any other kind of state the rows, the mode and the stored rewards stay as they were.
    if (!reward) return;
    currentMode_ = Mode::City;
    std::vector<Reward> list;
    if (const auto& items = reward->ItemsWithQuantity()) {
        for (const auto& [id, count] : *items) list.emplace_back(id, count);
    }
    AddRewards(std::move(list));
    CheckIfAdAvailable();
}

void UiRewardReceivedCanvas::AddRewards(std::vector<Reward> rewardToShow) {
    rewards_ = std::move(rewardToShow);
    pool_->Reset();
    for (const Reward& reward : rewards_) {
        // A count of zero or less gets no row, though the entry stays in rewards_. With counts 3,
        // 0 and 5, two rows are shown.
        if (reward.second > 0) AddReward(reward);
    }
    pool_->DisableAllNext();
}

void UiRewardReceivedCanvas::AddReward(const Reward& reward) {
    const auto& [id, count] = reward;
    const scorvex::GameData& gameData = GameData();
    // The score and a fighter's experience have screens of their own.
    if (id == ItemIds::Score || id == ItemIds::Star || gameData.HasPlaycardTemplate(id)) return;

    std::string path;
    PlaycardEquipmentRarity rarity = PlaycardEquipmentRarity::None;
    // The first match wins, so the order counts. Equipment is looked up before plain items because
    // only its branch sets the rarity; an id found in both would otherwise lose its colour.
    if (const auto* car = gameData.FindCarTemplate(id)) {
        path = car->IconSet->Small->Path;
    } else if (const auto* skin = gameData.FindPlaycardSkinTemplate(id)) {
        path = skin->IconSet->Small->Path;
    } else if (const auto* equipment = gameData.FindPlaycardEquipment(id)) {
        path = equipment->Item->IconSet->Small->Path;
        rarity = equipment->Rarity;
    } else if (const auto* item = gameData.FindItemTemplate(id)) {
        path = item->IconSet->Small->Path;
    }
    // Reached with an empty path both when no lookup knows the id and when the template found has
    // no path set.
    if (path.empty()) {
        // The line still tells the count, under the picture of a thing unknown.
        Log().WarnFormat("No picture for the reward {0}", id);
        path = "Icons/Items/NonIcon_big";
    }
    pool_->GetNextElement().SetData(path, std::to_string(count), GetBackGround(rarity));
}

engine::Color UiRewardReceivedCanvas::GetBackGround(PlaycardEquipmentRarity rarity) const {
    const ShopSettings& shop = GameData().ShopSettings();
    switch (rarity) {
        case PlaycardEquipmentRarity::Common: return UiColorHelper::GetColorByHexCode(shop.CommonRarityUiColor);
        case PlaycardEquipmentRarity::Uncommon: return UiColorHelper::GetColorByHexCode(shop.UnCommonRarityUiColor);
        case PlaycardEquipmentRarity::Rare: return UiColorHelper::GetColorByHexCode(shop.RareRarityUiColor);
        // Rewards other than equipment arrive with None and get the white below, as does any value
        // not listed.
        case PlaycardEquipmentRarity::None: break;
    }
    return engine::Color::White();
}

// Hides the container whatever the reward is; EnterToState calls this after the rows are built.
void UiRewardReceivedCanvas::CheckIfAdAvailable() { adsContainer_->SetActive(false); }

}  // namespace scorvex
