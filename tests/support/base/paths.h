#pragma once

#include <string>

namespace scorvex::test {

/// The path of something in the checkout.
std::string SourcePath(const std::string& relative);

/// The path of something in the build folder.
std::string BuildPath(const std::string& relative);

}  // namespace scorvex::test
