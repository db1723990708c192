# The end-to-end cases that do much more than the others, with timeouts to match.

# Forty videos of a second each through the program, each open allowed the engine's
# own timeout: a minute or two.
set_tests_properties(PlaybackSoak.TheProgramGrowsByNoThreadAndLittleElsePerVideo PROPERTIES TIMEOUT 420)

# Fifty restarts of the stand-in shell, each followed into the new host: a few minutes.
set_tests_properties(ShellFollowTest.FiftyRestartsKeepTheEngineAndLeaveNoMemoryOrThreadBehind PROPERTIES TIMEOUT 600)
