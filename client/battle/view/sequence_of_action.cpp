#include "client/battle/view/sequence_of_action.h"

#include <algorithm>

#include "base/failures.h"
#include "engine/core/time.h"

namespace scorvex {

namespace {

/// A position between the steps, from before the first to after the last.
void RequireInsertPosition(std::int32_t position, std::int32_t count) {
    if (position < 0 || position > count) throw ArgumentOutOfRangeException("index");
}

}  // namespace

CallbackList::Token CallbackList::Add(ActionFunc func) {
    const Token token = nextToken_++;
    entries_.push_back({token, std::move(func)});
    return token;
}

bool CallbackList::Remove(Token token) {
    const auto found = std::ranges::find(entries_, token, &Entry::token);
    if (found == entries_.end()) return false;
    entries_.erase(found);
    return true;
}

void CallbackList::RunOnce() {
    // Taken out first: a callback may add another, which then waits for the next call; all that waited run.
    const auto waiting = std::exchange(entries_, {});
    for (const auto& entry : waiting) {
        if (entry.func) entry.func();
    }
}

void CallbackList::Append(const CallbackList& other) {
    for (const auto& entry : other.entries_) Add(entry.func);
}

void SequenceOfAction::Add(QAction action) { Actions.push_back(std::move(action)); }

void SequenceOfAction::AddRange(const SequenceOfAction& sequence) {
    Actions.insert(Actions.end(), sequence.Actions.begin(), sequence.Actions.end());
    onCompleteFunc_.Append(sequence.onCompleteFunc_);
}

void SequenceOfAction::Insert(std::int32_t position, QAction action) {
    RequireInsertPosition(position, Count());
    Actions.insert(Actions.begin() + position, std::move(action));
}

void SequenceOfAction::InsertRange(std::int32_t position, const SequenceOfAction& sequence) {
    // A copy first: `sequence` may be this one.
    const auto steps = sequence.Actions;
    RequireInsertPosition(position, Count());
    Actions.insert(Actions.begin() + position, steps.begin(), steps.end());
}

SequenceOfAction& SequenceOfAction::Break(std::function<bool()> predicate) {
    isBreak_ = std::move(predicate);
    return *this;
}

SequenceOfAction& SequenceOfAction::SetEvent(std::shared_ptr<EventWrapper> e) {
    evt = std::move(e);
    return *this;
}

bool SequenceOfAction::Next() {
    // A step may drop the last other owner of this sequence, such as when it clears the queue that plays it.
    const auto keepAlive = weak_from_this().lock();
    while (true) {
        if (isBreak_ && isBreak_()) {
            Break();
            return true;
        }
        if (index >= Count()) Finish();
        if (IsComplete) return true;
        // The position may be written from outside.
        if (index < 0) throw ArgumentOutOfRangeException("index");

        // A copy: the step may add to, insert into or clear the list that holds it.
        const QAction step = Actions[static_cast<std::size_t>(index)];
        const ActionStatus status = step();
        switch (status) {
            case ActionStatus::Pending: return false;
            case ActionStatus::Finish: Finish(); return true;
            case ActionStatus::Break: Break(); return true;
            default:
                ++index;
                if (index >= Count()) Finish();
                if (status != ActionStatus::Next) return true;
        }
    }
}

void SequenceOfAction::Finish() {
    IsComplete = true;
    onCompleteFunc_.RunOnce();
}

void SequenceOfAction::Break() {
    IsComplete = true;
    onBreakFunc_.RunOnce();
}

QAction SequenceOfAction::Delay(float delay) {
    // Shared, since the sequence calls copies of its steps; taken at the first call and never reset.
    auto startTime = std::make_shared<double>(-1);
    return [startTime, delay] {
        const double now = engine::Time::Now();
        if (*startTime < 0) *startTime = now;
        return now - *startTime < delay ? ActionStatus::Pending : ActionStatus::NextFrame;
    };
}

QAction SequenceOfAction::While(std::function<bool()> func) {
    return [func = std::move(func)] { return func() ? ActionStatus::Pending : ActionStatus::NextFrame; };
}

const SequenceFactory& SequenceOfAction::Empty() {
    static const SequenceFactory factory = [] { return std::make_shared<SequenceOfAction>(); };
    return factory;
}

}  // namespace scorvex
