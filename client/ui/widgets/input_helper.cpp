/*
 * Polls the keys once per Update. A released back key does one thing at most: a tutorial block
 * swallows it, else an open tooltip is closed, else the screen state machine moves back. The
 * modifier flags are kept between frames and change only on press and release events.
 */
#include "client/ui/widgets/input_helper.h"

#include "client/core/ui_layer.h"
#include "client/core/ui_service.h"
#include "client/net/logging/game_log.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/popups/popup_helper.h"
#include "engine/ui/input.h"

namespace scorvex {

using engine::Input;
using engine::Key;

namespace {

ILog& Log() { return GameLogManager::Default().GetLogger<InputHelper>(LogGroup::GameHelpers); }

void Follow(bool& isHeld, Key left, Key right) {
    const auto& input = Input::Current();
    if (input.WasPressed(left) || input.WasPressed(right)) isHeld = true;
    if (input.WasReleased(left) || input.WasReleased(right)) isHeld = false;
}

}  // namespace

// Reads the multi-touch setting as it stands at construction, so the helper must be built before a
// screen changes it.
InputHelper::InputHelper(scorvex::UiService& uiService)
    : UiHelper(uiService), BaseMultiTouchEnable(Input::Current().MultiTouch) {}

void InputHelper::Update() {
    if (Input::Current().WasReleased(Key::Back)) {
        if (UiService.Layer.IsBlockedByTutorial()) {
            Log().Debug("Can't move back because TutorialUi.IsBlocked");
            return;
        }
        if (PopUpBlob::IsOpened()) {
            UiService.UiHelper<UiPopUpHelper>().ClosePopUp();
            Log().Debug("PopUpBlob closed");
            return;
        }
        UiService.UiStateMachine->MoveBack();
    }
    Follow(Alt, Key::LeftAlt, Key::RightAlt);
    Follow(Ctrl, Key::LeftControl, Key::RightControl);
    Follow(Shift, Key::LeftShift, Key::RightShift);
}

}  // namespace scorvex
