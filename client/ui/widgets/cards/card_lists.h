#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/gang_lines.h"
#include "client/ui/widgets/cards/reel_scroll.h"
#include "engine/animation/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/recycling_list.h"

// Lists that glide from card to card: playcards, cars and the full-screen pictures of a skin. Each marks its current
// entry, steps with the mouse wheel, and tells its host which entry is current.
namespace scorvex {

class CarCardElement;
class PlaycardCardElement;
struct CarData;

struct CarDataReelScroll {
    Shared<scorvex::CarData> CarData;
};

struct SkinsFullScreenReelScrollData {
    PictureRef SpriteToSet;
};

/// What the lists of cards share: a wheel step at a time, and on some, cells that stand further apart on a wide
/// screen.
class CardReelSteps {
public:
    /// The spacing of a widening list for a screen of that shape: the base at 4:3, half as much again per unit of
    /// shape away from it, within 1:1 and 1.8:1.
    static float WidenedInterval(float base, float aspect);

    /// Reads the wheel once a frame. Up steps back, down forward from the entry current by then, over twice the list's
    /// scroll time, after the end of `frameEnds` frames; while a step is pending, the wheel is not read.
    void ReadWheel(engine::ListScroller& scroller, std::shared_ptr<const ReelScrollContext> context,
                   float scrollDuration, int frameEnds);
    /// Spaces the list's cells by `interval(base, aspect)` for the screen's shape, held within `minAspect` and
    /// `maxAspect`, once that shape differs from the last one by a hundredth; answers whether it did.
    bool SpaceForScreen(engine::RecyclingList& list, float minAspect, float maxAspect, float (*interval)(float, float));
    /// The same for a widening list.
    bool Widen(engine::RecyclingList& list) { return SpaceForScreen(list, 1.0f, 1.8f, &WidenedInterval); }
    void KeepBaseInterval(const engine::RecyclingList& list) { baseIntervalValue_ = list.CellInterval; }
    bool AlreadyMovingToCard() const { return alreadyMovingToCard_; }

private:
    engine::Task<> Step(engine::ListScroller& scroller, std::weak_ptr<const ReelScrollContext> context,
                        std::int32_t direction, float seconds, int frameEnds);

    bool alreadyMovingToCard_ = false;
    float baseIntervalValue_ = 0;
    float lastAspectRationUsed_ = 0;
    engine::Task<> step_;
};

/// A cell that shows its place in the view by its "scroll" animation, when its template has one.
template <class TRecord, class TContext>
class CardReelCell : public engine::ListCellOf<TRecord, TContext> {
public:
    void UpdatePosition(float position) override {
        engine::ListCellOf<TRecord, TContext>::UpdatePosition(position);
        currentPosition_ = position;
        isPlaced_ = true;
        if (auto* animation = animation_.Get()) {
            // Held still at the moment that stands for the place, so that its own updates keep it there.
            animation->Speed = 0;
            animation->Play("scroll", 0, position);
        }
    }
    float CurrentPosition() const { return currentPosition_; }

protected:
    /// An animation starts over when its node is shown again, so the cell takes its place in the view back.
    void OnEnabled() override {
        engine::ListCellOf<TRecord, TContext>::OnEnabled();
        if (isPlaced_) UpdatePosition(currentPosition_);
    }

    /// A press on `button` is a press on the cell, for its list to select it.
    template <class TCell>
    void PressWith(engine::Button& button, TCell& cell) {
        button.Clicked.Connect(cell, [&cell] {
            const auto& context = cell.Context();
            if (!context || !context->OnItemPressed) return;
            auto call = context->OnItemPressed;  // a copy, since it may be replaced from within
            call(cell);
        });
    }

    /// Tells the list's host that `cell`, the current entry's, has been filled.
    template <class TCell>
    static void ReportSelected(TCell& cell) {
        const auto& context = cell.Context();
        if (!context || !context->OnItemSelected) return;
        auto call = context->OnItemSelected;  // a copy, since it may be replaced from within
        call(cell);
    }

    /// Set with the layout, in each cell's table.
    engine::OptionalHandle<engine::Animator> animation_;

private:
    float currentPosition_ = 0;
    bool isPlaced_ = false;
};

/// The part of the lists of cards that is the same for each: records, selection, callbacks, wheel and spacing.
template <class TRecord, class TCell>
class CardReelScroll : public engine::RecyclingListOf<TRecord, ReelScrollContextOf<TCell>> {
    using Base = engine::RecyclingListOf<TRecord, ReelScrollContextOf<TCell>>;

public:
    /// The list is held, not copied.
    void UpdateData(std::shared_ptr<std::vector<TRecord>> records) {
        this->Records = std::move(records);
        Scroller().SetDataCount(Count());
        this->UpdateContents(true);
    }
    /// Sets the selection, then goes there at once with `force`, else over the scroll time.
    void UpdateSelection(std::int32_t index, bool force) {
        if (index < 0 || index >= Count()) return;
        this->Context()->SetSelectedIndex(index);
        if (force) {
            Scroller().JumpTo(index);
        } else {
            Scroller().ScrollTo(index, ScrollDuration());
        }
        this->UpdateContents(true);
    }
    void JumpTo(std::int32_t index) {
        if (index >= 0 && index < Count()) Scroller().JumpTo(index);
    }
    const TRecord& GetDataByIndex(std::int32_t index) const { return this->Records->at(index); }
    std::int32_t Count() const { return this->DataCount(); }
    std::int32_t SelectedIndex() const { return this->Context() ? this->Context()->SelectedIndex() : -1; }
    bool IsDragging() const { return Scroller().IsDragging(); }

    void OnSelectedIndexChanged(std::function<void(std::int32_t)> callback) {
        onSelectedIndexChanged_ = std::move(callback);
    }
    void OnSelected(std::function<void(TCell&)> callback) { onSelectedCell_ = std::move(callback); }

    /// Whether the cells stand further apart on a wide screen; set with the layout of a list that may.
    bool IsCellIntevalResolitionDepended = false;

protected:
    engine::ListScroller& Scroller() const { return *scroller_; }
    float ScrollDuration() const { return scrollDuration_; }
    bool WidensWithScreen() const { return IsCellIntevalResolitionDepended; }
    /// Whether a move of the view fills every cell again.
    virtual bool FillsOnEveryMove() const { return false; }
    /// The frame ends that a wheel step waits for before it moves.
    virtual int WheelFrameEnds() const { return 1; }
    virtual void OnCardPressed(TCell& cell) { UpdateSelection(cell.DataIndex(), false); }

    void OnCreated() override {
        Base::OnCreated();
        Scroller().Moved.Connect(*this, [this](float position) { this->UpdatePosition(position, FillsOnEveryMove()); });
        Scroller().ItemSelected.Connect(*this, [this](int index) { HandleItemSelected(index); });
        if (WidensWithScreen()) {
            steps_.KeepBaseInterval(*this);
            steps_.Widen(*this);
        }
        auto context = std::make_shared<ReelScrollContextOf<TCell>>();
        context->OnItemPressed = [this](TCell& cell) { OnCardPressed(cell); };
        context->OnItemSelected = [this](TCell& cell) { OnCardSelected(cell); };
        context->OnSelectedIndexChanged = [this](std::int32_t index) {
            if (!onSelectedIndexChanged_) return;
            auto call = onSelectedIndexChanged_;  // a copy, since it may be replaced from within
            call(index);
        };
        this->SetContext(std::move(context));
        // Lays out no cell yet, but puts away the template, so that a list without records shows nothing.
        this->UpdateContents();
    }

    void OnUpdate() override {
        if (this->Context()) steps_.ReadWheel(Scroller(), this->Context(), ScrollDuration(), WheelFrameEnds());
        if (WidensWithScreen() && steps_.Widen(*this)) this->UpdateContents();
    }

private:
    void OnCardSelected(TCell& cell) {
        if (!onSelectedCell_) return;
        auto call = onSelectedCell_;  // a copy, since it may be replaced from within
        call(cell);
    }
    /// The scroller names the entry that it heads for, by a drag, the wheel or a call.
    void HandleItemSelected(std::int32_t index) {
        if (!this->Context()) return;
        this->Context()->SetSelectedIndex(index);
        this->UpdateContents(true);
    }

protected:
    /// Set with the layout, in each list's table.
    engine::Handle<engine::ListScroller> scroller_;
    float scrollDuration_ = 0.4f;

private:
    CardReelSteps steps_;
    std::function<void(std::int32_t)> onSelectedIndexChanged_;
    std::function<void(TCell&)> onSelectedCell_;
};

// Playcards

class PlayCardReelCell;
using PlaycardReelContext = ReelScrollContextOf<PlayCardReelCell>;

/// One playcard card of a list. Its card is drawn again when it comes into view or fades out of it.
class PlayCardReelCell final : public CardReelCell<PlaycardDataReelScroll, PlaycardReelContext> {
public:
    static const RecordType& Table();
    static constexpr float AlphaCheckValue = 0.1f;

    void UpdateContent(const PlaycardDataReelScroll& record) override;
    void UpdatePosition(float position) override;
    PlaycardCardElement& GetCard() const { return *card_; }

protected:
    void OnCreated() override;

private:
    engine::Handle<PlaycardCardElement> card_;
    engine::Handle<engine::Button> pressButton_;
    engine::Handle<engine::OpacityGroup> group_;
    float lastVisibility_ = 0;
};

class PlaycardReelScroll final : public CardReelScroll<PlaycardDataReelScroll, PlayCardReelCell> {
public:
    static const RecordType& Table();
};

// Cars

class CarCardReelCell;
using CarCardReelContext = ReelScrollContextOf<CarCardReelCell>;

/// One car card of a list, always in its blue glow.
class CarCardReelCell final : public CardReelCell<CarDataReelScroll, CarCardReelContext> {
public:
    static const RecordType& Table();

    void UpdateContent(const CarDataReelScroll& record) override;
    CarCardElement& GetCard() const { return *card_; }

protected:
    void OnCreated() override;

private:
    engine::Handle<CarCardElement> card_;
    engine::Handle<engine::Button> pressButton_;
};

class CarCardReelScroll final : public CardReelScroll<CarDataReelScroll, CarCardReelCell> {
public:
    static const RecordType& Table();

protected:
    bool FillsOnEveryMove() const override { return true; }
};

// The full-screen pictures of a skin

class SkinFullScreenReelCell;
using SkinsFullScreenReelContext = ReelScrollContextOf<SkinFullScreenReelCell>;

class SkinFullScreenReelCell final : public CardReelCell<SkinsFullScreenReelScrollData, SkinsFullScreenReelContext> {
public:
    static const RecordType& Table();

    void UpdateContent(const SkinsFullScreenReelScrollData& record) override;
    engine::Image& Picture() const { return *picture_; }

private:
    engine::Handle<engine::Image> picture_;
};

class SkinsFullScreenReelScroll final : public CardReelScroll<SkinsFullScreenReelScrollData, SkinFullScreenReelCell> {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
