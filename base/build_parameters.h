#pragma once

#include <string_view>

#include "base/date_time.h"

namespace scorvex {

/// The identity of this build. The values are set in cmake/build_parameters.cmake.
class BuildParameters {
public:
    BuildParameters() = delete;

    /// Such as "1.2.0".
    static const std::string_view ApplicationVersion;
    /// 32 hex digits that name the rules. The client refuses a server whose code hash differs.
    static const std::string_view CodeHash;
    /// The branch that was built, such as "refs/heads/main".
    static const std::string_view CodeOrigin;
    /// 40 hex digits.
    static const std::string_view CommitHash;
    static const bool IsTestBuild;

    /// The last part of `CodeOrigin`, such as "main".
    static std::string_view Branch() { return CodeOrigin.substr(CodeOrigin.rfind('/') + 1); }
    /// In UTC.
    static DateTime BuildTime();
};

}  // namespace scorvex
