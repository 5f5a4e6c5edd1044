/*
 * Checks how failures become text and how a log uses that text. A message below the log's
 * threshold is never formatted, and a failure given along with a message is described after it.
 * RecordingLog keeps what was written, so the tests can read it back by severity.
 */
#include "base/log.h"

#include <gmock/gmock.h>

#include "base/class_name.h"
#include "tests/support/base/recording_log.h"

namespace scorvex {
namespace {

using testing::ElementsAre;

TEST(Failures, DescriptionFollowsTheInnerFailures) {
    const auto inner = std::make_exception_ptr(ArgumentNullException("id"));
    const auto outer = std::make_exception_ptr(InvalidOperationException("No luck.", inner));
    EXPECT_EQ(DescribeFailure(outer),
              "InvalidOperationException: No luck. ---> ArgumentNullException: Value cannot be null. (Parameter 'id')");
    // A base class matches too, and Message() lacks the parameter name that DescribeFailure adds.
    EXPECT_EQ(FailureAs<ArgumentException>(inner)->Message(), "Value cannot be null.");
    // Only the outer failure is looked at, although its inner one would match.
    EXPECT_EQ(FailureAs<ArgumentException>(outer), nullptr);
    EXPECT_EQ(DescribeFailure(std::make_exception_ptr(42)), "UnknownFailure");
    EXPECT_EQ(DescribeFailure(std::exception_ptr()), "");
}

TEST(ClassName, DropsScopesAndTemplateArguments) {
    EXPECT_EQ(ClassName(typeid(RecordingLog::Line)), "Line");
    EXPECT_EQ(ClassName(typeid(std::vector<std::vector<ILog*>>)), "vector");
}

TEST(Log, ADisabledLevelBuildsNoText) {
    struct Costly {
        // Formatting this argument throws, so the test fails if the text is built before the
        // threshold is checked.
        std::string ToString() const { throw InvalidOperationException(); }
    };
    RecordingLog log;
    log.Threshold = LogSeverity::Warn;
    log.InfoFormat("{0}", Costly());
    log.Debug("dropped");
    log.WarnFormat("{0} left", 3);
    ASSERT_EQ(log.Lines.size(), 1U);
    EXPECT_THAT(log.Messages(LogSeverity::Warn), ElementsAre("3 left"));
}

TEST(Log, AFailureIsAppendedToTheMessage) {
    RecordingLog log;
    // With a failure as the argument the message is not a pattern, so "{0}" stays in it.
    log.Error("Bad {0}.", FormatException("Why."));
    log.Error("Held.", std::make_exception_ptr(FormatException("Why.")));
    log.Error("None.", std::exception_ptr());
    EXPECT_THAT(log.Messages(LogSeverity::Error),
                ElementsAre(" Bad {0}. FormatException: Why.", " Held. FormatException: Why.", " None."));
}

}  // namespace
}  // namespace scorvex
