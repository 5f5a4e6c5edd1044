/*
 * Enters the reward states in the state table and the components of their screens in the engine's
 * registry. The two calls are separate because they fill different tables: a new reward screen
 * needs its state added in the first and its canvas and widget types in the second.
 */
#include "client/screens/rewards/rewards_registration.h"

#include "client/screens/leagues/league_reward_canvas.h"
#include "client/screens/rewards/car_reward_canvas.h"
#include "client/screens/rewards/common_reward.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/screens/rewards/reward_states.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/widgets/reward_items.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

void RegisterRewardStates(UiStateTable& states) {
    states.Add<UiRewardState>();
    states.Add<UiCarRewardState>();
    states.Add<UiLeagueRewardState>();
}

void RegisterRewardComponents(engine::ComponentRegistry& registry) {
    registry.Add<UiSkipCanvas, UiRewardReceivedCanvas, UiCarRewardCanvas, UiCarRewardStateControl, UiBuyCarAnimator,
                 CarPicture, UiBuyCarAnimation, RewardItemElement, UiRewardItemElement, UiObjectMultiActivator,
                 UiScalerComponent, UiLeagueReward, UiCommonReward>();
}

}  // namespace scorvex
