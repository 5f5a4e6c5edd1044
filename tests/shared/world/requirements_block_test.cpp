/*
 * Runs blocks of named predicates and checks what they report, when a run ends early and how
 * blocks are chained. A block stores each predicate with its arguments and calls it only when
 * checked, passing the services first. Each entry carries a behavior that decides whether its
 * failure ends the run, and that decision reaches across linked blocks too.
 */
#include "shared/world/requirements_block.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "shared/data/model/point.h"
#include "shared/world/service_provider.h"
#include "shared/world/team_id.h"
#include "tests/support/world/failure_text.h"

namespace scorvex {
namespace {

using enum OnCheckFailure;
using test::FailureText;

// Returns the verdict it was given, so a test can script any outcome. The label serves only to
// tell entries apart in the printed text.
Verdict Answers(const IServiceProvider&, int /*label*/, Verdict verdict) { return verdict; }

// The predicate sits inside a type to show that the printed name is the bare IsThere, without its
// scope.
struct Check {
    static bool IsThere(const IServiceProvider&, std::string_view, Point, TeamId, const Text&) { return false; }
};

const ServiceContainer services;

TEST(RequirementsBlock, PrintsAFailedPredicateByItsOwnNameWithItsArguments) {
    // The string and the text are temporaries that end with this statement, while the predicates
    // run later. The block must hold its own copies, though the predicate takes a view and a
    // reference.
    const auto block = RequirementsBlock()
                           .Add<Answers>(Stop, 1, true)
                           .Add<Check::IsThere>(Continue, std::string(20, 'x'), Point{3, 4}, TeamId::Team2, Text());
    EXPECT_EQ(block.PrintFailedChecks(services), "!IsThere(xxxxxxxxxxxxxxxxxxxx, [3;4], Team2, )\n");
    EXPECT_EQ(block.ToString(), "Answers: behavior: Stop\nIsThere: behavior: Continue");
    EXPECT_EQ(RequirementsBlock().ToString(), "<empty>");
    EXPECT_FALSE(block.CheckFast(services));
    EXPECT_TRUE(Contains<Check::IsThere>(block.Check(services)));
    EXPECT_FALSE(Contains(block.Check(services), "Answers"));
}

TEST(RequirementsBlock, EndsAtAFailedGuardAndAtCannotTell) {
    const auto failures = [](OnCheckFailure behavior, Verdict verdict) {
        return RequirementsBlock()
            .Add<Answers>(behavior, 1, verdict)
            .Add<Answers>(Continue, 2, false)
            .PrintFailedChecks(services);
    };
    EXPECT_EQ(failures(Continue, false), "!Answers(1, False)\n!Answers(2, False)\n");
    // The failed guard is reported itself, but what follows it is not run.
    EXPECT_EQ(failures(Stop, false), "!Answers(1, False)\n");
    EXPECT_EQ(failures(Stop, true), "!Answers(2, False)\n");
    // CannotTell ends the run even under Continue, and its verdict prints as nothing after the
    // label.
    EXPECT_EQ(failures(Continue, CannotTell), "!Answers(1, )\n");
}

TEST(RequirementsBlock, APassedGuardDoesNotHideLaterFailures) {
    // With false, Check lists passed entries too. IsOk then has to look beyond the first result,
    // which is a success.
    const auto results =
        RequirementsBlock().Add<Answers>(Stop, 1, true).Add<Answers>(Continue, 2, false).Check(services, false);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].ToString(), "Answers(1, True)");
    EXPECT_FALSE(IsOk(results));
}

TEST(RequirementsBlock, Chains) {
    const auto failing = [](OnCheckFailure behavior) {
        return std::make_shared<RequirementsBlock>(RequirementsBlock().Add<Answers>(behavior, 0, false));
    };
    const auto first = failing(Continue), guard = failing(Stop), last = failing(Continue);
    // Adding links the blocks in place and returns the left one. The brackets join guard to last
    // first, giving the chain first, guard, last.
    EXPECT_EQ(first + (guard + last), first);
    // Each of the three blocks would fail, but guard stops the run, so last is never reached and
    // two results remain.
    EXPECT_EQ(first->Check(services).size(), 2u);
    EXPECT_EQ(nullptr + last, last);
    EXPECT_EQ(FailureText([&] { first + last; }), "The first block is already linked to another block.");
    // The chain already leads from first to last, so linking back would make a check run in
    // circles.
    EXPECT_EQ(FailureText([&] { last + first; }), "The result will be a circular link.");
    // Only the direct neighbour can be unlinked. Here last is in the chain, but behind guard.
    EXPECT_EQ(FailureText([&] { first - last; }), "The first block is not linked with the specified block.");
    EXPECT_EQ((first - guard)->Check(services).size(), 1u);
}

TEST(RequirementsBlock, TheEmptyBlockHoldsAndCannotBeChanged) {
    // A copy of the empty block stays read-only, for adding predicates as well as for linking
    // another block.
    const auto empty = std::make_shared<RequirementsBlock>(RequirementsBlock::Empty());
    const auto readOnly = "This requirement block is read-only and can't be modified.";
    EXPECT_TRUE(empty->CheckFast(services));
    EXPECT_EQ(FailureText([&] { empty->Add<Answers>(Stop, 1, true); }), readOnly);
    EXPECT_EQ(FailureText([&] { empty + std::make_shared<RequirementsBlock>(); }), readOnly);
}

}  // namespace
}  // namespace scorvex
