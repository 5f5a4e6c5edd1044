#pragma once

#include "shared/world/service_provider.h"
#include "shared/world/strategy/battle_helper.h"
#include "shared/world/strategy/buff_helper.h"
#include "shared/world/strategy/campaign_helper.h"
#include "shared/world/strategy/daily_quests_helper.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/league_helper.h"
#include "shared/world/strategy/player_helper.h"
#include "shared/world/strategy/processes_helper.h"
#include "shared/world/strategy/raid_helper.h"
#include "shared/world/strategy/shop_helper.h"

namespace scorvex {

/// The helpers through which rules read and change a player's world. They reach one another through the provider.
class StrategyHelpers final : public IServiceProvider {
    const IServiceProvider& serviceProvider_;

public:
    explicit StrategyHelpers(const IServiceProvider& serviceProvider) : serviceProvider_(serviceProvider) {}

    /// Passes the question on to the provider.
    bool GetService(ServiceRequest& request) const override { return serviceProvider_.GetService(request); }

    /// Offers the set, each helper and the player's `EventsTracker`, on behalf of the world's provider.
    bool OfferHelpers(ServiceRequest& request);

    PlayerHelper Player{serviceProvider_};
    ShopHelper Shop{serviceProvider_};
    ProcessesHelper Processes{serviceProvider_};
    ItemsHelper Items{serviceProvider_};
    LeagueHelper Leagues{serviceProvider_};
    DailyQuestsHelper DailyQuests{serviceProvider_};
    CampaignHelper Campaigns{serviceProvider_};
    DroneHelper Drone{serviceProvider_};
    BattleHelper Battle{serviceProvider_};
    scorvex::BuffHelper BuffHelper{serviceProvider_};
    scorvex::RaidHelper RaidHelper{serviceProvider_};
    scorvex::PlaycardTrainingHelper PlaycardTrainingHelper{serviceProvider_};
};

}  // namespace scorvex
