/*
 * Lets tests feed handmade events to the battle's presentation without the rules running a
 * command. Figures are registered with the view by id, events naming those ids are wrapped as an
 * executed command, and the queue receives them. Figures must be shown before their uses play,
 * because the use handler looks them up by id.
 */
#include "tests/client/battle/presentation_stage.h"

#include "client/battle/entities/character_animation.h"
#include "client/battle/scene/pool.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/commands/tactical/turn_commands.h"

namespace scorvex::test {

SCORVEX_COMPONENT(ManagedFigure, ICharacter)

BodyHolders* ManagedFigure::holders() const { return GetComponent<BodyHolders>(); }

// User 3 gets the identity "a3" whatever the ability, so only the template text tells two of its
// abilities apart.
IdentityRef AbilityOf(std::int32_t user, const std::string& ability) {
    return IdentityRef(std::make_shared<Identity>("a" + std::to_string(user), Text(ability), IdentityType::Ability,
                                                  PlaycardIdentity(user)));
}

// A target of 0 means none and gives a null identity.
AnyOf<IEvent> Used(std::int32_t user, const std::string& ability, std::int32_t target) {
    return AbilityIsUsedEvent{.Ability = AbilityOf(user, ability),
                              .Target = target ? PlaycardIdentity(target) : nullptr,
                              .AbilityTemplateId = ability,
                              .TargetPosition = {0, target}};
}

PresentationStage::~PresentationStage() { Pool::Destroy(); }

ManagedFigure& PresentationStage::Show(std::int32_t id, std::int32_t column, TeamId team) {
    auto& figure = engine::Node::Create("Figure" + std::to_string(id), &View().GetNode()).AddComponent<ManagedFigure>();
    figure.at = {static_cast<float>(column), 0, 0};
    figure.Initialize(&View());
    figure.model()->Id = id;
    figure.model()->teamId = team;
    View().allEntities.Set(id, engine::Handle<IDynamicObject>(&figure));
    return figure;
}

void PresentationStage::Receive(std::vector<AnyOf<IEvent>> events) {
    Queue().OnCommandExecutedEvent(Executed(battle.Services, std::make_shared<MoveCommand>(), std::move(events)));
}

void PresentationStage::PlayUsesThroughFigures() {
    View().onApplyAbility = [this](const WrapperPtr& e) {
        auto sequence = std::make_shared<SequenceOfAction>();
        // An unknown user adds nothing, yet the sequence returned is still valid and carries its
        // event.
        if (IDynamicObject* user = View().GetEntityByID(e->sourceId)) sequence->AddRange(*user->UseAbility(e));
        sequence->SetEvent(e);
        return sequence;
    };
}

}  // namespace scorvex::test
