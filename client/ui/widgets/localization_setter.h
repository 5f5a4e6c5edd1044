#pragma once

#include <string>

#include "engine/scene/component.h"

namespace scorvex {

class GameData;

/// Keeps the label on its node in the current language: `UiLocalizationSetter: OkButton`.
class UiLocalizationSetter final : public engine::Component {
public:
    static const RecordType& Table();

    /// The canvas calls this once it has the game data, and after each change of language; a built-in text follows
    /// the language too.
    void UpdateText(const GameData* gameData);
    void SetPrecompiledText();

    /// A change shows at the next `UpdateText`.
    std::string LocalizationStringId;

private:
    void OnCreated() override;
    void OnUpdate() override;
    void TryToSubscribe();
    void Show(std::string_view text) const;

    /// One of the built-in texts, for the screens that come before the game data.
    bool isPreCompiledLocalization_ = false;
    bool needsCanvas_ = false;
};

}  // namespace scorvex
