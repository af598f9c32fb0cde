# The stories that play a fight to its end wait minutes of game time, more than the time that every other case
# gets, and the sanitizers slow them further. ctest reports an error for a case named here that no longer exists.
set_tests_properties(FightTest.ThePlayerShootsDownTheNearestHostileAndTheScoreSheetCountsTheKill
                     FightTest.APlayerWhoDoesNothingIsKilledAndTheScoreSheetLeadsBackToTheMenu PROPERTIES TIMEOUT 1200)
