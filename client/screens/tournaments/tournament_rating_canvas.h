/*
 * Declares the canvas that shows a player's rating row between its neighbours, with three rows
 * that share one filling routine. The public row updaters choose a Row and pass it to UpdatePanel,
 * which reaches the matching controls through PanelOf. The rating copy, its direction and the
 * current state are kept between calls, so EnterToState must run before UpdateUi has anything to
 * show.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/helpers/tournament_helper.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class UiTournamentRatingState;

/// After a battle in a tournament: whether the player went up or down in the group, and the player's row between its
/// neighbours, each with the prize of its place.
class UiTournamentRatingCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    // Rewriting the title is enough: the rows hold names and numbers, not localized text.
    void UpdateLocalization() override { UpdateTitle(); }

    void UpdateUi();
    void OnClosePressed();

    // The three rows; a position below zero hides the row.
    void UpdateTopPanel(bool isMine, std::int32_t pos) { UpdatePanel(Top, isMine, pos); }
    // isMine affects the colours alone; pos decides whose data is shown.
    void UpdateMidPanel(bool isMine, std::int32_t pos) { UpdatePanel(Mid, isMine, pos); }
    void UpdateBottomPanel(bool isMine, std::int32_t pos) { UpdatePanel(Bottom, isMine, pos); }

    // A reference to the label's own text, so it changes with the next UpdateTitle.
    const std::string& Title() const { return title_->Text; }

private:
    enum Row : std::size_t { Top, Mid, Bottom };
    // A view of one row's controls, made of references into the canvas. It owns nothing and must
    // not outlive the canvas.
    struct Panel {
        engine::Node& Object;
        engine::Label& Pos;
        engine::Label& Nick;
        engine::Label& RewardValue;
        engine::Image& RewardIcon;
        const std::vector<engine::Handle<engine::Graphic>>& Backgrounds;
    };

    Panel PanelOf(Row row) const;
    void UpdatePanelsState();
    void UpdateTitle();
    void UpdatePanelsValues();
    void UpdatePanel(Row row, bool isMine, std::int32_t pos);

    engine::Handle<engine::Button> closeButton_;
    engine::Handle<engine::Node> top_;
    engine::Handle<engine::Node> mid_;
    engine::Handle<engine::Node> bottom_;
    engine::Handle<engine::Label> topPos_;
    engine::Handle<engine::Label> midPos_;
    engine::Handle<engine::Label> bottomPos_;
    engine::Handle<engine::Label> topNick_;
    engine::Handle<engine::Label> midNick_;
    engine::Handle<engine::Label> bottomNick_;
    engine::Handle<engine::Label> topRewardValue_;
    engine::Handle<engine::Label> midRewardValue_;
    engine::Handle<engine::Label> bottomRewardValue_;
    engine::Handle<engine::Image> topRewardIcon_;
    engine::Handle<engine::Image> midRewardIcon_;
    engine::Handle<engine::Image> bottomRewardIcon_;
    engine::Handle<engine::Label> title_;
    std::vector<engine::Handle<engine::Graphic>> topImagesBackGround_;
    std::vector<engine::Handle<engine::Graphic>> midImagesBackGround_;
    std::vector<engine::Handle<engine::Graphic>> bottomImagesBackGround_;

    /// Sorted by rank once shown.
    std::vector<api::TournamentRatingInfo> ratings_;
    // Kept after entry so that a language change can choose the same title again.
    bool ratingIsUp_ = false;
    // Not owned. Null until the first EnterToState, and until then OnClosePressed does nothing but
    // log.
    UiTournamentRatingState* tournamentRatingState_ = nullptr;
};

}  // namespace scorvex
