#pragma once

#include <memory>

#include "shared/ai/ability_helper.h"
#include "shared/world/team_id.h"

namespace scorvex {
class GameRandom;
class ILog;
class TacticalHelpers;
}  // namespace scorvex

namespace scorvex::ai {

enum class AiTypes : std::int32_t {
    Common,
    TutorialScene1,
    TutorialScene2,
    TutorialScene3,
    TutorialScene4,
    TutorialScene5
};
SCORVEX_ENUM(AiTypes, Common, TutorialScene1, TutorialScene2, TutorialScene3, TutorialScene4, TutorialScene5)

/// One playcard's part of its team's turn.
struct AiTurn {
    const BattleEntity& Playcard;
    const TacticalHelpers& Tactical;
    const CommandExecutor& Execute;
    ILog& Log;
    bool AggressiveMode = false;
    /// How many playcards share the team's points.
    std::int32_t ActivePlaycardCount = 1;
};

/// A way of playing a playcard.
class IPlayerAi {
public:
    virtual ~IPlayerAi() = default;
    virtual void DoAction(const AiTurn& turn) = 0;
    virtual void OnNoAction(const AiTurn& /*turn*/) {}
    virtual void InitAi() {}
};

/// Plays each playcard in the role of its class.
class CommonPlaycardAi final : public IPlayerAi {
public:
    static IPlayerAi& GetPlayerAi(const BattleEntity& playcard, const TacticalHelpers& tactical);

    void DoAction(const AiTurn& turn) override { GetPlayerAi(turn.Playcard, turn.Tactical).DoAction(turn); }
    void OnNoAction(const AiTurn& turn) override { GetPlayerAi(turn.Playcard, turn.Tactical).OnNoAction(turn); }
};

// The bot that plays a team's playcards one after the other.
namespace TeamAi {

/// The first registration of a type stays.
void RegisterAI(AiTypes type, std::shared_ptr<IPlayerAi> playerAi);
void InitAi(AiTypes aiTypes);

/// Lets the team's computer-controlled playcards act in random order. One that fails is logged, and the next goes on.
/// It never ends the turn. `random` is the bot's own: a command's generator must not be drawn from.
void Play(const TacticalHelpers& tactical, TeamId team, const CommandExecutor& executeCommandFn, bool aggressiveMode,
          AiTypes aiType, GameRandom& random);

}  // namespace TeamAi
}  // namespace scorvex::ai
