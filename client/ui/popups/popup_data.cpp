/*
 * Builds the content of a popup page by chained calls and hashes it. Each Add method ends in Set,
 * which stores the value, marks the page as defined and returns the page for the next call.
 * Constructors of the title and parameter rows refuse missing required parts by throwing, before
 * the page is touched. The hash codes fold the fields in a fixed order, and a nested record adds
 * its own code to that of the page.
 */
#include "client/ui/popups/popup_data.h"

#include <algorithm>

#include "engine/scene/fields.h"

namespace scorvex {
namespace {

// Hands the text back, so that a constructor can check and store it in its initialiser list.
std::string Required(std::string text, const char* name) {
    if (text.empty()) throw ArgumentException("Value cannot be null or empty.", name);
    return text;
}

UiSpriteData Required(UiSpriteData spriteData) {
    if (!spriteData.IsDefined) throw ArgumentNullException("spriteData must be defined");
    return spriteData;
}

/// Folds the codes of a record's fields, in order, into one.
class HashCode {
public:
    // The fold over the comma operator runs from left to right, so the order of the arguments is
    // part of the code. A field left out of a GetHashCode list can change without the code
    // changing.
    template <class... Fields>
    explicit HashCode(const Fields&... fields) {
        (Add(fields), ...);
    }
    // Implicit, so that each GetHashCode can return the fold directly.
    operator std::int32_t() const { return static_cast<std::int32_t>(code_); }

private:
    // Unsigned arithmetic wraps on overflow without harm, and the upper half of a 64-bit hash is
    // cut off. From 17, a true gives 6749 ^ 1 = 6748 and a false 6749; true then false gives
    // 2678956, but false then true 2679352.
    void Mix(std::size_t field) { code_ = (code_ * 397u) ^ static_cast<std::uint32_t>(field); }
    void Add(bool value) { Mix(value ? 1 : 0); }
    // The standard promises the same std::hash value only within one run of the program, so these
    // codes are not fit to be stored or sent.
    void Add(const std::string& text) { Mix(std::hash<std::string>{}(text)); }
    void Add(TimeSpan span) { Mix(std::hash<TimeSpan>{}(span)); }
    template <class Enum>
        requires std::is_enum_v<Enum>
    void Add(Enum value) {
        Mix(static_cast<std::size_t>(value));
    }
    template <class Record>
        requires requires(const Record& record) { record.GetHashCode(); }
    void Add(const Record& record) {
        Mix(static_cast<std::uint32_t>(record.GetHashCode()));
    }
    /// An absent value differs from every present one.
    template <class T>
    void Add(const std::optional<T>& value) {
        // An optional that holds false mixes 0 and then 1, while an empty one mixes a single 0.
        if (value) Add(*value);
        Mix(value ? 1 : 0);
    }
    // Goes by address and not by content: two equal prices in separate objects give different
    // codes, and a change inside a shared object does not show.
    template <class T>
    void Add(const Shared<T>& shared) {
        Mix(std::hash<const void*>{}(shared.get()));
    }

    std::uint32_t code_ = 17;
};

}  // namespace

std::int32_t UiPopupTitleItemData::GetHashCode() const {
    return HashCode(IsDefined, SpriteData, Title, FirstRow, SecondRow);
}

std::int32_t UiPopupParameterData::GetHashCode() const {
    return HashCode(IsDefined, SpriteData, Label, LeftValue, SingleValue, RightValue, DifferenceValue, Difference);
}

std::int32_t UiPopupDescriptionData::GetHashCode() const { return HashCode(IsDefined, SpriteData, Text); }

std::int32_t UiPopupTimerData::GetHashCode() const { return HashCode(IsDefined, EndTime, Text); }

std::int32_t UiPopupData::GetHashCode() const {
    // The rows are spelled out one by one, so a change in their number has to be made here as
    // well.
    const auto& rows = PopupParameterData;
    return HashCode(IsDefined, UiPopupMode, Title, PopupTitleItemData, rows[0], rows[1], rows[2], rows[3], rows[4],
                    PopupParametersDescription, CurrencyData, PopupDescriptionData, PopupTimerData, TabText, IsFirstTab,
                    OkButtonStyle, CancelButtonText, OkButtonSpriteData, OkButtonText, Price, PriceGetter);
}

SCORVEX_RECORD(UiPopupIcons, AlertSprite, LevelSprite, ExperienceSprite, TimeSprite, DamageSprite, ActionPointsSprite,
               ZoneSprite, AttackZoneSprite, AccuracySprite, DodgeSprite, CriticalChanceSprite, HitPointsSprite,
               ArmorPointsSprite, GoldSprite, MoneySprite, TournamentMoneySprite, DronesSprite, ScoreSprite,
               AdvertisementSprite, SpeedUpSprite, LockSprite)

UiPopupTitleItemData::UiPopupTitleItemData(UiSpriteData spriteData, std::string title, std::string firstRow,
                                           std::string secondRow)
    : IsDefined(true),
      SpriteData(Required(std::move(spriteData))),
      Title(Required(std::move(title), "title")),
      FirstRow(Required(std::move(firstRow), "firstRow")),
      SecondRow(std::move(secondRow)) {}

// The icon may be undefined, unlike that of a title item, but the label and the value must not be
// empty.
UiPopupParameterData::UiPopupParameterData(UiSpriteData spriteData, std::string label, std::string singleValue)
    : IsDefined(true),
      SpriteData(std::move(spriteData)),
      Label(Required(std::move(label), "label")),
      SingleValue(Required(std::move(singleValue), "singleValue")) {}

// Makes a row that compares two values: 10 and 15 with the unit "%" give "10%", "15%" and the
// difference "[+5%]".
UiPopupParameterData::UiPopupParameterData(UiSpriteData spriteData, std::string label, std::int32_t valueFrom,
                                           std::int32_t valueTo, std::string_view units, bool invertedDifference)
    : IsDefined(true),
      SpriteData(std::move(spriteData)),
      Label(Required(std::move(label), "label")),
      LeftValue(fmt::format("{}{}", valueFrom, units)),
      RightValue(fmt::format("{}{}", valueTo, units)) {
    // Taken wide, so that two values far apart cannot wrap round to the wrong sign.
    const std::int64_t difference = std::int64_t{valueTo} - valueFrom;
    // Equal values keep both texts but leave the difference text and its sign at their defaults.
    if (difference == 0) return;
    DifferenceValue = fmt::format("[{:+}{}]", difference, units);
    // The inverted flag is for values where less is better: from 5 to 3 the difference is -2,
    // which counts as Positive when inverted and as Negative otherwise.
    Difference = (difference > 0) != invertedDifference ? DifferenceSign::Positive : DifferenceSign::Negative;
}

// Even one call makes the page count as defined, and with that it gets a tab when the popup has
// several pages.
template <class Field, class Value>
UiPopupData& UiPopupData::Set(Field& field, Value value) {
    IsDefined = true;
    field = std::move(value);
    return *this;
}

// Replaces the mode, so a second call drops what the first one set; modes meant to hold together
// go into one call. The type is qualified because the member of the same name hides it here.
UiPopupData& UiPopupData::AddPopupMode(scorvex::UiPopupMode mode) { return Set(UiPopupMode, mode); }

UiPopupData& UiPopupData::AddTitle(std::string title) { return Set(Title, title); }
// The canvas hides the plain title while a title item is defined, so the item wins if a page has
// both.
UiPopupData& UiPopupData::AddTitle(UiPopupTitleItemData titleData) { return Set(PopupTitleItemData, titleData); }
UiPopupData& UiPopupData::AddTitle(UiSpriteData spriteData, std::string title, std::string firstRow,
                                   std::string secondRow) {
    return AddTitle({spriteData, title, firstRow, secondRow});
}

UiPopupData& UiPopupData::AddParameter(UiPopupParameterData parameterData) {
    // Rows fill in the order of the calls. A row passed in undefined leaves its slot free, and the
    // next call overwrites it.
    const auto slot = std::ranges::find(PopupParameterData, false, &UiPopupParameterData::IsDefined);
    // The sixth defined row ends up here; the five already stored stay as they are.
    if (slot == PopupParameterData.end()) {
        throw InvalidOperationException(
            "You already filled 5 popup parameters - extend popup if you want to show more params");
    }
    return Set(*slot, parameterData);
}
UiPopupData& UiPopupData::AddParameter(std::string label, std::string singleValue) {
    return AddParameter(UiSpriteData(), label, singleValue);
}
UiPopupData& UiPopupData::AddParameter(UiSpriteData spriteData, std::string label, std::string singleValue) {
    return AddParameter({spriteData, label, singleValue});
}
UiPopupData& UiPopupData::AddParameter(UiSpriteData spriteData, std::string label, std::int32_t valueFrom,
                                       std::int32_t valueTo, std::string_view units, bool invertedDifference) {
    return AddParameter({spriteData, label, valueFrom, valueTo, units, invertedDifference});
}
UiPopupData& UiPopupData::AddParameterDescription(std::string description) {
    return Set(PopupParametersDescription, description);
}

UiPopupData& UiPopupData::AddCurrency(UiPopupDescriptionData currencyData) { return Set(CurrencyData, currencyData); }
UiPopupData& UiPopupData::AddCurrency(UiSpriteData spriteData, std::int32_t count) {
    // The leading true is IsDefined. These records are filled directly, without the check for
    // empty text that titles and parameters go through.
    return AddCurrency({true, spriteData, std::to_string(count)});
}

UiPopupData& UiPopupData::AddDescription(UiPopupDescriptionData descriptionData) {
    return Set(PopupDescriptionData, descriptionData);
}
UiPopupData& UiPopupData::AddDescription(std::string text) { return AddDescription(UiSpriteData(), text); }
UiPopupData& UiPopupData::AddDescription(UiSpriteData spriteData, std::string text) {
    return AddDescription({true, spriteData, text});
}

UiPopupData& UiPopupData::AddTimerData(UiPopupTimerData timerData) { return Set(PopupTimerData, timerData); }
UiPopupData& UiPopupData::AddTimerData(std::string labelText, TimeSpan endTimeSpan) {
    return AddTimerData({true, endTimeSpan, labelText});
}

UiPopupData& UiPopupData::AddTabText(std::string tabText) { return Set(TabText, tabText); }
// Matters on the second and third pages, since the first one opens anyway when no other is marked.
UiPopupData& UiPopupData::AddTabFirstSelection() { return Set(IsFirstTab, true); }

// A text left unset gives way to the localised default, but an empty one that has been set is
// shown as it is.
UiPopupData& UiPopupData::AddCancelButtonText(std::string buttonText) { return Set(CancelButtonText, buttonText); }
UiPopupData& UiPopupData::AddOkButtonIcon(UiSpriteData spriteData) { return Set(OkButtonSpriteData, spriteData); }
UiPopupData& UiPopupData::AddOkButtonText(std::string buttonText) { return Set(OkButtonText, buttonText); }
UiPopupData& UiPopupData::AddOkButtonStyle(UiButtonStyleEnum style) { return Set(OkButtonStyle, style); }
// A price turns the page into a purchase: the canvas then shows the buy button in place of the OK
// button.
UiPopupData& UiPopupData::AddPrice(Shared<ItemsWithQuantity> price) { return Set(Price, price); }
UiPopupData& UiPopupData::AddPriceGetter(std::function<ItemsWithQuantity()> priceGetter) {
    // An empty function is stored as null. Wrapped, it would look like a getter that is present,
    // and the canvas would take the page for a purchase and fail when calling it.
    return Set(PriceGetter, priceGetter ? decltype(PriceGetter)(std::move(priceGetter)) : nullptr);
}

}  // namespace scorvex
