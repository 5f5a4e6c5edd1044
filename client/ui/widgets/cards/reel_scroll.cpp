/*
 * Lays out a vertical list of card lines and fills the lines with playcards. Two free functions
 * turn the cell's height into the list's relative spacing and find how far it can scroll. Each
 * cell passes its record to a PlaycardsLine, which reuses its cards from one record to the next.
 * The list hands its cells a shared context, through which a press on a cell comes back to
 * UpdateSelection() and selection news goes out to the host's callbacks.
 */
#include "client/ui/widgets/cards/reel_scroll.h"

#include <algorithm>
#include <cmath>

#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "engine/ui/screen.h"

namespace scorvex {

// Lines from the top

namespace {

// Without a template the result is 1, which keeps the division in LastTopLine() valid.
float LineHeight(const engine::RecyclingList& list) {
    constexpr float Gap = 16;
    return list.CellTemplate ? engine::Box::Of(list.CellTemplate->GetNode()).SizeDelta.Y + Gap : 1;
}

}  // namespace

// Spacing is a fraction of the container: a cell of 184 plus the gap makes 200, which in a room of
// 800 gives an interval of 0.25 and an offset of 0.125. The result is true only when a value
// changed, so false also covers a container that has no height yet.
bool StandLinesFromTop(engine::RecyclingList& list) {
    const float room = engine::Box::Of(list.CellContainer ? *list.CellContainer : list.GetNode()).Size().Y;
    if (room <= 0 || !list.CellTemplate) return false;
    const float interval = LineHeight(list) / room;
    const float offset = interval / 2;
    if (interval == list.CellInterval && offset == list.CellOffset) return false;
    list.CellInterval = interval;
    list.CellOffset = offset;
    return true;
}

float LastTopLine(const engine::RecyclingList& list, int count) {
    const float view = engine::Box::Of(list.GetNode()).Size().Y;
    // At least one line counts as fitting, even in a view lower than a line. A view of 500 with
    // lines of 200 fits 2, so 10 lines give 8 as the last top line, and a single line gives 0.
    const int fitting = std::max(1, static_cast<int>(std::floor(view / LineHeight(list))));
    return static_cast<float>(std::max(0, count - fitting));
}

// A line of cards

SCORVEX_COMPONENT(PlaycardsLine, engine::Component, placeForCard_, startX_, deltaX_, scaleModification_)

void PlaycardsLine::SetData(const std::vector<Shared<PlaycardData>>& playcards, PlaycardCardMode mode) {
    // Cards are reused by position: after a record of five, a record of three rebinds the first
    // three and hides the other two.
    usedCount_ = 0;
    for (const auto& playcard : playcards) CreateCard(playcard, mode);
    HideUnused();
}

void PlaycardsLine::CreateCard(const Shared<PlaycardData>& playcard, PlaycardCardMode mode) {
    PlaycardCardElement* card = nullptr;
    if (usedCount_ < cards_.size()) {
        card = cards_[usedCount_].Get();
        card->GetNode().SetActive(true);
    } else {
        const auto pattern = UiResourcesHelper::LoadPlaycardMiddleCard();
        if (!pattern) throw NullReferenceException("CreateItemCard: LoadUtility failed ");
        auto& node = engine::Instantiate(*pattern, placeForCard_.Get());
        card = node.GetComponent<PlaycardCardElement>();
        if (!card) throw NullReferenceException("CreateItemCard: LoadCard failed to find UiItemCardElement ");
        auto& box = engine::Box::Of(node);
        box.AnchorMin = box.AnchorMax = {0.5f, 0.5f};
        // The size is read before the card is added, so it is the new card's index. With a start
        // of -400 and a step of 200, the third card stands at 0.
        box.Position = {static_cast<float>(startX_ + static_cast<std::int32_t>(cards_.size()) * deltaX_), 30};
        node.SetLocalScale({scaleModification_, scaleModification_, scaleModification_});
        node.GetOrAddComponent<engine::OpacityGroup>();
        cards_.emplace_back(*card);
    }
    ++usedCount_;
    card->SetPlaycardMode(mode);
    card->SetPlaycardData(playcard);
    // Forced, because a new card was placed with the plain step and the unchanged screen ratio
    // would otherwise skip the spreading.
    Reposition(true);
}

void PlaycardsLine::HideUnused() const {
    for (std::size_t i = usedCount_; i < cards_.size(); ++i) cards_[i]->GetNode().SetActive(false);
}

void PlaycardsLine::Reposition(bool force) {
    const auto& screen = engine::Screen::Current();
    // Whole numbers on purpose: only a screen twice as wide as tall spreads the cards.
    const auto ratio = static_cast<float>(screen.Width / std::max(screen.Height, 1));
    if (!force && std::abs(ratio - lastResolutionAspect_) < 0.01f) return;
    lastResolutionAspect_ = ratio;
    const bool wide = ratio >= 2;
    // At a ratio of 2 the scale is 1.25 and the shift 125. With a start of -400 and a step of 200,
    // the first two cards stand at -525 and -275, so the step has grown to 250.
    const float scale = wide ? ratio / 1.6f : 1.0f;
    const float shift = wide ? scale * 100 : 0.0f;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        engine::Box::Of(cards_[i]->GetNode()).Position = {
            static_cast<float>(startX_) - shift + scale * static_cast<float>(i) * static_cast<float>(deltaX_), 30};
    }
}

void PlaycardsLine::ForceUpdateCardUi() const {
    for (const auto& card : cards_) card->UpdateUi();
}

// Includes the cards hidden by HideUnused(), so callers have to check for active ones as
// SelectFirst() does.
std::vector<PlaycardCardElement*> PlaycardsLine::GetCards() const {
    std::vector<PlaycardCardElement*> cards;
    for (const auto& card : cards_) cards.push_back(card.Get());
    return cards;
}

// A cell

SCORVEX_COMPONENT(PlayCardReelCellWithLine, engine::ListCell, playcardsLine_, title_, group_)

void PlayCardReelCellWithLine::UpdateContent(const PlaycardDataReelScroll& record) {
    if (!Context()) return;
    title_->Text = record.Title;
    playcardsLine_->SetData(record.DataList, record.CardMode);
    // Called after the line is filled, so a listener already finds the new cards in place.
    if (OnDataSet) {
        auto call = OnDataSet;  // a copy, since it may be replaced from within
        call();
    }
}

void PlayCardReelCellWithLine::UpdatePosition(float position) {
    ListCellOf::UpdatePosition(position);
    const float alpha = group_->Alpha;
    // Only crossing zero counts: going from 0 to 0.4 updates the cards, while going on to 0.7 does
    // not, which spares them an update at every step of a scroll.
    if ((lastVisibility_ <= 0) != (alpha <= 0)) {
        lastVisibility_ = alpha;
        playcardsLine_->ForceUpdateCardUi();
    }
}

bool PlayCardReelCellWithLine::SelectFirst() const {
    for (auto* card : GetCards()) {
        if (!card->GetNode().IsActive()) continue;
        card->Select();
        return true;
    }
    return false;
}

// The list

SCORVEX_COMPONENT(PlaycardReelWithLineScroll, engine::RecyclingList, scroller_, scrollDuration_)

void PlaycardReelWithLineScroll::OnCreated() {
    LineReelScroll::OnCreated();
    scroller_->ItemSelected.Connect(*this, [this](int index) { HandleItemSelected(index); });
    auto context = std::make_shared<PlaycardLineContext>();
    context->OnItemPressed = [this](PlayCardReelCellWithLine& cell) { UpdateSelection(cell.DataIndex(), false); };
    context->OnItemSelected = [this](PlayCardReelCellWithLine& cell) {
        // The callback is looked up when the event comes, so a host may set or replace it after
        // the list was created.
        if (onSelectedCell_) {
            auto call = onSelectedCell_;  // a copy, since it may be replaced from within
            call(cell);
        }
    };
    context->OnSelectedIndexChanged = [this](std::int32_t index) {
        if (onSelectedIndexChanged_) {
            auto call = onSelectedIndexChanged_;  // a copy, since it may be replaced from within
            call(index);
        }
    };
    SetContext(std::move(context));
}

// Moves the selection without scrolling, unlike UpdateSelection(), as it answers the scroller's
// own report of an item.
void PlaycardReelWithLineScroll::HandleItemSelected(std::int32_t index) {
    if (!Context()) return;
    Context()->SetSelectedIndex(index);
    UpdateContents(true);
}

void PlaycardReelWithLineScroll::UpdateSelection(std::int32_t index, bool quickMode) {
    // An empty list has a count of 0, so every index is refused there.
    if (index < 0 || index >= DataCount()) return;
    scroller_->ScrollTo(index, quickMode ? 0 : scrollDuration_);
    Context()->SetSelectedIndex(index);
    UpdateContents(true);
}

std::vector<PlayCardReelCellWithLine*> PlaycardReelWithLineScroll::VisibleCells() const {
    std::vector<PlayCardReelCellWithLine*> cells;
    for (auto* cell : Cells()) {
        auto* line = dynamic_cast<PlayCardReelCellWithLine*>(cell);
        if (line && cell->GetNode().IsActive() && cell->DataIndex() >= 0) cells.push_back(line);
    }
    // Recycled cells need not be kept in the order of their data, so they are sorted by index to
    // give the lines in list order.
    std::ranges::sort(cells, {}, [](const PlayCardReelCellWithLine* cell) { return cell->DataIndex(); });
    return cells;
}

}  // namespace scorvex
