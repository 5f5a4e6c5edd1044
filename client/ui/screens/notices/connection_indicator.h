#pragma once

#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

/// Lies above every screen, with the windows that tell why the game cannot go on.
class UiConnectionIndicator final : public UiCanvas {
public:
    void UpdateVisibility() {}
    void AskPermissionWindow(std::function<void(bool)> result) { result(true); }
    void NoInternetConnection(bool /*force*/) {}
    void NoConnectionToServer() {}
    void ShowMaintenanceWindow() {}
    void ShowObbWindowProblems(std::string /*title*/, std::string /*description*/, std::string /*buttonText*/,
                               bool /*showButton*/, std::function<void()> /*buttonPressed*/) {}
    void CloseObbProblems() {}
};

}  // namespace scorvex
