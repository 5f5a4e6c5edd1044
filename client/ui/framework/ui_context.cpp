/*
 * Resolves each shortcut of `UiContext` by a chain of calls that starts at the core service, so
 * the services, the world and the state machine behind it must exist before the call.
 */
#include "client/ui/framework/ui_context.h"

#include "base/class_name.h"
#include "client/core/core_service.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/game_data.h"

namespace scorvex {

std::string detail::PointeeName(const std::type_info& pointerType) {
    // A pointer's type is asked for because the class may be incomplete; dropping the star turns
    // `UiBankState*` into the name that `UiState::Name` gives.
    return std::string(TrimEnd(ClassName(pointerType), "*"));
}

const GameData& UiContext::GameData() const { return CoreService().GameData(); }
LocalizationStringsGetter UiContext::Localization() const { return GameData().LocalizationStrings(); }
GameWorld& UiContext::GameWorld() const { return *StrategyGameService().GameWorld; }
StrategyGameService& UiContext::StrategyGameService() const { return CoreService().StrategyGameService; }

UiService& UiContext::UiService() const { return CoreService().UiService; }
UiStateMachine& UiContext::StateMachine() const { return *UiService().UiStateMachine; }
StateParameters& UiContext::StateParameters() const { return StateMachine().Parameters; }
UiCanvasHelper& UiContext::UiCanvasHelper() const { return *UiService().UiCanvasHelper; }

}  // namespace scorvex
