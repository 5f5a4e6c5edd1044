/*
 * Draws selectable cards: a base that keeps selection, glow and greying, a playcard card built on
 * it, and a separate row that shows the cards gained for a playcard. For the playcard card,
 * `SetPlaycardData` compares the change stamp and language with what is drawn, stores the data and
 * calls `UpdatePlayCardData`, which redraws the parts from `currentPlayCardData_` and
 * `currentPlaycardMode_`. The mode therefore has to be set before the data, or be followed by
 * `UpdateUi`. Pictures are loaded asynchronously through `AddLoadingCoroutine`, after the texts
 * and colours may already be in place. The row keeps no playcard of its own and is filled from the
 * arguments of `SetData`.
 */
#include "client/ui/widgets/cards/card_element.h"

#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/net/logging/game_log.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/skin_set_helper.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "client/ui/widgets/item_owners.h"
#include "client/ui/widgets/skin_effect.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/world/game_world.h"
#include "shared/world/store/entity.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr float GreyedAlpha = 0.65f;

}  // namespace

SCORVEX_COMPONENT(UiCardElement, UiCanvasElement, sizeType_, selectButton_, glow_, line_, itemIcon_, glowColor_)

engine::Color UiCardElement::ColorOf(GlowColor color) {
    switch (color) {
        case GlowColor::Green: return UiColor::GreenGlow;
        case GlowColor::Blue: return UiColor::BlueGlow;
        case GlowColor::Yellow: return UiColor::YellowGlow;
        case GlowColor::Red: return UiColor::RedGlow;
        case GlowColor::Cyan: return UiColor::CyanGlow;
        case GlowColor::Purple: return UiColor::PurpleGlow;
    }
    // Reached only by a value outside the enumerators above, such as a bad number cast to
    // `GlowColor`.
    throw ArgumentOutOfRangeException("glowColor");
}

void UiCardElement::OnCreated() {
    UiCanvasElement::OnCreated();
    // Calls the virtual `Select()`, so a derived card decides what a tap does.
    selectButton_->Clicked.Connect(*this, [this] { Select(); });
}

// Hides a node through its scale and not its active flag. The two are independent: a node that was
// set inactive stays hidden when it is expanded here, and components on a collapsed node, such as
// an animator, have to be disabled separately.
void UiCardElement::Collapse(engine::Node& node, bool collapsed) {
    node.SetLocalScale(collapsed ? engine::Vec3() : engine::Vec3(1, 1, 1));
}

bool UiCardElement::IsAssetKey(std::string_view path) { return IsUiAssetKey(path); }

// A null skin gives a null set, which is passed on as it is. The call below is qualified because
// this method hides the free function of the same name.
void UiCardElement::ShowSkinEffect(engine::Image* effect, const PlaycardSkinTemplate* skin) {
    const auto* set = skin ? UiHelper<PlaycardSkinSetHelper>().GetPlaycardSkinSet(*skin) : nullptr;
    scorvex::ShowSkinEffect(RenderType::ValentineMiddleCard, *this, effect, set, "UiCardElement");
}

// Writes the whole colour both ways: white at 0.65 alpha when grey, opaque white otherwise. A tint
// set on the graphic before is lost.
void UiCardElement::SetGrey(engine::Graphic& graphic, bool grey) {
    graphic.Grey = grey;
    graphic.Color = grey ? engine::Color(1, 1, 1, GreyedAlpha) : engine::Color(1, 1, 1);
}

// Ties the look to the permission: a card that can't be selected is greyed. It does not clear a
// selection already made.
void UiCardElement::ChangeSelectionAvailability(bool state) {
    canBeSelected_ = state;
    ChangeImageColor(state);
}

// Changes only the permission. The image is asked for in full colour even when `state` is false,
// unlike in `ChangeSelectionAvailability`.
void UiCardElement::SetSingleMissionSelectableMode(bool state) {
    canBeSelected_ = state;
    ChangeImageColor(true);
}

void UiCardElement::Select() {
    // A card that is already selected stops here, so `OnSelected` is raised once until something
    // clears `selected_`.
    if (!canBeSelected_ || selected_) return;
    // Set before painting, because `SetGlowColor` takes the alpha from `selected_`. The handler
    // runs last and so finds the card selected and lit.
    selected_ = true;
    SetGlowColor(glowColor_, false);
    if (OnSelected) {
        auto call = OnSelected;  // a copy, since it may be replaced from within
        call(*this);
    }
}

// Works whether or not the card can be selected, and raises no event.
void UiCardElement::UnSelect() {
    selected_ = false;
    SetGlowColor(glowColor_, false);
}

// Sets the selection from outside without asking `canBeSelected_` and without raising
// `OnSelected`.
void UiCardElement::ChangeGlowState(bool state) {
    selected_ = state;
    SetGlowColor(glowColor_, false);
}

// Ends with `selected_` false, so the next `Select()` runs in full and raises `OnSelected` again.
// A card that can't be selected is left untouched.
void UiCardElement::Reset() {
    if (!canBeSelected_) return;
    selected_ = true;
    SetGlowColor(glowColor_, false);
    selected_ = false;
}

void UiCardElement::UpdateUi() {
    if (selected_) Select();
}

// The colour is kept for later repaints, but `force` is not: it lights an unselected card for this
// painting, and the next call without it turns the glow off.
void UiCardElement::SetGlowColor(GlowColor color, bool force) {
    // Looked up before the field is written, so an invalid colour throws and leaves `glowColor_`
    // as it was.
    engine::Color painted = ColorOf(color);
    glowColor_ = color;
    painted.A = selected_ || force ? 1.0f : 0.0f;
    // A glow with a border lights its rim only, so that one drawn over the card leaves the card in sight.
    if (auto* rim = dynamic_cast<engine::Plate*>(glow_.Get()); rim && rim->Border > 0) {
        rim->BorderColor = painted;
    } else {
        glow_->Color = painted;
    }
}

void UiCardElement::ChangeImageColor(bool state) { SetGrey(*itemIcon_, !state); }

// Keeps the node active but takes it out of the layout and moves it `FarAway`. Turning it back on
// returns it to the layout at a zero position, while its earlier place among its siblings is not
// restored.
void UiCardElement::ChangeActiveState(bool state) {
    auto& box = engine::Box::Of(GetNode());
    box.IgnoreLayout = !state;
    if (state) {
        box.Position = {};
    } else {
        GetNode().SetAsLastSibling();
        box.Position = FarAway;
    }
}

// The playcard card

SCORVEX_COMPONENT(PlaycardCardElement, UiCardElement, talentDataOwner_, glowBottom_, utilityItemPlus_, changeButton_,
                  utilityContainer_, utilityButton_, utilityImage_, levelContainer_, levelLabel_, playcardBackGround_,
                  emptyContainer_, tribeContainer_, tribeIcon_, tribeBack_, skinIcon_, weaponTypeIcon_, newCardLabel_,
                  upgradeAvailable_, skinEffect_, levelUpAlert_, levelProgressRect_, playcardName_, occupationLabel_)

void PlaycardCardElement::OnCreated() {
    UiCardElement::OnCreated();
    // The owner is optional, and without it there is no pool, which `UpdateTalents` checks for.
    if (talentDataOwner_) talentsPool_.emplace(*talentDataOwner_, true);
    Collapse(newCardLabel_->GetNode(), true);
    newCardLabel_->SetEnabled(false);
    if (upgradeAvailable_) upgradeAvailable_->SetEnabled(false);
    levelUpAlert_->SetActive(false);
    // The playcard is read when the button is clicked, so the handler connected once here follows
    // later changes of the data.
    utilityButton_->Clicked.Connect(
        *this, [this] { StateMachine().MoveToUiUtilityItemSelectState(currentPlayCardData_, ItemType::UtilityItem); });
    changeButton_->Clicked.Connect(*this, [this] {
        if (OnChange) {
            auto call = OnChange;  // a copy, since it may be replaced from within
            call(*this);
        }
    });
}

// Both the entity and the component are needed. `UpdateTalents` relies on this before it
// dereferences the component.
bool PlaycardCardElement::IsOwned() const {
    return currentPlayCardData_ && currentPlayCardData_->Entity && currentPlayCardData_->PlaycardComponent;
}

std::string PlaycardCardElement::GetTemplateId() const {
    const auto* playcard = GetTemplate();
    return playcard ? playcard->Id : std::string();
}

Entity* PlaycardCardElement::GetEntity() const {
    return currentPlayCardData_ ? currentPlayCardData_->Entity.Get() : nullptr;
}

const PlaycardTemplate* PlaycardCardElement::GetTemplate() const {
    return currentPlayCardData_ ? currentPlayCardData_->PlaycardTemplate : nullptr;
}

// Null is ignored and the card keeps what it shows.
void PlaycardCardElement::SetPlaycardData(const Shared<PlaycardData>& data) {
    if (!data) return;
    // Passing the same object again doesn't end the call: it may have been changed in place, which
    // the stamp comparison below finds out.
    if (data == currentPlayCardData_) {
        CheckForSkinEffect();
        UpdateOccupationLabel();
    }
    // Done before the early return, since the new and upgrade markers come from the marker helper
    // and can change while the playcard's stamp stays the same.
    if (data->PlaycardTemplate) {
        UpdateNewCardLabel(data->PlaycardTemplate->Id);
        CheckAvailableUpgrade(data->PlaycardTemplate->Id);
    }
    // A change stamp names a version of the playcard that is already drawn, in the current language.
    if (currentPlayCardData_ && currentPlayCardData_->PlaycardTemplate == data->PlaycardTemplate &&
        dataTimeOfLastChange_ == data->dataTimeOfLastChange &&
        drawnLanguageChanges_ == UiHelper<LanguageHelper>().LanguageChanges()) {
        return;
    }
    dataTimeOfLastChange_ = data->dataTimeOfLastChange;
    ChangeEmptyMode(false);
    // Must come before the selection availability is set, because that leads to
    // `ChangeImageColor`, which reads the entity of the stored data.
    currentPlayCardData_ = data;
    // A playcard without an entity can be selected only in the `Unlocked` mode.
    ChangeSelectionAvailability(static_cast<bool>(data->Entity) || currentPlaycardMode_ == PlaycardCardMode::Unlocked);
    UpdatePlayCardData();
}

// Stores the mode and redraws almost nothing. The stamp check in `SetPlaycardData` does not look
// at the mode, so a card already showing its data needs `UpdateUi` to take on the new one.
void PlaycardCardElement::SetPlaycardMode(PlaycardCardMode mode) {
    currentPlaycardMode_ = mode;
    if (mode == PlaycardCardMode::BattlePrepare && !isEmpty_) changeButton_->GetNode().SetActive(true);
}

// Dropping the data makes the next `SetPlaycardData` draw in full, even with an unchanged stamp.
void PlaycardCardElement::SetEmpty() {
    currentPlayCardData_ = nullptr;
    ChangeEmptyMode(true);
}

void PlaycardCardElement::SetOpponentModeMode() {
    UiCardElement::SetSingleMissionSelectableMode(false);
    changeButton_->GetNode().SetActive(false);
    UpdateLevel();
    UpdateUtilityItemData();
    // Has to be last: `UpdateUtilityItemData` expands the plus when it shows no item, and an
    // opponent's card must not offer to add one.
    Collapse(*utilityItemPlus_, true);
}

void PlaycardCardElement::SetSingleMissionSelectableMode(bool state) {
    UiCardElement::SetSingleMissionSelectableMode(state);
    // The change button is available exactly when the card can be selected.
    changeButton_->GetNode().SetActive(canBeSelected_);
}

// Redraws from the stored data without looking at the stamp, so it also picks up a change of mode.
void PlaycardCardElement::UpdateUi() {
    UpdatePlayCardData();
    CheckForSkinEffect();
}

void PlaycardCardElement::SetGlowColor(GlowColor color, bool force) {
    UiCardElement::SetGlowColor(color, force);
    // The bottom glow is optional, while the main glow has already been painted by the base.
    if (!glowBottom_) return;
    // The glow's colour as painted, which a glow lit at its rim holds in its border.
    engine::Color painted = ColorOf(color);
    painted.A = selected_ || force ? 1.0f : 0.0f;
    glowBottom_->Color = painted;
}

void PlaycardCardElement::ChangeImageColor(bool state) {
    // Cards of other sizes than `Big` stay grey without an entity, whatever `state` says. In the
    // `Unlocked` mode such a card can be selected but remains grey, while a big one shows its
    // colours.
    const bool grey = !state || (sizeType_ != SizeType::Big && !(currentPlayCardData_ && currentPlayCardData_->Entity));
    SetGrey(*itemIcon_, grey);
}

void PlaycardCardElement::UpdatePlayCardData() {
    // Remembers the language these texts are drawn in, so `SetPlaycardData` redraws after a switch
    // even if the stamp is the same.
    drawnLanguageChanges_ = UiHelper<LanguageHelper>().LanguageChanges();
    UpdateTalents();
    if (IsOwned()) UpdateUtilityItemData();
    // Must follow the utility item: that step may expand the plus in any mode, and this one
    // collapses it again unless the mode is `BattlePrepare` and no item is fitted.
    UpdateUiMode();
    UpdateLevel();
    UpdateTribe();
    UpdateIcon();
    UpdateWeaponTypeIcon();
    UpdateSelectButton();
    UpdatePlaycardName();
    UpdateOccupationLabel();
    CheckForSkinEffect();
}

void PlaycardCardElement::ChangeEmptyMode(bool empty) {
    isEmpty_ = empty;
    Collapse(*playcardBackGround_, empty);
    Collapse(*emptyContainer_, !empty);
    // Only the empty state sets the buttons. For a filled card they follow from the mode and the
    // selection permission.
    if (empty) {
        selectButton_->GetNode().SetActive(true);
        changeButton_->GetNode().SetActive(false);
    }
}

void PlaycardCardElement::UpdateTalents() {
    if (!talentsPool_) return;
    // The pool's elements are reused: taking starts again from the first, and those not taken are
    // disabled at the end. A playcard that isn't owned takes none and so shows no talents.
    talentsPool_->Reset();
    if (IsOwned()) {
        for (const auto& id : currentPlayCardData_->PlaycardComponent->TalentTemplateIds) {
            talentsPool_->GetNextElement().SetItemTemplate(GameData().FindItemTemplate(id));
        }
    }
    talentsPool_->DisableAllNext();
}

void PlaycardCardElement::UpdateUtilityItemData() {
    const auto* utility = currentPlayCardData_ ? currentPlayCardData_->UtilityItemTemplate() : nullptr;
    // The item's picture is shown only in `BattlePrepare`. In the other modes a fitted item falls
    // through to the switch like a missing one.
    if (utility && currentPlaycardMode_ == PlaycardCardMode::BattlePrepare) {
        Collapse(*utilityItemPlus_, true);
        AddLoadingCoroutine(
            ShowWhenLoaded(*utilityImage_, UiIconHelper::GetSmallIcon(utility->Item.Get(), CacheType::None)));
        return;
    }
    // The inventory and squad modes hide the container. The prepare and unlocked modes show it on
    // all sizes but `Middle`. A mode not listed throws, so a new one has to be added here.
    switch (currentPlaycardMode_) {
        case PlaycardCardMode::GangInventory:
        case PlaycardCardMode::SquadSelectMember:
        case PlaycardCardMode::SquadSelect:
        case PlaycardCardMode::SingleSquadSelect: utilityContainer_->SetActive(false); break;
        case PlaycardCardMode::BattlePrepare:
        case PlaycardCardMode::BattlePrepareLocked:
        case PlaycardCardMode::Unlocked: utilityContainer_->SetActive(sizeType_ != SizeType::Middle); break;
        default: throw ArgumentOutOfRangeException("currentPlaycardMode");
    }
    Collapse(*utilityItemPlus_, false);
    // Replaces the picture of an item shown earlier, which would otherwise remain.
    ShowPicture(*utilityImage_, UiResourcesHelper::TransparentSprite());
}

void PlaycardCardElement::UpdateUiMode() {
    const bool prepare = currentPlaycardMode_ == PlaycardCardMode::BattlePrepare;
    // The glow is forced on in these two modes, so the card is lit green without being selected.
    // In the others it follows `selected_`.
    SetGlowColor(GlowColor::Green, prepare || currentPlaycardMode_ == PlaycardCardMode::Unlocked);
    const bool noUtility = !currentPlayCardData_ || !currentPlayCardData_->UtilityItemTemplate();
    Collapse(*utilityItemPlus_, !(prepare && noUtility));
    // Collapsing comes on top of the active flag set elsewhere: the button is visible only when it
    // is both active and expanded.
    Collapse(changeButton_->GetNode(), !prepare);
}

void PlaycardCardElement::UpdateLevel() {
    // Without a canvas or the core service the level parts keep their current look.
    if (!FindCanvas() || !HasCoreService()) return;
    // Missing data counts as level 0 and returns below, so the dereference further down is reached
    // only with data present.
    const std::int32_t level = currentPlayCardData_ ? currentPlayCardData_->Level() : 0;
    if (level <= 0) {
        Collapse(*levelContainer_, true);
        levelUpAlert_->SetActive(false);
        return;
    }
    Collapse(*levelContainer_, false);
    if (sizeType_ != SizeType::Big) {
        const auto& data = *currentPlayCardData_;
        const auto needed = static_cast<float>(data.CardsCountForLevelUp());
        // Spare cards count only for an owned playcard that is not at its maximum. For the rest
        // `held` equals `needed`, which gives a full bar.
        const bool counts = data.PlaycardManagementState == PlaycardManagementState::Entity && data.PlaycardComponent &&
                            !UiPlaycardsHelper::IsPlaycardMaxed(*data.PlaycardComponent, GameData());
        const float held = counts ? static_cast<float>(data.CardQuantity()) : needed;
        // More spare cards than a level needs fill the bar, never run past its frame.
        levelProgressRect_->FillAmount = needed > 0 ? std::clamp(held / needed, 0.0f, 1.0f) : 1.0f;
    }
    levelLabel_->Text = Format("{0}.{1}", Localization().LevelShort(), level);
}

void PlaycardCardElement::UpdateTribe() {
    const PlaycardSkinSet* set = nullptr;
    const auto& sets = UiHelper<PlaycardSkinSetHelper>();
    // The component of an owned playcard decides the set, and the template is asked only when
    // there is no component. With neither, the tribe is hidden.
    if (currentPlayCardData_ && currentPlayCardData_->PlaycardComponent) {
        set = sets.GetPlaycardSkinSet(*currentPlayCardData_->PlaycardComponent);
    } else if (currentPlayCardData_ && currentPlayCardData_->PlaycardTemplate) {
        set = sets.GetPlaycardSkinSet(*currentPlayCardData_->PlaycardTemplate);
    } else {
        Collapse(*tribeContainer_, true);
        return;
    }
    Collapse(*tribeContainer_, set == nullptr);
    if (!set) return;
    // The set may have no small badge, in which case a transparent picture is loaded in its place.
    const Icon* badge = UiIconHelper::Find(set->IconSet.Get(), &ItemIconSet::Small);
    AddLoadingCoroutine(ShowWhenLoaded(*tribeIcon_, UiIconHelper::LoadOrTransparentAsync(badge, CacheType::AllTime)));
    tribeBack_->Color = UiColorHelper::GetColorByHexCode(OrEmpty(set->UiColor));
    // `currentPlayCardData_` is not null here, since a set is found only through it.
    if (sizeType_ != SizeType::Big) tribeBack_->Grey = !currentPlayCardData_->Entity;
}

void PlaycardCardElement::UpdateIcon() {
    if (!currentPlayCardData_ || !skinIcon_) return;
    // The picture follows the skin in use. A big card loads the medium picture, the others the
    // small one.
    const auto* skin = currentPlayCardData_->CurrentSkinTemplate();
    auto load = sizeType_ == SizeType::Big ? UiIconHelper::LoadMediumIcon(skin, CacheType::AllTime)
                                           : UiIconHelper::LoadSmallIcon(skin);
    AddLoadingCoroutine(ShowWhenLoaded(*skinIcon_, std::move(load)));
}

void PlaycardCardElement::UpdateWeaponTypeIcon() {
    if (!currentPlayCardData_) return;
    const WeaponType type = Dereference(currentPlayCardData_->PlaycardTemplate).WeaponSpecialization;
    // The icon is loaded again only when the weapon type differs from the last one drawn, so
    // redrawing the same kind of playcard costs no load.
    if (type == lastUsedWeaponType_) return;
    lastUsedWeaponType_ = type;
    AddLoadingCoroutine(
        ShowWhenLoaded(*weaponTypeIcon_, UiResourcesHelper::LoadUiEquipmentTypeIcon(EquipmentTypeOf(type))));
    weaponTypeIcon_->Color = engine::Color(1, 1, 1);
}

void PlaycardCardElement::UpdateSelectButton() {
    // Independent of `canBeSelected_`: in this mode the button itself takes no clicks, though code
    // can still call `Select()`.
    selectButton_->Interactable = currentPlaycardMode_ != PlaycardCardMode::SquadSelectMember;
}

void PlaycardCardElement::UpdatePlaycardName() {
    // Only middle cards carry the name, and their label is optional.
    if (sizeType_ != SizeType::Middle || !playcardName_) return;
    playcardName_->Text = currentPlaycardMode_ == PlaycardCardMode::BattlePrepare || !currentPlayCardData_
                              ? std::string()
                              : currentPlayCardData_->CurrentSkinTemplate()->Item->DisplayName.Value();
}

void PlaycardCardElement::UpdateOccupationLabel() {
    if (!occupationLabel_) return;
    engine::Node* frame = occupationLabel_->GetNode().Parent();
    const Entity* entity = currentPlayCardData_ ? currentPlayCardData_->Entity.Get() : nullptr;
    std::string text;
    if (entity && currentPlaycardMode_ != PlaycardCardMode::BattlePrepare) {
        const auto texts = Localization();
        // An occupation outranks membership of the squad: a squad member in training reads as
        // training. The squad is searched by template id only when there is no occupation.
        if (const auto occupation = entity->GetComponent<OccupationComponent>()) {
            text = occupation->Occupation == Occupation::Training ? texts.PlaycardOccupationTraining()
                                                                  : texts.ItemOccupation();
        } else {
            const auto squad = UiPlaycardsHelper::GetSquadPlaycardsTemplatesIds(GameWorld());
            if (std::ranges::find(squad, GetTemplateId()) != squad.end()) text = texts.ItemInGang();
        }
    }
    occupationLabel_->Text = text;
    // The label's parent is its frame, hidden together with an empty text so that no blank frame
    // is left.
    if (frame) frame->SetActive(entity && !text.empty());
}

void PlaycardCardElement::UpdateNewCardLabel(const std::string& templateId) {
    // Cards of other sizes keep the label as `OnCreated` left it, collapsed and with its animator
    // off.
    if (sizeType_ != SizeType::Big) return;
    const bool isNew = UiHelper<UiMarkerHelper>().IsPlaycardNew(templateId);
    Collapse(newCardLabel_->GetNode(), !isNew);
    newCardLabel_->SetEnabled(isNew);
}

void PlaycardCardElement::CheckAvailableUpgrade(const std::string& templateId) {
    const bool can = UiHelper<UiMarkerHelper>().PlayCardCanBeUpgraded(templateId);
    if (upgradeAvailable_) upgradeAvailable_->SetEnabled(can);
    // The alert is held back while preparing for battle, but the `upgradeAvailable_` mark above is
    // shown in that mode too.
    levelUpAlert_->SetActive(can && currentPlaycardMode_ != PlaycardCardMode::BattlePrepare);
}

void PlaycardCardElement::CheckForSkinEffect() {
    // An empty card passes a null skin, so the effect is updated for the empty state as well.
    ShowSkinEffect(skinEffect_.Get(), currentPlayCardData_ ? currentPlayCardData_->CurrentSkinTemplate() : nullptr);
}

// A row of the received cards

SCORVEX_COMPONENT(PlaycardExperienceElement, UiCanvasElement, playcardIcon_, tribeIcon_, weaponTypeIcon_,
                  tribeContainer_, progress_, progressAdd_, levelLabel_, upgradeAvailableLabel_, nameLabel_,
                  countLabel_)

PlaycardExperienceElement::Widths PlaycardExperienceElement::BarWidths(bool isMaxed, std::int32_t spare,
                                                                       std::int32_t needed, std::int32_t expGained) {
    // A maxed playcard fills the main bar and takes the default for the second, which `SetData`
    // then does not apply.
    if (isMaxed) return {.Progress = MaxWidth, .ProgressAdd = Widths().ProgressAdd};
    // Also guards the division in `share` against a level that needs no cards or has no template.
    if (needed < 1) return {};
    const auto share = [&](std::int32_t cards) {
        return static_cast<float>(cards) / static_cast<float>(needed) * MaxWidth;
    };
    // Both widths are measured from zero: the second covers the whole spare count, not just the
    // gain. With 10 needed, 6 spare and 2 of them just gained, they are 0.4 and 0.6 of `MaxWidth`.
    return {.Progress = share(spare - expGained), .ProgressAdd = share(spare)};
}

void PlaycardExperienceElement::SetData(const PlaycardData& data, std::int32_t expGained,
                                        scorvex::CoreService& coreService) {
    const auto& playcard = Dereference(data.PlaycardTemplate);
    const auto& gameData = Dereference(coreService.Find<scorvex::GameData>());
    AddLoadingCoroutine(
        ShowWhenLoaded(*playcardIcon_, UiIconHelper::LoadSmallIcon(&UiPlaycardsHelper::GetDefaultSkin(playcard))));
    if (const auto* set = data.CurrentSkinSetTemplate()) {
        if (const auto* icons = set->IconSet.Get(); icons && icons->Small) {
            AddLoadingCoroutine(ShowWhenLoaded(*tribeIcon_, UiIconHelper::LoadAsync(*icons->Small)));
        }
        tribeContainer_->Color = UiColorHelper::GetColorByHexCode(OrEmpty(set->UiColor));
    }
    AddLoadingCoroutine(ShowWhenLoaded(
        *weaponTypeIcon_, UiResourcesHelper::LoadUiEquipmentTypeIcon(EquipmentTypeOf(playcard.WeaponSpecialization))));

    const bool maxed = data.PlaycardComponent && UiPlaycardsHelper::IsPlaycardMaxed(*data.PlaycardComponent, gameData);
    // May be null when the level has no template. The need then counts as 0, the bars take their
    // default widths and the count shows only the gain.
    const auto* level = gameData.FindPlaycardLevelTemplate(data.Level());
    const auto& world = Dereference(coreService.StrategyGameService.GameWorld);
    // One held card is left out of the count, so 7 in the inventory give 6 spare. The inventory is
    // expected to include the cards just gained, as `BarWidths` subtracts them to find the earlier
    // state.
    const std::int32_t spare = world.Strategy().Items.GetQuantity(playcard.Id) - 1;
    const auto widths = BarWidths(maxed, spare, level ? level->PlaycardsForUpgrade : 0, expGained);
    progress_->SetWidth(widths.Progress);
    // For a maxed playcard the second bar keeps the width it already has.
    if (!maxed) progressAdd_->SetWidth(widths.ProgressAdd);

    const auto texts = gameData.LocalizationStrings();
    levelLabel_->Text = Format("{0} {1} ", texts.LevelShort(), data.Level());
    // The upgrade text appears only on a row without a gain.
    upgradeAvailableLabel_->Text = expGained == 0 ? texts.RewardExperiencePlaycardCanBeUpgraded() : std::string();
    nameLabel_->Text = data.CurrentSkinTemplate()->Item->DisplayName.Value();
    const std::int32_t needed = level ? level->PlaycardsForUpgrade : 0;
    const std::string gained = expGained > 0 ? Format("+{0}  ", expGained) : std::string();
    // A gain of 2 with 6 spare and 10 needed reads "+2  6/10", and without a gain "6/10". A maxed
    // playcard shows the gain alone, or nothing.
    countLabel_->Text = maxed || needed < 1 ? gained : Format("{0}{1}/{2}", gained, spare, needed);
}

}  // namespace scorvex
