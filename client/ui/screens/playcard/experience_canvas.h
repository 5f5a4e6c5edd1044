#pragma once

#include <optional>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/pool.h"

namespace scorvex {

class PlaycardExperienceElement;

/// The playcards that have gained cards, a row each with the cards before and after.
class UiPlaycardExperienceReceivedCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;

    std::size_t ShownCount() const { return pool_ ? pool_->ActiveElementsCount() : 0; }

private:
    engine::Handle<PlaycardExperienceElement> playcardExperienceElement_;
    std::optional<UiPool<PlaycardExperienceElement>> pool_;
};

}  // namespace scorvex
