#pragma once

#include <optional>
#include <string_view>

namespace scorvex::engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Hold,  ///< Stays at the start until the very end.
};

/// Maps time in 0..1 to progress, which starts at 0, ends at 1 and may overshoot in between.
float Evaluate(Ease ease, float time);
/// By its name, ignoring case.
std::optional<Ease> FindEase(std::string_view name);

}  // namespace scorvex::engine
