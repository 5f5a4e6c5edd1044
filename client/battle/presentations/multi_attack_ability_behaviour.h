#pragma once

#include <memory>

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// Several shots in a row, perhaps at different fighters: the owner aims once at the main target and plays one shot
/// animation for each shot that the game reported, and each shot shows the result of exactly that shot. Its gathering
/// keeps one record per shot event, in event order, where the default one keeps one per target.
class MultiAttackAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    void Cancel() override;

protected:
    std::shared_ptr<ExtractResult<EventTarget>> ExtractAbilityEffects(const WrapperPtr& evt) override;
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

    /// What one shot shows, at the moment it is fired.
    void ShowShot(const EventTarget& t);
};

}  // namespace scorvex
