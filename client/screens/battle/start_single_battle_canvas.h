#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

struct CampaignMission;

/// The call to battle of a campaign mission. Its button shows only for a squad that can go: four fighters of the
/// player's own, each once, and a car of the player's own. A press waits for the connection, refuses busy fighters
/// and starts the mission.
class UiStartSingleBattleCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    /// Takes the mission and the squad of the campaign's preparation.
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    /// Template ids in the order of the places; an empty one for an empty place.
    void SetData(const CampaignMission* missionTemplate, std::vector<std::string> playCards, std::string carId);
    void Reset();
    void UpdateUi();
    /// What the squad lacks, as the last check found it, in the language of the moment.
    std::string MissingParts() const;

    bool MissionCheck() const { return singleMissionTemplate_ != nullptr; }
    bool CarCheck();
    bool PlayCardsCheck();
    /// The item id of the player's first playcard of that template; 0 for none.
    std::int32_t PlayCardAvailabilityCheck(std::string_view playCardTemplateId) const;
    bool HaveOccupiedPlaycards() const;

    /// What a press does: a start, unless one is under way already.
    void StartPressed();
    /// Waits for the connection and the server's confirmation of every command, then starts the mission.
    engine::Task<> StartSingleBattlePressed();
    /// Drops a start that is still waiting, as when the screen is left.
    void StopStart();
    bool IsStarting() const { return run_.IsPending(); }

    bool IsButtonShown() const { return battleButton_->GetNode().IsActiveSelf(); }
    /// What the squad lacks before it can go; empty when it can.
    std::string MissingText() const { return missingLabel_->GetNode().IsActive() ? missingLabel_->Text : ""; }
    engine::Button& BattleButton() const { return *battleButton_; }
    const std::vector<std::int32_t>& PlayCardsSet() const { return playCardsSet_; }
    std::int32_t CarSet() const { return carSet_; }

private:
    engine::Handle<engine::Button> battleButton_;
    engine::Handle<engine::Label> buttonText_;
    engine::Handle<engine::Label> missingLabel_;
    bool lacksFighters_ = false;
    bool lacksCar_ = false;

    const CampaignMission* singleMissionTemplate_ = nullptr;
    std::vector<std::string> playCardsSetId_;
    std::vector<std::int32_t> playCardsSet_;
    std::string carSetId_;
    std::int32_t carSet_ = 0;
    engine::Task<> run_;
};

}  // namespace scorvex
