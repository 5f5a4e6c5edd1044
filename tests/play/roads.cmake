# Read by CTest once it has found the play roads: the order of the legs of the newcomer's road, each of which goes on
# from the state that the leg before it keeps, and what each road may take.

set_tests_properties(NewcomerTest.PlaysTheTutorialsFirstBattleFromItsOfferToTheCity PROPERTIES
    FIXTURES_SETUP newcomer-after-the-first-battle)
set_tests_properties(NewcomerTest.StartsAgainAfterTheFirstBattleAndFollowsTheCitysLessonsToTheSecond PROPERTIES
    FIXTURES_REQUIRED newcomer-after-the-first-battle FIXTURES_SETUP newcomer-at-the-second-battle)
set_tests_properties(NewcomerTest.StartsAgainAtTheSecondBattleAndPlaysItToTheStoryVideo PROPERTIES
    FIXTURES_REQUIRED newcomer-at-the-second-battle FIXTURES_SETUP newcomer-after-the-second-battle)
set_tests_properties(
    NewcomerTest.GoesOnAfterTheSecondBattleThroughTheTrainingAndABattleAgainstAPlayerToTheEndOfTheTutorial
    PROPERTIES FIXTURES_REQUIRED newcomer-after-the-second-battle)
