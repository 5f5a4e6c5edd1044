#pragma once

#include <string>
#include <vector>

#include "base/shared.h"
#include "client/ui/framework/screen_modes.h"
#include "client/ui/framework/state_parameter.h"
#include "shared/data/model/point.h"
#include "shared/data/schema/schema_list.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

class ItemsWithQuantity;
class PlaycardData;
class SquadData;
struct BattleCompletedEvent;
struct CommandExecutedEvent;
struct ItemData;
struct ProcessComponent;
struct UiSeasonFinishedEvent;

namespace api {
struct BattleInitializationEvent;
struct PendingRewardInfo;
}  // namespace api

/// The values that states and canvases hand to each other; state_parameters.def lists them. A move writes its
/// target's silently, and nothing ever resets them.
class StateParameters {
public:
    StateParameters();

    /// The `TypeName` of every parameter, in order.
    static std::vector<std::string> TypeNames();
    /// Null for an unknown name.
    const IUiStateParameter* Find(std::string_view typeName) const;

    /// Announces every parameter on the bus, now and whenever it is set with notification.
    void SubscribeAll();

private:
    std::vector<IUiStateParameter*> all_;
    SubscriptionBag announcements_;

public:
#define SCORVEX_PARAMETER(member, Value, Codec) UiStateParameter<Value> member;
#include "client/ui/framework/state_parameters.def"
#undef SCORVEX_PARAMETER
};

}  // namespace scorvex
