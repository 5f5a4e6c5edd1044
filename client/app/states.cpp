#include "client/app/application.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/screens/hub/hub_registration.h"

namespace scorvex {

UiStateTable RegisterStates() {
    UiStateTable states;
    RegisterHubStates(states);
    return states;
}

}  // namespace scorvex
