/*
 * Connects the fixed-id accessors to the game data. `GameData` hands out small accessor objects,
 * whose named functions end in a `Lookup` here that asks the same `GameData` again. An accessor
 * keeps only a pointer to it and must not outlive it. Texts with placeholders go through `Fill` as
 * well.
 */
#include "base/text.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"

namespace scorvex {

LocalizationStringsGetter GameData::LocalizationStrings() const { return LocalizationStringsGetter(*this); }
AbilityTemplatesById GameData::Abilities() const { return AbilityTemplatesById(*this); }
ItemTemplatesById GameData::Items() const { return ItemTemplatesById(*this); }
StuffTemplatesById GameData::Stuff() const { return StuffTemplatesById(*this); }
TrackerById GameData::Trackers() const { return TrackerById(*this); }

const AbilityTemplate& AbilityTemplatesById::Lookup(std::string_view id) const {
    return gameData_->GetAbilityTemplate(id);
}
const ItemTemplate& ItemTemplatesById::Lookup(std::string_view id) const { return gameData_->GetItemTemplate(id); }
const StuffTemplate& StuffTemplatesById::Lookup(std::string_view id) const { return gameData_->GetStuffTemplate(id); }
const Tracker& TrackerById::Lookup(std::string_view id) const { return gameData_->GetTracker(id); }

const std::string& LocalizationStringsGetter::Lookup(std::string_view key) const {
    return gameData_->GetLocalizationString(key).Text.Value();
}

std::string LocalizationStringsGetter::Fill(std::string_view key,
                                            std::initializer_list<Substitution> substitutions) const {
    // Works on a copy, so the loaded text keeps its placeholders for the next call.
    std::string text = Lookup(key);
    for (const auto& [placeholder, argument] : substitutions) {
        // With the placeholder `{count}` and the argument `3`, the text `{count} left` becomes `3
        // left`.
        text = Replace(text, placeholder, argument);
    }
    return text;
}

}  // namespace scorvex
