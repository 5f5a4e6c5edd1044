/*
 * Turns candidate playcards and a query into the titled lines of cards that a gang screen lists.
 * Build drops the cards that fail the filters, sorts the rest, cuts them into lines of at most
 * CardsInLine, and finds the line that holds the query's exception card. Sorting by gang gives
 * lines of a single gang, while the other modes cut the sorted cards in sequence. Nothing is kept
 * between calls, and the cards themselves are shared with the caller, not copied.
 */
#include "client/ui/widgets/cards/gang_lines.h"

#include <algorithm>

#include "base/composite_format.h"
#include "base/failures.h"
#include "client/ui/models/playcard_data.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"

namespace scorvex {
namespace {

// Gives -1, 0 or 1 instead of a difference, which could overflow.
std::int32_t Compare(std::int32_t a, std::int32_t b) { return (a > b) - (a < b); }

PlaycardCardMode CardModeOf(GangScreenMode mode) {
    switch (mode) {
        case GangScreenMode::Gang: return PlaycardCardMode::GangInventory;
        case GangScreenMode::SingleSquadSelect: return PlaycardCardMode::SingleSquadSelect;
        case GangScreenMode::SquadSelect:
        case GangScreenMode::Training: return PlaycardCardMode::SquadSelect;
    }
    throw ArgumentOutOfRangeException("gangScreenMode");
}

bool IsKept(const PlaycardData& data, const GangListQuery& query) {
    const auto& playcard = Dereference(data.PlaycardTemplate);
    if (!GangLines::CheckWeaponFilter(playcard.WeaponSpecialization, query.Weapons)) return false;
    if (!GangLines::CheckTribeFilter(data, query.Tribes)) return false;
    // Training lists only owned cards; the other modes keep locked ones as well.
    if (query.ScreenMode == GangScreenMode::Training && !data.Entity) return false;
    const bool selectsSquad =
        query.ScreenMode == GangScreenMode::SingleSquadSelect || query.ScreenMode == GangScreenMode::SquadSelect;
    return !selectsSquad || !GangLines::AlreadyInCurrentSquad(playcard, query);
}

/// The comparison is no strict weak order when owned and locked cards mix under a negative factor, which a library
/// sort may not be given. An insertion sort takes any comparison and always gives the same order.
void InsertionSort(std::vector<Shared<PlaycardData>>& cards, const auto& comparison) {
    for (std::size_t i = 1; i < cards.size(); ++i) {
        // Strictly below zero, so cards that compare equal keep the order of the candidates. With
        // SortingMode::None every pair is equal and nothing moves.
        for (std::size_t j = i; j > 0 && comparison(*cards[j], *cards[j - 1]) < 0; --j) {
            std::swap(cards[j], cards[j - 1]);
        }
    }
}

}  // namespace

bool GangLines::CheckWeaponFilter(WeaponType weaponType, WeaponFilter filter) {
    switch (weaponType) {
        case WeaponType::None:
        // Cards without a weapon never pass, whatever the filter holds.
        case WeaponType::Unarmed: return false;
        case WeaponType::Pistol: return WeaponFilterExtensions::HasFlagFast(filter, WeaponFilter::Pistol);
        case WeaponType::MachineGun: return WeaponFilterExtensions::HasFlagFast(filter, WeaponFilter::MachineGun);
        case WeaponType::Shotgun: return WeaponFilterExtensions::HasFlagFast(filter, WeaponFilter::ShotGun);
        case WeaponType::SniperRifle: return WeaponFilterExtensions::HasFlagFast(filter, WeaponFilter::Sniper);
        case WeaponType::Melee: return WeaponFilterExtensions::HasFlagFast(filter, WeaponFilter::Melee);
    }
    throw ArgumentOutOfRangeException("weaponType");
}

// Hides a card only when its skin set is listed as false. No filter, an empty one, a card without
// a set and a set that isn't listed all let it through.
bool GangLines::CheckTribeFilter(const PlaycardData& data, const TribeFilter* filter) {
    if (!filter || filter->empty()) return true;
    const PlaycardSkinSet* set = data.CurrentSkinSetTemplate();
    if (!set) return true;
    const bool* shown = filter->Find(set);
    return !shown || *shown;
}

bool GangLines::AlreadyInCurrentSquad(const PlaycardTemplate& playcard, const GangListQuery& query) {
    if (!query.HasSquadParameter) return false;
    // The exception card counts as outside the squad even when it is a member, so the squad check
    // keeps it in the list.
    if (!query.ExceptionTemplateId.empty() && query.ExceptionTemplateId == playcard.Id) return false;
    if (!query.Squad) return false;
    return std::ranges::any_of(query.Squad->Squad, [&](const Shared<PlaycardData>& member) {
        // Matched by the template's address, not its id, so squad and candidates must point to the
        // same template objects. Empty squad places are skipped.
        return member && member->PlaycardTemplate == &playcard;
    });
}

std::int32_t GangLines::GangUnlockLevel(const PlaycardTemplate& playcard, const GameData& gameData) {
    for (const LocationGang& gang : gameData.GetLocationGangs()) {
        if (gang.Gang.Contains(playcard)) return gang.GangItem->UnlockGangLevel;
    }
    // A playcard in no gang gets 0 and so sorts ahead of gangs with a positive unlock level,
    // unless the factor turns the pair round.
    return 0;
}

std::int32_t GangLines::Comparison(const PlaycardData& x, const PlaycardData& y, SortingMode mode,
                                   std::int32_t sortFactor, const GameData& gameData) {
    switch (mode) {
        case SortingMode::None: return 0;
        case SortingMode::Level: {
            // Higher levels come first: 7 against 3 gives -1. A factor of -1 turns that round only
            // if both levels are at least 1, so cards below level 1 stay at the end either way.
            const std::int32_t r = Compare(y.Level(), x.Level());
            return x.Level() >= 1 && y.Level() >= 1 ? sortFactor * r : r;
        }
        case SortingMode::Gang: {
            const std::int32_t r =
                Compare(GangUnlockLevel(*x.PlaycardTemplate, gameData), GangUnlockLevel(*y.PlaycardTemplate, gameData));
            // With a factor of -1, take owned cards A and B at unlock levels 1 and 3, and a locked
            // C at 2: B precedes A, A precedes C, and C precedes B. In such a circle the result
            // depends on the order of the candidates.
            return x.Entity && y.Entity ? sortFactor * r : r;
        }
    }
    throw ArgumentOutOfRangeException("sortingMode");
}

std::vector<Shared<PlaycardData>> GangLines::GetNextCards(const std::vector<Shared<PlaycardData>>& cards,
                                                          std::int32_t skip, std::int32_t take,
                                                          const std::string& gangName, SortingMode mode) {
    // Only the lines by five take every card; a card without a gang is not one of another gang's line.
    const bool everyCard = mode != SortingMode::Gang && gangName.empty();
    std::vector<Shared<PlaycardData>> line;
    for (const auto& card : cards) {
        if (!everyCard && card->GangName() != gangName) continue;
        // Skips only cards that belong to the line's gang: for a gang of seven, a skip of 5 and a
        // take of 5 give its sixth and seventh, wherever they stand.
        if (skip > 0) {
            --skip;
            continue;
        }
        if (static_cast<std::int32_t>(line.size()) >= take) break;
        line.push_back(card);
    }
    return line;
}

std::string GangLines::GetLineTitle(const std::vector<Shared<PlaycardData>>& cards, std::int32_t lineIndex,
                                    std::int32_t lineSize, SortingMode mode, const LocalizationStringsGetter& texts) {
    // Widened before the product, so a large index cannot overflow 32 bits; a line past the end
    // gets an empty title.
    const auto start = static_cast<std::size_t>(lineIndex) * static_cast<std::size_t>(lineSize);
    if (start >= cards.size()) return "";
    const PlaycardData& first = *cards[start];
    const PlaycardData* last = &first;
    std::int32_t collected = 0;
    for (std::size_t i = start; i < cards.size() && collected < lineSize; ++i) {
        if (mode == SortingMode::Gang && cards[i]->GangName() != first.GangName()) continue;
        last = cards[i].get();
        ++collected;
    }
    switch (mode) {
        case SortingMode::Level:
            // Compares the cards, not their levels: a line of one card names one level, a longer
            // one names its first and last.
            if (last == &first) return Format("{0} {1}", texts.GangLevelLabel(), first.Level());
            return Format("{0} {1} - {2}", texts.GangLevelsLabel(), first.Level(), last->Level());
        case SortingMode::Gang: return first.GangName();
        case SortingMode::None: return "";
    }
    throw ArgumentOutOfRangeException("sortingMode");
}

GangListLines GangLines::Build(const std::vector<Shared<PlaycardData>>& candidates, const GangListQuery& query,
                               const GameData& gameData) {
    std::vector<Shared<PlaycardData>> sorted;
    for (const auto& card : candidates) {
        if (card && IsKept(*card, query)) sorted.push_back(card);
    }
    GangListLines result;
    if (sorted.empty()) return result;
    InsertionSort(sorted, [&](const PlaycardData& x, const PlaycardData& y) {
        return Comparison(x, y, query.Sorting, query.SortFactor, gameData);
    });

    const auto mode = CardModeOf(query.ScreenMode);
    const auto texts = gameData.LocalizationStrings();
    if (query.Sorting == SortingMode::Gang) {
        // A gang opens a line where the walk meets its first card, and another at each sixth.
        Dictionary<std::string, std::int32_t> inLine;
        // Sorting can leave a gang's cards apart. For three cards of A, two of B and four more of
        // A, this becomes A, B, A: the first line gathers five cards of A from both stretches, the
        // last one the other two.
        std::vector<std::string> lineGangs;
        for (const auto& card : sorted) {
            auto& count = inLine[card->GangName()];
            if (count == 0 || count == CardsInLine) {
                lineGangs.push_back(card->GangName());
                count = 0;
            }
            ++count;
        }
        Dictionary<std::string, std::int32_t> emitted;
        for (const auto& gang : lineGangs) {
            auto& used = emitted[gang];
            result.Lines.push_back(
                {.CardMode = mode,
                 .DataList = GetNextCards(sorted, CardsInLine * used, CardsInLine, gang, SortingMode::Gang),
                 .Title = gang});
            ++used;
        }
    } else {
        const auto count = static_cast<std::int32_t>(sorted.size());
        // Rounds up, so 12 cards in fives make (12 + 4) / 5 = 3 lines. Cards beyond MaxLevelLines
        // are in no line; lines by gang have no such limit.
        const std::int32_t lines = std::min((count + CardsInLine - 1) / CardsInLine, MaxLevelLines);
        for (std::int32_t k = 0; k < lines; ++k) {
            result.Lines.push_back({.CardMode = mode,
                                    .DataList = GetNextCards(sorted, CardsInLine * k, CardsInLine, "", query.Sorting),
                                    .Title = GetLineTitle(sorted, k, CardsInLine, query.Sorting, texts)});
        }
    }

    // The filters may have dropped this card, or the limit on lines cut it off; LineToSelect then
    // keeps its initial value.
    if (!query.ExceptionTemplateId.empty()) {
        const auto found = std::ranges::find_if(result.Lines, [&](const PlaycardDataReelScroll& line) {
            return std::ranges::any_of(line.DataList, [&](const Shared<PlaycardData>& card) {
                return card->PlaycardTemplate->Id == query.ExceptionTemplateId;
            });
        });
        if (found != result.Lines.end()) result.LineToSelect = static_cast<std::int32_t>(found - result.Lines.begin());
    }
    return result;
}

}  // namespace scorvex
