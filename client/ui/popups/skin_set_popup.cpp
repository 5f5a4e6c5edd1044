/*
 * Builds the sheet that describes a playcard's gang. ShowSkinSetInfo picks the skin set, loads its
 * icon, and fills one page, with GetTribeDescription turning the effect list into rich text. The
 * page then goes to ShowPopup like any other.
 */
#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {

std::string UiPopUpHelper::GetTribeDescription(const PlaycardSkinSet& playcardSkinSet,
                                               const scorvex::GameData& gameData) {
    // This check also guards the dereference of EffectInfos below.
    if (IsNullOrEmpty(playcardSkinSet.EffectInfos)) return playcardSkinSet.SkinSetDescription.Value();
    std::string text;
    for (const auto& entry : Split(*playcardSkinSet.EffectInfos, ';')) {
        // A trailing or doubled ';' yields an empty piece, which is skipped rather than reported
        // as malformed.
        if (entry.empty()) continue;
        const auto parsed = PlaycardSkinSet::ParseEffectInfo(entry);
        // One bad entry fails the whole text, and the message names the set and the entry so that
        // the data can be found.
        if (!parsed) {
            throw InvalidOperationException(
                fmt::format("The skin set '{}' has an effect entry that is not 'label$two/three/four': '{}'",
                            playcardSkinSet.Id, entry));
        }
        const auto& info = *parsed;
        const auto* label = gameData.FindLocalizationString(info.Label);
        // A label without a localization string is shown as it stands. An entry `Speed$5/10/15`
        // thus gives "Speed", or its translation, followed by 5, 10 and 15 in green.
        text += label ? label->Text.Value() : info.Label;
        text += fmt::format(" <color=#00FF00><size=36>{}</size>/ <size=36>{}</size>/ <size=36>{}</size></color>",
                            info.Values[0], info.Values[1], info.Values[2]);
    }
    return text;
}

// The playcard is taken as a shared pointer by value, so it stays alive while the icon loads. A
// null playcard or a missing gang ends the task without a popup.
engine::Task<> UiPopUpHelper::ShowSkinSetInfo(Shared<PlaycardData> playcardData, bool second) {
    if (!playcardData) co_return;
    const PlaycardSkinSet* skinSet =
        second ? playcardData->SecondSkinSetTemplate() : playcardData->CurrentSkinSetTemplate();
    if (!skinSet) co_return;
    // Both the icon set and its small icon are checked before the load, as either may be absent.
    PictureRef icon = skinSet->IconSet && skinSet->IconSet->Small
                          ? co_await UiIconHelper::LoadAsync(*skinSet->IconSet->Small)
                          : PictureRef();
    // Covers a set without an icon as well as a load that returned nothing, so the page always has
    // a picture.
    if (!icon) icon = UiResourcesHelper::TransparentSprite();
    const scorvex::GameData& gameData = GameData();
    const auto texts = gameData.LocalizationStrings();
    // An empty colour must not reach GetColorByHexCode, which throws unless it finds at least six
    // hex digits in a row; "#FFAA00" passes, as the '#' is skipped.
    const auto color =
        IsNullOrEmpty(skinSet->UiColor) ? engine::Color::White() : UiColorHelper::GetColorByHexCode(*skinSet->UiColor);
    UiPopupData page;
    // Without an OK button the sheet is purely informative, and the cancel button remains to close
    // it.
    page.AddPopupMode(UiPopupMode::WithoutOkButton)
        .AddTitle(ToUiSpriteData(icon, color), texts.TribeInfoPopUpTitle(), skinSet->DisplayName.Value())
        .AddParameterDescription(GetTribeDescription(*skinSet, gameData));
    // The second gang is one that lists the fighter: he counts for it whatever he wears and however few items he
    // has, as the battle grants its bonus, so its sheet has no lock notice.
    if (!second && !skinSet->SkinSetDescription.Value().empty()) {
        page.AddDescription(skinSet->SkinSetDescription.Value());
    }
    // Nothing follows the answer.
    ShowPopup(std::move(page));
}

}  // namespace scorvex
