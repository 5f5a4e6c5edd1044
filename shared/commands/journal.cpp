/*
 * Keeps the commands of a world as a chain, in which the revision one entry leads to is where the
 * next begins. Unless it is given, a new revision is derived from the top one and the command's
 * wire form, so the same commands from the same start give the same chain.
 */
#include "shared/commands/journal.h"

#include <array>

#include <fmt/format.h>

#include "base/digest.h"
#include "base/encoding.h"
#include "base/wire.h"

namespace scorvex {

std::string JournaledCommand::ToString() const {
    return fmt::format("{0}, from: '{1}', to: '{2}', gt: '{3}'", Command ? Command->GetTable().FullName() : "<unk>",
                       FromRevision, ToRevision, GameTime);
}

Journal::Journal(std::string initialRevision) : topRevision_(std::move(initialRevision)) {
    // Tests the member, because the parameter has been moved from by now.
    if (topRevision_.size() != RevisionLength) throw ArgumentOutOfRangeException("initialRevision");
}

std::string Journal::Write(Shared<Command> command, TimeSpan gameTime, Text toRevision) {
    RequireNotNull(command, "command");
    auto revision = toRevision ? std::move(*toRevision) : ComputeHash(topRevision_, *command);
    // A revision already in the set is refused here, before the entries or the top revision
    // change.
    if (!revisions_.Add(revision)) {
        throw InvalidOperationException(
            fmt::format("Journal is already contains command with revision hash '{0}'.", revision));
    }
    // With the top at A and a new revision B, the entry runs from A to B, and B becomes the top.
    commands_.push_back({std::exchange(topRevision_, revision), revision, gameTime.Ticks, std::move(command)});
    return revision;
}

void Journal::RewindLastRevision() {
    if (commands_.empty()) return;
    // Needs the top revision as it still is; the next line replaces it.
    revisions_.Remove(topRevision_);
    topRevision_ = std::move(commands_.back().FromRevision);
    commands_.pop_back();
}

void Journal::Dispose() {
    commands_.clear();
    revisions_.clear();
}

std::string Journal::ComputeHash(std::string_view prevHexedHash, const Command& command) {
    // Exactly 32 digits fill the 16 bytes of `previous`.
    if (prevHexedHash.size() != RevisionLength) throw ArgumentOutOfRangeException("prevHexedHash");
    thread_local std::string wireForm;  // kept for its capacity
    wireForm.clear();
    AppendMessagePack(wireForm, RefTo(command));
    std::array<std::uint8_t, RevisionLength / 2> previous;
    HexConvert::ToBytes(prevHexedHash, previous.data());
    return HexConvert::ToHex(Md5(previous, wireForm));
}

std::string Journal::ToString() const {
    return fmt::format("Journal, current rev: {0}, total revs: {1}", topRevision_, commands_.size());
}

}  // namespace scorvex
