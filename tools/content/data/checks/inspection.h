#pragma once

#include <string>
#include <string_view>

#include "tools/content/data/game_data_pack.h"

namespace scorvex::content {

/// What a check works with: the loaded data, and a way to blame a line of its source.
class Inspection {
public:
    Inspection(const GameData& gameData, const SourceMap& positions, Mistakes& mistakes)
        : Data(gameData), positions_(positions), mistakes_(mistakes) {}

    /// Unless `holds`, adds a mistake at that field or, when the field is not written out, at its record.
    /// Answers `holds`.
    bool Expect(bool holds, const Document& record, std::string_view field, std::string_view message) const {
        if (!holds) mistakes_.push_back({positions_.Locate(record, field), std::string(message)});
        return holds;
    }

    /// Blames a duration that is zero or negative.
    void ExpectPeriod(TimeSpan period, const Document& record, std::string_view field) const {
        Expect(period > TimeSpan::Zero, record, field, std::string(field) + " must be longer than 0.");
    }

    const GameData& Data;

private:
    const SourceMap& positions_;
    Mistakes& mistakes_;
};

inline ContentCheck AsContentCheck(void (*check)(const Inspection&)) {
    return [check](const GameData& gameData, const SourceMap& positions, Mistakes& mistakes) {
        check(Inspection(gameData, positions, mistakes));
    };
}

}  // namespace scorvex::content
