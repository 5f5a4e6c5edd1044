/*
 * Shows what a new league unlocks as a scrolling list of cells, each presenting a playcard, a car
 * or an item. The list owns the scroller and a context shared with its cells, which carries the
 * selected index and the callbacks for pressing, selecting and closing. A cell receives its record
 * through UpdateContent and its place through UpdatePosition, and both lead to UpdateUi. That
 * method shows the card and info block that fit the record and shrinks the others to zero scale.
 * Pressing a cell goes through the context back to the list, which scrolls to it and selects it.
 */
#include "client/screens/leagues/league_unlock_cell.h"

#include "client/net/logging/game_log.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {
namespace {

const engine::NameHash ScrollTriggerHash("scroll");

ILog& Log() {
    static ILog& log = GameLogManager::Default().GetLogger<LeagueUnlockedCell>(LogGroup::Ui);
    return log;
}

/// A big card made from its template under `container`, where it stands in the middle at its own size.
template <class TCard>
TCard& MakeCard(engine::Handle<engine::Node> pattern, engine::Node& container) {
    // Both a missing template and a template without the wanted card component throw, so a caller
    // gets a usable card or an exception.
    if (!pattern) throw NullReferenceException("LeagueUnlockedCell: LoadPlaycard failed ");
    auto& node = engine::Instantiate(*pattern, &container);
    node.SetLocalScale({1, 1, 1});
    auto& box = engine::Box::Of(node);
    box.Position = {0, 0};
    auto* card = node.GetComponent<TCard>();
    if (!card) throw NullReferenceException("LeagueUnlockedCell: LoadPlaycard failed ");
    card->ChangeSelectionAvailability(true);
    return *card;
}

// Hides by zero scale and leaves the node's active state alone. IsPassiveIconShown and
// IsAbilityIconShown read the same scale, so hiding in another way would make them wrong.
void ShowScaled(engine::Node& node, bool shown) { node.SetLocalScale(shown ? engine::Vec3{1, 1, 1} : engine::Vec3{}); }

}  // namespace

SCORVEX_COMPONENT(LeagueUnlockedCell, engine::ListCell, animator_, button_, cardContainer_, carInfo_, itemInfo_,
                  playcardInfo_, cardTitle_, carDescription_, playcardPassiveAbilityName_,
                  playcardPassiveAbilityDescription_, playcardAbilityName_, playcardAbilityDescription_,
                  playcardPassiveAbilityIcon_, playcardAbilityIcon_, itemDescription_)

void LeagueUnlockedCell::OnEnabled() {
    ListCellOf::OnEnabled();
    // Applies the last known position again, so that an enabled cell takes its pose without
    // waiting for the next scroll.
    UpdatePosition(currentPosition_);
}

void LeagueUnlockedCell::OnFirstFrame() {
    CreateCards();
    button_->Clicked.Connect(*this, [this] { OnCardPressed(); });
}

void LeagueUnlockedCell::UpdateContent(const LeagueUnlockRecord& itemData) {
    const auto& context = Context();
    if (!context) return;
    const std::int32_t selected = context->SelectedIndex();
    // Compares pointers, not contents: the same record again costs no redraw here, while an equal
    // copy in a new record does.
    if (itemData != currentData_) {
        currentData_ = itemData;
        // Until a first record has arrived this flag keeps UpdateUi from drawing, although
        // UpdatePosition may already be calling it.
        canUpdateUi_ = true;
        UpdateUi();
    }
    // From here on only the selected cell goes further; the others are done once their content is
    // up to date.
    if (selected != DataIndex()) return;
    if (!closeAdded_) {
        // Once per cell: the list's close then stops each selected cell once.
        closeAdded_ = true;
        auto before = std::move(context->OnClose);
        // Wraps the earlier callback instead of replacing it. If cell A was selected first and B
        // later, closing runs A's part and then B's. The handle is tested because the context may
        // outlive the cell.
        context->OnClose = [before = std::move(before), self = engine::Handle<LeagueUnlockedCell>(*this)] {
            if (before) before();
            if (self) self->OnClose();
        };
    }
    if (context->OnItemSelected) {
        auto call = context->OnItemSelected;  // a copy, since it may be replaced from within
        call(*this);
    }
}

void LeagueUnlockedCell::UpdatePosition(float position) {
    currentPosition_ = position;
    ListCellOf::UpdatePosition(position);
    if (animator_) {
        animator_->Play(ScrollTriggerHash, 0, position);
        // Zero speed holds the clip at the point given by the position, so scrolling moves the
        // cell and time does not.
        animator_->Speed = 0;
    }
    // Runs at each change of position, so whatever is added to UpdateUi also runs while the list
    // scrolls and has to bear repetition.
    UpdateUi();
}

// Makes one card of each kind in the same container, though a record shows just one. A cell that
// later gets another kind of record then needs only new scales and data.
void LeagueUnlockedCell::CreateCards() {
    auto& playcard = MakeCard<PlaycardCardElement>(UiResourcesHelper::LoadPlaycardBigCard(), *cardContainer_);
    playcard.SetPlaycardMode(PlaycardCardMode::Unlocked);
    playcardCardElement_ = playcard;
    carElement_ = MakeCard<CarCardElement>(UiResourcesHelper::LoadCarBigCard(), *cardContainer_);
    itemCardElement_ = MakeCard<UiItemCardElement>(UiResourcesHelper::LoadItemBigCard(), *cardContainer_);
    cardsCreated_ = true;
}

void LeagueUnlockedCell::UpdateUi() {
    if (!canUpdateUi_ || !currentData_) return;
    if (!cardsCreated_) CreateCards();
    if (!playcardCardElement_) throw NullReferenceException("UpdateUi playcardCardElement is null");
    if (!carElement_) throw NullReferenceException("UpdateUi carElement is null");
    if (!itemCardElement_) throw NullReferenceException("UpdateUi itemCardElement is null");
    ++redraws_;
    const auto& data = *currentData_;
    // Cards use activeCardScale_ when shown, while the info blocks below use a scale of 1; both
    // use zero when hidden.
    const auto scaleOf = [this](bool held) { return held ? activeCardScale_ : engine::Vec3{}; };
    playcardCardElement_->GetNode().SetLocalScale(scaleOf(data.PlaycardData != nullptr));
    carElement_->GetNode().SetLocalScale(scaleOf(data.CarData != nullptr));
    itemCardElement_->GetNode().SetLocalScale(scaleOf(data.ItemData != nullptr));
    ShowScaled(*playcardInfo_, data.PlaycardData != nullptr);
    ShowScaled(*carInfo_, data.CarData != nullptr);
    ShowScaled(*itemInfo_, data.ItemData != nullptr);

    // Filling depends on the scale as well as the data: a card that isn't exactly at
    // activeCardScale_ keeps its old content. The car and item branches follow the same rule.
    if (data.PlaycardData && playcardCardElement_->GetNode().LocalScale() == activeCardScale_) {
        playcardCardElement_->SetPlaycardData(data.PlaycardData);
        UpdatePlaycard(data.PlaycardData->PlaycardTemplate);
    }
    if (data.CarData && carElement_->GetNode().LocalScale() == activeCardScale_) {
        carElement_->SetCarData(data.CarData, true, false, false, true);
        carElement_->ChangeSelectionAvailability(true);
        carElement_->Select();
        UpdateCar(*data.CarData->CarTemplate);
    }
    if (data.ItemData && itemCardElement_->GetNode().LocalScale() == activeCardScale_) {
        itemCardElement_->SetItemTypeForInfo();
        itemCardElement_->SetOnlyIconMode();
        itemCardElement_->SetData(data.ItemData, "", "");
        UpdateItem(*data.ItemData->ItemTemplate);
        itemCardElement_->ChangeSelectionAvailability(true);
    }
}

void LeagueUnlockedCell::UpdatePlaycard(const PlaycardTemplate* playcardTemplate) {
    if (!playcardTemplate) throw ArgumentNullException("playcardTemplate");
    const AbilityTemplate* passive = nullptr;
    const AbilityTemplate* active = nullptr;
    // Takes the first visible passive ability and the first visible active one, in the template's
    // order. With a hidden passive, active A, passive P and active B, the cell shows P and A, and
    // B is left out.
    for (const AbilityTemplate& ability : playcardTemplate->Abilities) {
        if (ability.DescriptionVisibility != AbilityTemplateDescriptionVisibility::Show) continue;
        if (ability.IsPassive()) {
            if (!passive) passive = &ability;
        } else if (!active) {
            active = &ability;
        }
    }
    // A playcard may lack either kind of ability; its icon is then scaled to zero, so that a
    // picture from an earlier record doesn't stay in view.
    ShowScaled(playcardPassiveAbilityIcon_->GetNode(), passive != nullptr);
    ShowScaled(playcardAbilityIcon_->GetNode(), active != nullptr);
    if (passive) {
        playcardPassiveAbilityName_->Text = passive->AbilityName.Value();
        playcardPassiveAbilityDescription_->Text = passive->Description.Value();
        // Data may leave out an ability's icons, as every screen that shows abilities allows.
        if (passive->Icon && passive->Icon->Big) {
            ShowWhenLoaded(*playcardPassiveAbilityIcon_, UiIconHelper::LoadAsync(*passive->Icon->Big, CacheType::City))
                .Forget();
        }
    }
    if (active) {
        playcardAbilityName_->Text = active->AbilityName.Value();
        playcardAbilityDescription_->Text = active->Description.Value();
        try {
            // Thrown only to reach the handler below, which logs the template's id. The name and
            // description are already set, so a missing icon costs the picture and not the rest of
            // the cell.
            if (!active->Icon || !active->Icon->Big) throw NullReferenceException();
            ShowWhenLoaded(*playcardAbilityIcon_, UiIconHelper::LoadAsync(*active->Icon->Big, CacheType::City))
                .Forget();
        } catch (const std::exception& failure) {
            Log().Warn("playcardTemplate " + playcardTemplate->Id + " e " + failure.what());
        }
    }
    // The title is the name of the default skin's item, not a text of the playcard template
    // itself.
    cardTitle_->Text = UiPlaycardsHelper::GetDefaultSkin(*playcardTemplate).Item->DisplayName.Value();
}

void LeagueUnlockedCell::UpdateCar(const CarTemplate& carTemplate) {
    std::string description;
    // Adds a line break after each bonus, the last one included. A car without bonuses gets an
    // empty text, which also clears that of an earlier car.
    for (const AbilityTemplate& bonus : carTemplate.Bonuses) description += bonus.Description.Value() + "\n";
    carDescription_->Text = std::move(description);
    cardTitle_->Text = carTemplate.Item->DisplayName.Value();
}

void LeagueUnlockedCell::UpdateItem(const ItemTemplate& itemTemplate) {
    itemDescription_->Text = itemTemplate.Description.Value();
    cardTitle_->Text = itemTemplate.DisplayName.Value();
}

void LeagueUnlockedCell::OnCardPressed() {
    // The list sets this callback in its OnCreated; it selects the pressed cell by its data index.
    if (!Context() || !Context()->OnItemPressed) return;
    auto call = Context()->OnItemPressed;  // a copy, since it may be replaced from within
    call(*this);
}

// These three scale readers need the cards to exist, so they are for use after CreateCards.
engine::Vec3 LeagueUnlockedCell::PlaycardCardScale() const { return playcardCardElement_->GetNode().LocalScale(); }
engine::Vec3 LeagueUnlockedCell::CarCardScale() const { return carElement_->GetNode().LocalScale(); }
engine::Vec3 LeagueUnlockedCell::ItemCardScale() const { return itemCardElement_->GetNode().LocalScale(); }
engine::Vec3 LeagueUnlockedCell::InfoScale(std::string_view kind) const {
    if (kind == "playcard") return playcardInfo_->LocalScale();
    if (kind == "car") return carInfo_->LocalScale();
    // Any kind other than "playcard" and "car" gets the scale of the item block.
    return itemInfo_->LocalScale();
}
bool LeagueUnlockedCell::IsPassiveIconShown() const {
    return playcardPassiveAbilityIcon_->GetNode().LocalScale() != engine::Vec3{};
}
bool LeagueUnlockedCell::IsAbilityIconShown() const {
    return playcardAbilityIcon_->GetNode().LocalScale() != engine::Vec3{};
}

// The list

SCORVEX_COMPONENT(LeagueUnlockReelScroll, engine::RecyclingList, scroller_, scrollDuration_,
                  isCellIntevalResolitionDepended_)

void LeagueUnlockReelScroll::OnCreated() {
    RecyclingListOf::OnCreated();
    // Comes before any OnUpdate, where Widen works with the same list.
    steps_.KeepBaseInterval(*this);
    scroller_->Moved.Connect(*this, [this](float position) { UpdatePosition(position); });
    scroller_->ItemSelected.Connect(*this, [this](int index) { HandleItemSelected(index); });
    // The cells share this one object with the list, so an index or callback set on one side is
    // seen by the other.
    auto context = std::make_shared<LeagueUnlockReelContext>();
    context->OnItemPressed = [this](LeagueUnlockedCell& cell) { UpdateSelection(cell.DataIndex()); };
    // Does nothing by itself; UpdateContent calls whatever stands here for the selected cell.
    context->OnItemSelected = [](LeagueUnlockedCell&) {};
    SetContext(std::move(context));
}

void LeagueUnlockReelScroll::OnUpdate() {
    if (Context()) steps_.ReadWheel(*scroller_, Context(), scrollDuration_, 1);
    // The contents are laid out again only when Widen reports true, not on each frame.
    if (isCellIntevalResolitionDepended_ && steps_.Widen(*this)) UpdateContents();
}

void LeagueUnlockReelScroll::HandleItemSelected(std::int32_t index) {
    if (!Context()) return;
    // The choice comes from the scroller itself, so no scrolling is started here, unlike in
    // UpdateSelection.
    Context()->SetSelectedIndex(index);
    UpdateContents(true);
}

void LeagueUnlockReelScroll::UpdateData(std::shared_ptr<std::vector<LeagueUnlockRecord>> records) {
    Records = std::move(records);
    // The scroller gets its count after the records are replaced and before the cells are
    // refreshed, so that it and the cells work from the same list.
    scroller_->SetDataCount(DataCount());
    UpdateContents(true);
}

void LeagueUnlockReelScroll::UpdateSelection(std::int32_t index) {
    // An index outside the list is ignored, which lets a caller ask for 0 after setting an empty
    // list: 0 >= 0 returns here.
    if (index < 0 || index >= DataCount()) return;
    scroller_->ScrollTo(index, scrollDuration_);
    Context()->SetSelectedIndex(index);
    UpdateContents(true);
}

// Runs the chain of callbacks that cells added on being selected; if none was added and nothing
// else was set, it does nothing.
void LeagueUnlockReelScroll::OnClose() {
    if (!Context() || !Context()->OnClose) return;
    auto call = Context()->OnClose;  // a copy, since it may be replaced from within
    call();
}

}  // namespace scorvex
