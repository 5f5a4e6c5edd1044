#pragma once

#include <string_view>

/// What kind of build this is. Wherever the game tells platforms apart, ours goes the way of a phone.
namespace scorvex::Platform {

inline constexpr bool IsiOS = false;
inline constexpr bool IsAndroid = true;
inline constexpr bool IsiOSDevice = false;
inline constexpr bool IsAndroidDevice = true;
inline constexpr bool IsWebGL = false;
inline constexpr bool IsWebGLBrowser = false;
inline constexpr bool IsEditor = false;
inline constexpr std::string_view CurrentPlatform = "android";

inline constexpr bool IsMobile = IsAndroid || IsiOS;
inline constexpr bool IsMobileDevice = IsAndroidDevice || IsiOSDevice;

}  // namespace scorvex::Platform
