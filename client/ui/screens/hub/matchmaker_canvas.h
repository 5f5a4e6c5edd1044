#pragma once

#include "base/reactive.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

/// The hub's call to battle. The state that shows it decides what a press does.
class UiMatchmakerCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    /// Nothing is being looked for: the button is ready.
    void SetIdleView();

    ReactiveCommand<> BattleButton;

private:
    engine::Handle<engine::Button> battleButton_;
};

}  // namespace scorvex
