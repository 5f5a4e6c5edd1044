#pragma once

#include <optional>
#include <string>

#include "base/shared.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/labels.h"
#include "client/ui/widgets/pool.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct League;
struct UiSeasonFinishedEvent;

/// The end of a season: the place the player reached in the league, the league's case and what it may hold, and the
/// button that takes the reward. Once the season's reward has reached the world, the city goes back to the hub.
class UiLeagueReward final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void UpdateLocalization() override;

    void GetLeagueReward();
    void SetCase();
    void SetPlayerPos(std::int32_t n);
    /// The place in the league's tier and division, as the player reads it; empty for a league of no known tier.
    std::string GetLeagueName(std::int32_t n) const;
    void Reset();

    const League* CurrentLeague() const { return currentLeague_; }
    const std::vector<UiIconLabel*> Drops() const { return rewardItemsPool_->Elements(); }

private:
    engine::Task<> ShowAfterThisFrame();

    engine::Handle<UiIconLabel> rewardItem_;
    engine::Handle<engine::Label> leauguePlace_;
    engine::Handle<engine::Label> leaugueCaseTitle_;
    engine::Handle<engine::Button> button_;
    engine::OptionalHandle<engine::Image> caseIcon_;
    engine::Handle<engine::Node> character_;

    std::optional<UiPool<UiIconLabel>> rewardItemsPool_;
    const League* currentLeague_ = nullptr;
    Shared<UiSeasonFinishedEvent> seasonFinishedEvent_;
};

}  // namespace scorvex
