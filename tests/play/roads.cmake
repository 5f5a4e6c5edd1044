# Read by CTest once it has found the play roads: what each road may take, and the order of the legs of the
# newcomer's road, each of which goes on from the state that the leg before it keeps.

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
# On a machine that runs the rest of the tests beside them, the longest roads, each of which plays a whole battle by
# presses, have taken up to twice their time alone; they are allowed that.
road_properties(TIMEOUT 600
    PlayTest.ABattleAgainstABotIsPlayedThroughTheHudToVictoryAndItsRewardsReachTheTopPanel
    PlayTest.APlayerWhoThinksTenSecondsBeforeEachPressHasEachTurnsWholeTimeAndWinsByPlay
    PlayTest.ACampaignMissionsSquadIsChosenAnItemBoughtAndFittedAndTheMissionStartedOnTheServer
    NewcomerTest.StartsAgainAtTheSecondBattleAndPlaysItToTheStoryVideo
    NewcomerTest.GoesOnAfterTheSecondBattleThroughTheTrainingAndABattleAgainstAPlayerToTheEndOfTheTutorial)

road_properties(COST 900
    PlayTest.ABattleAgainstABotIsPlayedThroughTheHudToVictoryAndItsRewardsReachTheTopPanel
    PlayTest.APlayerWhoThinksTenSecondsBeforeEachPressHasEachTurnsWholeTimeAndWinsByPlay
    PlayTest.ACampaignMissionsSquadIsChosenAnItemBoughtAndFittedAndTheMissionStartedOnTheServer)

# The newcomer's legs, in order; the first starts early, as the rest wait for it.
road_properties(COST 1000 NewcomerTest.PlaysTheTutorialsFirstBattleFromItsOfferToTheCity)
road_properties(FIXTURES_SETUP newcomer-after-the-first-battle
    NewcomerTest.PlaysTheTutorialsFirstBattleFromItsOfferToTheCity)
road_properties(FIXTURES_REQUIRED newcomer-after-the-first-battle
    NewcomerTest.StartsAgainAfterTheFirstBattleAndFollowsTheCitysLessonsToTheSecond)
road_properties(FIXTURES_SETUP newcomer-at-the-second-battle
    NewcomerTest.StartsAgainAfterTheFirstBattleAndFollowsTheCitysLessonsToTheSecond)
road_properties(FIXTURES_REQUIRED newcomer-at-the-second-battle
    NewcomerTest.StartsAgainAtTheSecondBattleAndPlaysItToTheStoryVideo)
road_properties(FIXTURES_SETUP newcomer-after-the-second-battle
    NewcomerTest.StartsAgainAtTheSecondBattleAndPlaysItToTheStoryVideo)
road_properties(FIXTURES_REQUIRED newcomer-after-the-second-battle
    NewcomerTest.GoesOnAfterTheSecondBattleThroughTheTrainingAndABattleAgainstAPlayerToTheEndOfTheTutorial)
