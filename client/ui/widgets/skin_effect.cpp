/*
 * Connects the effect named by a playcard skin to the picture that displays it. The render type
 * selects one of two paths in the skin's data, the path is checked, and the loaded object is
 * handed to the shared renderer together with a callback. Each way through first ends the
 * receiver's earlier subscription for that type.
 */
#include "client/ui/widgets/skin_effect.h"

#include "base/text.h"
#include "client/net/logging/game_log.h"
#include "client/ui/resources/resources.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {

// "cards/fire" passes, while "/cards", "cards/../fire" and a path with a colon do not. Backslashes
// are turned into slashes before the split, so they cannot hide a ".." part.
bool IsUiAssetKey(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\' || Contains(path, ":")) return false;
    for (const auto& part : Split(Replace(path, "\\", "/"), '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

void ShowSkinEffect(RenderType type, const engine::Owner& receiver, engine::Image* effect, const PlaycardSkinSet* set,
                    std::string_view who) {
    auto& renderer = RenderTextureCameraHelper::Instance();
    // The callback can run long after this call, so it holds a handle and tests it each time. Its
    // `auto` parameter lets it also take a plain `nullptr`, which switches the picture off.
    const auto show = [effect = engine::OptionalHandle<engine::Image>(effect)](const auto& texture) {
        if (!effect) return;
        effect->SetEnabled(texture != nullptr);
        effect->Texture = texture;
    };
    const bool big = type == RenderType::ValentineBigCard;
    // A missing set, a missing prefab and an empty path all lead to the same branch below.
    const auto* prefab = set ? set->EffectPrefab.Get() : nullptr;
    const Text* path = prefab ? (big ? &prefab->BigPath : &prefab->MediumPath) : nullptr;
    if (!path || IsNullOrEmpty(*path)) {
        renderer.UnSubscribe(type, receiver);
        show(nullptr);
        return;
    }
    if (!IsUiAssetKey(**path)) {
        // The path comes from game data: only a key inside the interface's assets is loaded.
        GameLogManager::Default()
            .GetLogger(std::string(who), LogGroup::Resources)
            .Error(std::string(who) + " : the skin effect path is not an asset key: " + **path);
        renderer.UnSubscribe(type, receiver);
        show(nullptr);
        return;
    }
    auto& rendered =
        big ? UiResourcesHelper::LoadSkinCardEffectBig(**path) : UiResourcesHelper::LoadSkinCardEffectMiddle(**path);
    // One callback a receiver: a newer skin replaces the older one's.
    renderer.UnSubscribe(type, receiver);
    renderer.SubscribeOnRenderTexture(type, &rendered, receiver, show);
}

}  // namespace scorvex
