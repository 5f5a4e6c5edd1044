#include "client/app/application.h"
#include "client/ui/framework/state_machine.h"

namespace scorvex {

UiStateTable RegisterStates() {
    UiStateTable states;
    return states;
}

}  // namespace scorvex
