#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace scorvex {

class EventWrapper;

/// What one step of a sequence answers.
enum class ActionStatus : std::int32_t {
    Next,       ///< Done; the next step runs at once, in the same call.
    NextFrame,  ///< Done; the next step runs at the next call.
    Pending,    ///< Not done; the same step runs again at the next call.
    Break,      ///< Stops the sequence as broken.
    Finish,     ///< Stops the sequence as finished, skipping the steps that remain.
};

/// One step. It usually captures what it works on: a character, a target, a counter.
using QAction = std::function<ActionStatus()>;
using ActionFunc = std::function<void()>;

class SequenceOfAction;
using SequencePtr = std::shared_ptr<SequenceOfAction>;
using SequenceFactory = std::function<SequencePtr()>;

/// Callbacks that run once each, in the order added. `std::function` cannot be compared, so adding one answers a
/// token by which it can be removed again.
class CallbackList {
public:
    using Token = std::uint64_t;

    Token Add(ActionFunc func);
    /// Whether it was still waiting.
    bool Remove(Token token);
    /// Calls each callback waiting now and forgets it. One added meanwhile waits for the next call.
    void RunOnce();

    bool IsEmpty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }
    /// Copies every callback of `other` into this list, behind its own.
    void Append(const CallbackList& other);

private:
    struct Entry {
        Token token;
        ActionFunc func;
    };
    std::vector<Entry> entries_;
    Token nextToken_ = 1;
};

/// The script of a battle animation: steps, each called once per frame until it says how the script goes on. The
/// event queue is its only player and calls `Next` once a frame; presentations build sequences and join them.
///
///     auto sequence = std::make_shared<SequenceOfAction>();
///     sequence->Add([figure] { figure->Play("Hit"); return ActionStatus::Next; });
///     sequence->Add(SequenceOfAction::Delay(0.4f));
///     sequence->Add(SequenceOfAction::While([figure] { return figure->IsPlaying(); }));
///
/// A step may add to or break its own sequence while it runs. A step that keeps state across frames keeps it shared
/// (as `Delay` does), since the sequence calls a copy of it.
class SequenceOfAction : public std::enable_shared_from_this<SequenceOfAction> {
public:
    using Token = CallbackList::Token;

    /// The queued event that this sequence plays.
    std::shared_ptr<EventWrapper> evt;
    /// The position of the next step.
    std::int32_t index = 0;
    bool IsComplete = false;
    std::vector<QAction> Actions;

    std::int32_t Count() const { return static_cast<std::int32_t>(Actions.size()); }

    void Add(QAction action);
    /// Its steps and its completion callbacks; not its break callbacks, break test or event.
    void AddRange(const SequenceOfAction& sequence);
    void Insert(std::int32_t index, QAction action);
    /// Its steps only.
    void InsertRange(std::int32_t index, const SequenceOfAction& sequence);

    Token AddFinishAction(ActionFunc func) { return onCompleteFunc_.Add(std::move(func)); }
    Token AddBreakAction(ActionFunc func) { return onBreakFunc_.Add(std::move(func)); }
    bool RemoveFinishAction(Token token) { return onCompleteFunc_.Remove(token); }
    bool RemoveBreakAction(Token token) { return onBreakFunc_.Remove(token); }

    /// Tested before every step; when it answers true the sequence breaks.
    SequenceOfAction& Break(std::function<bool()> predicate);
    SequenceOfAction& SetEvent(std::shared_ptr<EventWrapper> e);

    /// Runs this frame's steps. False only while a step is pending.
    bool Next();
    /// Complete, with the completion callbacks waiting now, each once.
    void Finish();
    /// Complete, with the break callbacks waiting now, each once.
    void Break();

    /// Waits `delay` seconds of game time from its first call.
    static QAction Delay(float delay);
    /// Waits while `func` answers true.
    static QAction While(std::function<bool()> func);
    /// Makes an empty sequence at each call: for events that show nothing of their own.
    static const SequenceFactory& Empty();

private:
    CallbackList onCompleteFunc_;
    CallbackList onBreakFunc_;
    std::function<bool()> isBreak_;
};

}  // namespace scorvex
