/*
 * Runs a command's conditions in order and reports which of them failed. `Evaluate` is the single
 * walk over a block and the blocks chained to it; `Check` and `CheckFast` differ only in what they
 * do with each outcome, so both stop at the same point. The operators link and unlink blocks in
 * place, and their checks keep the chain free of loops, without which the walk would not end.
 */
#include "shared/world/requirements_block.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"

namespace scorvex {
namespace {

bool AlwaysHolds(const IServiceProvider&) { return true; }

}  // namespace

std::string RequirementCheckResult::ToString() const {
    return fmt::format("{}{}({})", Result ? "" : "!", CheckMethod, Join(", ", Arguments));
}

const RequirementsBlock& RequirementsBlock::Empty() {
    static const auto empty = [] {
        // The flag is set after `Add`, since `Append` refuses a read-only block. Copies of this
        // block carry the flag too.
        auto block = RequirementsBlock().Add<AlwaysHolds>(OnCheckFailure::Continue);
        block.isReadOnly_ = true;
        return block;
    }();
    return empty;
}

void RequirementsBlock::RequireWritable() const {
    if (isReadOnly_) throw InvalidOperationException("This requirement block is read-only and can't be modified.");
}

void RequirementsBlock::Append(Requirement requirement) {
    RequireWritable();
    requirements_.push_back(std::move(requirement));
}

template <class Visitor>
void RequirementsBlock::Evaluate(const IServiceProvider& serviceProvider, Visitor visit) const {
    for (const auto* block = this; block; block = block->nextBlock_.get()) {
        for (const auto& requirement : block->requirements_) {
            const auto verdict = requirement.CheckFunctionAdapter->Evaluate(serviceProvider);
            // `CannotTell` counts as a failure for the visitor, and it ends the walk even under
            // `Continue`.
            const bool passed = verdict.value_or(false);
            visit(requirement, passed);
            // A guard that passed ends nothing, also when passed checks are recorded: the later ones still count.
            if (verdict == CannotTell || (!passed && requirement.CheckFailureBehavior == OnCheckFailure::Stop)) return;
        }
    }
}

std::vector<RequirementCheckResult> RequirementsBlock::Check(const IServiceProvider& serviceProvider,
                                                             bool skipSuccessful) const {
    std::vector<RequirementCheckResult> results;
    Evaluate(serviceProvider, [&](const Requirement& requirement, bool passed) {
        // Skipping a passed check only leaves it out of the results; the walk goes on.
        if (passed && skipSuccessful) return;
        results.push_back({requirement.CheckFunction, requirement.CheckFunctionAdapter->ArgumentTexts(), passed});
    });
    return results;
}

bool RequirementsBlock::CheckFast(const IServiceProvider& serviceProvider) const {
    bool allPassed = true;
    // A failed `Continue` check doesn't end the walk, so later predicates still run; what this
    // saves over `Check` is building the results and argument texts. A block without requirements
    // passes.
    Evaluate(serviceProvider, [&](const Requirement&, bool passed) { allPassed = allPassed && passed; });
    return allPassed;
}

std::string RequirementsBlock::PrintFailedChecks(const IServiceProvider& serviceProvider) const {
    std::string lines;
    for (const auto& result : Check(serviceProvider)) lines += result.ToString() + '\n';
    return lines;
}

std::string RequirementsBlock::ToString() const {
    if (requirements_.empty()) return "<empty>";
    return Join("\n", requirements_, [](const Requirement& requirement) {
        const bool stops = requirement.CheckFailureBehavior == OnCheckFailure::Stop;
        return fmt::format("{0}: behavior: {1}", requirement.CheckFunction, stops ? "Stop" : "Continue");
    });
}

RequirementsBlock::Pointer operator+(const RequirementsBlock::Pointer& b1, const RequirementsBlock::Pointer& b2) {
    // This comes before the writable check, so a read-only block may be combined with an absent
    // one.
    if (!b1 || !b2) return b1 ? b1 : b2;
    // A read-only block is the condition of every command without one, so nothing is chained onto it.
    b1->RequireWritable();
    // A block has one successor. (a + b) + c throws, because a + b answers a, which is already
    // linked; a + (b + c) works.
    if (b1->nextBlock_) throw InvalidOperationException("The first block is already linked to another block.");
    // Starting at `b2` itself also catches a block being added to itself.
    for (const auto* block = b2.get(); block; block = block->nextBlock_.get()) {
        if (block == b1.get()) throw InvalidOperationException("The result will be a circular link.");
    }
    // `b1` is changed, not copied, so everyone who holds it sees the longer chain.
    b1->nextBlock_ = b2;
    return b1;
}

RequirementsBlock::Pointer operator-(const RequirementsBlock::Pointer& b1, const RequirementsBlock::Pointer& b2) {
    if (!b1 || !b2) return b1 ? b1 : b2;
    if (b1->nextBlock_ != b2) {
        throw InvalidOperationException("The first block is not linked with the specified block.");
    }
    // Only this link is cut; whatever is chained after `b2` stays with `b2`.
    b1->nextBlock_ = nullptr;
    return b1;
}

const RequirementCheckResult* TryGet(const std::vector<RequirementCheckResult>& results, std::string_view checkName) {
    const auto found = std::ranges::find(results, checkName, &RequirementCheckResult::CheckMethod);
    // The pointer leads into `results` and is valid only while that vector lives and isn't
    // changed.
    return found == results.end() ? nullptr : &*found;
}

bool Contains(const std::vector<RequirementCheckResult>& results, std::string_view checkName) {
    return TryGet(results, checkName) != nullptr;
}

bool IsOk(const std::vector<RequirementCheckResult>& results) {
    // True for an empty list, which is what `Check` gives by default when every requirement holds.
    return std::ranges::all_of(results, &RequirementCheckResult::Result);
}

}  // namespace scorvex
