#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/helpers/league_helper.h"
#include "client/ui/widgets/cards/card_lists.h"
#include "client/ui/widgets/cards/reel_scroll.h"
#include "engine/animation/animator.h"
#include "engine/math/vector.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"

namespace scorvex {

struct CarTemplate;
struct ItemTemplate;
struct PlaycardTemplate;
class CarCardElement;
class PlaycardCardElement;
class UiItemCardElement;

/// The list holds each record once; a cell tells a new record from the one it shows by this address.
using LeagueUnlockRecord = std::shared_ptr<const LeagueUnlockData>;

class LeagueUnlockedCell;
using LeagueUnlockReelContext = ReelScrollContextOf<LeagueUnlockedCell>;

/// One thing that a new league unlocks, as a big card with its title and what it does.
class LeagueUnlockedCell final : public engine::ListCellOf<LeagueUnlockRecord, LeagueUnlockReelContext> {
public:
    static const RecordType& Table();

    void UpdateContent(const LeagueUnlockRecord& itemData) override;
    void UpdatePosition(float position) override;

    void UpdateUi();
    void CreateCards();
    void UpdatePlaycard(const PlaycardTemplate* playcardTemplate);
    void UpdateCar(const CarTemplate& carTemplate);
    void UpdateItem(const ItemTemplate& itemTemplate);
    void UpdateTitle(std::string value) { cardTitle_->Text = std::move(value); }
    /// Stops the redraws until another record comes.
    void OnClose() {
        canUpdateUi_ = false;
        ++closes_;
    }
    void OnCardPressed();

    const LeagueUnlockRecord& CurrentData() const { return currentData_; }
    const std::string& Title() const { return cardTitle_->Text; }
    const std::string& CarDescription() const { return carDescription_->Text; }
    /// How many times the cell has drawn its record.
    std::int32_t Redraws() const { return redraws_; }
    /// How many times the list's close has reached the cell.
    std::int32_t Closes() const { return closes_; }
    engine::Vec3 PlaycardCardScale() const;
    engine::Vec3 CarCardScale() const;
    engine::Vec3 ItemCardScale() const;
    engine::Vec3 InfoScale(std::string_view kind) const;
    bool IsPassiveIconShown() const;
    bool IsAbilityIconShown() const;

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;

private:
    engine::OptionalHandle<engine::Animator> animator_;
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Node> cardContainer_;
    engine::Handle<engine::Node> carInfo_;
    engine::Handle<engine::Node> itemInfo_;
    engine::Handle<engine::Node> playcardInfo_;
    engine::Handle<engine::Label> cardTitle_;
    engine::Handle<engine::Label> carDescription_;
    engine::Handle<engine::Label> playcardPassiveAbilityName_;
    engine::Handle<engine::Label> playcardPassiveAbilityDescription_;
    engine::Handle<engine::Label> playcardAbilityName_;
    engine::Handle<engine::Label> playcardAbilityDescription_;
    engine::Handle<engine::Image> playcardPassiveAbilityIcon_;
    engine::Handle<engine::Image> playcardAbilityIcon_;
    engine::Handle<engine::Label> itemDescription_;

    engine::Handle<PlaycardCardElement> playcardCardElement_;
    engine::Handle<CarCardElement> carElement_;
    engine::Handle<UiItemCardElement> itemCardElement_;
    float currentPosition_ = 0;
    LeagueUnlockRecord currentData_;
    engine::Vec3 activeCardScale_{1, 1, 1};
    bool canUpdateUi_ = false;
    bool cardsCreated_ = false;
    /// Whether this cell's `OnClose` is in the context's, which it joins once however often it is selected.
    bool closeAdded_ = false;
    std::int32_t redraws_ = 0;
    std::int32_t closes_ = 0;
};

/// The horizontal list of what a league unlocks; its spacing widens with the screen.
class LeagueUnlockReelScroll final : public engine::RecyclingListOf<LeagueUnlockRecord, LeagueUnlockReelContext> {
public:
    static const RecordType& Table();

    /// The list is held, not copied.
    void UpdateData(std::shared_ptr<std::vector<LeagueUnlockRecord>> records);
    void UpdateSelection(std::int32_t index);
    const LeagueUnlockRecord& GetDataByIndex(std::int32_t index) const { return Records->at(index); }
    std::int32_t SelectedIndex() const { return Context() ? Context()->SelectedIndex() : -1; }
    /// Ends the redraws of the cells that were selected.
    void OnClose();
    /// The spacing for a screen of that shape, as the widening lists of cards have it: wider apart on screens further
    /// from 4:3.
    static float IntervalFor(float baseInterval, float aspect) {
        return CardReelSteps::WidenedInterval(baseInterval, aspect);
    }

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    void HandleItemSelected(std::int32_t index);

    engine::Handle<engine::ListScroller> scroller_;
    float scrollDuration_ = 0.4f;
    bool isCellIntevalResolitionDepended_ = true;
    CardReelSteps steps_;
};

}  // namespace scorvex
