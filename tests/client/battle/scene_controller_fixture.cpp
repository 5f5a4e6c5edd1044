/*
 * Registers PlayFigure as a component based on Character, once for the tests sharing the header.
 */
#include "tests/client/battle/scene_controller_fixture.h"

namespace scorvex::test {

SCORVEX_COMPONENT(PlayFigure, Character)

}  // namespace scorvex::test
