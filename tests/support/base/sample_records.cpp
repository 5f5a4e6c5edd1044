/*
 * Defines the record tables of the sample types, the set of wire types that a codec needs for
 * them, and one filled sample. MoveOrder's Steps travels as "s", while its Cache stays off the
 * wire.
 */
#include "tests/support/base/sample_records.h"

namespace scorvex::test {

SCORVEX_RECORD(INews)
SCORVEX_WIRE_RECORD("Sample", Rumour, Source, Origin)
SCORVEX_TABLE(Order, .ComparedByIdentity().With({SCORVEX_FIELDS(Priority)}))
SCORVEX_TABLE(MoveOrder,
              .InNamespace("Sample").With({SCORVEX_FIELD(Steps).OnWire("s"), SCORVEX_FIELD(Cache).OffWire()}))
SCORVEX_WIRE_RECORD("Sample", Dossier, Name, Score, Luck, IsWanted, Temper, Status, Sentence, Seen, Build, Cells,
                    Aliases, Slots, Next, News, Extra)

const WireTypes& SampleTypes() {
    // Built on the first call and shared by later ones. The bases INews and Order are not added,
    // only the concrete records.
    static const WireTypes types = [] {
        WireTypes all;
        all.Add<Rumour, MoveOrder, Dossier>();
        return all;
    }();
    return types;
}

Dossier FullDossier() {
    const auto order = std::make_shared<MoveOrder>();
    order->Priority = 1;
    order->Steps = 200;
    // The values press on limits: Score does not fit in 32 bits, -40000 does not fit in 16, Temper
    // is negative, and Status sets the top bit, 0x80000001 in all.
    return {.Name = "Иван",
            .Score = 5'000'000'000,
            .Luck = 0.35f,
            .IsWanted = true,
            .Temper = Mood::Lost,
            .Status = Marks::Burning | Marks::Hidden,
            .Sentence = TimeSpan{90 * TimeSpan::TicksPerSecond},
            .Seen = DateTime::Utc(2026, 1, 2, 3, 4, 5),
            .Build = Version::Parse("1.2.3"),
            .Cells = std::vector{3, -40000},
            .Aliases = {"b", "a"},
            .Slots = {{7, "hat"}},
            .Next = order,
            .News = Rumour{.Source = "", .Origin = Rumour{}},
            .Extra = ValueMap{{"z", ValueList{1, "two", nullptr}}, {"a", AnyRecord(Rumour{.Source = "docks"})}}};
}

}  // namespace scorvex::test
