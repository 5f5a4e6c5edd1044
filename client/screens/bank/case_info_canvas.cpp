/*
 * Lists what a case can drop, one row for each drop slot at the player's level. Entering the state
 * picks the case, from the tournament or from the ItemData parameter, and hides the canvas for
 * anything else. SetItemInfoParameter resolves the item to its case template and keeps it, so that
 * a change of language can draw the rows again. Initialize must run first, since it creates the
 * pool that the rows come from.
 */
#include "client/screens/bank/case_info_canvas.h"

#include "client/ui/framework/state_parameters.h"
#include "client/ui/framework/ui_state.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/icons.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/rules/cases.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UiCaseItemElement, UiCanvasElement, icon_, rewardCount_, rewardName_)

void UiCaseItemElement::SetSprite(PictureLoad picture) {
    // Without an icon the picture is dropped and no loading starts.
    if (!icon_) return;
    icon_->GetNode().SetActive(true);
    AddLoadingCoroutine(ShowWhenLoaded(*icon_, std::move(picture)));
}

void UiCaseItemElement::ClearSprite() {
    if (icon_) icon_->GetNode().SetActive(false);
}

void UiCaseItemElement::SetRewardCount(const std::string& text) {
    if (rewardCount_) rewardCount_->Text = text;
}

void UiCaseItemElement::SetRewardNameText(const std::string& text) {
    if (rewardName_) rewardName_->Text = text;
}

// A slot with a chance below 1 may bring nothing, so its range starts at 0: 2 to 5 reads "0 - 5".
// At a chance of 1 or more it reads "2 - 5", and equal bounds, such as 3 and 3, shrink to "3".
std::string CaseSlotCountText(const CaseDropSlot& slot) {
    const std::int32_t low = slot.Chance < 1 ? 0 : slot.QuantityMin;
    if (low == slot.QuantityMax) return std::to_string(slot.QuantityMax);
    return std::to_string(low) + " - " + std::to_string(slot.QuantityMax);
}

SCORVEX_COMPONENT(UiCaseInfoScreenCanvas, UiCanvas, caseName_, rewardItem_, rewardBackGroundRounded_,
                  rewardBackGroundTop_, rewardBackGroundBottom_, rewardBackGroundCenter_)

void UiCaseInfoScreenCanvas::Initialize() {
    UiCanvas::Initialize();
    rewardItemsPool_.emplace(*rewardItem_, false);
}

void UiCaseInfoScreenCanvas::EnterToState(UiState& state) {
    // Checked before the parameter, because in this state the case comes from the tournament
    // helper and ItemData is not consulted.
    if (state.IsExactly<UiTournamentGuaranteedRewardState>()) {
        return SetItemInfoParameter(&UiHelper<TournamentHelper>().GetTournamentCase());
    }
    const auto& item = StateParameters().ItemData.Value();
    const ItemTemplate* itemTemplate = item ? item->ItemTemplate : nullptr;
    if (itemTemplate && itemTemplate->Type == ItemType::Case) return SetItemInfoParameter(itemTemplate);
    // The item info state lists several info canvases together, so this one withdraws when the
    // item is missing or is no case.
    OverrideTransitionType(CanvasTransitionType::Hide);
}

void UiCaseInfoScreenCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // UpdateUi dereferences caseTemplate_, so nothing is redrawn until a case has been set.
    if (IsInCurrentState() && caseTemplate_) UpdateUi();
}

void UiCaseInfoScreenCanvas::SetItemInfoParameter(const ItemTemplate* itemTemplate) {
    if (!itemTemplate || itemTemplate->Type != ItemType::Case) {
        return OverrideTransitionType(CanvasTransitionType::Hide);
    }
    const CaseTemplate* found = GameData().FindCaseTemplate(itemTemplate->Id);
    if (!found) return Hide();
    // Stored only once it is found; the returns above leave the earlier template in place.
    caseTemplate_ = found;
    UpdateUi();
}

void UiCaseInfoScreenCanvas::UpdateUi() {
    // The title is a general text about a case's content, the same for all cases.
    caseName_->Text = Localization().CaseContent();
    SetRewards();
}

void UiCaseInfoScreenCanvas::SetRewards() {
    auto& pool = *rewardItemsPool_;
    // Gives back the rows of the last fill before new ones are taken.
    pool.Reset();
    const auto& slots = strategy::Cases::GetDropSlotsByLevel(*caseTemplate_, GameWorld().Strategy().Player.Level());
    const bool talents = UiTalentsHelper::IsTalentsAvailable(GameData(), GameWorld());
    std::int32_t count = 0;
    for (const CaseDropSlot& slot : slots) {
        // Left out before a row is taken, so it leaves no gap and does not count towards the
        // backgrounds.
        if (slot.Type == CaseDropType::Talent && !talents) continue;
        UiCaseItemElement& row = pool.GetNextElement();
        // Goods without a content picture are listed without one.
        if (slot.Type == CaseDropType::None || slot.Type == CaseDropType::PlaycardEquipment) {
            // A pooled row may still show the icon of its former slot, so it has to be switched
            // off explicitly.
            row.ClearSprite();
        } else {
            row.SetSprite(UiContentIcons::LoadIcon(slot.Type));
        }
        const std::string id = "DropType_" + std::string(EnumName(slot.Type));
        const auto* name = GameData().FindLocalizationString(id);
        // Without a translation the row shows the key itself, such as DropType_Talent.
        row.SetRewardNameText(name ? name->Text.Value() : id);
        row.SetRewardCount(CaseSlotCountText(slot));
        ++count;
    }
    SetBackGrounds(count);
}

// Picks the pieces behind the rows by their number: none for 0, the rounded one for 1 or 2, top
// and bottom for 3 or 4, and the centre as well from 5 on. With 7 rows a warning is logged and the
// look for 6 is used.
void UiCaseInfoScreenCanvas::SetBackGrounds(std::int32_t count) {
    if (count > 6) {
        // The five and six rows' pieces stretch furthest.
        Log().Warn("No backgrounds available for rewards");
        count = 6;
    }
    rewardBackGroundRounded_->SetActive(count == 1 || count == 2);
    rewardBackGroundTop_->SetActive(count >= 3);
    rewardBackGroundBottom_->SetActive(count >= 3);
    rewardBackGroundCenter_->SetActive(count >= 5);
}

}  // namespace scorvex
