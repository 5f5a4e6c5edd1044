/*
 * Draws the price, the gains and the payment tabs for levelling up a playcard or its weapon. Two
 * canvases serve the playcard state together: one prices the upgrade and sends the command, the
 * other shows the values and the progress in cards. They share the IsPremiumPayment parameter: a
 * tab press sets it, and both subscribe to it and redraw. After a successful purchase the buy
 * button stays hidden until the level-up event redraws it. The weapon canvas draws its tabs with
 * the same helper and reads the same parameter when it is entered.
 */
#include "client/screens/playcard/info_screens.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/weapons_helper.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/widgets/buy_button.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/rules/playcards.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"
#include "shared/world/game_world.h"
#include "shared/world/store/entity.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// Width of the progress bar when the cards are complete; GetFillAmountForCards scales it down.
constexpr float FullCardsBar = 475;

/// A tab is drawn by one of its two looks; the active one's caption is black, the other's yellow.
void ShowTab(engine::Node& selected, engine::Node& unselected, engine::Label& caption, bool isSelected) {
    selected.SetActive(isSelected);
    unselected.SetActive(!isSelected);
    caption.Color = UiColorHelper::GetColorByHexCode(isSelected ? "000000" : "FDD300");
}

}  // namespace

// Buying the next level

SCORVEX_COMPONENT(UiPlaycardInfoScreenCanvas, UiInfoScreenCanvas)

void UiPlaycardInfoScreenCanvas::Initialize() {
    UiInfoScreenCanvas::Initialize();
    InAppBuyButton_->GetNode().SetActive(false);
    // Brings the buy button back after a purchase, with the price of the new level. Before a
    // playcard has been set there is nothing to redraw, and UpdateCost would throw.
    MessageBroker::Strategy.Receive<PlaycardUpgradedEvent>().Subscribe(*this, [this](const auto&) {
        if (currentEntity_) UpdateUi();
    });
    // The tabs belong to the parameters canvas, so a change of payment arrives here through the
    // shared parameter.
    Keep(StateParameters().IsPremiumPayment.SubscribeToChanges([this](bool isPremiumPayment) {
        if (IsParameterProvided(StateParameters().IsPremiumPayment)) UpdateStateParameter(isPremiumPayment);
    }));
}

void UiPlaycardInfoScreenCanvas::EnterToState(UiState& state) {
    // The test is for the exact state, so a state derived from it is passed over as well.
    if (!state.IsExactly<UiPlaycardInfoState>()) return;
    // The way of paying is read before the playcard, because the redraw at the end takes both the
    // price and the button's availability from isPaid_.
    isPaid_ = StateParameters().IsPremiumPayment.Value();
    UpdateMode(isPaid_);
    if (const auto& playcard = StateParameters().PlaycardData.Value()) UpdateStateParameter(*playcard);
    if (currentEntity_) UpdateUi();
}

void UiPlaycardInfoScreenCanvas::UpdateStateParameter(bool isPremiumPayment) {
    isPaid_ = isPremiumPayment;
    UpdateMode(isPremiumPayment);
    if (currentEntity_) UpdateUi();
}

void UiPlaycardInfoScreenCanvas::UpdateMode(bool forGold) {
    // Yellow stands for paying with gold, green for paying with cards.
    shopLotBuyButton_->SetStyle(forGold ? UiButtonStyleEnum::Yellow : UiButtonStyleEnum::Green);
}

// Takes over the playcard to be levelled. It does not redraw; EnterToState does that afterwards.
void UiPlaycardInfoScreenCanvas::UpdateStateParameter(const PlaycardData& playcardData) {
    currentEntity_ = playcardData.Entity;
    playcardTemplate_ = playcardData.PlaycardTemplate;
    if (!currentEntity_) throw NullReferenceException("UiPlaycardInfoScreenCanvas with null entity");
    playcardComponent_ = currentEntity_->GetComponent<strategy::PlaycardComponent>();
    // Data that comes without its template is completed from the component, since the count of
    // held cards is looked up by the template's id.
    if (!playcardTemplate_ && playcardComponent_) {
        playcardTemplate_ = &GameData().GetPlaycardTemplate(playcardComponent_->TemplateId);
    }
    // A playcard at its last level has nothing to buy here, so the screen goes back. This comes
    // last, when the fields already describe the new playcard.
    if (IsMaxed()) StateMachine().MoveBack();
}

// Without a component the answer is no, so such a playcard does not send the screen back.
bool UiPlaycardInfoScreenCanvas::IsMaxed() const {
    return playcardComponent_ && UiPlaycardsHelper::IsPlaycardMaxed(*playcardComponent_, GameData());
}

std::int32_t UiPlaycardInfoScreenCanvas::NeededCards() const {
    // The template of the present level holds the cards needed to leave it. With no component or
    // no template the need is 0.
    const auto* level = playcardComponent_ ? GameData().FindPlaycardLevelTemplate(playcardComponent_->Level) : nullptr;
    return level ? level->PlaycardsForUpgrade : 0;
}

void UiPlaycardInfoScreenCanvas::OnTransitionStarted(const UiStateMoveTransition& transition,
                                                     CanvasTransitionType type) {
    UiInfoScreenCanvas::OnTransitionStarted(transition, type);
    // UpdateCost leaves the button visible at the last level too, merely without a price; here it
    // is hidden when the screen appears for a maxed playcard.
    if (type == CanvasTransitionType::Show && IsMaxed()) {
        UpdateButtonsState(CycleMode::NotCycle, shopLot_, purchase_, false);
    }
}

void UiPlaycardInfoScreenCanvas::UpdateUi() {
    UiInfoScreenCanvas::UpdateUi();
    UpdateCost();
}

void UiPlaycardInfoScreenCanvas::UpdateCost() {
    if (!currentEntity_) throw NullReferenceException("UpdateCost with currentEntity == null");
    const auto level = playcardComponent_ ? GameData().FindPlaycardLevelTemplate(playcardComponent_->Level) : nullptr;
    const auto item = currentEntity_->GetComponent<ItemComponent>();
    if (!item) throw NullReferenceException("UpdateCost failed itemComponent == null");
    // This runs before the level is checked, so the button's availability is refreshed even when
    // there is no price to set.
    UpdateButtonsState(CycleMode::NotCycle, shopLot_, purchase_, true);
    // At the last level nothing is for sale, and there is no template to price it.
    if (!level) {
        shopLotBuyButton_->RemovePrice();
        return;
    }
    // The cost is worked out in two steps: the level's own cost for the chosen way of paying, then
    // the world's buffs applied to it.
    const auto cost = strategy::Playcards::GetPlaycardUpgradeCost(*level, *item, isPaid_);
    shopLotBuyButton_->SetPrice(ItemsWithQuantity(GameWorld().Strategy().BuffHelper.GetPlaycardUpgradeCost(cost)));
}

const ItemsWithQuantity& UiPlaycardInfoScreenCanvas::Price() const { return shopLotBuyButton_->Price(); }

// The cycle mode, the lot and the purchase are ignored, since the price comes from the playcard's
// level. Only the last argument counts: whether the buy button is visible.
void UiPlaycardInfoScreenCanvas::UpdateButtonsState(CycleMode, const ShopLot*, const InAppPurchase*, bool state) {
    InAppBuyButton_->GetNode().SetActive(false);
    shopLotBuyButton_->GetNode().SetActive(state);
    const std::int32_t held = playcardTemplate_ ? GameWorld().Strategy().Items.GetQuantity(playcardTemplate_->Id) : 0;
    // One of the held cards does not count towards the upgrade: with 10 needed, 10 held leave the
    // button disabled and 11 enable it. Paying with gold skips the count.
    shopLotBuyButton_->SetInteractable(held - 1 >= NeededCards() || isPaid_);
    if (freeBuyButton_) freeBuyButton_->GetNode().SetActive(false);
}

engine::Task<> UiPlaycardInfoScreenCanvas::OnBuyPressed() {
    // Hidden before the command goes out, so that a second press cannot send it again. A refused
    // command shows the button once more.
    UpdateButtonsState(CycleMode::NotCycle, shopLot_, purchase_, false);
    if (!playcardComponent_) co_return;
    UpgradePlaycardCommand command;
    command.IsPaid = isPaid_;
    // The command names the playcard by its component's id, not by its template's.
    command.PlaycardItemId = playcardComponent_->Id;
    // When it runs, the level-up event redraws the screen.
    if (!StrategyGameService().TryExecute(command)) UpdateButtonsState(CycleMode::NotCycle, shopLot_, purchase_, true);
}

// The next level's values

SCORVEX_COMPONENT(UiPlaycardParametersScreenCanvas, UiCanvas, playcardNameLabel_, hpCurrent_, hpDelta_, damageCurrent_,
                  damageDelta_, forCardsLabel_, forGoldLabel_, playcardQuatityLabel_, playcardLevelLabel_,
                  forGardButton_, forGoldButton_, forCardsSelected_, forCardsUnSelected_, forGoldSelected_,
                  forGoldUnSelected_, playcardQuatityContainer_, playcardQuatityProgress_, levelUpAlert_)

float UiPlaycardParametersScreenCanvas::GetFillAmountForCards(std::int32_t have, std::int32_t need) {
    // No cards to collect: the bar is full rather than divided by nothing.
    if (need == 0) return FullCardsBar;
    // Both counts become floats first, as whole-number division would give 0 until the cards are
    // complete. With 3 of 10 cards the width is 0.3 * 475 = 142.5.
    return static_cast<float>(have) / static_cast<float>(need) * FullCardsBar;
}

void UiPlaycardParametersScreenCanvas::Initialize() {
    UiCanvas::Initialize();
    forGardButton_->Clicked.Connect(*this, [this] { OnForCardsPressed(); });
    forGoldButton_->Clicked.Connect(*this, [this] { OnForGoldPressed(); });
    // No playcard is set yet, so this fills in the two tab captions and skips the redraw.
    UpdateLocalization();
    Keep(StateParameters().IsPremiumPayment.SubscribeToChanges([this](bool isPremiumPayment) {
        if (IsParameterProvided(StateParameters().IsPremiumPayment)) UpdateStateParameter(isPremiumPayment);
    }));
}

void UiPlaycardParametersScreenCanvas::EnterToState(UiState& state) {
    if (!state.IsExactly<UiPlaycardInfoState>()) return;
    // Set before the playcard, whose update redraws at once and picks the active tab by this flag.
    isForGold_ = StateParameters().IsPremiumPayment.Value();
    UpdateStateParameter(StateParameters().PlaycardData.Value());
}

void UiPlaycardParametersScreenCanvas::UpdateLocalization() {
    const auto texts = Localization();
    forCardsLabel_->Text = texts.TabForCards();
    forGoldLabel_->Text = texts.BuyTalentTabGold();
    // The playcard's name and the short word for its level depend on the language too, so they are
    // drawn again.
    if (playcardData_) UpdateUi();
}

void UiPlaycardParametersScreenCanvas::UpdateStateParameter(bool isPremiumPayment) {
    isForGold_ = isPremiumPayment;
    // Before the first playcard this draws nothing, and the flag is simply kept for later.
    UpdateUi();
}

void UiPlaycardParametersScreenCanvas::UpdateStateParameter(Shared<PlaycardData> playcard) {
    // Checked before it is stored, so a refused playcard leaves the earlier one in place.
    if (!playcard || !playcard->Entity)
        throw NullReferenceException("UiPlaycardParametersScreenCanvas with null entity");
    playcardData_ = std::move(playcard);
    UpdateUi();
}

void UiPlaycardParametersScreenCanvas::UpdateUi() {
    if (!playcardData_) return;
    const PlaycardData& card = *playcardData_;
    const auto texts = Localization();
    if (playcardNameLabel_) playcardNameLabel_->Text = card.CurrentSkinTemplate()->Item->DisplayName.Value();

    const std::int32_t level = card.Level();
    const auto& component = Dereference(card.PlaycardComponent);
    const std::int32_t damage = card.WeaponDamage();
    // The next level's damage is worked out from the same component with the level raised by one;
    // nothing in the playcard changes.
    const std::int32_t nextDamage =
        UiPlaycardsHelper::GetDamage(component, GameData(), Dereference(CoreService().ItemsCache), level + 1);
    damageCurrent_->Text = std::to_string(damage);
    damageDelta_->Text = Format("+{0}", nextDamage - damage);
    // A gain is shown when there is one: 120 now and 135 next give "+15", while equal values hide
    // the label instead of showing "+0".
    damageDelta_->GetNode().SetActive(nextDamage - damage > 0);
    const std::int32_t hitPoints = card.HitPoints();
    // The hit points follow the same pattern as the damage: the value now, the value one level up,
    // and the difference if it is above zero.
    const std::int32_t nextHitPoints = UiPlaycardsHelper::GetHitPoints(component, GameData(), level + 1);
    hpCurrent_->Text = std::to_string(hitPoints);
    hpDelta_->Text = Format("+{0}", nextHitPoints - hitPoints);
    hpDelta_->GetNode().SetActive(nextHitPoints - hitPoints > 0);

    const std::int32_t have = card.CardQuantity();
    const std::int32_t need = card.CardsCountForLevelUp();
    playcardQuatityLabel_->Text = Format("{0}/{1}", have, need);
    playcardLevelLabel_->Text = Format("{0}.{1}", texts.LevelShort(), level);
    playcardQuatityProgress_->SetWidth(GetFillAmountForCards(have, need));
    // A need of 0 raises the alert as well, which agrees with the full bar for that case.
    levelUpAlert_->SetActive(have >= need);

    ShowTab(*forCardsSelected_, *forCardsUnSelected_, *forCardsLabel_, !isForGold_);
    ShowTab(*forGoldSelected_, *forGoldUnSelected_, *forGoldLabel_, isForGold_);
    // The count of cards and its bar matter when paying with cards, so the gold tab hides them.
    playcardQuatityContainer_->SetActive(!isForGold_);
}

// The press changes nothing on this canvas directly. It sets the shared parameter, whose
// subscribers redraw the tabs here and the price on the buying canvas, so the two cannot show
// different ways of paying.
void UiPlaycardParametersScreenCanvas::OnForCardsPressed() { StateMachine().Parameters.IsPremiumPayment.Set(false); }

void UiPlaycardParametersScreenCanvas::OnForGoldPressed() { StateMachine().Parameters.IsPremiumPayment.Set(true); }

// A weapon's next level

SCORVEX_COMPONENT(UiWeaponParametersScreenCanvas, UiCanvas, weaponNameLabel_, weaponDamageLabel_,
                  weaponDamageDeltaLabel_, forBucksLabel_, forGoldLabel_, forBucksButton_, forGoldButton_,
                  forBucksSelected_, forBucksUnSelected_, forGoldSelected_, forGoldUnSelected_)

void UiWeaponParametersScreenCanvas::Initialize() {
    UiCanvas::Initialize();
    forBucksButton_->Clicked.Connect(*this, [this] { OnForBucksPressed(); });
    forGoldButton_->Clicked.Connect(*this, [this] { OnForGoldPressed(); });
    UpdateLocalization();
    // The event can come before a weapon was ever shown; UpdateUi then returns without drawing.
    MessageBroker::Strategy.Receive<WeaponUpgradedEvent>().Subscribe(*this, [this](const auto&) { UpdateUi(); });
}

void UiWeaponParametersScreenCanvas::EnterToState(UiState& state) {
    if (!state.IsExactly<UiWeaponInfoState>()) return;
    const auto& playcard = StateParameters().PlaycardData.Value();
    // A missing playcard gives a null weapon, so the one check below covers both cases.
    const auto& weapon = playcard ? playcard->CurrentWeaponData() : nullptr;
    if (!weapon || !weapon->WeaponTemplate)
        throw NullReferenceException("UiWeaponParametersScreenCanvas with no weapon");
    // Set before SetData, which redraws at once and may need the playcard's level for the damage.
    ownerLevel_ = playcard->Level();
    SetData(weapon->Entity, *weapon->WeaponTemplate, StateParameters().IsPremiumPayment.Value());
}

// Stated so: these two are written as they stand, whatever the language.
void UiWeaponParametersScreenCanvas::UpdateLocalization() {
    forBucksLabel_->Text = "ЗА КАРТЫ";
    forGoldLabel_->Text = "ЗА ЗОЛОТО";
}

// The entity may be null: the name and the tabs are then drawn from the template and the flag, and
// the damage labels are left as they are.
void UiWeaponParametersScreenCanvas::SetData(KeptEntity entity, const WeaponTemplate& weaponTemplate, bool forGold) {
    currentEntity_ = std::move(entity);
    weaponComponent_ = currentEntity_ ? currentEntity_->GetComponent<strategy::WeaponComponent>() : nullptr;
    // Kept as a plain pointer, so the template must outlive its use here; later redraws read it
    // again.
    weaponTemplate_ = &weaponTemplate;
    isPaid_ = forGold;
    UpdateUi();
}

void UiWeaponParametersScreenCanvas::UpdateUi() {
    if (!weaponTemplate_) return;
    weaponNameLabel_->Text = weaponTemplate_->Item->DisplayName.Value();
    if (weaponComponent_) {
        // A weapon that was never levelled of its own goes by its playcard's level, as the playcard's damage does;
        // the helper would put the level 0, which the game data lacks, at the last one.
        const std::int32_t level = weaponComponent_->Level >= 1 ? weaponComponent_->Level : std::max(ownerLevel_, 1);
        // A weapon at level 0 on a playcard of level 5 compares levels 5 and 6. With an owner
        // below level 1 it compares levels 1 and 2.
        const std::int32_t now = WeaponsHelper::GetDamage(*weaponComponent_, GameData(), level);
        const std::int32_t next = WeaponsHelper::GetDamage(*weaponComponent_, GameData(), level + 1);
        weaponDamageLabel_->Text = std::to_string(now);
        // A next value below 1 is not subtracted: with 40 now and 0 next the label would read
        // "+-40", so a bare plus is shown instead.
        weaponDamageDeltaLabel_->Text = next >= 1 ? Format("+{0}", next - now) : std::string("+");
    }
    ShowTab(*forBucksSelected_, *forBucksUnSelected_, *forBucksLabel_, !isPaid_);
    ShowTab(*forGoldSelected_, *forGoldUnSelected_, *forGoldLabel_, isPaid_);
}

}  // namespace scorvex
