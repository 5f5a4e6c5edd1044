/*
 * Works out which gang bonuses a squad earns and lists them with icon, strength and value.
 * UpdatePlaycardEquipped counts the members of each gang, turns every gang with two or more into
 * one line per bonus, and then fills the layout's icons and labels from those lines.
 * GetSkinSetEffectParameters parses a gang's bonus text, and the two ByPower helpers translate the
 * member count into the words shown. Each update rebuilds lines_ from nothing, so no bonus of an
 * earlier squad remains.
 */
#include "client/screens/battle/tribe_bonuses.h"

#include <algorithm>

#include "base/failures.h"
#include "base/text.h"
#include "client/net/logging/game_log.h"
#include "client/ui/helpers/skin_set_helper.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {

SCORVEX_COMPONENT(UiBattlePrepareTribeBonuses, UiCanvasElement, tribeIcons_, tribeLabel_, tribeEmptyLabel_)

std::vector<std::pair<std::string, std::vector<std::string>>> GetSkinSetEffectParameters(const PlaycardSkinSet& skinSet,
                                                                                         GameLog& log) {
    std::vector<std::pair<std::string, std::vector<std::string>>> parameters;
    // Bonuses are split by ';', the key ends at '$' and the values are split by '/'. For example,
    // "a$1/2/3;b$4/5/6" gives a with 1, 2, 3 and b with 4, 5, 6. The order of the text is kept,
    // and it becomes the order of the lines.
    for (const std::string& entry : Split(OrEmpty(skinSet.EffectInfos), ';')) {
        // A closing or doubled ';' leaves an empty entry, which is no error and is passed over
        // without a warning.
        if (entry.empty()) continue;
        const auto dollar = entry.find('$');
        if (dollar == std::string::npos) {
            log.Warn("The tribe " + skinSet.Id + " has a bonus without values: " + entry);
            continue;
        }
        std::string key = entry.substr(0, dollar);
        // Unlike a bonus without values, which is logged and skipped, a repeated key throws and
        // ends the whole update, because UpdatePlaycardEquipped does not catch it.
        if (std::ranges::any_of(parameters, [&key](const auto& known) { return known.first == key; }))
            throw ArgumentException("The tribe " + skinSet.Id + " names the bonus " + key + " twice", "key");
        parameters.emplace_back(std::move(key), Split(entry.substr(dollar + 1), '/'));
    }
    return parameters;
}

std::string UiBattlePrepareTribeBonuses::TribeAbility::ToString() const {
    static constexpr const char* Powers[] = {"PowerOfOne", "PowerOfTwo", "PowerOfThree", "PowerOfFour"};
    const auto power = static_cast<std::int32_t>(CurrentTribePower);
    // The bounds are tested before the table is read, so a power outside 1 to 4 prints "?" and
    // does not index past the array.
    return TribeName + "/" + AbilityName + "/" + (power >= 1 && power <= 4 ? Powers[power - 1] : "?") + "/" +
           TribeIconPath;
}

std::string UiBattlePrepareTribeBonuses::GetPlaycardCountByPower(TribePower tribePower) {
    switch (tribePower) {
        case TribePower::PowerOfOne: return {};
        case TribePower::PowerOfTwo: return "(2/4)";
        case TribePower::PowerOfThree: return "(3/4)";
        case TribePower::PowerOfFour: return "(4/4)";
    }
    // Reached by a value that is none of the enumerators, which a cast from a number can produce.
    throw ArgumentOutOfRangeException("tribePower");
}

std::string UiBattlePrepareTribeBonuses::GetTribeBonusByPower(const TribeAbility& line) {
    switch (line.CurrentTribePower) {
        case TribePower::PowerOfOne: return {};
        // The weakest value belongs to two members, as one member earns nothing: two, three and
        // four take the min, mid and max value.
        case TribePower::PowerOfTwo: return line.CurrentTribeAbilityMinPower;
        case TribePower::PowerOfThree: return line.CurrentTribeAbilityMidPower;
        case TribePower::PowerOfFour: return line.CurrentTribeAbilityMaxPower;
    }
    throw ArgumentOutOfRangeException("CurrentTribePower");
}

void UiBattlePrepareTribeBonuses::UpdatePlaycardEquipped(const std::vector<Shared<PlaycardData>>& playcardToSet) {
    const auto& skinSets = UiHelper<PlaycardSkinSetHelper>();
    // A vector of pairs keeps the gangs in the order in which the squad first meets them, and the
    // lines follow that order. Gangs are told apart by address.
    std::vector<std::pair<const PlaycardSkinSet*, std::int32_t>> counts;
    const auto count = [&counts](const PlaycardSkinSet* tribe) {
        if (!tribe) return;
        const auto found = std::ranges::find(counts, tribe, &std::pair<const PlaycardSkinSet*, std::int32_t>::first);
        if (found == counts.end()) {
            counts.emplace_back(tribe, 1);
        } else {
            ++found->second;
        }
    };
    // A fighter counts for the gang of the outfit he wears first, then for every other gang he is a member of, by the
    // rule the battle counts by: his own gang's bonus stays with him in another gang's outfit.
    for (const auto& data : playcardToSet) {
        // Empty places and fighters without a component count for no gang.
        if (!data || !data->PlaycardComponent) continue;
        // This may be null for an outfit that belongs to no gang; count then ignores it, and the
        // loop below still tries every gang.
        const PlaycardSkinSet* first = skinSets.GetPlaycardComponentSkinSet(*data, true);
        count(first);
        const std::string& skin = data->CurrentSkinTemplate()->Id;
        for (const PlaycardSkinSet& tribe : GameData().GetPlaycardSkinSets()) {
            // Leaving out the first gang keeps a fighter from counting twice for it. One who wears
            // the outfit of gang A and is a member of B adds one to each.
            if (&tribe != first && tribe.HasMember(Dereference(data->PlaycardTemplate).Id, skin)) count(&tribe);
        }
    }

    lines_.clear();
    for (const auto& [tribe, members] : counts) {
        if (members < 2) continue;
        engine::Color color = engine::Color::White();
        // A colour that cannot be read costs the gang its tint alone: the failure is logged and
        // the line stays white.
        try {
            color = UiColorHelper::GetColorByHexCode(OrEmpty(tribe->UiColor));
        } catch (const Exception& failure) {
            UiCanvas().Log().Warn(failure.what());
        }
        for (auto& [key, values] : GetSkinSetEffectParameters(*tribe, UiCanvas().Log())) {
            // Values 0, 1 and 2 are read below without a further test, so shorter lists have to be
            // dropped here. Values beyond the third are ignored.
            if (values.size() < 3) {
                UiCanvas().Log().Warn("The tribe " + tribe->Id + " gives the bonus " + key +
                                      " fewer than three values");
                continue;
            }
            // A gang picture that the game data leaves out shows blank, as on every card.
            const Icon* icon = UiIconHelper::Find(tribe->IconSet.Get(), &ItemIconSet::Small);
            // The member count becomes the power directly, capped at 4. Three members with the
            // values 5, 10 and 15 give PowerOfThree, shown as "(3/4)" with the value 10.
            lines_.push_back({
                .TribeIconPath = icon ? OrEmpty(icon->Path) : std::string(),
                .TribeName = tribe->DisplayName.Value(),
                .AbilityName = key,
                .CurrentTribePower = static_cast<TribePower>(std::min(members, 4)),
                .TribeIconColor = color,
                .CurrentTribeAbilityMinPower = values[0],
                .CurrentTribeAbilityMidPower = values[1],
                .CurrentTribeAbilityMaxPower = values[2],
                .Description = tribe->SkinSetDescription.Value(),
            });
        }
    }

    // Lines beyond the layout's icons are left out; the layout has room for the bonuses of two tribes.
    const std::size_t shown = std::min({lines_.size(), tribeIcons_.size(), tribeLabel_.size()});
    if (shown < lines_.size()) {
        UiCanvas().Log().Warn("The squad's tribes give " + std::to_string(lines_.size()) + " bonuses; " +
                              std::to_string(shown) + " are shown");
    }
    const auto& data = GameData();
    for (std::size_t i = 0; i < shown; ++i) {
        const TribeAbility& line = lines_[i];
        tribeIcons_[i]->GetNode().SetActive(true);
        tribeIcons_[i]->Color = line.TribeIconColor;
        UpdateTribeIcon(i, line.TribeIconPath);
        // A bonus without a localized text is shown under its raw key.
        const auto* text = data.FindLocalizationString(line.AbilityName);
        const std::string ability = text ? text->Text.Value() : line.AbilityName;
        tribeLabel_[i]->GetNode().SetActive(true);
        tribeLabel_[i]->Text = (line.Description.empty() ? std::string() : line.Description + "\n") +
                               GetPlaycardCountByPower(line.CurrentTribePower) + " " + ability + " : " +
                               GetTribeBonusByPower(line);
    }
    // Icons and labels are hidden in separate loops because their lists may differ in length.
    for (std::size_t i = shown; i < tribeIcons_.size(); ++i) tribeIcons_[i]->GetNode().SetActive(false);
    for (std::size_t i = shown; i < tribeLabel_.size(); ++i) tribeLabel_[i]->GetNode().SetActive(false);
    if (!tribeIcons_.empty()) {
        // The parent of the first icon is switched with the list, so with nothing to show it gives
        // way to the empty label.
        if (engine::Node* body = tribeIcons_.front()->GetNode().Parent()) body->SetActive(shown > 0);
    }
    tribeEmptyLabel_->GetNode().SetActive(shown == 0);
}

void UiBattlePrepareTribeBonuses::UpdateTribeIcon(std::size_t index, const std::string& path) {
    if (path.empty()) {
        // Without this the icon would keep the picture of an earlier squad.
        ShowPicture(*tribeIcons_.at(index), UiResourcesHelper::TransparentSprite());
        return;
    }
    // The load is not awaited, so the texts and the other lines are filled in without waiting for
    // the picture.
    ShowWhenLoaded(*tribeIcons_.at(index), UiResourcesHelper::LoadAsync(path, CacheType::City)).Forget();
}

std::vector<std::string> UiBattlePrepareTribeBonuses::ShownTexts() const {
    std::vector<std::string> texts;
    for (const auto& label : tribeLabel_) {
        // This asks for the label's own switch, so a hidden parent does not remove its text from
        // the result.
        if (label->GetNode().IsActiveSelf()) texts.push_back(label->Text);
    }
    return texts;
}

}  // namespace scorvex
