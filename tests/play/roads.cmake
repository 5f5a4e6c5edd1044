# Read by CTest once it has found the play roads: what each road may take, and which start first.

# Sets a property of those roads that the program has, so that a road renamed or gone leaves the rest as they are.
function(road_properties property value)
    foreach(road IN LISTS ARGN)
        list(FIND play-tests_TESTS ${road} found)
        if(NOT found EQUAL -1)
            set_tests_properties(${road} PROPERTIES ${property} ${value})
        endif()
    endforeach()
endfunction()

# Every road may take 300 s.
road_properties(TIMEOUT 300 ${play-tests_TESTS})

# The longest roads, each of which plays a whole battle by presses, start first. The legs of the newcomer's road and of
# the tutorial's city steps each go on from a state that the checkout holds (tests/play/kept/), so they run side by
# side like the rest.
road_properties(COST 900
    PlayTest.ABattleAgainstABotIsPlayedThroughTheHudToVictoryAndItsRewardsReachTheTopPanel
    CampaignRoad.ACampaignMissionIsStartedOnTheServerFoughtOutOnTheHudAndItsRewardCollectedOnTheMap
    NewcomerTest.StartsAgainAtTheSecondBattleAndPlaysItToTheStoryVideo
    NewcomerTest.GoesOnAfterTheSecondBattleThroughTheTrainingAndABattleAgainstAPlayerToTheEndOfTheTutorial
    TutorialCityRoad.TheCityStepsLeadFromTheFirstTutorialBattleThroughTheSecondToTheTraining)
