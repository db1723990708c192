# The end-to-end cases that do much more than the others, with timeouts to match.

# Fifteen videos through bare players, then forty through the program: about a minute.
set_tests_properties(PlaybackSoak.TheProgramGrowsNoFasterThanBareMfplayPerVideo PROPERTIES TIMEOUT 420)
