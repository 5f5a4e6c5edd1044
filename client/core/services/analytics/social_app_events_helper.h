#pragma once

#include <string>

#include "base/date_time.h"
#include "engine/scene/component.h"

namespace scorvex {

class GameData;

/// Reports activations and a few marketing events to the social network; a component of the start-up object.
/// In a test build only activations and the feed share go out.
class SocialAppEventsHelper final : public engine::Component {
public:
    /// The first that was created, or null.
    static SocialAppEventsHelper* Instance();

    void ActivateApp();
    /// An empty name is only logged.
    void SendCustomEvent(const std::string& eventName);

    void PromoBuy(const std::string& lotId);
    void LevelUp(int level);
    void GangLevelUpped(int gangLevel);
    void LocationUnlocked(const std::string& locationTemplateId);
    void FirstPvpFinished();
    void FirstPvEFinished();
    void TrackInAppPurchase(const std::string& currency, const std::string& revenue);
    void MadePurchase();
    void FinishedTutorial();
    /// Reports a player who has come back within the first three days of the account.
    void ReLaunch(DateTime created, DateTime current);
    /// Posts the game's link to the player's feed.
    void SharePressed(const GameData& gameData);

private:
    void OnCreated() override;
    void OnPause(bool paused) override;
    void SendMilestone(const char* customEvent, const char* standardEvent);
};

}  // namespace scorvex
