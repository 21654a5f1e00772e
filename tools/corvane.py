#!/usr/bin/env python3
"""Hands its arguments, unchanged, to PlatformIO's command line.

PlatformIO is looked for on the search path as "pio", then as
"platformio". Its exit code is this script's.
"""
import os
import shutil
import sys


def main():
    for name in ("pio", "platformio"):
        program = shutil.which(name)
        if program:
            os.execv(program, [program] + sys.argv[1:])
    sys.stderr.write(
        "PlatformIO not found (looked for pio and platformio on the search path).\n")
    return 127


if __name__ == "__main__":
    sys.exit(main())
