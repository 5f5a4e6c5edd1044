#pragma once

#include <string>
#include <string_view>

#include "client/net/async/promise.h"
#include "engine/assets/picture.h"

namespace scorvex {
class GameData;
}

/// The game's pages on the web, and pictures from there.
namespace scorvex::UrlUtils {

extern const std::string_view SupportEmail;
inline constexpr std::string_view GameLandingUrl = "https://scorvex.example/";
inline constexpr std::string_view AndroidStoreUrl = "https://scorvex.example/download";
inline constexpr std::string_view IosStoreUrl = "https://scorvex.example/download/ios";
inline constexpr std::string_view PrivacyPolicyUrl = "https://scorvex.example/privacy";

/// The folders of the offer and update pictures on the content-delivery server. Each ends in "/".
std::string PromoResourcesUrl();
std::string UpdatesResourcesUrl();

void OpenUrl(std::string_view url);
void OpenTerms();
std::string_view GetStoreUrl();
/// The game's group in the social service that the player uses.
std::string GetSocialGroupUrl(const GameData& gameData);

/// Downloads and decodes a picture. Every failure comes through the promise.
Promise<engine::AssetRef<engine::Picture>> LoadTexture(std::string url);

}  // namespace scorvex::UrlUtils
