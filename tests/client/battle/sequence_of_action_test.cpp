/*
 * Drives sequences one `Next` at a time and checks which answers carry on within a call, which
 * wait for the next, and when the finish and break callbacks run. The table-like tests go through
 * `Scripted`: its steps log into `calls`, and `Run` turns each call's answer and log into one
 * string to compare. The other tests build sequences directly, to check joining, a step that
 * changes its own sequence, timed waiting, range errors and the shared empty factory. The timed
 * test needs a live engine, since its delay is measured in game time.
 */
#include "client/battle/view/sequence_of_action.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/failures.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using S = ActionStatus;

/// A sequence whose steps answer as given and write their position into `calls`; its callbacks write "done" or
/// "broken".
struct Scripted {
    explicit Scripted(const std::vector<S>& answers) {
        for (std::size_t i = 0; i < answers.size(); ++i) {
            // The answer is copied into the step, so `answers` may be a temporary. The steps keep
            // `this`, so the object has to stay where it is for as long as its sequence runs.
            sequence->Add([this, i, answer = answers[i]] {
                calls.push_back(std::to_string(i));
                return answer;
            });
        }
        sequence->AddFinishAction([this] { calls.push_back("done"); });
        sequence->AddBreakAction([this] { calls.push_back("broken"); });
    }
    /// The answers of `Next` over `count` calls, with what ran, as "0 1 | done".
    std::string Run(int count) {
        std::string text;
        for (int call = 0; call < count; ++call) {
            // The log is emptied before each call, so an entry is shown under the call that ran
            // it.
            calls.clear();
            const bool answer = sequence->Next();
            // With the answers NextFrame, Next and a count of 2, this builds "T: 0 / T: 1 done".
            text += (call ? " / " : "") + std::string(answer ? "T" : "F") + ":";
            for (const auto& entry : calls) text += " " + entry;
        }
        return text;
    }

    std::shared_ptr<SequenceOfAction> sequence = std::make_shared<SequenceOfAction>();
    std::vector<std::string> calls;
};

TEST(SequenceOfAction, StepsAnswerHowTheSequenceGoesOn) {
    struct Case {
        std::vector<S> answers;
        std::string calls;
    };
    // Three calls each; once complete, a sequence answers true and runs nothing.
    const std::vector<Case> cases = {
        {{}, "T: done / T: / T:"},
        // A run of `Next` goes on in the same call, and the step that reaches the end finishes at once.
        {{S::Next, S::Next, S::NextFrame}, "T: 0 1 2 done / T: / T:"},
        {{S::NextFrame, S::Next}, "T: 0 / T: 1 done / T:"},
        {{S::Pending, S::Next}, "F: 0 / F: 0 / F: 0"},
        {{S::Next, S::Finish, S::Next}, "T: 0 1 done / T: / T:"},
        {{S::Break, S::Next}, "T: 0 broken / T: / T:"},
        // Any other answer counts as `NextFrame`.
        {{static_cast<S>(7), S::Next}, "T: 0 / T: 1 done / T:"},
    };
    for (const auto& test : cases) {
        // True does not mean complete: after a `NextFrame` step `Next` answers true with steps
        // still to come. The pending case is the one that answers false here, and it asks step 0
        // again on each call without reaching step 1.
        Scripted scripted(test.answers);
        EXPECT_EQ(scripted.Run(3), test.calls);
    }
}

TEST(SequenceOfAction, TheBreakTestComesBeforeEveryStep) {
    Scripted before({S::Next});
    // The test is true from the start, so step 0 leaves no "0" in the log, and the call that
    // breaks still answers true.
    before.sequence->Break([] { return true; });
    EXPECT_EQ(before.Run(1), "T: broken");

    // Once the first step has made it true, the second never runs.
    Scripted between({S::Next, S::Next});
    bool stop = false;
    // This replaces the scripted step, which would have logged "0". The expected text therefore
    // shows just "broken", although the first step did run.
    between.sequence->Actions[0] = [&stop] {
        stop = true;
        return S::Next;
    };
    between.sequence->Break([&stop] { return stop; });
    EXPECT_EQ(between.Run(1), "T: broken");
}

TEST(SequenceOfAction, CallbacksRunOnceEachAndThoseAddedLaterAtTheNextEnd) {
    Scripted scripted({S::Finish});
    scripted.Run(1);
    int late = 0;
    // Adding a callback to a complete sequence does not run it. The first `Finish` below takes
    // `late` to 1, and the second leaves it there.
    scripted.sequence->AddFinishAction([&late] { ++late; });
    EXPECT_EQ(late, 0);
    scripted.sequence->Finish();
    scripted.sequence->Finish();
    EXPECT_EQ(late, 1);
    EXPECT_TRUE(scripted.sequence->IsComplete);

    // Removed by its token, not by its value.
    SequenceOfAction sequence;
    const auto token = sequence.AddFinishAction([&late] { ++late; });
    EXPECT_TRUE(sequence.RemoveFinishAction(token));
    // A token works once; a second removal reports that nothing was found.
    EXPECT_FALSE(sequence.RemoveFinishAction(token));
    sequence.Finish();
    EXPECT_EQ(late, 1);
}

TEST(SequenceOfAction, JoiningCarriesStepsAndOnlyTheCompletionCallbacks) {
    std::vector<std::string> calls;
    SequenceOfAction part;
    part.Add([&calls] {
        calls.push_back("part");
        return S::Next;
    });
    part.AddFinishAction([&calls] { calls.push_back("part done"); });
    part.AddBreakAction([&calls] { calls.push_back("part broken"); });

    auto whole = std::make_shared<SequenceOfAction>();
    whole->Add([&calls] {
        calls.push_back("own");
        return S::Next;
    });
    whole->AddRange(part);
    // The steps now stand as part, own, part, and since each answers `Next`, one call runs all
    // three. The part's finish callback shows up once, although the part was joined twice.
    whole->InsertRange(0, part);
    whole->Next();
    EXPECT_EQ(calls, (std::vector<std::string>{"part", "own", "part", "part done"}));

    calls.clear();
    SequenceOfAction broken;
    broken.AddRange(part);
    // Without a test, `Break` ends the sequence at once. An empty log shows that the part's steps
    // and its finish callback did not run, and that its break callback was not carried over.
    broken.Break();
    EXPECT_TRUE(calls.empty());
}

TEST(SequenceOfAction, AStepMayGrowOrDropItsOwnSequence) {
    auto owner = std::make_shared<SequenceOfAction>();
    std::weak_ptr<SequenceOfAction> weak = owner;
    int ran = 0;
    owner->Add([&] {
        // The step's own list grows under it, and its last other owner lets go.
        weak.lock()->Add([&ran] {
            ++ran;
            return S::Next;
        });
        // From here the temporary pointer made by `weak.lock()` in the outer call is what keeps
        // the sequence alive. It goes at the end of that statement, which is why `weak` has
        // expired by the last check.
        owner.reset();
        return S::Next;
    });
    weak.lock()->Next();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(weak.expired());
}

TEST(SequenceOfAction, DelayWaitsFromItsFirstCallInGameTime) {
    test::TestEngine engine;
    engine.Step(3, 0.25f);  // time made before the first call does not count
    SequenceOfAction sequence;
    sequence.Add(SequenceOfAction::Delay(0.5f));
    std::vector<bool> answers;
    for (int frame = 0; frame < 4; ++frame) {
        // The question comes before the frame, so the calls fall at 0, 0.2, 0.4 and 0.6 seconds
        // after the first. The last is the first to reach 0.5.
        answers.push_back(sequence.Next());
        engine.Step(1, 0.2f);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(sequence.IsComplete);

    bool waiting = true;
    SequenceOfAction whileWaiting;
    whileWaiting.Add(SequenceOfAction::While([&waiting] { return waiting; }));
    EXPECT_FALSE(whileWaiting.Next());
    waiting = false;
    EXPECT_TRUE(whileWaiting.Next());
    EXPECT_TRUE(whileWaiting.IsComplete);
}

TEST(SequenceOfAction, APositionOutsideTheStepsFails) {
    Scripted scripted({S::Next});
    SequenceOfAction& sequence = *scripted.sequence;
    const QAction step = [] { return S::Next; };
    // With one step, 0 and 1 are valid and 1 appends, so -1 and 2 are the nearest positions
    // outside on either side. The count of 2 further down also shows that the refused inserts
    // added nothing.
    for (const std::int32_t position : {-1, 2}) {
        EXPECT_THROW(sequence.Insert(position, step), ArgumentOutOfRangeException) << position;
        EXPECT_THROW(sequence.InsertRange(position, sequence), ArgumentOutOfRangeException) << position;
    }
    sequence.Insert(1, step);
    EXPECT_EQ(sequence.Count(), 2);
    // The position is set by hand to one that no step has; `Next` must throw instead of taking it
    // for the end.
    sequence.index = -1;
    EXPECT_THROW(sequence.Next(), ArgumentOutOfRangeException);
}

TEST(SequenceOfAction, EmptyMakesANewSequenceEachTime) {
    const auto& empty = SequenceOfAction::Empty();
    EXPECT_EQ(&empty, &SequenceOfAction::Empty());
    // Both temporaries live until the comparison is over, so they cannot share an address by
    // reuse.
    EXPECT_NE(empty(), empty());
    EXPECT_EQ(empty()->Count(), 0);
}

}  // namespace
}  // namespace scorvex
