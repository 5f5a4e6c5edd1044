/*
 * Lists playcards with the cards they have gained, in rows reused from a pool. Both ways in, the
 * experience state and ShowExperience after a battle, end in Fill, which remembers its input so
 * that UpdateLocalization can run it again. Initialize must come first, since it creates the pool.
 */
#include "client/screens/playcard/experience_canvas.h"

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

SCORVEX_COMPONENT(UiPlaycardExperienceReceivedCanvas, UiCanvas, playcardExperienceElement_)

void UiPlaycardExperienceReceivedCanvas::Initialize() {
    UiCanvas::Initialize();
    pool_.emplace(*playcardExperienceElement_, false);
}

void UiPlaycardExperienceReceivedCanvas::EnterToState(UiState& state) {
    auto* experience = state.As<UiPlaycardExpState>();
    if (!experience) return;
    const auto& items = experience->ItemsWithQuantity();
    if (!items) throw InvalidOperationException("The experience window is entered without its ItemsWithQuantity.");
    // Nothing is filtered out here: an entry without a playcard is logged and passed over.
    Fill(*items, false);
}

void UiPlaycardExperienceReceivedCanvas::ShowExperience(const ItemsWithQuantity& reward) { Fill(reward, true); }

void UiPlaycardExperienceReceivedCanvas::UpdateLocalization() {
    if (shown_) Fill(shown_->first, shown_->second);
}

void UiPlaycardExperienceReceivedCanvas::Fill(const ItemsWithQuantity& items, bool playcardsOnly) {
    // On a language change, items refers to shown_->first itself. The braces copy it into a
    // temporary before the assignment, so the loop below still reads the same entries.
    shown_ = {items, playcardsOnly};
    auto& pool = Dereference(pool_);
    pool.ResetEnumerator();
    const auto& cards = Dereference(CoreService().ItemsCache).PlaycardCardsData;
    for (const auto& [playcardId, gained] : items) {
        // A battle's reward holds the score and the goods too, which have screens of their own.
        if (playcardsOnly && !GameData().HasPlaycardTemplate(playcardId)) continue;
        const auto* playcard = cards.Find(playcardId);
        // Covers both a key that is not there and an entry that holds nothing; the remaining
        // entries still get their rows.
        if (!playcard || !*playcard) {
            Log().Warn("No playcard " + playcardId + " to show its experience");
            continue;
        }
        AddPlaycardExp(**playcard, gained);
    }
    // Puts away rows left from a longer fill: after five rows and then two, three remain for this
    // call.
    pool.DisableAllNext();
}

void UiPlaycardExperienceReceivedCanvas::AddPlaycardExp(const PlaycardData& data, std::int32_t exp) {
    Dereference(pool_).GetNextElement().SetData(data, exp, CoreService());
}

}  // namespace scorvex
