#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/pool.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class PlaycardData;
class PlaycardExperienceElement;

/// The playcards that have gained cards, a row each with the cards before and after.
class UiPlaycardExperienceReceivedCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    /// After a battle: the entries of its reward whose keys are playcard templates, in the reward's order.
    void ShowExperience(const ItemsWithQuantity& reward);
    /// Shows the same entries again, their texts in the new language.
    void UpdateLocalization() override;

    std::size_t ShownCount() const { return pool_ ? pool_->ActiveElementsCount() : 0; }

private:
    void Fill(const ItemsWithQuantity& items, bool playcardsOnly);
    void AddPlaycardExp(const PlaycardData& data, std::int32_t exp);

    engine::Handle<PlaycardExperienceElement> playcardExperienceElement_;
    std::optional<UiPool<PlaycardExperienceElement>> pool_;
    std::optional<std::pair<ItemsWithQuantity, bool>> shown_;  ///< what the last fill listed
};

}  // namespace scorvex
