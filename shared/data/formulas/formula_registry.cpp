/*
 * Tells a type registry which types, members and operators a formula may use. RegisterFormulaTypes
 * is the entry point: it passes one registry from helper to helper, and each adds its types with
 * chained calls. The strings are the names that formula text uses, so a C++ member can be renamed
 * freely, while a changed string breaks the stored formulas that use it. No state is kept here
 * between calls; all of it goes into the registry.
 */
#include "shared/data/formulas/formula_registry.h"

#include "expression/type_registry.h"
#include "shared/data/formulas/cell_state.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/formulas/profile_selector_info.h"
#include "shared/data/formulas/zone_constructor.h"

namespace scorvex {
namespace {

using expression::TypeRegistry;

// The operators and constructors take and return points by value, so a formula that uses them gets
// a new point and leaves its operands as they were.
void RegisterPoint(TypeRegistry& types) {
    // A constructor has no address in C++, so lambdas stand in for both. Minus is added twice,
    // with one operand and with two, and `*` takes its factor on either side, so that `p * 2` and
    // `2 * p` each have an entry.
    types.Add<Point>()
        .Ordered()
        .Constructor([] { return Point(); })
        .Constructor([](std::int32_t x, std::int32_t y) { return Point{x, y}; }, {"x", "y"})
        .StaticValue("Zero", Point::Zero)
        .Static("Distance", Point::Distance, {"v1", "v2"})
        .Static("AngleBetween", Point::AngleBetween, {"v1", "v2"})
        .Method("GetSqrMagnitude", &Point::GetSqrMagnitude)
        .Method("GetMagnitude", &Point::GetMagnitude)
        .Method("CompareTo", &Point::CompareTo, {"other"})
        .Operator("-", [](Point point) { return -point; })
        .Operator("+", [](Point a, Point b) { return a + b; })
        .Operator("-", [](Point a, Point b) { return a - b; })
        .Operator("*", [](Point point, std::int32_t factor) { return point * factor; })
        .Operator("*", [](std::int32_t factor, Point point) { return point * factor; });
}

// ZoneConstructor has two functions called Circle: a member that makes a generator and a static
// one that draws at once. Ring spells out the type of the member; without it
// `&ZoneConstructor::Circle` would not say which is meant.
void RegisterZones(TypeRegistry& types) {
    using Ring = ZoneGenerator (ZoneConstructor::*)(std::int32_t, std::int32_t) const;
    // Added without members: a formula can answer a generator, and the drawing is left to the C++
    // caller.
    types.Add<ZoneGenerator>("ZoneGenerator");
    // A call such as `shape.Circle(1, 3)` lands in these methods, which check the sizes they take
    // and pack them into a generator. A size out of range therefore throws while the formula runs,
    // before anything is drawn.
    types.Add<ZoneConstructor>("ZoneConstructor")
        .Static("Default", [] { return &ZoneConstructor::Default; })
        .Static("GlobalPoints", ZoneConstructor::GlobalPoints)
        .Method("Circle", Ring{&ZoneConstructor::Circle}, {"minRadius", "maxRadius"})
        .Method("Square", &ZoneConstructor::Square, {"minRadius", "maxRadius"})
        .Method("Cross", &ZoneConstructor::Cross, {"minRadius", "maxRadius"})
        .Method("Star", &ZoneConstructor::Star, {"minRadius", "maxRadius"})
        .Method("Dot", &ZoneConstructor::Dot)
        .Method("Global", &ZoneConstructor::Global)
        .Method("Line", &ZoneConstructor::Line, {"minRadius", "maxRadius"})
        .Method("PerpendicularLine", &ZoneConstructor::PerpendicularLine, {"leftDistance", "rightDistance"})
        .Method("TripleLine", &ZoneConstructor::TripleLine, {"minRadius", "maxRadius"})
        .Method("Cone", &ZoneConstructor::Cone, {"minRadius", "maxRadius", "angleInRadians"});
}

void RegisterProfile(TypeRegistry& types) {
    // A new field of the struct stays unknown to formulas until it is registered. ShowcaseCars and
    // ShowcasePlaycards are left out here because their element types are only declared at this
    // point.
    types.Add<ProfileSelectorInfo>("ProfileSelectorInfo")
        .Property("Id", &ProfileSelectorInfo::Id)
        .Property("Name", &ProfileSelectorInfo::Name)
        .Property("ClanId", &ProfileSelectorInfo::ClanId)
        .Property("ClanName", &ProfileSelectorInfo::ClanName)
        .Property("Level", &ProfileSelectorInfo::Level)
        .Property("LevelProgress", &ProfileSelectorInfo::LevelProgress)
        .Property("Score", &ProfileSelectorInfo::Score)
        .Property("Money", &ProfileSelectorInfo::Money)
        .Property("RealMoney", &ProfileSelectorInfo::RealMoney)
        .Property("Victories", &ProfileSelectorInfo::Victories)
        .Property("Defeats", &ProfileSelectorInfo::Defeats)
        .Property("GiftedCards", &ProfileSelectorInfo::GiftedCards)
        .Property("Achievements", &ProfileSelectorInfo::Achievements)
        .Property("PremiumExpirationDate", &ProfileSelectorInfo::PremiumExpirationDate)
        .Property("UnlockedPlaycardTemplateIds", &ProfileSelectorInfo::UnlockedPlaycardTemplateIds)
        .Property("League", &ProfileSelectorInfo::League)
        .Property("Season", &ProfileSelectorInfo::Season)
        .Property("GangLevel", &ProfileSelectorInfo::GangLevel)
        .Property("SquadLevel", &ProfileSelectorInfo::SquadLevel)
        .Property("LastMissionId", &ProfileSelectorInfo::LastMissionId);
}

/// They have no members, so that no formula can call another, or itself.
template <class... Formulas>
void RegisterFormulaClasses(TypeRegistry& types) {
    (types.Add<Formulas>(Formulas::ClassSignature.ClassName()), ...);
}

}  // namespace

void RegisterFormulaTypes(TypeRegistry& types) {
    types.AddNamespace("Vantrel");
    types.Add<CellState>();
    RegisterPoint(types);
    RegisterZones(types);
    RegisterProfile(types);
    // A new alias in formula_types.h needs an entry here as well. Each class is registered under
    // its ClassName, which is made from owner and member, so no two entries may share both.
    RegisterFormulaClasses<
        AbilityTemplateUseConditionExpression, AbilityTemplateUseCostExpression,
        AbilityTemplateTargetSelectorExpression, AbilityTemplateTargetPointSelectorExpression,
        EffectTemplateValueExpression, EffectTemplateUIValueExpression, EffectZoneZoneGeneratorExpression,
        WeaponEffectTemplateApplicationConditionExpression, BattleSettingsScoreFormulaExpression,
        BattleSettingsScoreLossFormulaPvPExpression, BattleSettingsScoreGainFormulaPvPExpression,
        BattleSettingsMultiplayerMoneyRewardFormulaExpression, BattleSettingsPlaycardExperienceFormulaExpression,
        LocationZoneZoneGeneratorExpression, BotSetupTemplateProfileSelectorExpression,
        SplitTestEntryConditionExpression, DailyQuestSetActivationConditionExpression, GlobalBoostCostFormulaExpression,
        ShopSettingsPlaycardDuplicateDropChanceFormulaExpression, DailyQuestEventHandlerExpression,
        AchievementEventHandlerExpression, TrackerEventHandlerExpression, AnalyticsTrackerEventHandlerExpression,
        WeaponModificationsSettingsPreinstalledWeaponModificationsCountFormulaExpression,
        WeaponModificationsSettingsInstallationCostFormulaExpression, LeagueFilterInclusionExpression,
        SpecialOfferActivationConditionExpression, UserGroupEntryConditionExpression,
        TrainingSettingsUnlockSlotRealMoneyCostFormulaExpression>(types);
}

}  // namespace scorvex
