#pragma once

#include <cstdint>
#include <string>

#include "base/text.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

struct CarTemplate;
struct CharacterDialogue;
struct EnemyRollTemplate;
struct LocationMap;
struct Map;
struct PlaycardTemplate;
struct StuffRollTemplate;

/// A chapter of missions on one location map. Chapters chained through `PrevChapter` form a campaign.
struct CampaignChapter final : Document {
    std::string Id;
    LocalizedString ChapterName;
    DocumentReference<CampaignChapter> PrevChapter;
    DocumentReference<scorvex::LocationMap> LocationMap;
};

/// A battle against the computer: its map, enemies, requirements, story and reward.
struct CampaignMission final : Document {
    std::string Id;  ///< Also the id of its map.
    LocalizedString Title;
    LocalizedString TitleForCityMap;
    LocalizedString Description;
    ReadOnlyList<EnemyRollTemplate> Enemies;
    std::int32_t EnemiesMax = 0;
    std::int32_t EnemiesLevel = 0;  ///< For rolls that give no level.
    std::int32_t MaxStuffItems = 0;
    ReadOnlyList<StuffRollTemplate> Stuff;
    ReferenceList<PlaycardTemplate> RequiredPlaycards;
    DocumentReference<CarTemplate> RequiredCar;
    DocumentReference<CarTemplate> EnemyCar;
    Embedded<scorvex::Map> Map;
    ReferenceList<CampaignMission> RequiredMissions;
    DocumentReference<CharacterDialogue> StartDialogue;
    DocumentReference<CharacterDialogue> FinishDialogue;
    DocumentReference<CharacterDialogue> DialogueAfterBattle;
    DocumentReference<PlaycardTemplate> PlaycardOnMissionBackground;
    ReadOnlyList<ItemDrop> FirstReward;
    ReadOnlyList<ItemDrop> SecondReward;
    bool ShowStartDialogueOnlyOnce = false;
    bool ShowFinishDialogueOnlyOnce = false;
    bool ShowAfterBattleDialogueOnlyOnce = false;
    std::int32_t RecommendedGangLevel = 0;
    DocumentReference<CampaignChapter> Chapter;
    std::int32_t RequiredGangLevel = 0;
    std::int32_t PlaycardExperience = 0;
    Text FinishVideoComicsName;
};

/// The missions after which features of the city open, each with its dialogue.
struct CampaignSettings final : Document {
    std::int32_t Id = 0;
    DocumentReference<CampaignMission> PVPUnlock;
    DocumentReference<CharacterDialogue> PVPUnlockDialogue;
    DocumentReference<CampaignMission> ArmoryUnlock;
    DocumentReference<CharacterDialogue> ArmoryUnlockDialogue;
    /// Carried in the data only: the casino and its reminder offer free spins whatever became of this mission.
    DocumentReference<CampaignMission> CasinoFreeSpinUnlock;
    DocumentReference<CharacterDialogue> CasinoFreeSpinUnlockDialogue;
    DocumentReference<CampaignMission> InfromatorUnlock;
    DocumentReference<CharacterDialogue> InfromatorUnlockDialogue;
    DocumentReference<CampaignMission> ClansUnlock;
    DocumentReference<CharacterDialogue> ClansUnlockDialogue;
};

/// The missions of the tutorial, and where it runs.
struct TutorialSettings final : Document {
    std::string Id;
    ReferenceList<CampaignMission> TutorialCampaignMissions;
    ReferenceList<CampaignMission> ComicsOnBattle;  ///< Missions that play a cut scene in place of the surrender.
    Text Platforms;                                 ///< The tutorial runs on a platform whose name occurs in this text.
    bool DisableBattleUi = false;
    Text IntroComicsName;
};

}  // namespace scorvex
