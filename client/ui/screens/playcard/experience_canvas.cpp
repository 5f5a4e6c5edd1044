/*
 * Fills one pooled row for each known playcard in the state's list whenever the canvas is entered.
 * The pool is rewound first and its unused rows are disabled last, so a shorter list leaves no
 * rows of the previous one showing.
 */
#include "client/ui/screens/playcard/experience_canvas.h"

#include "client/core/core_service.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/screens/playcard/playcard_states.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(UiPlaycardExperienceReceivedCanvas, UiCanvas, playcardExperienceElement_)

void UiPlaycardExperienceReceivedCanvas::Initialize() {
    UiCanvas::Initialize();
    pool_.emplace(*playcardExperienceElement_, false);
}

void UiPlaycardExperienceReceivedCanvas::EnterToState(UiState& state) {
    auto* experience = state.As<UiPlaycardExpState>();
    if (!experience) return;
    auto& pool = Dereference(pool_);
    pool.ResetEnumerator();
    if (const auto& items = experience->ItemsWithQuantity()) {
        const auto& cards = Dereference(CoreService().ItemsCache).PlaycardCardsData;
        for (const auto& [playcardId, gained] : *items) {
            // Find returns a pointer to the cached entry, which can itself be null, so both are
            // tested. A playcard skipped here takes no row from the pool.
            const auto* playcard = cards.Find(playcardId);
            if (!playcard || !*playcard) {
                Log().Warn("No playcard " + playcardId + " to show its experience");
                continue;
            }
            pool.GetNextElement().SetData(**playcard, gained, CoreService());
        }
    }
    pool.DisableAllNext();
}

}  // namespace scorvex
