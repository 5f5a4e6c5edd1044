/*
 * Keeps the progress of a long operation, which only grows and stops at 1, and starts a timer once
 * it gets there.
 */
#include "client/core/loading/progress_data.h"

namespace scorvex {

ProgressData::ProgressData(std::string title, bool isLinear)
    : ProgressData(std::move(title), ProgressTextType::None, isLinear) {}

ProgressData::ProgressData(std::string title, scorvex::ProgressTextType type, bool isLinear)
    : Title(std::move(title)), ProgressTextType(type), IsLinear(isLinear) {}

ProgressData::ProgressData(std::string title, scorvex::ProgressTextType type,
                           Shared<scorvex::WebRequestProgress> webRequestProgress, bool isLinear)
    : ProgressData(std::move(title), type, isLinear) {
    RequireNotNull(webRequestProgress, "webRequestProgress");
    WebRequestProgress = std::move(webRequestProgress);
}

void ProgressData::SetProgress(float value) {
    if (value > progress_) progress_ = std::min(value, 1.0f);
    // The clamp above stores exactly 1, so the equality holds: after 0.9, a value of 1.2 gives 1
    // and starts the seven seconds. The check for a promise keeps later calls from starting them
    // again.
    if (progress_ == 1 && !TimeOutPromise) TimeOutPromise = Promise<>::Delayed(TimeSpan::FromSeconds(TimeOutInSeconds));
}

std::string ProgressData::ToString() const {
    return Format("ProgressType:{0}, Title:{1}, Progress:{2}, IsLinear {3}, SizeInMegabytes:{4}", ProgressTextType,
                  Title, progress_, IsLinear, SizeInMegabytes);
}

}  // namespace scorvex
