/*
 * Checks in which order handlers are called and how long they live. A ReactiveProperty hands its
 * current value to a new handler at once, whereas a Subject delivers only what is published later.
 * A handler stays until its Subscription, or the SubscriptionBag holding it, ends; Detach leaves
 * it with the source instead. Handlers may set, unsubscribe from or destroy the source in the
 * middle of a delivery, and several tests fix what happens then.
 */
#include "base/reactive.h"

#include <cmath>
#include <string>

#include <gmock/gmock.h>

namespace scorvex {
namespace {

using testing::ElementsAre;
using testing::Pair;

// The handler keeps a reference, so the vector must outlive the subscription.
template <class T>
auto AppendTo(std::vector<T>& seen) {
    return [&seen](const T& value) { seen.push_back(value); };
}

TEST(ReactiveProperty, ReplaysAndHasThreeWaysToSet) {
    struct Linked : ReactiveProperty<int> {
        std::vector<int> Stored;
        void SetValue(const int& value) override {
            ReactiveProperty::SetValue(value);
            Stored.push_back(value);
        }
    } property;
    std::vector<int> seen;
    const auto subscription = property.Subscribe(AppendTo(seen));
    // The second Set(1) and the last Set(2) find an equal value and do nothing. SetForced stores
    // and notifies even so, and SetSilently stores without notifying.
    property.Set(1);
    property.Set(1);
    property.SetForced(1);
    property.SetSilently(2);
    property.Set(2);
    EXPECT_EQ(property.Value(), 2);
    EXPECT_THAT(seen, ElementsAre(0, 1, 1));
    EXPECT_THAT(property.Stored, ElementsAre(1, 1, 2)) << "a silent set stores through the same step";
}

TEST(ReactiveProperty, TwoWayMirrorsSettleEvenOnNaN) {
    ReactiveProperty<float> left(1);
    ReactiveProperty<float> right;
    SubscriptionBag bag;
    // The loop between the two ends because Set ignores an equal value. NaN differs from itself
    // under ==, so the property has to treat two NaNs as equal or this would never return.
    bag += left.Subscribe([&](float value) { right.Set(value); });
    bag += right.Subscribe([&](float value) { left.Set(value); });
    EXPECT_EQ(right.Value(), 1);
    right.Set(std::nanf(""));
    EXPECT_TRUE(std::isnan(left.Value()));
}

TEST(ReactiveProperty, AHandlersArgumentSurvivesChangeAndDestruction) {
    auto property = std::make_unique<ReactiveProperty<std::string>>("first");
    std::vector<std::string> seen;
    // Runs nested: the call for "first" sets "second", whose call destroys the property and is the
    // first to finish. The outer call then still reads its argument, which therefore cannot be a
    // reference into the property.
    const auto subscription = property->Subscribe([&](const std::string& value) {
        if (value == "first") {
            property->Set("second");
        } else {
            property.reset();
        }
        seen.push_back(value);
    });
    EXPECT_THAT(seen, ElementsAre("second", "first"));
}

TEST(ReactiveProperty, CombinesTheLatestOfTwo) {
    ReactiveProperty<int> count(1);
    ReactiveProperty<bool> flag;
    std::vector<std::pair<int, bool>> seen;
    auto subscription = CombineLatest(count, flag, [&](int a, bool b) { seen.emplace_back(a, b); });
    flag.Set(true);
    count.Set(2);
    subscription.Dispose();
    count.Set(3);
    flag.Set(false);
    EXPECT_THAT(seen, ElementsAre(Pair(1, false), Pair(1, true), Pair(2, true)));
}

TEST(Subject, HandlersAddedOrRemovedDuringADeliveryMissIt) {
    Subject<int> subject;
    std::vector<int> removed;
    std::vector<int> kept;
    std::vector<int> added;
    Subscription first;
    Subscription second;
    first = subject.Subscribe([&](int) {
        // Assigning to "first" ends the subscription whose handler is running, so the source must
        // keep that handler alive until it returns.
        second.Dispose();
        first = subject.Subscribe(AppendTo(added));
    });
    second = subject.Subscribe(AppendTo(removed));
    const auto third = subject.Subscribe(AppendTo(kept));
    subject.Publish(1);
    subject.Publish(2);
    EXPECT_THAT(removed, ElementsAre());
    EXPECT_THAT(kept, ElementsAre(1, 2));
    EXPECT_THAT(added, ElementsAre(2));
}

TEST(Subject, DestroyingTheSourceEndsTheDelivery) {
    auto command = std::make_unique<ReactiveCommand<>>();
    SubscriptionBag bag;
    bag += command->Subscribe([&] { command.reset(); });
    bag += command->Subscribe([] { ADD_FAILURE(); });
    command->Execute();
    EXPECT_EQ(command, nullptr);
}

TEST(Subject, AFailureStopsOnlyThatDelivery) {
    Subject<int> subject;
    std::vector<int> seen;
    // A value of 0 counts as null here and throws. Without Detach the returned Subscription would
    // end with this statement.
    subject.Subscribe([](int value) { RequireNotNull(value, "value"); }).Detach();
    subject.Subscribe(AppendTo(seen)).Detach();
    EXPECT_THROW(subject.Publish(0), ArgumentNullException);
    subject.Publish(1);
    EXPECT_THAT(seen, ElementsAre(1));
}

TEST(Subscription, EndingReleasesTheHandlerAndWhatItOwns) {
    Subject<> subject;
    {
        SubscriptionBag bag;
        // The handler owns a second subscription to the same subject, so removing the outer one
        // re-enters the subject to remove the inner one.
        bag += subject.Subscribe([inner = std::make_shared<Subscription>(subject.Subscribe([] {}))] {});
        EXPECT_TRUE(subject.HasSubscribers());
    }
    EXPECT_FALSE(subject.HasSubscribers());
}

}  // namespace
}  // namespace scorvex
