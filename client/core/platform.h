#pragma once

#include <string_view>

#include "engine/ui/screen.h"

/// What kind of build this is. Wherever the game tells platforms apart, ours goes the way of a phone.
namespace scorvex::Platform {

inline constexpr bool IsProductionBuild = true;
inline constexpr bool IsAssetBundles = true;
inline constexpr bool IsiOS = false;
inline constexpr bool IsAndroid = true;
inline constexpr std::string_view CurrentPlatform = "android";
inline constexpr bool IsEditorMac = false;
inline constexpr bool IsiOSDevice = false;
inline constexpr bool IsAndroidDevice = true;
/// The bundles come in an expansion file, beside the program.
inline constexpr bool IsAndroidObb = true;

inline constexpr bool IsWebGL = false;
inline constexpr bool IsWebGLBrowser = false;
inline constexpr bool IsWebGL_FaceBook = false;
inline constexpr bool IsWebGL_AllQuorin = false;
inline constexpr bool IsWebGL_GamesQuorin = false;
inline constexpr bool IsWebGL_Quorin = false;
inline constexpr bool IsWebGL_Tessary = false;
inline constexpr bool IsWebGL_Ostel = false;
inline constexpr bool IsWebGL_VK = false;
inline constexpr bool IsWebGL_OK = false;
inline constexpr bool IsFaceBookGameRoom = false;
inline constexpr bool IsEditor = false;

inline constexpr bool IsMobile = IsAndroid || IsiOS;
inline constexpr bool IsMobileDevice = IsAndroidDevice || IsiOSDevice;

/// Whether a notch or a rounded corner takes room on the left.
inline bool IsNotchDisplay() { return engine::Screen::Current().SafeArea().Min.X > 0; }

}  // namespace scorvex::Platform

namespace scorvex::Keys {

/// The game's package id in the store.
inline constexpr std::string_view AndroidBundleName = "example.scorvex.game";

}  // namespace scorvex::Keys
