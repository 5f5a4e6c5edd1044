#include <benchmark/benchmark.h>

#include "base/digest.h"
#include "base/wire.h"
#include "shared/commands/journal.h"
#include "shared/commands/tactical_command.h"
#include "shared/data/model/point.h"

namespace scorvex {
namespace {

/// Shaped like the commonest commands of a battle: an entity, a template id and a cell.
struct TypicalCommand final : TacticalCommand {
    std::int32_t EntityId = 12;
    std::string AbilityTemplateId = "FragGrenade";
    Point TargetPosition{7, 15};

    SCORVEX_COMMAND_PARAMETERS(TypicalCommand, EntityId, AbilityTemplateId, TargetPosition)
    RequirementsBlock GetCondition() const override { return {}; }
    void Commit(ExecutionContext&) override {}
};
SCORVEX_TACTICAL_COMMAND(TypicalCommand)

void ComputeRevision(benchmark::State& state) {
    const TypicalCommand command;
    std::string revision(Journal::RevisionLength, '0');
    for (auto _ : state) benchmark::DoNotOptimize(revision = Journal::ComputeHash(revision, command));
}
BENCHMARK(ComputeRevision);

/// The floor under `ComputeRevision`: the digest of the same bytes, already encoded.
void RawMd5(benchmark::State& state) {
    const auto bytes = std::string(Md5Digest().size(), '\0') + ToMessagePack(TypicalCommand());
    for (auto _ : state) benchmark::DoNotOptimize(Md5(bytes));
}
BENCHMARK(RawMd5);

}  // namespace
}  // namespace scorvex
