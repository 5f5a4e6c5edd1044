/*
 * Declares one C++ type for each formula member of the game data and ties the C++ types in their
 * signatures to registry names. Each alias fixes owner, member, signature and parameter names as
 * template arguments, so two formulas with equal signatures are still different types with a
 * ClassSignature each, and their bindings are not shared. FormulaTypeName supplies the type names
 * for that signature, and Bind works from it. At a call, arguments travel as slots and the result
 * is read back by its C++ type. The specialisations must come before the first use of a formula
 * that needs them.
 */
#pragma once

#include "shared/data/formulas/formula.h"

namespace scorvex {

// What formulas are given and what they answer. The layer that defines one of these registers it under its own name.
class AbilityContext;
// The `target` of both the ability target selector and the league filter, so its registered
// members serve formulas of two different owners.
class BattleEntity;
// Used by the activation condition of daily quest sets alone; special offers have a context of
// their own.
class DailyQuestRequirementContext;
class EffectContext;
// Shared by the conditions of split tests, special offers and user groups: a member taken away
// from it can break formulas of all three.
class SpecialOfferRequirementContext;
class TargetPointInfo;
// Input of the four event handlers (daily quest, achievement, tracker and analytics tracker),
// which all answer an integer.
class TrackedEvents;
// Zone formulas receive this as `shape` and call its methods to make the generator that they
// answer.
class ZoneConstructor;
// The one class type that formulas answer by value. Code that calls Invoke, TryInvoke or
// InvokeSafe on a zone formula needs its full definition, because a default one is created or
// copied there. The other classes are passed by reference and only their address goes into a slot,
// so a declaration is enough.
class ZoneGenerator;
struct ProfileSelectorInfo;

// clang-format off
template <> inline constexpr std::string_view FormulaTypeName<bool> = "bool";
// An integer argument is stored in the slot itself, not by address. Integer and bool results are
// both read back from the slot's integer, so for a bool any value but 0 is true.
template <> inline constexpr std::string_view FormulaTypeName<std::int32_t> = "int";
// Float and double need separate names because each is read back through its own accessor. The UI
// value formula, for instance, puts its level in as an integer and takes the answer out as a
// float.
template <> inline constexpr std::string_view FormulaTypeName<float> = "float";
template <> inline constexpr std::string_view FormulaTypeName<double> = "double";
// Parameters are looked up without const and reference, so `const AbilityContext&` finds this
// entry. A type without an entry still compiles, but its name in the signature is then empty, so
// every new parameter or result type needs a line here.
template <> inline constexpr std::string_view FormulaTypeName<AbilityContext> = "AbilityContext";
template <> inline constexpr std::string_view FormulaTypeName<BattleEntity> = "BattleEntity";
template <> inline constexpr std::string_view FormulaTypeName<DailyQuestRequirementContext> =
    "DailyQuestRequirementContext";
template <> inline constexpr std::string_view FormulaTypeName<EffectContext> = "EffectContext";
template <> inline constexpr std::string_view FormulaTypeName<ProfileSelectorInfo> = "ProfileSelectorInfo";
template <> inline constexpr std::string_view FormulaTypeName<SpecialOfferRequirementContext> =
    "SpecialOfferRequirementContext";
template <> inline constexpr std::string_view FormulaTypeName<TargetPointInfo> = "TargetPointInfo";
template <> inline constexpr std::string_view FormulaTypeName<TrackedEvents> = "TrackedEvents";
// This name and the one below must match the strings that RegisterZones gives to the registry.
template <> inline constexpr std::string_view FormulaTypeName<ZoneConstructor> = "ZoneConstructor";
template <> inline constexpr std::string_view FormulaTypeName<ZoneGenerator> = "ZoneGenerator";
// clang-format on

// Battles.
using AbilityTemplateUseConditionExpression =
    Formula<"AbilityTemplate", "UseCondition", bool(const AbilityContext&), "context">;
using AbilityTemplateUseCostExpression =
    Formula<"AbilityTemplate", "UseCost", std::int32_t(const AbilityContext&), "context">;
using AbilityTemplateTargetSelectorExpression =
    Formula<"AbilityTemplate", "TargetSelector", bool(const AbilityContext&, const BattleEntity&), "context", "target">;
using AbilityTemplateTargetPointSelectorExpression =
    Formula<"AbilityTemplate", "TargetPointSelector", bool(const AbilityContext&, const TargetPointInfo&), "context",
            "targetPoint">;
using EffectTemplateValueExpression = Formula<"EffectTemplate", "Value", float(const EffectContext&), "context">;
using EffectTemplateUIValueExpression = Formula<"EffectTemplate", "UIValue", float(std::int32_t), "level">;
using EffectZoneZoneGeneratorExpression =
    Formula<"EffectZone", "ZoneGenerator", ZoneGenerator(const ZoneConstructor&), "shape">;
using WeaponEffectTemplateApplicationConditionExpression =
    Formula<"WeaponEffectTemplate", "ApplicationCondition", bool(const EffectContext&), "context">;
using BattleSettingsScoreFormulaExpression =
    Formula<"BattleSettings", "ScoreFormula", double(std::int32_t, std::int32_t), "playerScore", "opponentScore">;
using BattleSettingsScoreLossFormulaPvPExpression =
    Formula<"BattleSettings", "ScoreLossFormulaPvP", double(std::int32_t, std::int32_t), "playerScore",
            "opponentScore">;
using BattleSettingsScoreGainFormulaPvPExpression =
    Formula<"BattleSettings", "ScoreGainFormulaPvP", double(std::int32_t, std::int32_t), "playerScore",
            "opponentScore">;
using BattleSettingsMultiplayerMoneyRewardFormulaExpression =
    Formula<"BattleSettings", "MultiplayerMoneyRewardFormula", double(std::int32_t, std::int32_t, float), "starCount",
            "gangLevel", "leagueRewardMultiplier">;
using BattleSettingsPlaycardExperienceFormulaExpression =
    Formula<"BattleSettings", "PlaycardExperienceFormula", std::int32_t(std::int32_t), "starCount">;
using LocationZoneZoneGeneratorExpression =
    Formula<"LocationZone", "ZoneGenerator", ZoneGenerator(const ZoneConstructor&), "shape">;
using BotSetupTemplateProfileSelectorExpression =
    Formula<"BotSetupTemplate", "ProfileSelector", bool(const ProfileSelectorInfo&), "profile">;

// The city.
using SplitTestEntryConditionExpression =
    Formula<"SplitTest", "EntryCondition", bool(const SpecialOfferRequirementContext&), "context">;
using DailyQuestSetActivationConditionExpression =
    Formula<"DailyQuestSet", "ActivationCondition", bool(const DailyQuestRequirementContext&), "context">;
using GlobalBoostCostFormulaExpression =
    Formula<"Global", "BoostCostFormula", double(double, double), "remainingTimeInSeconds", "totalTimeInSeconds">;
using ShopSettingsPlaycardDuplicateDropChanceFormulaExpression =
    Formula<"ShopSettings", "PlaycardDuplicateDropChanceFormula", float(float, std::int32_t), "baseChance", "count">;
using DailyQuestEventHandlerExpression =
    Formula<"DailyQuest", "EventHandler", std::int32_t(const TrackedEvents&), "events">;
using AchievementEventHandlerExpression =
    Formula<"Achievement", "EventHandler", std::int32_t(const TrackedEvents&), "events">;
using TrackerEventHandlerExpression = Formula<"Tracker", "EventHandler", std::int32_t(const TrackedEvents&), "events">;
using AnalyticsTrackerEventHandlerExpression =
    Formula<"AnalyticsTracker", "EventHandler", std::int32_t(const TrackedEvents&), "events">;
using WeaponModificationsSettingsPreinstalledWeaponModificationsCountFormulaExpression =
    Formula<"WeaponModificationsSettings", "PreinstalledWeaponModificationsCountFormula", std::int32_t(double),
            "rolledValue">;
using WeaponModificationsSettingsInstallationCostFormulaExpression =
    Formula<"WeaponModificationsSettings", "InstallationCostFormula", std::int32_t(std::int32_t), "modificationNumber">;
using LeagueFilterInclusionExpression = Formula<"League", "FilterInclusion", bool(const BattleEntity&), "target">;
using SpecialOfferActivationConditionExpression =
    Formula<"SpecialOffer", "ActivationCondition", bool(const SpecialOfferRequirementContext&), "context">;
using UserGroupEntryConditionExpression =
    Formula<"UserGroup", "EntryCondition", bool(const SpecialOfferRequirementContext&), "context">;
using TrainingSettingsUnlockSlotRealMoneyCostFormulaExpression =
    Formula<"TrainingSettings", "UnlockSlotRealMoneyCostFormula", std::int32_t(std::int32_t), "currentSlotsNumber">;

}  // namespace scorvex
