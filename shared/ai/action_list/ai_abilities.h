#pragma once

#include <string_view>
#include <vector>

#include "shared/ai/ability_helper.h"

namespace scorvex::ai::NewAi {

class AiEntityWrapper;
class AiEnvironment;
struct AiAbilityWrapper;

/// Decides whether a ready ability is worth using now, and on what. Answers whether it issued the command.
using AbilityTactic = bool (*)(const AiAbilityWrapper& ability);

/// One ability of one of the bot's playcards.
struct AiAbilityWrapper {
    AiEnvironment* Environment;
    const AiEntityWrapper* Owner;
    Shared<scorvex::Ability> Ability;
    AbilityTactic Tactic = nullptr;  // an attack has none: the action picks its target

    bool CanUse() const;
    std::vector<BattleEntity> Targets() const;

    /// Uses it when it is ready and may be aimed at `target`.
    bool Use(const BattleEntity& target) const;
    /// Leaves every check to the command's conditions.
    bool Issue(const AbilityTarget& target = {}) const;
};

/// When an ability is thought of. The first two are tried before and after the weapon whenever a playcard attacks.
enum class AbilitySlot { FirstAttack, SecondAttack, First, Second, Last };

struct AiActionAbility {
    std::string_view TemplateId;
    AbilitySlot Slot;
    AbilityTactic Tactic = nullptr;
};

/// Null for an ability that this bot never uses.
const AiActionAbility* FindAiActionAbility(std::string_view templateId);

}  // namespace scorvex::ai::NewAi
