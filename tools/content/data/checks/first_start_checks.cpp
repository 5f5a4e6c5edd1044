#include <algorithm>

#include "base/text.h"
#include "shared/data/battle/bots.h"
#include "shared/data/strategy/strategy_records.h"
#include "tools/content/data/checks/city_checks.h"

namespace scorvex::content {
namespace {

/// Worlds of an older version take the one-off conversions again at every change of the data, which call off their
/// raids among other things.
constexpr Version OldestVersion{2020, 2, 20, 0};
/// The client's name for its platform, which training and the tutorial look for.
constexpr std::string_view OurPlatform = "android";
/// The language of the texts that the source writes without naming one.
constexpr std::string_view PlainTextLanguage = "en-US";
/// The gang level of the tutorial's account when it starts its first mission: the four starting playcards at level 1.
constexpr std::int32_t FirstGangLevel = 4;

void CheckVersionAndLanguages(const Inspection& in) {
    const auto& global = in.Data.Global();
    in.Expect(
        in.Data.Version >= OldestVersion, global, "GameDataVersion",
        fmt::format("A GameDataVersion below {} converts every world anew at each change.", OldestVersion.ToString(3)));

    for (const auto& project : in.Data.GetDocuments<ProjectSettings>()) {
        in.Expect(!IsNullOrEmpty(project.Languages), project, "Languages",
                  "Without Languages the primary language is not the one of the plain texts.");
        in.Expect(project.PrimaryLanguage == PlainTextLanguage, project, "PrimaryLanguage",
                  fmt::format("The plain texts are {}, so that is the PrimaryLanguage.", PlainTextLanguage));
    }
}

template <class Settings>
void CheckPlatform(const Inspection& in, std::string_view feature) {
    for (const auto& settings : in.Data.GetDocuments<Settings>()) {
        in.Expect(Contains(OrEmpty(settings.Platforms), OurPlatform), settings, "Platforms",
                  fmt::format("Without '{}' among the Platforms, {}.", OurPlatform, feature));
    }
}

/// The tutorial plays its missions with the starting squad, and its completion sends the first four playcards.
void CheckTutorialMissions(const Inspection& in) {
    const auto& global = in.Data.Global();
    const auto* squad = global.StartingSquad.Get();
    for (const auto& settings : in.Data.GetDocuments<TutorialSettings>()) {
        std::vector<std::string> ids;
        for (const auto& mission : settings.TutorialCampaignMissions) ids.push_back(mission.Id);
        in.Expect(ids == std::vector<std::string>{"TutorialMission1", "TutorialMission3"}, settings,
                  "TutorialCampaignMissions",
                  "The tutorial plays 'TutorialMission1' and then 'TutorialMission3', and nothing else.");

        auto gangLevel = FirstGangLevel;
        for (const auto& mission : settings.TutorialCampaignMissions) {
            in.Expect(mission.RequiredGangLevel <= gangLevel, mission, "RequiredGangLevel",
                      fmt::format("The tutorial's account has gang level {} here.", gangLevel));
            ++gangLevel;  // the playcard that the first mission gives
            if (!squad) continue;
            in.Expect(!mission.RequiredCar || mission.RequiredCar.Get() == squad->Car.Get(), mission, "RequiredCar",
                      "The tutorial has only the starting car.");
            const auto playcards = squad->Playcards();
            for (const auto& required : mission.RequiredPlaycards) {
                in.Expect(std::ranges::find(playcards, &required) != playcards.end(), mission, "RequiredPlaycards",
                          fmt::format("'{}' is not in the StartingSquad, which the tutorial plays with.", required.Id));
            }
        }
    }
}

}  // namespace

void CheckFirstStart(const Inspection& in) {
    CheckVersionAndLanguages(in);
    CheckPlatform<TrainingSettings>(in, "no training is offered");
    CheckPlatform<TutorialSettings>(in, "the tutorial is skipped");
    CheckTutorialMissions(in);
}

}  // namespace scorvex::content
