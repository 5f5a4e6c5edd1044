/*
 * Gives two analytics services a common set of game events. A caller uses a `Track...` or
 * `Raid...` method, which fixes the event's name and fills a map with the keys in `names_`. The
 * map then goes to `OtherEvents`, which each derived tracker implements with its own conditions
 * for sending. Nothing is stored or queued here.
 */
#pragma once

#include <string>

#include "base/value.h"

namespace scorvex {

/// The events that the product and the mobile analytics service both get, each under its own parameter names.
class EventTracker {
public:
    /// The services' stored data relies on every one of these spellings.
    struct ParameterNames {
        const char* MapId;
        const char* TurnsNumber;
        const char* MissionId;
        const char* ItemId;
        const char* ItemType;
        const char* PlaycardTemplateId;
        const char* TutorialAttempts;
    };

    /// Sends any event, unless this is a test build.
    virtual void OtherEvents(const std::string& eventName, const ValueMap& data = {}) = 0;
    // Left to the derived class: the mobile tracker turns it into an ordinary event, while the
    // product tracker uses a separate revenue call of its service.
    virtual void TrackRevenue(const std::string& productId, float price) = 0;

    void TrackPvpEnd(const std::string& mapId, int turnsNumber, const std::string& result);
    void TrackSingleEnd(const std::string& missionId, int playTime, const std::string& result);
    void TrackHardReceived(const std::string& source, int amount) { TrackReceived("hard_received", source, amount); }
    void TrackSoftReceived(const std::string& source, int amount) { TrackReceived("soft_received", source, amount); }
    void TrackHardSpent(const std::string& itemId, const std::string& itemType, int amount) {
        TrackSpent("hard_spent", itemId, itemType, amount);
    }
    void TrackSoftSpent(const std::string& itemId, const std::string& itemType, int amount) {
        TrackSpent("soft_spent", itemId, itemType, amount);
    }
    void TrackPlaycardUnlocked(const std::string& playcardTemplateId);
    void SendTutorialStep(const std::string& tutorialStep, int attempts);
    void RaidStart(const std::string& raidType, const std::string& locationId) {
        TrackRaid("RaidStart", raidType, locationId);
    }
    void RaidCompleted(const std::string& raidType, const std::string& locationId) {
        TrackRaid("RaidCompleted", raidType, locationId);
    }

protected:
    explicit EventTracker(const ParameterNames& names) : names_(names) {}
    // Protected and not virtual, so a tracker cannot be deleted through a pointer to this base.
    ~EventTracker() = default;

    // Protected rather than private because the mobile tracker adds raid events of its own through
    // it.
    void TrackRaid(const char* eventName, const std::string& raidType, const std::string& locationId);

private:
    void TrackReceived(const char* eventName, const std::string& source, int amount);
    void TrackSpent(const char* eventName, const std::string& itemId, const std::string& itemType, int amount);

    // The struct is copied but the texts are not, so they must outlive the tracker, as string
    // literals do.
    ParameterNames names_;
};

}  // namespace scorvex
