/*
 * Runs one equipment slot of a playcard, which is either empty, holding a piece, or fitting one
 * over time. SetEmpty and the two SetData overloads choose the state, and UpdateTimer moves a
 * fitting from countdown to finished on the canvas's one-second tick. Only the process id is kept;
 * Process looks the component up in the world on each use, and the timer, alert, price and click
 * all go through it. OnClicked collects a finished fitting, offers to speed up one still pending,
 * or opens the choice of equipment. CheckAlert reads the slot index and process id, so it runs
 * last in each setter.
 */
#include "client/screens/playcard/equipment_slot.h"

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/world/entity_names.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr float EmptyAlpha = 0.5f;
// A countdown longer than this is left blank by UpdateTimer.
constexpr auto LongestCountdown = TimeSpan::FromDays(10);

/// The rarity's name in the player's language, or its plain name where the texts have none.
std::string RarityName(const GameData& gameData, PlaycardEquipmentRarity rarity) {
    // The enum's own name serves as the key of the localised text.
    const std::string name(EnumName(rarity));
    const auto* text = gameData.FindLocalizationString(name);
    return text ? text->Text.Value() : name;
}

// Slot values count from 1 and slotId_ from 0, so a piece with slot value 3 belongs to index 2.
std::int32_t IndexOf(const PlaycardEquipment& equipment) { return static_cast<std::int32_t>(equipment.Slot) - 1; }

// A process without this parameter yields an empty id, which is then looked up like any other.
std::string EquipmentIdOf(const ProcessComponent& process) {
    return GetAndCastValueOrDefault<std::string>(process.Parameters,
                                                 EntityWorldUtils::ProcessParams::EQUIPMENT_TEMPLATE_ID, {});
}

}  // namespace

SCORVEX_COMPONENT(PlaycardInfoSlot, UiCanvasElement, backGround_, icon_, processTimer_, speedUpContainer_, button_,
                  finishContainer_, alertMarker_)

void PlaycardInfoSlot::OnCreated() {
    UiCanvasElement::OnCreated();
    button_->Clicked.Connect(*this, [this] { OnClicked().Forget(); });
    // The canvas is found a frame after creation.
    [](PlaycardInfoSlot* self) -> engine::Task<> {
        co_await engine::NextFrame();
        // A slot with no canvas above it gets no tick; its countdown then changes only when
        // SetData is called.
        if (auto* canvas = self->FindCanvas()) {
            canvas->SubscribeEachSecondUpdate(*self, [self] { self->UpdateTimer(); });
        }
    }(this)
                                      .Forget();
}

Shared<ProcessComponent> PlaycardInfoSlot::Process() const {
    // Process ids start at 1, and 0 marks a slot with nothing being fitted. An id whose entity has
    // left the world also gives null, so callers must check the result.
    if (currentProcessId_ < 1 || !HasCoreService()) return nullptr;
    const Entity* entity = GameWorld().Strategy().Processes.Find(currentProcessId_);
    return entity ? entity->GetComponent<ProcessComponent>() : nullptr;
}

bool PlaycardInfoSlot::HasStarted() const {
    const auto process = Process();
    return process && process->IsStarted(GameWorld().Time);
}

bool PlaycardInfoSlot::HasFinished() const {
    const auto process = Process();
    return process && process->IsFinished(GameWorld().Time);
}

void PlaycardInfoSlot::SetEmpty(const PlaycardEquipment* defaultItemTemplate, std::int32_t slot) {
    isEmpty_ = true;
    // Cleared so that CheckAlert below judges the slot by the stock and not by a former fitting.
    currentProcessId_ = 0;
    playcardEquipment_ = nullptr;
    slotId_ = slot;
    finishContainer_->SetActive(false);
    speedUpContainer_->SetActive(false);
    if (auto* frame = processTimer_->GetNode().Parent()) frame->SetActive(false);
    // None hides the rarity background altogether.
    SetRarity(PlaycardEquipmentRarity::None);
    // The parameters screen passes none for a slot that no piece of the playcard fits: an empty slot with no picture.
    icon_->GetNode().SetActive(defaultItemTemplate != nullptr);
    if (defaultItemTemplate) {
        ShowWhenLoaded(*icon_, UiIconHelper::LoadOrTransparentAsync(
                                   UiIconHelper::Find(defaultItemTemplate->Item->IconSet.Get(), &ItemIconSet::Small),
                                   CacheType::City))
            .Forget();
        // The default piece is only a placeholder, so it is drawn grey and half transparent.
        // ShowEquipment undoes both when a real piece takes the slot.
        icon_->Grey = true;
        icon_->Color = engine::Color(1, 1, 1, EmptyAlpha);
    }
    CheckAlert();
}

void PlaycardInfoSlot::ShowEquipment(const PlaycardEquipment* equipment) {
    playcardEquipment_ = equipment;
    icon_->GetNode().SetActive(equipment != nullptr);
    // An unknown piece leaves a slot without picture or background, and slotId_ keeps its former
    // value.
    if (!equipment) return SetRarity(PlaycardEquipmentRarity::None);
    ShowWhenLoaded(*icon_,
                   UiIconHelper::LoadOrTransparentAsync(
                       UiIconHelper::Find(equipment->Item->IconSet.Get(), &ItemIconSet::Small), CacheType::City))
        .Forget();
    icon_->Grey = false;
    icon_->Color = engine::Color::White();
    // The index follows the piece, which is why the setters call CheckAlert only after this
    // method.
    slotId_ = IndexOf(*equipment);
    SetRarity(equipment->Rarity);
}

void PlaycardInfoSlot::SetData(const PlaycardEquipment& info) {
    currentProcessId_ = 0;
    isEmpty_ = false;
    finishContainer_->SetActive(false);
    speedUpContainer_->SetActive(false);
    if (auto* frame = processTimer_->GetNode().Parent()) frame->SetActive(false);
    ShowEquipment(&info);
    CheckAlert();
}

void PlaycardInfoSlot::SetData(Shared<ProcessComponent> processComponent) {
    RequireNotNull(processComponent, "processComponent");
    currentProcessId_ = processComponent->Id;
    const bool started = processComponent->IsStarted(GameWorld().Time);
    const bool finished = processComponent->IsFinished(GameWorld().Time);
    // A fitting shows the speed-up while it runs and the finish mark once done; one that has not
    // started shows neither.
    speedUpContainer_->SetActive(started && !finished);
    finishContainer_->SetActive(started && finished);
    if (auto* frame = processTimer_->GetNode().Parent()) frame->SetActive(started && !finished);
    UpdateTimer();
    isEmpty_ = false;
    // The piece is known only by the id in the process parameters. If the game data has none by
    // that id, null is passed on and the picture is hidden.
    ShowEquipment(GameData().FindPlaycardEquipment(EquipmentIdOf(*processComponent)));
    CheckAlert();
}

void PlaycardInfoSlot::SetRarity(PlaycardEquipmentRarity rarity) {
    backGround_->GetNode().SetActive(rarity != PlaycardEquipmentRarity::None);
    backGround_->Color = UiItemCardElement::RarityColor(GameData().ShopSettings(), rarity);
}

void PlaycardInfoSlot::UpdateTimer() {
    if (!HasCoreService()) return;
    const auto process = Process();
    const bool running = process && HasStarted() && !HasFinished();
    if (auto* frame = processTimer_->GetNode().Parent()) frame->SetActive(running);
    speedUpContainer_->SetActive(running);
    // Returning only now lets the lines above hide the countdown and speed-up when the process has
    // vanished from the world.
    if (!process) return;
    // This is where a running fitting turns into a finished one on screen, with no new SetData
    // call.
    if (HasFinished()) {
        speedUpContainer_->SetActive(false);
        finishContainer_->SetActive(true);
        return;
    }
    // EndTime is a point on the world's clock, so the time left is measured against that clock and
    // not the device's.
    const TimeSpan remaining = TimeSpan::FromTicks(process->EndTime) - GameWorld().Time.Span();
    // With 11 days left the text is blank; with exactly 10 days it is still shown.
    processTimer_->Text = remaining > LongestCountdown ? "" : UiTimeHelper::ParseTimeToRefresh(remaining);
}

bool PlaycardInfoSlot::IsAlertShown() const { return alertMarker_->IsActiveSelf(); }

void PlaycardInfoSlot::CheckAlert() {
    // Once a fitting has started, the stock no longer matters: the marker only tells whether the
    // piece is ready to collect.
    if (HasStarted()) {
        alertMarker_->SetActive(HasFinished());
        return;
    }
    bool result = false;
    const auto* playcard = playcardData_ ? playcardData_->PlaycardTemplate : nullptr;
    if (playcard && CoreService().ItemsCache) {
        const auto& component = playcardData_->PlaycardComponent;
        // Stays null when nothing is equipped in this slot, and then a fitting piece of whatever
        // rarity in stock raises the alert. Otherwise the piece must be strictly rarer, so an
        // equal one does not count.
        const PlaycardEquipment* equipped = nullptr;
        // A playcard shown from its template has no component, and nothing equipped.
        if (component) {
            for (const auto& id : component->EquippedItems) {
                const auto* piece = GameData().FindPlaycardEquipment(id);
                if (piece && IndexOf(*piece) == slotId_) equipped = piece;
            }
        }
        for (const auto& [id, item] : CoreService().ItemsCache->ItemCardsData) {
            // Other kinds of items and pieces with a quantity below 1 are passed over.
            if (!item->ItemTemplate || item->ItemTemplate->Type != ItemType::PlaycardEquipment ||
                item->ItemQuantity < 1) {
                continue;
            }
            const auto* piece = GameData().FindPlaycardEquipment(id);
            // The piece must belong to this slot and also be on the playcard's own list of items.
            if (!piece || IndexOf(*piece) != slotId_ || !playcard->Items.Contains(*piece)) continue;
            // The last fitting piece of the stock decides.
            result = !equipped || piece->Rarity > equipped->Rarity;
        }
    }
    alertMarker_->SetActive(result);
}

ItemsWithQuantity PlaycardInfoSlot::SpeedUpPrice() const {
    const auto process = Process();
    // Nothing is charged without a process or for one already finished, so the price is empty.
    if (!process || process->IsFinished(GameWorld().Time)) return {};
    // What the boost command charges: the time left against the whole fitting, with no discount.
    return GameWorld().Strategy().Processes.GetBoostCost(process->Id);
}

bool PlaycardInfoSlot::Finish(std::int32_t processId) {
    FinishPlaycardEquippingCommand command;
    command.PlaycardEquippingProcessId = processId;
    // True only if the command was executed; a refused one gives false and changes nothing in the
    // slot here.
    return StrategyGameService().TryExecute(command).has_value();
}

engine::Task<> PlaycardInfoSlot::OnClicked() {
    // A slot not yet given its playcard has nothing to open.
    if (!playcardData_ || !playcardData_->PlaycardTemplate) co_return;
    const PlaycardTemplate& playcard = *playcardData_->PlaycardTemplate;
    bool owned = false;
    for (const PlaycardEquipment& piece : playcard.Items) {
        // Pieces with no slot are left out before their index is compared.
        if (piece.Slot == PlaycardEquipmentSlot::None || IndexOf(piece) != slotId_) continue;
        const auto* item = CoreService().ItemsCache->ItemCardsData.Find(piece.Item->Id);
        // A cached card alone does not count as owned; it must have an entity behind it. One such
        // piece for this slot is enough.
        if (item && (*item)->Entity) owned = true;
    }
    const auto process = Process();
    // Tested before all popups, so that a finished fitting is collected with a single press and no
    // question.
    if (process && process->IsFinished(GameWorld().Time)) {
        Finish(process->Id);
        co_return;
    }
    const auto texts = Localization();
    auto& popups = UiHelper<UiPopUpHelper>();
    // A pending fitting comes before the ownership test, so the player gets the speed-up offer
    // whatever the stock holds.
    if (process) {
        const PlaycardEquipment* piece = GameData().FindPlaycardEquipment(EquipmentIdOf(*process));
        UiPopupData page;
        if (piece) {
            page.AddTitle(ToUiSpriteData(UiIconHelper::LoadOrTransparent(
                              UiIconHelper::Find(piece->Item->IconSet.Get(), &ItemIconSet::Small))),
                          texts.PlaycardEquipmentInstantTitle(), piece->Item->DisplayName.Value(),
                          RarityName(GameData(), piece->Rarity));
        } else {
            page.AddTitle(texts.PlaycardEquipmentInstantTitle());
        }
        page.AddDescription(ToUiSpriteData(popups.Popup().PopupIcons().SpeedUpSprite),
                            texts.PlaycardEquipmentInstantDescription())
            .AddPriceGetter([slot = engine::Handle<PlaycardInfoSlot>(this)] {
                // The getter is called later, from the popup, so the price can follow the time
                // left. It holds a handle because the popup may outlast the slot, in which case
                // the price is empty.
                return slot.Get() ? slot->SpeedUpPrice() : ItemsWithQuantity();
            });
        // The boost is for the fitting the player was offered, even if the slot shows another one by the answer.
        const std::int32_t processId = process->Id;
        popups.ShowPopup(std::move(page)).AsTask().Then(*this, [this, processId](const UiPopupResult& result) {
            if (!result.IsAccepted) return;
            BoostProcessCommand boost;
            boost.ProcessId = processId;
            // The fitting is finished in the same answer, but only if the boost was executed;
            // otherwise it goes on as before.
            if (StrategyGameService().TryExecute(boost).has_value()) Finish(processId);
        });
        co_return;
    }
    if (!owned) {
        popups.ShowPopup(UiPopupData()
                             .AddTitle(texts.PlaycardEquipmentNoItems())
                             .AddDescription(texts.PlaycardEquipmentNoItemsDescription()));
        co_return;
    }
    // An empty slot, or one whose piece is unknown, has no equipment to take the index from and
    // uses the stored one.
    const std::int32_t slot = isEmpty_ || !playcardEquipment_ ? slotId_ : IndexOf(*playcardEquipment_);
    StateMachine().MoveToUiItemEquipmentSelectState(StateParameters().PlaycardData.Value(), ItemType::PlaycardEquipment,
                                                    slot);
}

}  // namespace scorvex
