#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hash_set.h"
#include "base/text.h"
#include "base/time_span.h"
#include "shared/commands/command.h"

namespace scorvex {

struct JournaledCommand {
    std::string FromRevision;
    std::string ToRevision;
    std::int64_t GameTime = 0;
    Shared<scorvex::Command> Command;

    std::string ToString() const;
};

/// The chain of revisions that a world's commands have led through. A revision is an MD5 digest in hexadecimal.
class Journal {
public:
    static constexpr std::size_t RevisionLength = 32;

    explicit Journal(std::string initialRevision);

    /// Appends the command and answers its to-revision: the given one, unchecked, or else the next of the chain.
    std::string Write(Shared<Command> command, TimeSpan gameTime, Text toRevision = std::nullopt);
    /// Takes the last entry out, if there is one.
    void RewindLastRevision();
    /// Forgets the entries. The top revision stays.
    void Dispose();

    /// The digest of the previous revision's bytes followed by the command's wire form.
    static std::string ComputeHash(std::string_view prevHexedHash, const Command& command);

    const std::string& TopRevision() const { return topRevision_; }
    const std::vector<JournaledCommand>& Commands() const { return commands_; }
    /// The to-revisions of the entries.
    const HashSet<std::string>& Revisions() const { return revisions_; }

    std::string ToString() const;

private:
    std::vector<JournaledCommand> commands_;
    HashSet<std::string> revisions_;
    std::string topRevision_;
};

}  // namespace scorvex
