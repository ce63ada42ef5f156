#!/usr/bin/env python3
"""Checks that the program links the helpers the tests check, so that the program runs
the code its tests run rather than copies of its own.

    check-program-symbols.py PROGRAM SYMBOL...

Each SYMBOL is a whole demangled function name, qualified by its class or namespace, as
`nm -C` prints it without the parameter list ("ActiveListGuard::check" matches that
function and not "ActiveListGuard::checkAll"); an overloaded name is found when any of
its overloads is defined. The check fails naming every one the program does not define.
"""

import subprocess
import sys


def defined_names(program):
    """The demangled names of the functions the program defines."""
    output = subprocess.run(["nm", "-C", "--defined-only", program], check=True,
                            capture_output=True, text=True, stdin=subprocess.DEVNULL).stdout
    names = set()
    for line in output.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "TtWw":
            names.add(parts[2].split("(", 1)[0])
    return names


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    names = defined_names(argv[1])
    missing = [symbol for symbol in argv[2:] if symbol not in names]
    for symbol in missing:
        print(f"{argv[1]} does not link {symbol}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
