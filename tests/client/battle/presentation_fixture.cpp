#include "tests/client/battle/presentation_fixture.h"

namespace scorvex::test {

SCORVEX_COMPONENT(StandInWeapon, IWeapon)
SCORVEX_COMPONENT(StandInStuff, IDynamicObject)
SCORVEX_COMPONENT(StandInFighter, ICharacter)
SCORVEX_COMPONENT(ShotRelay, engine::Component)

}  // namespace scorvex::test
