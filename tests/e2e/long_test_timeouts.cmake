# The end-to-end cases that do much more than the others, with timeouts to match.

# Forty-five videos of a second each through the program, each open allowed the engine's
# own timeout: a minute or two.
set_tests_properties(PlaybackSoak.TheProgramGrowsByNoThreadAndLittleElsePerVideo PROPERTIES TIMEOUT 420)
