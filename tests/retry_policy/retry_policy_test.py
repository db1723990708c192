#!/usr/bin/env python3
"""The Windows test command's rule for a second run, over output recorded under Wine 8.

Each log in logs/ is the output that ctest kept of one test of a small crashing test
program (named win_tests, as ours is), trimmed to what the rule reads and the lines around
it: winedbg's crash dumps of 32-bit and 64-bit Wine, GoogleTest's results.
"""

import pathlib
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
POLICY = HERE.parent.parent / "scripts" / "retry-policy.py"
OWN_MODULES = "cover_window,devshell,e2e_tests,stalling_source,win_tests,zephyrdesk"
CRASHED_IN_WINE = "retry: crashed inside Wine ({}), no check having failed"

# (log, ctest's verdict, the policy's answer)
CASES = [
    # A Media Foundation work queue releasing a freed object: every frame is Wine's.
    ("crash-in-wine.log", "Failed", CRASHED_IN_WINE.format("async_result_Release in rtworkq")),
    # Frames without a function name are listed by their library alone.
    ("crash-in-wine-unnamed-frames.log", "Failed", CRASHED_IN_WINE.format("in ntdll")),
    # The innermost frame is Wine's (msvcrt's strlen), but our code called it.
    ("crash-in-wine-called-by-ours.log", "Failed", "fail: crashed with a frame in win_tests, of this build"),
    # The check's failure was printed; the crash came before the test's "[  FAILED  ]" line.
    ("crash-in-wine-after-a-failed-check.log", "Failed", "fail: a check failed"),
    ("failed-check.log", "Failed", "fail: a check failed"),
    ("exit-timeout-after-passed.log", "Timeout",
     "retry: its Wine process did not end by the timeout after its results were written"),
    # Written results alone are no reason: only a process that did not end.
    ("exit-timeout-after-passed.log", "Failed", "fail: no exit timeout after passing and no crash dump"),
    # GoogleTest prints "[  PASSED  ] 0 tests." above the failed test's name.
    ("exit-timeout-after-a-failed-check.log", "Timeout", "fail: a check failed"),
    # 64-bit Wine could not unwind a call through a freed object ("=>0 0000000000000000"):
    # the stack dump's return addresses decide, placed by the list of modules.
    ("wine64-not-unwound-stack-in-wine.log", "Failed", CRASHED_IN_WINE.format("in rtworkq (from its stack)")),
    ("wine64-not-unwound-stack-in-ours.log", "Failed", "fail: crashed with win_tests, of this build, on its stack"),
]


class RetryPolicyTest(unittest.TestCase):
    def test_recorded_logs(self):
        for log, verdict, expected in CASES:
            with self.subTest(log=log, verdict=verdict):
                with open(HERE / "logs" / log, "rb") as output:
                    run = subprocess.run([sys.executable, str(POLICY), "--verdict", verdict,
                                          "--own-modules", OWN_MODULES],
                                         stdin=output, capture_output=True, text=True)
                self.assertEqual(run.stdout.strip(), expected, run.stderr)
                self.assertEqual(run.returncode, 0 if expected.startswith("retry:") else 1, run.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
