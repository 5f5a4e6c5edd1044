#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/ui/widgets/cards/gang_lines.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"

namespace scorvex {

class PlaycardCardElement;

/// Stands the lines of `list` one line (its cell template's height and a gap) apart however tall the view is, the
/// current one at the top: a tall window shows more of them, and a short one the edge of the next, which tells that
/// the list goes on. Answers whether the spacing changed.
bool StandLinesFromTop(engine::RecyclingList& list);
/// The last of `count` lines that may stand at the top of `list`'s view: where they all fit, they all show from the
/// top, since a later line at the top would only leave the view empty.
float LastTopLine(const engine::RecyclingList& list, int count);

/// What the cells of one list share with the list and its host.
class ReelScrollContext {
public:
    std::int32_t SelectedIndex() const { return selectedIndex_; }
    /// Stores a new value first, then reports it.
    void SetSelectedIndex(std::int32_t value) {
        if (value == selectedIndex_) return;
        selectedIndex_ = value;
        if (OnSelectedIndexChanged) {
            auto call = OnSelectedIndexChanged;  // a copy, since it may be replaced from within
            call(value);
        }
    }

    std::function<void(std::int32_t)> OnSelectedIndexChanged;
    std::function<void()> OnClose;

private:
    std::int32_t selectedIndex_ = -1;
};

template <class TCell>
class ReelScrollContextOf : public ReelScrollContext {
public:
    std::function<void(TCell&)> OnItemPressed;
    std::function<void(TCell&)> OnItemSelected;
};

/// A row of middle playcard cards, made from one template and kept for reuse.
class PlaycardsLine final : public engine::Component {
public:
    static const RecordType& Table();

    void SetData(const std::vector<Shared<PlaycardData>>& playcards, PlaycardCardMode mode);
    void ForceUpdateCardUi() const;
    /// Hidden ones too.
    std::vector<PlaycardCardElement*> GetCards() const;

protected:
    void OnUpdate() override { Reposition(false); }

private:
    void CreateCard(const Shared<PlaycardData>& playcard, PlaycardCardMode mode);
    void HideUnused() const;
    void Reposition(bool force);

    engine::Handle<engine::Node> placeForCard_;
    std::int32_t startX_ = -680;
    std::int32_t deltaX_ = 340;
    float scaleModification_ = 0.8f;
    std::vector<engine::Handle<PlaycardCardElement>> cards_;
    std::size_t usedCount_ = 0;
    float lastResolutionAspect_ = 0;
};

class PlayCardReelCellWithLine;
using PlaycardLineContext = ReelScrollContextOf<PlayCardReelCellWithLine>;

/// One line of the gang list: a title over up to five cards.
class PlayCardReelCellWithLine final : public engine::ListCellOf<PlaycardDataReelScroll, PlaycardLineContext> {
public:
    static const RecordType& Table();

    void UpdateContent(const PlaycardDataReelScroll& record) override;
    void UpdatePosition(float position) override;

    PlaycardsLine& Line() const { return *playcardsLine_; }
    std::vector<PlaycardCardElement*> GetCards() const { return playcardsLine_->GetCards(); }
    /// False when the line holds no card.
    bool SelectFirst() const;

    /// After each new record.
    std::function<void()> OnDataSet;

private:
    engine::Handle<PlaycardsLine> playcardsLine_;
    engine::Handle<engine::Label> title_;
    engine::Handle<engine::OpacityGroup> group_;
    float lastVisibility_ = 0;
};

/// The part of the vertical lists of lines that is the same for each: the lines stand from the top, and the scroller
/// moves them one line at a time and stops at the last line that may stand at the top.
template <class TRecord, class TCell>
class LineReelScroll : public engine::RecyclingListOf<TRecord, ReelScrollContextOf<TCell>> {
    using Base = engine::RecyclingListOf<TRecord, ReelScrollContextOf<TCell>>;

public:
    /// The list is held, not copied.
    void UpdateData(std::shared_ptr<std::vector<TRecord>> records) {
        this->Records = std::move(records);
        FitScrollerToLines();
        this->UpdateContents(true);
    }
    std::int32_t Count() const { return this->DataCount(); }
    /// Runs for each cell that the list makes from then on, before the cell is first filled: a scroll or a taller
    /// view may need more cells than a load found.
    void OnCellMade(std::function<void(TCell&)> callback) { onCellMade_ = std::move(callback); }

protected:
    virtual engine::ListScroller& Scroller() const = 0;

    void OnCreated() override {
        Base::OnCreated();
        Scroller().Moved.Connect(*this,
                                 [this](float position) { this->UpdatePosition(std::min(position, LastTop())); });
    }
    void OnLateUpdate() override {
        if (StandLinesFromTop(*this)) this->UpdatePosition(std::min(this->Position(), LastTop()));
        FitScrollerToLines();
    }
    void Prepare(engine::ListCell& cell) override {
        Base::Prepare(cell);
        if (auto* line = dynamic_cast<TCell*>(&cell); line && onCellMade_) {
            auto call = onCellMade_;  // a copy, since it may be replaced from within
            call(*line);
        }
    }

private:
    float LastTop() const { return LastTopLine(*this, this->DataCount()); }
    /// The scroller ends where the list does, at the last line that may stand at the top, so that it never runs ahead
    /// of what is shown and a turn of the wheel always moves the lines by one.
    void FitScrollerToLines() { Scroller().SetDataCount(this->DataCount() == 0 ? 0 : static_cast<int>(LastTop()) + 1); }

    std::function<void(TCell&)> onCellMade_;
};

/// The vertical list of playcard lines.
class PlaycardReelWithLineScroll final : public LineReelScroll<PlaycardDataReelScroll, PlayCardReelCellWithLine> {
public:
    static const RecordType& Table();

    void UpdateSelection(std::int32_t index, bool quickMode);
    const PlaycardDataReelScroll& GetDataByIndex(std::int32_t index) const { return Records->at(index); }
    /// Cells in view, in the order of their entries.
    std::vector<PlayCardReelCellWithLine*> VisibleCells() const;

    void OnSelectedIndexChanged(std::function<void(std::int32_t)> callback) {
        onSelectedIndexChanged_ = std::move(callback);
    }
    void OnSelected(std::function<void(PlayCardReelCellWithLine&)> callback) { onSelectedCell_ = std::move(callback); }

protected:
    void OnCreated() override;
    engine::ListScroller& Scroller() const override { return *scroller_; }

private:
    /// The scroller names the entry that it heads for, by a drag, the wheel or a call.
    void HandleItemSelected(std::int32_t index);

    engine::Handle<engine::ListScroller> scroller_;
    float scrollDuration_ = 0.4f;
    std::function<void(std::int32_t)> onSelectedIndexChanged_;
    std::function<void(PlayCardReelCellWithLine&)> onSelectedCell_;
};

}  // namespace scorvex
