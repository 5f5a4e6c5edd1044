/*
 * Writes a localized text to the label on its node, either from the built-in strings or from the
 * game data. A built-in text is written on creation, while one from the game data waits for the
 * canvas to call UpdateText. The component subscribes to that canvas once, trying again in each
 * update until the root node has one.
 */
#include "client/ui/widgets/localization_setter.h"

#include "client/net/logging/game_log.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/labels.h"
#include "engine/scene/fields.h"
#include "engine/ui/label.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/model/precompiled_strings.h"

namespace scorvex {

SCORVEX_COMPONENT(UiLocalizationSetter, engine::Component, LocalizationStringId, isPreCompiledLocalization_)

void UiLocalizationSetter::OnCreated() {
    // A built-in text shows at once, before any game data; its canvas then keeps it in the language chosen later.
    needsCanvas_ = true;
    SetPrecompiledText();
    TryToSubscribe();
}

void UiLocalizationSetter::OnUpdate() { TryToSubscribe(); }

void UiLocalizationSetter::TryToSubscribe() {
    if (!needsCanvas_) return;
    if (auto* canvas = GetNode().Root().GetComponent<UiCanvas>()) {
        // Cleared so that later updates do not subscribe again.
        needsCanvas_ = false;
        canvas->SubscribeForTextChange(*this);
    }
}

void UiLocalizationSetter::SetPrecompiledText() {
    if (!isPreCompiledLocalization_) return;
    Show(LocalizedStringsPrecompiled::GetString(ParseEnum<PrecompiledStringId>(LocalizationStringId)));
}

void UiLocalizationSetter::UpdateText(const GameData* gameData) {
    // Comes before the null check, since a built-in text needs no game data.
    if (isPreCompiledLocalization_) return SetPrecompiledText();
    if (!gameData) return;
    if (const auto* localized = gameData->FindLocalizationString(LocalizationStringId)) {
        Show(localized->Text.Value());
        return;
    }
    // The label keeps its earlier text when the id is unknown; the node and root names in the log
    // help to find the layout at fault.
    GameLogManager::Default()
        .GetLogger<UiLocalizationSetter>(LogGroup::Ui)
        .ErrorFormat("localization with id: {0} not found, gameobject name: {1}, root transform name: {2}",
                     LocalizationStringId, GetNode().Name(), GetNode().Root().Name());
}

void UiLocalizationSetter::Show(std::string_view text) const {
    // A `UiText` keeps its own rules for what it shows, such as capitals.
    if (auto* uiText = GetComponent<UiText>()) return uiText->SetText(std::string(text));
    Dereference(GetComponent<engine::Label>()).Text = text;
}

}  // namespace scorvex
