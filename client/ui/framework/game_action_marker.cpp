/*
 * Registers each marker with the game actions under its type name once its canvas is initialized,
 * then answers whether a given parameter text is the one its control stands for.
 */
#include "client/ui/framework/game_action_marker.h"

#include "client/core/core_service.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(UiGameAction, UiCanvasElement, gameActionTypeName_)

void UiGameAction::OnCanvasInitialized() { CoreService().GameActions.RegisterGameAction(gameActionTypeName_, this); }

void UiGameAction::SetCheckString(std::string checkString) {
    // Dropping the function keeps a single test in force, even when the new string is empty.
    checkFunction_ = nullptr;
    checkValue_ = std::move(checkString);
}

void UiGameAction::SubscribeCheckFunction(std::function<bool(std::string_view)> function) {
    checkValue_.clear();
    checkFunction_ = std::move(function);
}

bool UiGameAction::CheckStateParameter(std::string_view parameterString) const {
    // The string is compared first, then the function is asked; with neither set, no text matches.
    if (!checkValue_.empty()) return checkValue_ == parameterString;
    return checkFunction_ && checkFunction_(parameterString);
}

UiGameAction& GetUiGameAction(const engine::Node& node) {
    if (auto* marker = node.GetComponentInChildren<UiGameAction>(engine::Search::IncludeInactive)) return *marker;
    throw InvalidOperationException("UiGameAction must be added on " + node.Name() + " or its children");
}

UiGameAction& GetUiGameAction(const engine::Component& component) { return GetUiGameAction(component.GetNode()); }

}  // namespace scorvex
