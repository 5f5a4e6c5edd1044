#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "base/enums.h"
#include "base/shared.h"
#include "base/time_span.h"
#include "client/ui/resources/sprite_data.h"
#include "client/ui/widgets/button_styles.h"
#include "engine/tasks/task.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class RecordType;

enum class UiPopupMode : std::int32_t {
    Default = 0,
    LockBackButtons = 1,  ///< Neither the back button, the back key nor the background closes it.
    WithoutOkButton = 2,
    WithoutCancelButton = 4,
    ShowImmediately = 8,  ///< Pushes an open popup aside rather than wait for it.
    WithoutButtons = 6,
    LockScreen = 15,  ///< Only its requester can close it, and nothing is shown over it.
};
SCORVEX_FLAGS(UiPopupMode, Default, LockBackButtons, WithoutOkButton, WithoutCancelButton, ShowImmediately,
              WithoutButtons, LockScreen)

/// A title with an icon and two rows.
struct UiPopupTitleItemData {
    UiPopupTitleItemData() = default;
    UiPopupTitleItemData(UiSpriteData spriteData, std::string title, std::string firstRow, std::string secondRow = {});
    bool operator==(const UiPopupTitleItemData&) const = default;
    std::int32_t GetHashCode() const;

    bool IsDefined = false;
    UiSpriteData SpriteData;
    std::string Title;
    std::string FirstRow;
    std::string SecondRow;
};

/// A row that shows one value, or a value before and after a change.
struct UiPopupParameterData {
    enum class DifferenceSign { Zero, Positive, Negative };

    UiPopupParameterData() = default;
    UiPopupParameterData(UiSpriteData spriteData, std::string label, std::string singleValue);
    /// With `invertedDifference`, less is better.
    UiPopupParameterData(UiSpriteData spriteData, std::string label, std::int32_t valueFrom, std::int32_t valueTo,
                         std::string_view units = {}, bool invertedDifference = false);
    bool operator==(const UiPopupParameterData&) const = default;
    std::int32_t GetHashCode() const;

    bool IsDefined = false;
    UiSpriteData SpriteData;
    std::string Label;
    std::string LeftValue;
    std::string SingleValue;
    std::string RightValue;
    std::string DifferenceValue;
    DifferenceSign Difference = DifferenceSign::Zero;
};

/// A text, perhaps with an icon.
struct UiPopupDescriptionData {
    bool operator==(const UiPopupDescriptionData&) const = default;
    std::int32_t GetHashCode() const;

    bool IsDefined = false;
    UiSpriteData SpriteData;
    std::string Text;
};

struct UiPopupTimerData {
    bool operator==(const UiPopupTimerData&) const = default;
    std::int32_t GetHashCode() const;

    bool IsDefined = false;
    /// On the game's clock.
    TimeSpan EndTime;
    std::string Text;
};

/// One page of a popup. It is no page until a builder has run:
///
///     UiPopupData().AddTitle(title).AddDescription(text).AddPrice(cost)
struct UiPopupData {
    UiPopupData& AddPopupMode(scorvex::UiPopupMode mode);
    UiPopupData& AddTitle(std::string title);
    UiPopupData& AddTitle(UiPopupTitleItemData titleData);
    UiPopupData& AddTitle(UiSpriteData spriteData, std::string title, std::string firstRow, std::string secondRow = {});
    /// A sixth row is a failure.
    UiPopupData& AddParameter(UiPopupParameterData parameterData);
    UiPopupData& AddParameter(std::string label, std::string singleValue);
    UiPopupData& AddParameter(UiSpriteData spriteData, std::string label, std::string singleValue);
    UiPopupData& AddParameter(UiSpriteData spriteData, std::string label, std::int32_t valueFrom, std::int32_t valueTo,
                              std::string_view units = {}, bool invertedDifference = false);
    UiPopupData& AddParameterDescription(std::string description);
    UiPopupData& AddCurrency(UiPopupDescriptionData currencyData);
    UiPopupData& AddCurrency(UiSpriteData spriteData, std::int32_t count);
    UiPopupData& AddDescription(UiPopupDescriptionData descriptionData);
    UiPopupData& AddDescription(std::string text);
    UiPopupData& AddDescription(UiSpriteData spriteData, std::string text);
    UiPopupData& AddTimerData(UiPopupTimerData timerData);
    UiPopupData& AddTimerData(std::string labelText, TimeSpan endTimeSpan);
    UiPopupData& AddTabText(std::string tabText);
    /// The popup opens on this page.
    UiPopupData& AddTabFirstSelection();
    UiPopupData& AddCancelButtonText(std::string buttonText);
    UiPopupData& AddOkButtonIcon(UiSpriteData spriteData);
    UiPopupData& AddOkButtonText(std::string buttonText);
    UiPopupData& AddOkButtonStyle(UiButtonStyleEnum style);
    /// A page with a price shows a buy button in place of OK.
    UiPopupData& AddPrice(Shared<ItemsWithQuantity> price);
    /// The same for a price that changes; it is asked for once a second.
    UiPopupData& AddPriceGetter(std::function<ItemsWithQuantity()> priceGetter);

    bool HasMode(scorvex::UiPopupMode mode) const { return HasFlag(UiPopupMode, mode); }
    /// The price and its getter compare by identity.
    bool operator==(const UiPopupData&) const = default;
    /// Equal pages have equal codes.
    std::int32_t GetHashCode() const;

    bool IsDefined = false;
    scorvex::UiPopupMode UiPopupMode = scorvex::UiPopupMode::Default;
    /// Shown only without a title item.
    std::string Title;
    UiPopupTitleItemData PopupTitleItemData;
    std::array<UiPopupParameterData, 5> PopupParameterData;
    std::string PopupParametersDescription;
    UiPopupDescriptionData CurrencyData;
    UiPopupDescriptionData PopupDescriptionData;
    UiPopupTimerData PopupTimerData;
    std::string TabText;
    bool IsFirstTab = false;
    // What is absent takes its default; an empty caption stays empty.
    std::optional<UiButtonStyleEnum> OkButtonStyle;
    std::optional<std::string> CancelButtonText;
    UiSpriteData OkButtonSpriteData;
    std::optional<std::string> OkButtonText;
    Shared<ItemsWithQuantity> Price;
    Shared<std::function<ItemsWithQuantity()>> PriceGetter;

private:
    template <class Field, class Value>
    UiPopupData& Set(Field& field, Value value);
};

/// The player's answer. The default one is a rejection.
struct UiPopupResult {
    bool IsRejected() const { return !IsAccepted; }

    bool IsAccepted = false;
    /// The page that was accepted.
    int DataIndex = 0;
    UiPopupData PopupData;
};

/// `co_await` it for the answer, or complete it to close the popup.
using UiPopupAnswer = engine::CompletionSource<UiPopupResult>;

/// The pictures that popups are built from.
class UiPopupIcons final : public engine::Asset {
public:
    static constexpr std::string_view Extension = ".asset";
    static const RecordType& Table();

    engine::AssetRef<engine::Picture> AlertSprite, LevelSprite, ExperienceSprite, TimeSprite, DamageSprite,
        ActionPointsSprite, ZoneSprite, AttackZoneSprite, AccuracySprite, DodgeSprite, CriticalChanceSprite,
        HitPointsSprite, ArmorPointsSprite, GoldSprite, MoneySprite, TournamentMoneySprite, DronesSprite, ScoreSprite,
        AdvertisementSprite, SpeedUpSprite, LockSprite;
};

}  // namespace scorvex
