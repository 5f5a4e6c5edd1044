#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/enums.h"
#include "base/shared.h"
#include "client/net/async/promise.h"

namespace scorvex {

class WebRequestProgress;

enum class ProgressTextType : std::int32_t { None, Megabytes, Percents };
SCORVEX_ENUM(ProgressTextType, None, Megabytes, Percents)

/// How far a long operation has come. The operation and the loading screen share it.
class ProgressData {
public:
    static constexpr int TimeOutInSeconds = 7;

    ProgressData(std::string title, bool isLinear);
    ProgressData(std::string title, scorvex::ProgressTextType type, bool isLinear);
    ProgressData(std::string title, scorvex::ProgressTextType type,
                 Shared<scorvex::WebRequestProgress> webRequestProgress, bool isLinear);

    /// From 0 to 1.
    float Progress() const { return progress_; }
    /// It never goes back.
    void SetProgress(float value);
    std::string ToString() const;

    /// For logs only.
    const std::string Title;
    const scorvex::ProgressTextType ProgressTextType;
    /// Whether the bar shows the progress exactly, or only follows it in its own time.
    const bool IsLinear;
    std::int32_t SizeInMegabytes = 0;
    /// Completes `TimeOutInSeconds` after the progress has reached 1.
    std::optional<Promise<>> TimeOutPromise;
    /// Where the bar reads the progress from, if it is there.
    Shared<scorvex::WebRequestProgress> WebRequestProgress;

private:
    float progress_ = 0;
};

}  // namespace scorvex
