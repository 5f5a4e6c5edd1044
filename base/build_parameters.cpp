/*
 * Fixes the identity of the build from macros given at compile time, so a new value shows only
 * after this is compiled again.
 */
#include "base/build_parameters.h"

namespace scorvex {

constinit const std::string_view BuildParameters::ApplicationVersion = SCORVEX_VERSION;
const std::string_view BuildParameters::CodeHash = SCORVEX_CODE_HASH;
constinit const std::string_view BuildParameters::CodeOrigin = SCORVEX_CODE_ORIGIN;
constinit const std::string_view BuildParameters::CommitHash = SCORVEX_COMMIT_HASH;
constinit const bool BuildParameters::IsTestBuild = SCORVEX_IS_TEST_BUILD;

// Parses on each call; a text that is no date throws `FormatException`.
DateTime BuildParameters::BuildTime() { return DateTime::Parse(SCORVEX_BUILD_TIME); }

}  // namespace scorvex
