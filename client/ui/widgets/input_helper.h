#pragma once

#include "client/core/ui_helper.h"

namespace scorvex {

/// Turns the back key into closing the tooltip or going back, and follows the modifier keys.
class InputHelper final : public UiHelper {
public:
    explicit InputHelper(scorvex::UiService& uiService);

    /// Each frame while the client is connected.
    void Update();

    bool Alt = false;
    bool Ctrl = false;
    bool Shift = false;
    /// What screens that change the setting put back.
    const bool BaseMultiTouchEnable;
};

}  // namespace scorvex
