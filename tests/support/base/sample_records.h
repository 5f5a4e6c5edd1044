#pragma once

#include "base/hash_set.h"
#include "base/version.h"
#include "base/wire.h"

// Records with every kind of field, for the tests and the fuzzing of the record tables and the wire codec.

namespace scorvex::test {

enum class Mood { Calm, Angry = 2, Lost = -1 };
SCORVEX_ENUM(Mood, Calm, Angry, Lost)

enum class Marks : std::uint32_t { None = 0, Burning = 1, Frozen = 2, Hidden = 0x8000'0000 };
SCORVEX_FLAGS(Marks, None, Burning, Frozen, Hidden)

struct INews {
    using Family = INews;
    static const RecordType& Table();
};

struct Rumour : INews {
    Text Source;
    Shared<Rumour> Origin;
    static const RecordType& Table();
};

struct Order {
    using Family = Order;
    std::int32_t Priority = 0;

    virtual ~Order() = default;
    static const RecordType& Table();
    virtual const RecordType& GetTable() const = 0;
};

struct MoveOrder final : Order {
    std::int32_t Steps = 0;
    std::int32_t Cache = 0;
    SCORVEX_POLYMORPHIC_RECORD
};

struct Dossier {
    Text Name;
    std::int64_t Score = 0;
    float Luck = 0;
    bool IsWanted = false;
    Mood Temper{};
    Marks Status{};
    TimeSpan Sentence;
    DateTime Seen;
    std::optional<Version> Build;
    SharedList<std::int32_t> Cells;
    HashSet<std::string> Aliases;
    Dictionary<std::int32_t, std::string> Slots;
    Shared<Order> Next;
    AnyOf<INews> News;
    Value Extra;
    static const RecordType& Table();
};

const WireTypes& SampleTypes();

/// A dossier in which no field has its default.
Dossier FullDossier();

}  // namespace scorvex::test
