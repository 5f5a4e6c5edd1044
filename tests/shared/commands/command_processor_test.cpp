/*
 * Runs two small commands through CommandProcessor and checks the journal, the reported outcomes,
 * the log and the world afterwards. HurtCommand lowers the hero's hit points, can throw halfway
 * and raises an event with a random number, while UpgradeCommand does nothing but declare a data
 * migration. The fixture starts world and processor from the same revision, and its handler passes
 * successful results on to the world, which keeps the two in step. A command refused by its
 * conditions leaves the processor usable; one that fails during Commit ends it.
 */
#include "shared/commands/command_processor.h"

#include <thread>

#include <gmock/gmock.h>

#include "base/wire.h"
#include "shared/commands/tactical_command.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/world_services.h"
#include "tests/support/base/recording_log.h"
#include "tests/support/data/game_data_fixture.h"
#include "tests/support/world/failure_text.h"

namespace scorvex {
namespace {

using test::FailureText;
using testing::ElementsAre;
using testing::StartsWith;

// A revision is 32 hexadecimal digits; the Journal tests below show a wrong length and a wrong
// character being refused.
constexpr auto Start = "0123456789abcdef0123456789abcdef";
constexpr auto AfterHurt200 = "bebb7fab483295b6d1e2119973e67b9b";  // from a separate encoder and digest

// Returns a reference into the world, so Commit changes the component in place. An entity tagged
// HERO has to exist before a HurtCommand is committed.
HealthComponent& HeroHealth(const IServiceProvider& services) {
    return services.Get<GameWorld>().World.TagManager.GetEntity("HERO")->RequireComponent<HealthComponent>();
}

// Zero fails as well. The function's name and argument appear in the refusal text, as in
// "!IsPositive(-3)", so renaming it changes an expected message.
bool IsPositive(const IServiceProvider&, std::int32_t number) { return number > 0; }

struct HurtEvent : IEvent {
    std::int32_t Roll = 0;
    static const RecordType& Table();
};
SCORVEX_RECORD(HurtEvent, Roll)

/// A note makes it fail halfway.
struct HurtCommand final : tactical::CheatCommand {
    std::int32_t Damage = 0;
    Text Note;

    // AfterCommit adds the number of raised events to "Seen". Commit raises one, so a successful
    // run leaves 1 there.
    SCORVEX_COMMAND(HurtCommand, Damage, Note)
    void AfterCommit(ExecutionContext& context) override { context.Property<int>("Seen") += context.Events.size(); }
};
SCORVEX_TACTICAL_COMMAND(HurtCommand)

RequirementsBlock HurtCommand::GetCondition() const { return RequirementsBlock().Add<IsPositive>(Continue, Damage); }

void HurtCommand::Commit(ExecutionContext& context) {
    // The damage is done before the note is looked at, so a command with a note throws with the
    // world already changed. That order makes the failure a corruption and not a plain refusal.
    HeroHealth(context).HitPoints -= Damage;
    if (Note) throw FormatException(*Note);
    context.Raise(HurtEvent{.Roll = context.Get<GameRandom>().Next()});
}

// With no conditions and an empty Commit, a change of the world's version after this command can
// come from its migration flag alone.
struct UpgradeCommand final : TacticalCommand {
    SCORVEX_COMMAND(UpgradeCommand)
    bool MigratesGameData() const override { return true; }
};
SCORVEX_TACTICAL_COMMAND(UpgradeCommand)

RequirementsBlock UpgradeCommand::GetCondition() const { return RequirementsBlock::Empty(); }
void UpgradeCommand::Commit(ExecutionContext&) {}

HurtCommand Hurt(std::int32_t damage) { return HurtCommand(damage, std::nullopt); }

TEST(Command, TravelsByItsParametersAndKnowsItsShortName) {
    WireTypes types;
    // The reader gets a Shared<Command> and must find the concrete type by itself, which it can do
    // for registered types.
    types.Add<HurtCommand>();
    const auto copy = FromMessagePack<Shared<Command>>(ToMessagePack(HurtCommand(7, "ouch")), &types);
    EXPECT_EQ(dynamic_cast<HurtCommand&>(*copy).Note, "ouch");
    EXPECT_EQ(copy->ToString(), "Hurt");
    // The suffix is cut from the end of a name, so a leading "Command" stays.
    EXPECT_EQ(Command::RemoveCommandSuffix("CommandPost"), "CommandPost");
}

TEST(Journal, ChainsRevisionsOverTheCommandsBytes) {
    EXPECT_EQ(Journal::ComputeHash(Start, Hurt(200)), AfterHurt200);
    // Upper and lower case digits stand for the same revision.
    EXPECT_EQ(Journal::ComputeHash(ToUpper(Start), Hurt(200)), AfterHurt200);
    // The length is right here and the characters are not; "abc" below is the reverse, and the two
    // mistakes raise different exceptions.
    EXPECT_THROW(Journal::ComputeHash(std::string(32, 'x'), Hurt(1)), FormatException);
    EXPECT_THROW(Journal("abc"), ArgumentOutOfRangeException);
}

TEST(Journal, RefusesARepeatedRevisionAndRewinds) {
    Journal journal(Start);
    journal.Write(std::make_shared<HurtCommand>(Hurt(200)), TimeSpan{5});
    // A revision passed in is stored and returned as it is, without being computed or checked for
    // its format.
    EXPECT_EQ(journal.Write(std::make_shared<UpgradeCommand>(), TimeSpan{6}, "given"), "given");
    EXPECT_EQ(FailureText([&] { journal.Write(std::make_shared<UpgradeCommand>(), {}, "given"); }),
              "Journal is already contains command with revision hash 'given'.");
    // Two revisions, so the refused third write left nothing behind.
    EXPECT_EQ(journal.ToString(), "Journal, current rev: given, total revs: 2");
    EXPECT_EQ(journal.Commands().back().FromRevision, AfterHurt200);

    journal.RewindLastRevision();
    EXPECT_THAT(journal.Revisions(), ElementsAre(AfterHurt200));
    journal.RewindLastRevision();
    // One rewind more than there are entries: on an empty journal it does nothing, and the top
    // falls back to the starting revision.
    journal.RewindLastRevision();
    EXPECT_EQ(journal.TopRevision(), Start);
}

class Processor : public testing::Test {
protected:
    // The body runs after the member initialisers below, so the processor already exists when the
    // log is registered and the hero assembled. Both must be in place before the first Execute.
    Processor() {
        services_.Add<ILogManager>(log_);
        world_.World.Assemble({.Tag = "HERO"}, {HealthComponent{.HitPoints = 1000}});
    }

    // The order matters: the outcome is noted and the world updated before the test's own hook
    // runs, because that hook may throw or destroy the processor.
    void OnExecuted(const CommandExecutedArgs& args) {
        outcomes_.push_back(args.IsSuccessful() ? "ok" : FailureTypeName(args.Error));
        if (args.IsSuccessful()) world_.OnCommandExecuted(args);
        if (inHandler_) inHandler_();
    }

    RecordingLog log_;
    WorldServices services_;
    // World and processor must start from the same revision, and 70 is the world's time in ticks,
    // which commands see unless they are given their own. Members are built in the order written,
    // so services_, world_ and processor_ cannot be swapped.
    GameWorld& world_ = services_.Create({"battle", Version{0, 1}, Start, 70, "Tactical"});
    std::vector<std::string> outcomes_;
    std::function<void()> inHandler_;
    std::unique_ptr<CommandProcessor> processor_ = std::make_unique<CommandProcessor>(
        services_, world_.Time, Start,
        [this](CommandProcessor&, const CommandExecutedArgs& args) { OnExecuted(args); });
};

TEST_F(Processor, RunsACommandWithAGeneratorSeededFromItsRevision) {
    const auto result = processor_->Execute(Hurt(200));
    EXPECT_EQ(HeroHealth(services_).HitPoints, 800);
    EXPECT_EQ(result.FromRevision, Start);
    EXPECT_EQ(result.Context->FromRevision, Start);
    EXPECT_EQ(world_.Revision(), AfterHurt200);
    // Must equal the first number of a generator with this seed; another draw in Commit ahead of
    // this one would change the roll.
    EXPECT_EQ(result.Context->Events.at(0).Get<HurtEvent>().Roll, GameRandom(-1767721142).Next());
    EXPECT_EQ(result.Context->Property<int>("Seen"), 1);
    EXPECT_THAT(log_.Messages(LogSeverity::Info), ElementsAre("Command 'Hurt' successfully executed"));
}

TEST_F(Processor, ACommandSeesItsOwnTime) {
    const auto own = processor_->Execute(Hurt(1));
    // A time and a revision passed in replace the world's time and the computed hash for this
    // command, while the world's clock stays at 70.
    const auto replayed = processor_->Execute(Hurt(1), TimeSpan{5}, std::string(32, 'c'));
    EXPECT_EQ(own.Context->Get<GameTime>().Ticks(), 70);
    EXPECT_EQ(replayed.Context->Get<GameTime>().Ticks(), 5);
    EXPECT_EQ(world_.Time.Ticks(), 70);

    EXPECT_THROW(processor_->Execute(Hurt(1), TimeSpan{-1}), ArgumentOutOfRangeException);
    // The refused call left no entry, so the top is still the revision passed in above.
    EXPECT_EQ(processor_->Journal().TopRevision(), std::string(32, 'c'));
}

TEST_F(Processor, OnlyAMigrationChangesTheWorldsVersion) {
    const auto gameData = test::LoadGameData(GameDataOptions{}, std::vector<std::string>());
    services_.Add(*gameData);
    processor_->Execute(Hurt(1));
    EXPECT_EQ(world_.GameDataVersion(), (Version{0, 1}));
    processor_->Execute(UpgradeCommand());
    EXPECT_EQ(world_.GameDataVersion(), gameData->Version);
}

TEST_F(Processor, TakesBackACommandWhoseConditionsFail) {
    EXPECT_FALSE(Hurt(0).CheckCondition(services_));
    EXPECT_EQ(FailureText([&] { processor_->Execute(Hurt(-3)); }),
              "Command 'HurtCommand' can not be executed because some conditions were not met:\r\n!IsPositive(-3)\n");
    // The same revision as for a first command from Start, so the refused one is gone from the
    // chain.
    EXPECT_EQ(processor_->Execute(Hurt(200)).ToRevision(), AfterHurt200);
    EXPECT_THAT(outcomes_, ElementsAre("CommandConditionFailedException", "ok"));
    EXPECT_THAT(log_.Messages(LogSeverity::Error),
                ElementsAre(testing::HasSubstr("Command 'Hurt' executed with error: \n")));
}

TEST_F(Processor, EndsWhenACommitFails) {
    // The second command is valid, yet it meets the exception of the first, with the same inner
    // message.
    for (const auto& command : {HurtCommand(1, "halfway"), Hurt(1)}) {
        try {
            processor_->Execute(command);
            ADD_FAILURE();
        } catch (const GameWorldCorruptionException& failure) {
            EXPECT_EQ(FailureMessage(failure.Inner()), "halfway");
        }
    }
    EXPECT_TRUE(processor_->IsDisposed());
    // The failed command stays in the journal and the one after it is never added. The handler
    // hears of the failure once, although Execute throws twice.
    EXPECT_EQ(processor_->Journal().Commands().size(), 1u);
    EXPECT_THAT(outcomes_, ElementsAre("GameWorldCorruptionException"));
}

TEST_F(Processor, KeepsACommittedCommandWhenItsHandlerFails) {
    // Calls Execute from inside Execute, which is refused; the exception leaves through the outer
    // call.
    inHandler_ = [&] { processor_->Execute(Hurt(1)); };
    EXPECT_EQ(FailureText([&] { processor_->Execute(Hurt(200)); }),
              "This method is not available during the execution of command.");
    EXPECT_EQ(processor_->Journal().TopRevision(), world_.Revision());
    EXPECT_THAT(outcomes_, ElementsAre("ok"));

    // Without this the hook would make the next call fail as well.
    inHandler_ = nullptr;
    EXPECT_EQ(processor_->Execute(Hurt(1)).FromRevision, AfterHurt200);
}

TEST_F(Processor, ItsHandlerMayDestroyIt) {
    // The processor is destroyed while its own Execute is still running, so whatever Execute needs
    // after calling the handler must not live in the processor.
    inHandler_ = [&] { processor_.reset(); };
    EXPECT_EQ(processor_->Execute(Hurt(200)).ToRevision(), AfterHurt200);
}

TEST_F(Processor, RefusesOtherThreadsAndWorkAfterDisposal) {
    // The processor belongs to the thread that created it. Joining at once keeps the two threads
    // from using it at the same time.
    std::thread([&] {
        EXPECT_THAT(FailureText([&] { processor_->Execute(Hurt(1)); }),
                    StartsWith("This method is accessible only from the thread #"));
    }).join();

    processor_->Execute(Hurt(1));
    processor_->Dispose();
    EXPECT_THROW(processor_->Execute(Hurt(1)), ObjectDisposedException);
    // Dispose empties the journal but leaves it readable, unlike the failed commit above, whose
    // command can still be found there.
    EXPECT_TRUE(processor_->Journal().Revisions().empty());
}

}  // namespace
}  // namespace scorvex
