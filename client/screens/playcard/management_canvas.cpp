/*
 * Draws the management screen of one playcard and sends its buttons on to the popup or state they
 * open. SetPlaycard stores the playcard, and UpdatePlaycard redraws everything from it, so it can
 * be run again whenever the world, a talent or the language changes. The drawing reads the stored
 * playcard afresh each time and keeps no copies of its numbers. The skin effect has a life of its
 * own: it is set up with the picture and must be given up again when the screen is left.
 */
#include "client/screens/playcard/management_canvas.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "client/core/game_services.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/dialogue/character_dialogue.h"
#include "client/screens/playcard/ability_block.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/skin_set_helper.h"
#include "client/ui/helpers/weapons_helper.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "client/ui/widgets/skin_effect.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {
namespace {

constexpr std::int32_t MaxShownLevel = 1000;
// The one key under which this canvas shows its skin effect and gives it up again; the calls must
// agree on it, or the effect's subscriptions would stay behind.
constexpr RenderType EffectType = RenderType::ValentineBigCard;

}  // namespace

SCORVEX_COMPONENT(UiPlaycardManagementCanvas, UiCanvas, playcardImage_, gangNameText_, playcardNameText_,
                  playcardDescription_, playcardClassLabel_, playcardClassIcon_, playcardGangIcon_, playcardLevelText_,
                  playcardProgressRect_, playcardCountText_, playcardLevelUpButton_, playcardUpgradeCostLabel_,
                  activeAbilityImage_, activeAbilityDescription_, activeAbilityName_, skinButton_,
                  playcardHitPointsText_, attackDistanceText_, weaponDamageText_, weaponAttackZoneText_, leftContainer_,
                  middleContainer_, infoPos_, basePos_, playcardLevelContainer_, playcardLevelMaxed_, skinEffect_,
                  fullScreenPlaycardButton_, levelUpAlert_)

void UiPlaycardManagementCanvas::Initialize() {
    UiCanvas::Initialize();
    playcardLevelUpButton_->Clicked.Connect(*this, [this] { OnPlaycardLevelUpPressed(); });
    skinButton_->Clicked.Connect(*this, [this] { OnSkinButtonClicked(); });
    fullScreenPlaycardButton_->Clicked.Connect(*this, [this] { OnFullScreenPlaycardPressed(); });
    // For the whole run: a reloaded world or a learnt talent changes what the playcard shows.
    MessageBroker::Strategy.Receive<StrategyGameWorldStateEvent>().Subscribe(*this, [this](const auto&) {
        // Outside the city state the redraw is skipped.
        if (StateMachine().IsCityState()) UpdatePlaycard();
    });
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(*this, [this](const auto& event) {
        // Every executed strategy command arrives here, so the cast picks out the end of a
        // talent's training, the one that calls for a redraw.
        if (!event.Command || !StateMachine().IsCityState()) return;
        if (dynamic_cast<const FinishTalentTrainingCommand*>(event.Command.get())) UpdatePlaycard();
    });
}

void UiPlaycardManagementCanvas::EnterToState(UiState& state) {
    // The row of raised playcards takes the place of the side and middle panels, so both are
    // hidden on entering that exact state.
    if (state.IsExactly<UiPlaycardLevelUpListState>()) ChangeContainersShowState(false, false);
}

void UiPlaycardManagementCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // The texts are built in code from localized parts, so a change of language needs a full
    // redraw. Before the first SetPlaycard this does nothing.
    UpdatePlaycard();
}

void UiPlaycardManagementCanvas::SetPlaycard(Shared<PlaycardData> playcardDataToSet) {
    // A null playcard is refused before anything is stored, so the one shown so far stays in
    // place.
    if (!playcardDataToSet) throw ArgumentNullException("playcardDataToSet");
    playcardData_ = std::move(playcardDataToSet);
    UpdatePlaycard();
    UpdateWeapon();
    CheckForSkinEffect();
}

void UiPlaycardManagementCanvas::ChangeContainersShowState(bool leftState, bool middleState) {
    leftContainer_->SetActive(leftState);
    middleContainer_->SetActive(middleState);
}

void UiPlaycardManagementCanvas::ChangePlaycardIconPosition(bool useInfoPos) {
    // The picture's parent is moved, not the picture, so whatever else hangs on that holder moves
    // along. Only the position is taken from the chosen marker.
    engine::Node* holder = playcardImage_->GetNode().Parent();
    if (!holder) return;
    const engine::Box& target = useInfoPos ? *infoPos_ : *basePos_;
    engine::Box::Of(*holder).MoveTo(target.Position);
}

float UiPlaycardManagementCanvas::ProgressOf(std::int32_t spare, std::int32_t needed) {
    // The need must not be 0, which UpdatePlaycard checks before calling. 5 spare cards of 20
    // needed give 0.25.
    return static_cast<float>(spare) / static_cast<float>(needed);
}

// Drawing

// The ordinary price is cash, shown as a bare number; while the playcard lacks cards its upgrade is paid in gold
// instead, and the line names the currency before the amount, as a price tag does in either language.
std::string UiPlaycardManagementCanvas::UpgradeCostLine(bool canLevelUp) const {
    const PlaycardData& card = *playcardData_;
    const Entity* entity = card.Entity.Get();
    // The charge is worked out from the live entity and the player's strategy state, so it is
    // asked for only when the playcard can be raised and has an entity. An unpaid charge falls
    // through to the plain cost below.
    if (canLevelUp && entity) {
        const auto charge = UiPlaycardsHelper::GetUpgradeCharge(*entity, GameWorld().Strategy(), GameData());
        if (charge.IsPaid) {
            std::vector<std::string> parts;
            // Each entry becomes a name and an amount, and several are joined with commas. An
            // empty price gives an empty line rather than a label with nothing after it.
            for (const auto& [id, quantity] : charge.Price) {
                parts.push_back(fmt::format("{} {}", GameData().GetItemTemplate(id).DisplayName.Value(), quantity));
            }
            return parts.empty() ? std::string() : Localization().PlaycardInfoUpgradeCostLabel(Join(", ", parts));
        }
    }
    const std::int32_t cost = card.UpgradeCost();
    // A cost below 1 means there is no price to show, so the label is left out too.
    return cost < 1 ? std::string() : Localization().PlaycardInfoUpgradeCostLabel(std::to_string(cost));
}

void UiPlaycardManagementCanvas::UpdatePlaycard() {
    if (!playcardData_) return;
    const PlaycardData& card = *playcardData_;
    const PlaycardTemplate& playcard = Dereference(card.PlaycardTemplate);
    const auto texts = Localization();
    UpdatePlayCardIcon();

    // These flags decide the panels. An owned playcard below its top level shows the level panel
    // and the button, an owned one at the top shows the maxed mark, and one not owned shows
    // neither. Without a component a playcard does not count as maxed.
    const bool owned = card.PlaycardManagementState == PlaycardManagementState::Entity;
    const bool maxed =
        card.PlaycardComponent && UiPlaycardsHelper::IsPlaycardMaxed(*card.PlaycardComponent, GameData());
    const bool canLevelUp = owned && !maxed;
    playcardLevelContainer_->SetActive(canLevelUp);
    playcardLevelMaxed_->SetActive(owned && maxed);
    // The label's parent is switched, so the counter's frame goes with its text.
    if (auto* counter = playcardCountText_->GetNode().Parent()) counter->SetActive(owned);
    playcardLevelUpButton_->GetNode().SetActive(canLevelUp);
    // With a single skin there is nothing to choose between, so the button is hidden.
    skinButton_->GetNode().SetActive(owned && card.PlaycardSkins().size() > 1);
    // The shown level is held between 1 and 1000, so a playcard at level 0 reads as level 1.
    playcardLevelText_->Text =
        fmt::format("{0} {1}", texts.LevelPlayerParameterInfo(), std::clamp(card.Level(), 1, MaxShownLevel));

    const std::int32_t needed = card.CardsCountForLevelUp();
    // When no level-up is possible, spare is set equal to needed, which draws a full bar; the
    // count text is left empty and the alert stays off. With 12 of 20 cards the bar stands at 0.6
    // and the text reads 12/20; the alert comes on from 20.
    const std::int32_t spare = canLevelUp ? card.CardQuantity() : needed;
    // A need of 0 fills the bar rather than dividing by it.
    playcardProgressRect_->AnchorMax = {needed != 0 ? ProgressOf(spare, needed) : 1.0f, 1.0f};
    playcardCountText_->Text = canLevelUp ? fmt::format("{}/{}", spare, needed) : std::string();
    playcardUpgradeCostLabel_->Text = UpgradeCostLine(canLevelUp);
    levelUpAlert_->SetActive(canLevelUp && spare >= needed);

    playcardHitPointsText_->Text = std::to_string(card.HitPoints());
    const PlaycardSkinTemplate& skin = Dereference(card.CurrentSkinTemplate());
    const ItemTemplate& skinItem = Dereference(skin.Item.Get());
    playcardNameText_->Text = skinItem.DisplayName.Value();
    // The text is looked up by a key built from the enum's name, so renaming a class value also
    // changes the key it needs. If the key is not found, the label stands alone.
    const auto* className = GameData().FindLocalizationString(std::string("PlaycardClass") + EnumName(playcard.Class));
    playcardClassLabel_->Text = texts.PlaycardClassLabel() + (className ? className->Text.Value() : std::string());

    // Any link of this chain may be missing. The blank sprite then clears the icon that the
    // previous playcard left.
    if (const PlaycardSkinSet* set = card.CurrentSkinSetTemplate(); set && set->IconSet && set->IconSet->Small) {
        ShowWhenLoaded(*playcardGangIcon_, UiIconHelper::LoadAsync(*set->IconSet->Small, CacheType::AllTime)).Forget();
    } else {
        ShowPicture(*playcardGangIcon_, UiResourcesHelper::TransparentSprite());
    }
    // The class icon follows the playcard's weapon specialization, while the class name above
    // follows its class.
    ShowWhenLoaded(*playcardClassIcon_,
                   UiResourcesHelper::LoadUiEquipmentTypeIcon(EquipmentTypeOf(playcard.WeaponSpecialization)))
        .Forget();

    // Each line of the description is a speech line of its own, the empty ones too.
    const std::string& description = skinItem.Description.Value();
    // The block keeps the messages added to it, so without the reset each redraw would add the
    // description again.
    playcardDescription_->ResetMessage();
    for (const auto& line : Split(description, '\n')) playcardDescription_->AddMessage(line);

    gangNameText_->Text = texts.PlaycardGangLabel() + card.GangName();

    ShowActiveAbility(card, *activeAbilityImage_, *activeAbilityName_, *activeAbilityDescription_, Log());
    UpdateWeapon();
}

void UiPlaycardManagementCanvas::UpdateWeapon() {
    // Has its own check because it is also called apart from UpdatePlaycard.
    if (!playcardData_) return;
    const PlaycardData& card = *playcardData_;
    weaponDamageText_->Text = std::to_string(card.WeaponDamage());
    // Stated so: on this screen the attack zone has this label, and the speed the other.
    weaponAttackZoneText_->Text = card.WeaponAttackZone();
    attackDistanceText_->Text = std::to_string(card.Speed());
}

void UiPlaycardManagementCanvas::UpdatePlayCardIcon() {
    // Needs a stored playcard; UpdatePlaycard has checked for one before it calls this.
    const PlaycardData& card = *playcardData_;
    // The blank sprite stands in until the load is done, so the old picture is not seen beside the
    // new playcard's texts.
    ShowPicture(*playcardImage_, UiResourcesHelper::TransparentSprite());
    ShowWhenLoaded(*playcardImage_, UiIconHelper::LoadBigIcon(card.CurrentSkinTemplate(), card.Level())).Forget();
    CheckForSkinEffect();
}

void UiPlaycardManagementCanvas::CheckForSkinEffect() {
    // The effect is an optional part of the screen, so a layout without it skips this work.
    if (!playcardData_ || !skinEffect_) return;
    const auto* set =
        UiHelper<PlaycardSkinSetHelper>().GetPlaycardSkinSet(Dereference(playcardData_->CurrentSkinTemplate()));
    ShowSkinEffect(EffectType, *this, skinEffect_.Get(), set, "UiPlaycardManagementCanvas");
}

void UiPlaycardManagementCanvas::UpdateSkinEffectTexture(std::shared_ptr<engine::Texture> texture) {
    if (!skinEffect_) return;
    // The test for null has to come before the move, which leaves the pointer empty. A null
    // texture switches the effect off.
    skinEffect_->SetEnabled(texture != nullptr);
    skinEffect_->Texture = std::move(texture);
}

void UiPlaycardManagementCanvas::OnTransitionEnded(const UiStateMoveTransition& transition, CanvasTransitionType type) {
    UiCanvas::OnTransitionEnded(transition, type);
    // Arriving at the management state itself keeps the effect running. Every other end of a
    // transition, one without a target state included, switches it off and drops all subscriptions
    // of this type, not just this canvas's.
    if (transition.UiStateToMove && transition.UiStateToMove->IsExactly<UiPlaycardManagementState>()) return;
    if (skinEffect_) skinEffect_->SetEnabled(false);
    RenderTextureCameraHelper::Instance().UnSubscribeAll(EffectType);
}

void UiPlaycardManagementCanvas::Hide() {
    UiCanvas::Hide();
    // Hiding during a battle drops only this canvas's subscription; other subscribers of the type
    // keep theirs.
    if (StateMachine().IsCurrentState<UiBattleState>())
        RenderTextureCameraHelper::Instance().UnSubscribe(EffectType, *this);
}

// Buttons

void UiPlaycardManagementCanvas::EquipWeapon() {
    if (!playcardData_ || playcardData_->PlaycardManagementState != PlaycardManagementState::Entity) return;
    const PlaycardData& card = *playcardData_;
    const auto& weapon = card.CurrentWeaponData();
    // An animation may call this for a playcard that carries no weapon: there is nothing to equip then.
    if (!weapon || !weapon->ItemComponent || !card.PlaycardComponent) return;
    const std::int32_t itemId = weapon->ItemComponent->Id;
    const auto& playcard = *card.PlaycardComponent;
    // A weapon already held in either slot needs no command, so repeated calls for the same weapon
    // send nothing.
    if (itemId == playcard.MeleeWeaponItemId || itemId == playcard.RangeWeaponItemId) return;
    EquipItemCommand command;
    command.ItemId = itemId;
    command.PlaycardItemId = playcard.Id;
    // The slot follows the playcard's specialization, not the weapon item: a melee playcard gets
    // the weapon in its melee slot, any other in the ranged one.
    command.Slot = WeaponsHelper::IsItMeleeType(Dereference(card.PlaycardTemplate).WeaponSpecialization)
                       ? ItemSlot::MeleeWeapon
                       : ItemSlot::RangedWeapon;
    (void)StrategyGameService().TryExecute(command);
}

void UiPlaycardManagementCanvas::OnPlaycardLevelUpPressed() {
    // Does nothing until SetPlaycard has stored a playcard, as the popup takes it by dereference.
    if (playcardData_) UiHelper<UiPopUpHelper>().ShowPlaycardUpdatePopup(*playcardData_);
}

void UiPlaycardManagementCanvas::OnSkinButtonClicked() {
    // Hands on the shared pointer itself, so the skin screen is given the same playcard that is
    // shown here.
    StateMachine().MoveToUiPlaycardSkinSelectState(playcardData_);
}

void UiPlaycardManagementCanvas::OnFullScreenPlaycardPressed() {
    StateMachine().MoveToUiPlaycardSrollState(playcardData_);
}

}  // namespace scorvex
