/*
 * Plays one team's bot turn: Play looks up the player registered for the AI type, shuffles the
 * team's actors and hands them one after another to that player's DoAction. The common player
 * keeps no state and forwards each call to the role found for the playcard's class. The registry
 * is shared by the whole process, so a type that is not built in has to be registered before Play
 * names it.
 */
#include "shared/ai/roles/team_ai.h"

#include <map>

#include "base/log.h"
#include "shared/ai/actors.h"
#include "shared/ai/roles/roles.h"
#include "shared/ai/selection.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/values/game_random.h"

namespace scorvex::ai {

IPlayerAi& CommonPlaycardAi::GetPlayerAi(const BattleEntity& playcard, const TacticalHelpers& tactical) {
    const auto* model = tactical.Get<GameData>().FindPlaycardTemplate(playcard.TemplateId());
    if (!model) throw Exception("Playcard class not found!");
    auto* role = TacticalHelper::GetTactical(model->Class);
    return role ? *role : *TacticalHelper::GetTactical(PlaycardClass::None);
}

namespace TeamAi {
namespace {

// The function-local statics are built on first use, so a registration made during static
// initialization finds the map ready. Both built-in types share one instance.
std::map<AiTypes, std::shared_ptr<IPlayerAi>>& PlayersAI() {
    static const auto common = std::make_shared<CommonPlaycardAi>();
    static std::map<AiTypes, std::shared_ptr<IPlayerAi>> players{{AiTypes::Common, common},
                                                                 {AiTypes::TutorialScene5, common}};
    return players;
}

}  // namespace

void RegisterAI(AiTypes type, std::shared_ptr<IPlayerAi> playerAi) {
    RequireNotNull(playerAi, "playerAi");
    PlayersAI().emplace(type, std::move(playerAi));
}

void InitAi(AiTypes aiTypes) {
    // An unregistered type is passed over here, while Play throws for it.
    if (PlayersAI().contains(aiTypes)) PlayersAI().at(aiTypes)->InitAi();
}

void Play(const TacticalHelpers& tactical, TeamId team, const CommandExecutor& executeCommandFn, bool aggressiveMode,
          AiTypes aiType, GameRandom& random) {
    RequireNotNull(executeCommandFn, "executeCommandFn");
    if (!PlayersAI().contains(aiType)) throw ArgumentException(Format("Ai type {0} not found!", aiType));

    // Sorting by a random key shuffles the actors. OrderBy draws one number per actor, and the
    // list and its size stay fixed while commands change the battle.
    const auto actors = OrderBy(GetActors(tactical, team), [&](const BattleEntity&) { return random.Next(); });
    for (const auto& actor : actors) {
        ILog& log = tactical.Get<ILogManager>().GetLogger("TeamAi");
        try {
            PlayersAI().at(aiType)->DoAction(
                {actor, tactical, executeCommandFn, log, aggressiveMode, static_cast<std::int32_t>(actors.size())});
        } catch (const std::exception& failure) {
            log.Error(failure.what(), std::current_exception());
        }
    }
}

}  // namespace TeamAi
}  // namespace scorvex::ai
