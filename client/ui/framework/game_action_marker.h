#pragma once

#include <functional>
#include <string>

#include "client/ui/framework/canvas_element.h"

namespace scorvex {

/// Marks a control as the place where the player performs a game action, so that the tutorial can point at it.
class UiGameAction final : public UiCanvasElement {
public:
    static const RecordType& Table();

    const std::string& GameActionTypeName() const { return gameActionTypeName_; }

    /// Says which parameter text the control stands for. Each replaces the other.
    void SetCheckString(std::string checkString);
    void SubscribeCheckFunction(std::function<bool(std::string_view)> function);
    bool CheckStateParameter(std::string_view parameterString) const;

private:
    void OnCanvasInitialized() override;

    std::string gameActionTypeName_ = "None";
    std::string checkValue_;
    std::function<bool(std::string_view)> checkFunction_;
};

/// The marker on a node or below it, active or not. Fails when there is none.
UiGameAction& GetUiGameAction(const engine::Node& node);
UiGameAction& GetUiGameAction(const engine::Component& component);

}  // namespace scorvex
