#!/usr/bin/env python3
"""Whether a failed Windows test may run a second time: only when the failure is Wine's.

Reads the output that ctest kept of one test (standard input, or the file named), given
ctest's verdict on it ("Timeout", "Failed", ...) and the names of this build's programs
and libraries (frames in them are the program's). Prints one line and exits with 0 for
"retry: <why>", 1 for "fail: <why>".

A test may run again when
- its Wine process did not end by the timeout although its results were written and say
  that it passed (GoogleTest's final "[  PASSED  ]" line, no check failed), or
- it crashed, no check having failed, on a thread whose whole backtrace lies in Wine's own
  libraries; where the backtrace names no library (64-bit Wine cannot unwind a call
  through a freed object: "=>0 0000000000000000"), the return addresses in the crashed
  thread's stack dump decide, placed by winedbg's list of modules: they must lie in
  Wine's libraries and none in this build's.
Wine 8's Media Foundation now and then pulls an object from under its own worker
threads (its sample grabber on a resume, its video presenter at a shut-down); a real
Windows has neither fault.

    retry-policy.py --verdict Failed --own-modules win_tests,zephyrdesk [OUTPUT]
"""

import argparse
import re
import sys

PASSED = re.compile(r"^\[  PASSED  \] ")
# A test's failed check is printed when it fails ("file:line: Failure"), the test's
# "[  FAILED  ]" line only when the test ends: a crash may come between the two.
FAILED = re.compile(r"^\[  FAILED  \] |: Failure$")
# "=>0 0x6b141d4f async_result_Release+0x30(...) [...] in rtworkq (0x0171fd78)",
# "  8 0x7b6293e0 in kernel32 (+0x293e0) (0x0171ff48)"; 64-bit Wine may print an
# address without its "0x" ("=>0 0000000000000000 (0x0000000187fd20)").
FRAME = re.compile(r"^(?:=>)? *[0-9]+ (?:0x)?[0-9a-fA-F]+ ?(.*)$")
FRAME_MODULE = re.compile(r" in ([^ ]+) \(")
# "0x0171fd40:  00515008 00000000 ..."
STACK_LINE = re.compile(r"^0x[0-9a-fA-F]+: ")
# "PE	6b140000-6b16d000	Dwarf-4         rtworkq"
MODULE_LINE = re.compile(r"^PE[ \t]+([0-9a-fA-F]+)-([0-9a-fA-F]+)[ \t].*[ \t](\S+)$")


class CrashDump:
    """What winedbg printed of the first crash in a test's output."""

    def __init__(self, lines):
        self.backtrace = []   # (module or None, frame text after the address)
        self.stack = []       # the words of the crashed thread's stack dump
        self.modules = []     # (low, high, name) of the PE modules
        self.has_backtrace = False
        section = None
        for line in lines:
            if line == "Backtrace:" and not self.has_backtrace:
                section, self.has_backtrace = "backtrace", True
            elif line == "Stack dump:" and not self.stack:
                section = "stack"
            elif line == "Modules:" and not self.modules:
                section = "modules"
            elif section == "backtrace" and (frame := FRAME.match(line)):
                module = FRAME_MODULE.search(line)
                self.backtrace.append((module.group(1) if module else None, frame.group(1)))
            elif section == "stack" and STACK_LINE.match(line):
                self.stack.extend(int(word, 16) for word in line.split()[1:] if is_hex(word))
            elif section == "modules" and line.startswith("Threads:"):
                section = None
            elif section == "modules":
                module = MODULE_LINE.match(line)
                if module:
                    self.modules.append((int(module.group(1), 16), int(module.group(2), 16), module.group(3)))
            elif section in ("backtrace", "stack"):
                section = None

    def innermost_named_frame(self):
        """The innermost frame in a library, as "function in library" or "in library"."""
        for module, text in self.backtrace:
            if module is None:
                continue
            # A frame without a function name reads "in kernel32 (+0x293e0)".
            function = re.split(r"[+( ]", text, maxsplit=1)[0]
            return f"{function} in {module}" if function not in ("", "in") else f"in {module}"
        return None

    def stack_modules(self):
        """The modules that the stack dump's words point into, in the dump's order."""
        return [name for word in self.stack for low, high, name in self.modules if low <= word < high]


def is_hex(word):
    return re.fullmatch(r"[0-9a-fA-F]+", word) is not None


def decide(lines, verdict, own_modules):
    """("retry" or "fail", why)."""
    check_failed = any(FAILED.search(line) for line in lines)
    if verdict == "Timeout" and any(PASSED.match(line) for line in lines) and not check_failed:
        return "retry", "its Wine process did not end by the timeout after its results were written"
    if check_failed:
        return "fail", "a check failed"
    dump = CrashDump(lines)
    if not dump.has_backtrace:
        return "fail", "no exit timeout after passing and no crash dump"
    ours = [module for module, _ in dump.backtrace if module in own_modules]
    if ours:
        return "fail", f"crashed with a frame in {ours[0]}, of this build"
    where = dump.innermost_named_frame()
    if where is None:
        on_stack = dump.stack_modules()
        ours = [name for name in on_stack if name in own_modules]
        if ours:
            return "fail", f"crashed with {ours[0]}, of this build, on its stack"
        if not on_stack:
            return "fail", "crashed where neither its backtrace nor its stack names a library"
        where = f"in {on_stack[0]} (from its stack)"
    return "retry", f"crashed inside Wine ({where}), no check having failed"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--verdict", required=True, help='ctest\'s verdict: "Timeout", "Failed", ...')
    parser.add_argument("--own-modules", required=True,
                        help="this build's programs and libraries, without extension, comma separated")
    parser.add_argument("output", nargs="?", help="the test's kept output (default: standard input)")
    arguments = parser.parse_args()
    if arguments.output:
        with open(arguments.output, encoding="utf-8", errors="replace") as file:
            text = file.read()
    else:
        text = sys.stdin.buffer.read().decode("utf-8", errors="replace")
    own_modules = {name for name in arguments.own_modules.split(",") if name}
    verdict, why = decide(text.splitlines(), arguments.verdict, own_modules)
    print(f"{verdict}: {why}")
    return 0 if verdict == "retry" else 1


if __name__ == "__main__":
    sys.exit(main())
