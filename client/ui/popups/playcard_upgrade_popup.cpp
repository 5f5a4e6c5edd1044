/*
 * Offers the upgrade of a playcard in a popup and, once the player accepts, sends the upgrade
 * command. The popup shows the current values beside those of the next level, with the price and a
 * hint. Whether the upgrade is paid is settled when the popup is built, and that flag travels with
 * the card's id through the popup's answer to `UpgradePressed`.
 */
#include "client/core/core_service.h"
#include "client/net/logging/game_log.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/icons.h"
#include "shared/commands/strategy/rules/playcards.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// The playcard's portrait, and what the next level changes.
UiPopupData DescribeNextLevel(const PlaycardData& playcard, const CoreService& core, const UiPopupIcons& icons) {
    const GameData& gameData = core.GameData();
    const auto texts = gameData.LocalizationStrings();
    const auto& component = *playcard.PlaycardComponent;
    const auto& skin = *playcard.CurrentSkinTemplate();

    const std::int32_t level = playcard.Level();
    // Both start at the current values, so a maxed card shows its hit points and damage unchanged
    // and the helper is not asked for a level beyond the last.
    std::int32_t nextHitPoints = playcard.HitPoints();
    std::int32_t nextDamage = playcard.WeaponDamage();
    if (!UiPlaycardsHelper::IsPlaycardMaxed(component, gameData)) {
        nextHitPoints = UiPlaycardsHelper::GetHitPoints(component, gameData, level + 1);
        nextDamage = UiPlaycardsHelper::GetDamage(component, gameData, *core.ItemsCache, level + 1);
    }

    return UiPopupData()
        .AddTitle(ToUiSpriteData(UiIconHelper::Load(*skin.IconSet->Small)), texts.PlaycardUpgradePopUpTitle(),
                  skin.Item->DisplayName.Value())
        .AddParameter(ToUiSpriteData(icons.LevelSprite), texts.LevelPlayerParameterInfo(), level, level + 1)
        .AddParameter(ToUiSpriteData(icons.HitPointsSprite), texts.ParameterNameHitPointDescription(),
                      playcard.HitPoints(), nextHitPoints)
        .AddParameter(ToUiSpriteData(icons.DamageSprite), texts.ParameterNameBluntDamage(), playcard.WeaponDamage(),
                      nextDamage);
}

}  // namespace

void UiPopUpHelper::ShowPlaycardUpdatePopup(const PlaycardData& playcardData) {
    // A card without an entity shows no popup; the calls below dereference it.
    if (!playcardData.Entity) return;
    const auto texts = GameData().LocalizationStrings();
    const StrategyHelpers& helpers = GameWorld().Strategy();
    // An occupied card gets a notice without an OK button instead of the offer, so no command can
    // come from it.
    if (helpers.Items.GetOccupation(*playcardData.Entity)) {
        ShowConfirm(texts.PlaycardOccupationTraining(), texts.TrainingOccupationBlockDescription(),
                    UiPopupMode::WithoutOkButton);
        return;
    }

    // `isPaid` picks the hint below and is later sent with the command. The price is only shown:
    // the command does not carry it.
    auto [isPaid, price] = UiPlaycardsHelper::GetUpgradeCharge(*playcardData.Entity.Get(), helpers, GameData());

    UiPopupData page = DescribeNextLevel(playcardData, CoreService, PopupIcons());
    page.AddPrice(std::move(price));
    if (isPaid) {
        page.AddDescription(ToUiSpriteData(PopupIcons().AlertSprite), texts.PlaycardUpgradePopUpNotEnoughtHint());
    } else {
        page.AddDescription(texts.PlaycardUpgradePopUpHint());
    }

    // The id is copied because the answer comes after this method has returned, when the
    // referenced `playcardData` may be gone.
    const std::int32_t id = playcardData.PlaycardComponent->Id;
    ShowPopup(page).AsTask().Then(*this, [this, isPaid, id](const UiPopupResult& result) {
        // Any other result closes the matter without a command.
        if (result.IsAccepted) UpgradePressed(isPaid, id);
    });
}

void UiPopUpHelper::UpgradePressed(bool isPaid, std::int32_t playcardComponentId) {
    auto& log = GameLogManager::Default().GetLogger<UiPopUpHelper>(LogGroup::Ui);
    UpgradePlaycardCommand command;
    command.PlaycardItemId = playcardComponentId;
    command.IsPaid = isPaid;
    // Success ends here; what follows only logs why the command was refused.
    if (StrategyGameService().TryExecute(command)) return log.Debug("Playcard upgraded cmd success");

    if (StrategyGameService().ServiceProvider()) {
        // The conditions are checked again just for the log, one line for each that failed, and
        // only when a service provider is present.
        for (const auto& failed : command.GetCondition().Check(StrategyGameService())) log.Debug(failed.CheckMethod);
    }
    log.Debug("Playcard upgraded cmd failed");
}

}  // namespace scorvex
