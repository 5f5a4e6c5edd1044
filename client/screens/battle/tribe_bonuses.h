#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/framework/canvas_element.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class GameLog;
class PlaycardData;
struct PlaycardSkinSet;

/// A tribe's bonus list, "key$two/three/four;...", as keys with their values in the text's order. An entry without
/// "$" or with a key met before is logged and left out; the values are texts as they stand.
std::vector<std::pair<std::string, std::vector<std::string>>> GetSkinSetEffectParameters(const PlaycardSkinSet& skinSet,
                                                                                         GameLog& log);

/// Under the squad before a battle: one line for each bonus of every tribe that two or more of the squad count for,
/// with the tribe's icon in its colour, the count out of four, the bonus and the value that applies.
class UiBattlePrepareTribeBonuses final : public UiCanvasElement {
public:
    struct TribeAbility {
        enum class TribePower : std::int32_t { PowerOfOne = 1, PowerOfTwo, PowerOfThree, PowerOfFour };

        std::string TribeIconPath;
        std::string TribeName;
        std::string AbilityName;
        TribePower CurrentTribePower = TribePower::PowerOfOne;
        engine::Color TribeIconColor = engine::Color::White();
        std::string CurrentTribeAbilityMinPower;
        std::string CurrentTribeAbilityMidPower;
        std::string CurrentTribeAbilityMaxPower;
        std::string Description;

        std::string ToString() const;
    };
    using TribePower = TribeAbility::TribePower;

    static const RecordType& Table();

    void UpdatePlaycardEquipped(const std::vector<Shared<PlaycardData>>& playcardToSet);
    void UpdateTribeIcon(std::size_t index, const std::string& path);
    static std::string GetPlaycardCountByPower(TribePower tribePower);
    static std::string GetTribeBonusByPower(const TribeAbility& tribeAbility);

    /// The lines last counted, shown or not.
    const std::vector<TribeAbility>& Lines() const { return lines_; }
    /// The texts of the lines on show.
    std::vector<std::string> ShownTexts() const;
    bool IsEmptyShown() const { return tribeEmptyLabel_->GetNode().IsActiveSelf(); }

private:
    std::vector<engine::Handle<engine::Image>> tribeIcons_;
    std::vector<engine::Handle<engine::Label>> tribeLabel_;
    engine::Handle<engine::Label> tribeEmptyLabel_;
    std::vector<TribeAbility> lines_;
};

}  // namespace scorvex
