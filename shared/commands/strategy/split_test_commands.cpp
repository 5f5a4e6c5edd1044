#include "shared/commands/strategy/split_test_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/split_tests.h"
#include "shared/events/player_events.h"

namespace scorvex {

using namespace strategy;

namespace {

// The game data refuses a test that lists a group id twice, so the first match is the only one.
const SplitTestGroup& GetGroup(const SplitTest& test, const std::string& groupId) {
    const auto* group = test.Groups.Find([&](const SplitTestGroup& candidate) { return candidate.Id == groupId; });
    if (!group) throw InvalidOperationException(Format("Split test '{0}' has no group '{1}'.", test.Id, groupId));
    return *group;
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(JoinToTestCommand)

RequirementsBlock JoinToTestCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<Check::TestIsExist>(Continue, TestId)
        .Add<Check::TestNotForceEnd>(Continue, TestId)
        .Add<Check::TestGroupIsExist>(Continue, TestId, GroupId)
        // Checked here rather than left to the commit, which would have handed out the buffs before failing.
        .Add<Check::PlayerNotInTest>(Continue, TestId);
}

void JoinToTestCommand::Commit(ExecutionContext& context) {
    const auto& test = context.GameData().GetSplitTest(TestId);
    const auto& group = GetGroup(test, Dereference(GroupId));
    for (const auto& buff : group.Buffs) Items::AddItem(*buff.Item, 1, context);

    context.Get<PlayerHelper>().SplitTests().Add(test.Id, group.Id);
    context.Raise(PlayerJoinToSplitTestEvent{.TestId = TestId, .GroupId = GroupId});
}

SCORVEX_STRATEGY_COMMAND(LeaveTestCommand)

RequirementsBlock LeaveTestCommand::GetCondition() const {
    return RequirementsBlock().Add<Check::PlayerInTest>(Continue, TestId);
}

void LeaveTestCommand::Commit(ExecutionContext& context) {
    auto& groupsByTest = context.Get<PlayerHelper>().SplitTests();
    const auto& test = context.GameData().GetSplitTest(TestId);
    for (const auto& buff : GetGroup(test, groupsByTest.At(test.Id)).Buffs) Items::SubtractItem(*buff.Item, 1, context);

    groupsByTest.Remove(test.Id);
    context.Raise(PlayerLeaveSplitTestEvent{.TestId = TestId});
}

}  // namespace scorvex
