#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/move_graph.h"
#include "tests/play/player.h"

namespace scorvex {
class BattleSceneController;
class Command;
class TacticalHelpers;
class UiBattleState;
}  // namespace scorvex

namespace scorvex::test {

/// A player at the battle's HUD: every choice is carried out by presses on the fighters' cards, the action buttons,
/// the cells of the scene and the confirm, as a player would make it.
class HudPlayer {
public:
    HudPlayer(Game& game, Player& player) : game_(game), player_(player) {}

    /// What the squad has done in a battle, by presses on the HUD.
    struct Played {
        int Moves = 0, Attacks = 0, Abilities = 0, Utilities = 0, Reloads = 0;
        /// The bot's choices that the HUD gave no way to carry out.
        int Unplayed = 0;
    };

    /// The pictures that the HUD leaves begin with this.
    std::string Road = "battle";
    /// A turn's choices stop once the turn's timer shows fewer seconds, so that the squad ends its turn itself; the
    /// server shortens the next turns of a side whose turn ran out. None stop while it is 0.
    int MinimumSecondsLeft = 0;
    /// What the turn's timer shows.
    int SecondsLeft() const;
    /// The player thinks this long before each press on the battle's HUD or scene.
    double SecondsBeforeEachPress = 0;
    /// Runs once the player has thought, right before each such press: what the player looks at then.
    std::function<void()> BeforeEachPress;
    /// Whether the first ability's panel and the first reload icon are shot, at every size of the window: a road that
    /// plays at a size of its own leaves them to the others.
    bool ShootsPanels = true;

    BattleSceneController& View() const;
    TacticalHelpers& Battle() const;
    UiBattleState& BattleScreen() const;
    bool IsInBattle() const;
    /// The playcards of the player's side, or of the other.
    std::vector<BattleEntityRef> Side(bool mine) const;

    /// Runs until the battle's view has shown all that has happened.
    void Quiet();
    /// Where the battle's camera shows a point of the cell: its middle on the map, or a fraction of the way to its next
    /// cells, in the world, then on the screen, whose pixels count from the lower left corner as the pointer's do.
    engine::Vec2 OnTheScreen(Point cell, engine::Vec2 within = {}) const;
    /// Whether a press at that point of the screen reaches the battle's world: under no control, which would take
    /// the press (a card, the action panel, the logs button of a test build).
    static bool IsPressable(engine::Vec2 at);
    /// A point of the cell where it shows on the screen and a press reaches it, if any.
    std::optional<engine::Vec2> PressablePointOf(Point cell) const;
    /// Drags the scene so that the cell comes towards the screen's middle; answers whether it could.
    bool DragIntoView(Point cell);
    /// A press on the cell where the battle's camera shows it, where it can be pressed, after a drag that brings it
    /// into view if it must; answers whether it was.
    bool ClickCell(Point cell);
    /// A press on the fighter or cell that the rules take for that ability of the current fighter, if any.
    bool ClickTargetFor(const std::string& abilityId);
    /// A press on the free cell in reach that is nearest to an opponent.
    bool ClickCellTowardsTheEnemy(const BattleEntity& actor);
    /// Presses the card of that fighter of the squad, and answers whether the HUD has it selected.
    bool SelectFighter(std::int32_t id);
    /// Presses the reload icon over the head of that fighter of the squad, when it shows, and answers whether its
    /// magazine is full again.
    bool ReloadByTheIcon(std::int32_t id);
    /// Carries a command out as a player does: the fighter's card, the action's button, the target's cell when the
    /// action waits for one, and the confirm. Answers whether it was confirmed.
    bool CarryOut(const Command& command, Played& played);
    /// The fighter's shot or blow: "RangedAttack" or "MeleeAttack".
    static std::string BasicAttackOf(const BattleEntity& fighter);
    /// The fighter's attack, while it has one left, on the weakest foe in its reach; answers whether it was confirmed.
    bool AttackTheWeakest(std::int32_t id, Played& played);
    /// The squad's turn, each fighter's moves chosen as the game's own bot chooses them for a fighter of its class
    /// (cover, reach, the foe to finish off), and each carried out on the HUD by presses; a fighter with its attack
    /// left over then strikes the weakest foe in its reach.
    void PlayTheTurnAsTheBotChooses(Played& played);
    /// Ends the squad's turn on the HUD, and waits through the opponent's for the squad's next turn or the end.
    void EndTheTurn();
    /// Down to its last fighter, the squad is as good as beaten.
    bool IsAsGoodAsBeaten() const;
    /// Presses a button of the HUD once it takes presses again (it shuts while the view plays an action out).
    bool Press(std::string_view path);
    /// Presses the HUD's confirm when something waits for it.
    bool Confirm();
    /// The first time in the battle that a fighter's ability is chosen, its panel is shot (as `<Road>-ability`).
    void ShootTheAbilityOnce();

private:
    void Hesitate() const;

    Game& game_;
    Player& player_;
    bool reloadIconShot_ = false;
    bool abilityShot_ = false;
};

}  // namespace scorvex::test
