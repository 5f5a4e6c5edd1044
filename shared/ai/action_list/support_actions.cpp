/*
 * Reloads weapons and uses abilities for a whole team. The three reloads share one loop and differ
 * in their test and in the order of the playcards; two of the ability actions share another loop
 * that takes the ability as a member pointer. Each action reports whether anybody did something.
 */
#include "shared/ai/action_list/ai_actions.h"
#include "shared/ai/selection.h"

namespace scorvex::ai::NewAi {
namespace {

constexpr int MaxAbilityUsers = 4;

template <class Test>
bool ReloadWhere(const AiEnvironment& environment, const AiEntities& allies, Test needsTo) {
    bool hasReloaded = false;
    // The order matters: `TryReload` is the step that acts, so it comes last, after melee
    // playcards and those that fail the test have dropped out.
    for (const auto* ally : allies) hasReloaded |= !ally->IsMelee() && needsTo(*ally) && environment.TryReload(*ally);
    return hasReloaded;
}

/// An empty weapon could finish someone off, and the team is not well ahead.
bool UrgentReload(AiEnvironment& environment) {
    return ReloadWhere(environment, environment.Friends(), [&](const AiEntityWrapper& ally) {
        // `ssize` is signed, so being outnumbered gives a negative lead and not a huge one. Four
        // against three is still urgent, four against two is not.
        const auto lead = std::ssize(environment.Friends()) - std::ssize(environment.Enemies());
        return lead <= 1 && ally.ShotsLeft() < 1 && ally.HasTargets() && CouldKillSomeone(ally);
    });
}

/// In good time against many enemies, at the last moment against few.
bool RegularReload(AiEnvironment& environment) {
    return ReloadWhere(environment, environment.Friends(), [&](const AiEntityWrapper& ally) {
        // With two shots left, a playcard reloads against three enemies but waits until it is
        // empty against two.
        return ally.ShotsLeft() < (environment.Enemies().size() > 2 ? 3 : 1);
    });
}

/// Points that are left over go to the weapons that are still empty, the most useful first.
bool Reload(AiEnvironment& environment) {
    // Pairs compare by their first part, where false comes first: playcards with targets lead, and
    // the negated damage then puts the hardest hitters ahead.
    const auto usefulness = [](const AiEntityWrapper* ally) { return std::pair(!ally->HasTargets(), -ally->Damage()); };
    return ReloadWhere(environment, OrderBy(environment.Friends(), usefulness),
                       [](const AiEntityWrapper& ally) { return ally.ShotsLeft() < 1; });
}

bool UseAbilities(const AiEnvironment& environment, bool (AiEntityWrapper::*use)() const) {
    int users = 0;
    for (const auto* ally : environment.Friends()) {
        // Only successful uses are counted, and the loop ends at the fourth, so later playcards
        // aren't asked.
        if ((ally->*use)() && ++users == MaxAbilityUsers) break;
    }
    return users > 0;
}

bool UseFirstAbility(AiEnvironment& environment) {
    return UseAbilities(environment, &AiEntityWrapper::UseFirstAbility);
}

bool UseLastAbility(AiEnvironment& environment) { return UseAbilities(environment, &AiEntityWrapper::UseLastAbility); }

bool UseFirstAndSecondAbility(AiEnvironment& environment) {
    bool hasActed = false;
    // The second ability is tried only where the first was not used, and there is no limit on
    // users here.
    for (const auto* ally : environment.Friends()) hasActed |= ally->UseFirstAbility() || ally->UseSecondAbility();
    return hasActed;
}

}  // namespace

using enum AiAction::Refresh;

const AiAction UrgentReloadAiAction{"UrgentReloadAiAction", UrgentReload, Nothing};
const AiAction RegularReloadAiAction{"RegularReloadAiAction", RegularReload, Nothing};
const AiAction ReloadAiAction{"ReloadAiAction", Reload, Nothing};
const AiAction UseFirstAbilityAiAction{"UseFirstAbilityAiAction", UseFirstAbility, Both};
const AiAction UseFirstAndSecondAbilityAiAction{"UseFirstAndSecondAbilityAiAction", UseFirstAndSecondAbility, Both};
const AiAction UseLastAbilityAiAction{"UseLastAbilityAiAction", UseLastAbility, Both};

}  // namespace scorvex::ai::NewAi
