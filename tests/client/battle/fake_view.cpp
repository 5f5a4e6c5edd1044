/*
 * Implements a battle view that answers events with short recorded sequences, and the helpers that
 * set it up. A `ViewFixture` puts the view on a node and gives it a queue; the queue calls the
 * view's handlers, which go through `Play`, and `PlayOut` steps the engine until nothing waits or
 * runs.
 */
#include "tests/client/battle/fake_view.h"

#include "client/battle/entities/contracts.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/ui/scene/geometry.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex::test {

SCORVEX_COMPONENT(FakeView, TacticalViewInstance)
SCORVEX_COMPONENT(GridFigure, StubCharacter)

GridFigure& GridFigure::Show(TacticalViewInstance& view, const BattleEntity& entity, bool enemy) {
    auto& figure = engine::Node::Create("Figure").AddComponent<GridFigure>();
    figure.at = Vector3Extend::From(entity.Position()->ToPoint());
    figure.Initialize(&view);
    figure.model()->Id = entity.Id();
    figure.model()->IsEnemy = enemy;
    figure.model()->UpdateData(entity);
    // Registered under the entity's id, the key by which the view holds its figures.
    view.allEntities.Set(entity.Id(), engine::Handle<IDynamicObject>(&figure));
    return figure;
}

AbilityManager* GridFigure::abilities() const { return GetNode().GetComponent<AbilityManager>(); }

std::vector<std::string> FakeView::Handlers() const {
    std::vector<std::string> names;
    for (const auto& play : played) names.push_back(play.handler);
    return names;
}

int FakeView::CountOf(const std::string& handler) const {
    int count = 0;
    // Names must match whole: "OnTeamHasSurrendered" does not count the "(immediatelly)" variant.
    for (const auto& play : played) count += play.handler == handler ? 1 : 0;
    return count;
}

void FakeView::OnInitializeWorld() {
    ++rebuilds;
    Queue().ExecuteAndClear(TeamId::Team1);
}

SequencePtr FakeView::Play(std::string handler, const WrapperPtr& e, float seconds) {
    // Noted when the sequence is built, before any of its steps has run.
    played.push_back({std::move(handler), e});
    auto sequence = std::make_shared<SequenceOfAction>();
    sequence->Add([this] {
        // Counted from the first step on: if a second sequence starts while one runs, `atOnce_` is
        // 2 and the peak rises to 2.
        mostAtOnce = std::max(mostAtOnce, ++atOnce_);
        return ActionStatus::Next;
    });
    if (seconds > 0) sequence->Add(SequenceOfAction::Delay(seconds));
    sequence->Add([] { return ActionStatus::NextFrame; });
    const auto ended = [this] { --atOnce_; };
    // A sequence may finish or be broken off, so both ends lower the count.
    sequence->AddFinishAction(ended);
    sequence->AddBreakAction(ended);
    sequence->SetEvent(e);
    return sequence;
}

ViewFixture::ViewFixture(bool subscribe) {
    view = &engine::Node::Create("Battle").AddComponent<FakeView>();
    view->MakeQueue(subscribe);
}

ViewFixture::~ViewFixture() {
    // Runs before the members are destroyed, so the node goes while the engine still exists.
    if (auto* node = &view->GetNode()) node->DestroyNow();
}

int ViewFixture::PlayOut(float deltaSeconds, int limit) {
    int frames = 0;
    // An empty queue answers 0 without a step; a stuck one answers `limit`.
    while (frames < limit && (!Queue().events.empty() || !Queue().ActionsInProcess().empty())) {
        engine.Step(1, deltaSeconds);
        ++frames;
    }
    return frames;
}

IdentityRef PlaycardIdentity(std::int32_t id) {
    // Without an owner, so a search along the owners ends here.
    return IdentityRef(std::make_shared<Identity>(id, Text("Fighter"), IdentityType::Playcard, nullptr));
}

}  // namespace scorvex::test

#include "shared/commands/execution_context.h"

namespace scorvex::test {

CommandExecutedEvent Executed(const IServiceProvider& services, Shared<Command> command,
                              std::vector<AnyOf<IEvent>> events) {
    auto context = std::make_shared<ExecutionContext>(command, services, GameTime(), "1");
    context->Events = std::move(events);
    return CommandExecutedEvent(CommandExecutedArgs(command, Shared<ExecutionContext>(context)));
}

}  // namespace scorvex::test
