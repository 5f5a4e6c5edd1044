/*
 * Builds the parameter map of each shared event and hands it to the virtual `OtherEvents`, so the
 * derived tracker decides whether and how it goes out. Keys taken from `names_` differ between the
 * services, while literal keys such as "result" or "amount" are the same for both.
 */
#include "client/core/services/analytics/event_tracker.h"

namespace scorvex {

void EventTracker::TrackPvpEnd(const std::string& mapId, int turnsNumber, const std::string& result) {
    OtherEvents("pvp_end", {{names_.MapId, mapId}, {names_.TurnsNumber, turnsNumber}, {"result", result}});
}

void EventTracker::TrackSingleEnd(const std::string& missionId, int playTime, const std::string& result) {
    OtherEvents("campaign_end", {{names_.MissionId, missionId}, {"playTime", playTime}, {"result", result}});
}

void EventTracker::TrackPlaycardUnlocked(const std::string& playcardTemplateId) {
    OtherEvents("hero_unlocked", {{names_.PlaycardTemplateId, playcardTemplateId}});
}

void EventTracker::SendTutorialStep(const std::string& tutorialStep, int attempts) {
    // The step itself is the event's name, so each distinct step becomes an event of its own.
    OtherEvents(tutorialStep, {{names_.TutorialAttempts, attempts}});
}

void EventTracker::TrackRaid(const char* eventName, const std::string& raidType, const std::string& locationId) {
    OtherEvents(eventName, {{"raid_type_id", raidType}, {"locationId", locationId}});
}

void EventTracker::TrackReceived(const char* eventName, const std::string& source, int amount) {
    OtherEvents(eventName, {{"source", source}, {"amount", amount}});
}

void EventTracker::TrackSpent(const char* eventName, const std::string& itemId, const std::string& itemType,
                              int amount) {
    // The product service gets these as `item_Id` and `item_type`, the mobile one as `itemId` and
    // `itemType`.
    OtherEvents(eventName, {{names_.ItemId, itemId}, {names_.ItemType, itemType}, {"amount", amount}});
}

}  // namespace scorvex
