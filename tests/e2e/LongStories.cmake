# The stories that play a fight to its end wait minutes of game time, more than the time that every other case
# gets, and the sanitizers slow them further. ctest reports an error for a case named here that no longer exists.
# A player who does nothing is killed in a few minutes of game time, which a loaded machine, or the sanitizers, can
# stretch to three times as long or more.
set_tests_properties(FightTest.APlayerWhoDoesNothingIsKilledAndTheScoreSheetLeadsBackToTheMenu PROPERTIES TIMEOUT 1200)
# A player whom the raiders shoot down first flies the fight again, up to three times.
set_tests_properties(FightTest.ThePlayerShootsDownTheNearestHostileAndTheScoreSheetCountsTheKill
                     PROPERTIES TIMEOUT 3600)
# A newcomer plays up to three new games against the first wave.
set_tests_properties(FirstWaveTest.ANewcomerWhoTargetsApproachesAndFiresWinsTheFirstWaveMostTimes
                     PROPERTIES TIMEOUT 3600)
# The act's five enemies come in two waves, the second some time after the first is gone.
set_tests_properties(ActStoryTest.DestroyingBothWavesClearsTheSystemAndShowsTheScoreSheet PROPERTIES TIMEOUT 1200)
# A network game that its server ends at its time limit, two minutes after it starts, and then a join of the next.
set_tests_properties(MultiplayerTest.WhenTheServerEndsTheGameBothSeeTheFinalTableAndThenTheNetworkPage
                     PROPERTIES TIMEOUT 900)
# Two players of a network game fight to a kill, and in the second story the kill ends the game.
set_tests_properties(MultiplayerFightTest.OneShootsTheOtherDownTheFragIsScoredAndTheNextLifeBeginsAwayFromTheKiller
                     MultiplayerFightTest.TheFragLimitEndsTheGameBothSeeTheFinalTableWithTheFragAndThenTheNetworkPage
                     PROPERTIES TIMEOUT 1200)
# A player closes on a raider firing until it has hit him.
set_tests_properties(MultiplayerFightTest.ARaiderFiredOnByAPlayerFiresBackAndHurtsHim PROPERTIES TIMEOUT 1200)
# A player shoots down the raider that both players follow, in rounds of a fight until one is seen through.
set_tests_properties(MultiplayerFightTest.ARaiderShotDownByOnePlayerIsGoneForTheOther PROPERTIES TIMEOUT 1200)
# The LDS runs cross tens of thousands of kilometres and more, and slow down over hundreds of frames at their end.
set_tests_properties(LdsStoryTest.ByHandTheDriveRunsAtTheGiantAtSpeedAndDropsOutShortOfIt
                     LdsStoryTest.TheAutopilotsDriveCarriesTheShipToTheLagrangePoint PROPERTIES TIMEOUT 900)
# A player shot down by the other reads who did it; the kill takes as long as that of the first story.
set_tests_properties(
    MultiplayerFightTest.APlayerShotDownReadsWhoDidItAndHowLongHeWaitsAndThenFliesWithNoCautionOfTheLastLife
    PROPERTIES TIMEOUT 1200)
