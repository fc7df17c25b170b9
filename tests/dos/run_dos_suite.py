#!/usr/bin/env python3
"""Runs the DOS script cases: moldux's scripts executed in DOSBox, headless.

Usage: run_dos_suite.py --moldux PATH [--work DIR] [unittest options]

Exits with 77 (a skip for CTest) when dosbox is not installed; it installs
nothing itself (install-deps.sh beside it does). The work folder is emptied
first and kept afterwards, so a failing case can be looked at.
"""

import argparse
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # keeps the source folder clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

import dos_cases  # noqa: E402
import dosbox  # noqa: E402

SKIP_STATUS = 77


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--moldux", required=True, help="the moldux program to test")
    parser.add_argument("--work", help="scratch folder (default: a new temporary one)")
    args, unittest_args = parser.parse_known_args()

    program = dosbox.find_dosbox()
    if program is None:
        print("SKIPPED: dosbox is not installed, so the DOS script cases cannot run "
              "(tests/dos/install-deps.sh installs it).")
        return SKIP_STATUS
    moldux = Path(args.moldux).resolve()
    if not moldux.is_file():
        print(f"moldux not found at {moldux}")
        return 1

    work = Path(args.work).resolve() if args.work else Path(tempfile.mkdtemp(prefix="moldux-dos-"))
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    dos_cases.Setup.dosbox = program
    dos_cases.Setup.moldux = str(moldux)
    dos_cases.Setup.work = work
    print(f"DOS script cases: {program}, moldux {moldux}, work folder {work}")
    tests = unittest.main(module=dos_cases, argv=[sys.argv[0], *unittest_args], exit=False)
    return 0 if tests.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
