#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class ItemsWithQuantity;
struct League;

/// After a battle: the league score it won or lost, on a bar from the player's league to the next.
class UiScoreReceivedCanvas final : public UiCanvas {
public:
    /// The width of a full bar.
    static constexpr float MaxWidth = 1072.0f;

    static const RecordType& Table();

    /// What the battle's reward brings; the battle's reward state enters with its reward.
    void EnterWithReward(const ItemsWithQuantity& reward);
    /// Names the leagues again in the new language.
    void UpdateLocalization() override;

    const League* GetNextLeagueByScore(const std::string& currentLeagueId) const;
    void UpdateCurrentLeague(const League* league);
    void UpdateNextLeague(const League* league);
    void UpdateProgress(float neededScore, float scoreDiff);
    void UpdateDiff(float value);
    /// The transparent picture for a league of no known id.
    static PictureRef GetLeagueSpiteById(const std::string& leagueName);
    static std::string LeagueIconPath(const std::string& leagueName);

    // What it shows, for tests.
    float CurrentWidth() const { return currentProgressRect_->SizeDelta.X; }
    float AddWidth() const { return addProgressRect_->SizeDelta.X; }
    float SubWidth() const { return subProgressRect_->SizeDelta.X; }
    const std::string& ProgressText() const { return progressLabel_->Text; }
    bool IsNextLeagueShown() const { return rightLeagueContainer_->IsActiveSelf(); }
    const std::string& CurrentLeagueName() const { return leftLeagueHeadLabel_->Text; }

private:
    engine::Handle<engine::Image> leftLeagueHeadIcon_;
    engine::Handle<engine::Image> rightLeagueHeadIcon_;
    engine::Handle<engine::Node> rightLeagueContainer_;
    engine::Handle<engine::Label> leftLeagueHeadLabel_;
    engine::Handle<engine::Label> rightLeagueHeadLabel_;
    engine::Handle<engine::Label> progressLabel_;
    engine::Handle<engine::Box> currentProgressRect_;
    engine::Handle<engine::Box> addProgressRect_;
    engine::Handle<engine::Box> subProgressRect_;
    engine::Handle<engine::Node> addValueContainer_;
    engine::Handle<engine::Node> subValueContainer_;
    engine::Handle<engine::Label> addValueLabel_;
    engine::Handle<engine::Label> subValueLabel_;

    float scoreDiff_ = 0;
    float scoreCurrent_ = std::numeric_limits<float>::infinity();
};

}  // namespace scorvex
