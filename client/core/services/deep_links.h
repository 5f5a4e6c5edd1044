#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enums.h"
#include "base/reactive.h"
#include "engine/core/engine.h"
#include "engine/core/signal.h"
#include "engine/tasks/task.h"

namespace scorvex {

/// How sure the service is that a link was meant for this device.
enum class LinkMatchStrength { NoMatch, Weak, Strong, Perfect };
SCORVEX_ENUM(LinkMatchStrength, NoMatch, Weak, Strong, Perfect)

struct ReceivedDeepLink {
    std::string Url;
    LinkMatchStrength MatchStrength = LinkMatchStrength::Perfect;
};

/// A link into the game, and where it leads on a device that lacks the game.
struct DeepLinkDescription {
    struct Application {
        std::string PackageName;
        std::string MinimumVersion;
        std::string FallbackUrl;
    };

    std::string Link;
    std::string Domain;
    Application Ios;
    Application Android;
};

struct ShortDeepLink {
    std::string Url;
    std::vector<std::string> Warnings;
};

/// The engine service through which a platform delivers and shortens links, on the main thread. As it stands it is
/// ready at once and talks to nobody.
class DeepLinks {
public:
    static constexpr std::string_view BaseAddress = "https://scorvex.example/open";
    static constexpr std::string_view Domain = "https://links.scorvex.example";

    static DeepLinks& Current() { return engine::Engine::Current().Service<DeepLinks>(); }

    ReactiveProperty<bool> IsReady{true};
    engine::Signal<const ReceivedDeepLink&> LinkReceived;

    /// Asks for a link with a path that cannot be guessed.
    std::function<engine::Task<ShortDeepLink>(const DeepLinkDescription&)> GetShortLinkAsync =
        [](const DeepLinkDescription& description) {
            return engine::CompletedTask(ShortDeepLink{description.Link, {"There is no service to shorten links."}});
        };
};

}  // namespace scorvex
