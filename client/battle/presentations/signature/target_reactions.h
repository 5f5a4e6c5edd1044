#pragma once

#include <deque>
#include <vector>

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

class StuffMovement;

/// While the owner dances, one dog per entry runs across the grid from beside the owner to the entry, one after the
/// other; then the entries show burns, and the dogs go 5 s after the dance.
class RandomImmobilityAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    RandomImmobilityAbilityBehaviour();

    // Animation events.
    void OnBolaDanceComplete();

    /// Lowers the dance waits; the dogs of a cancelled use go 5 s later.
    void Cancel() override;

    /// The dog, set by the template.
    engine::OptionalHandle<StuffMovement> Dog;

    /// How long the dogs stay after the dance.
    static constexpr float DogsStay = 5;

    /// The neighbour direction from `from` toward `to`: each component of the offset over its length, rounded; none
    /// for the same cell.
    static Point DirectionToward(Point from, Point to);

    /// The dogs of the latest use.
    const std::vector<engine::Handle<StuffMovement>>& Dogs() const { return tmpDog; }

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// A use whose dance has not ended: its wait and its dogs.
    struct Dance {
        Flag waitDancer;
        std::vector<engine::Handle<StuffMovement>> dogs;
    };

    std::vector<engine::Handle<StuffMovement>> tmpDog;
    Flag waitDancer;
    /// Oldest first: a dance's end belongs to the earliest use still dancing.
    std::deque<Dance> dances_;

    void SendAway(std::vector<engine::Handle<StuffMovement>> dogs);
};

/// The owner plays its bribe; the main target, unless stunned, turns to it and talks, and 2 s later the use ends.
/// What the bribe changes is not shown.
class BribeAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    BribeAbilityBehaviour();

    // Animation events.
    void OnBrideStart();

    /// How long the target talks before the use ends.
    static constexpr float TalkLasts = 2;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
