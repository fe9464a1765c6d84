#!/usr/bin/env python3
"""Compiles every native source of a configured build with clang++ -fsyntax-only -Werror.

The g++ build is the one that runs the tests; this makes clang's warnings (which g++ does not
give) fail CI at a fraction of the cost of a second full build: no code is generated and nothing
is linked. Reads the compile commands CMake writes into the build folder.

    python3 tools/check_clang_warnings.py [--build build] [--jobs N]

Prints each file's warnings as clang gives them and one summary line; exits 1 when any file had
one (or did not compile), 2 when the build folder or clang++ is missing.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys


def clang_arguments(command):
    """The compiler's arguments without its name, its output file and -c."""
    arguments = shlex.split(command)[1:]
    kept = []
    skip_next = False
    for argument in arguments:
        if skip_next:
            skip_next = False
        elif argument == "-o":
            skip_next = True
        elif argument != "-c":
            kept.append(argument)
    return kept


def check(entry, clang):
    arguments = entry.get("arguments")
    command = shlex.join(arguments) if arguments else entry["command"]
    result = subprocess.run(
        [clang, "-fsyntax-only", "-Werror"] + clang_arguments(command),
        cwd=entry["directory"],
        capture_output=True,
        text=True,
    )
    return entry["file"], result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the configured build folder")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--clang", default="clang++")
    options = parser.parse_args()

    commands_file = os.path.join(options.build, "compile_commands.json")
    if not os.path.isfile(commands_file):
        print(f"check-clang: no {commands_file} (configure the build first)", file=sys.stderr)
        return 2
    clang = shutil.which(options.clang)
    if not clang:
        print(f"check-clang: no {options.clang} (scripts/setup --clang installs it)", file=sys.stderr)
        return 2
    with open(commands_file, encoding="utf-8") as f:
        entries = json.load(f)

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
        for file, returncode, messages in pool.map(lambda e: check(e, clang), entries):
            if returncode != 0 or messages:
                failed += 1
                sys.stdout.write(messages if messages else f"{file}: clang++ failed\n")
    print(f"check-clang: {len(entries)} files, {failed} with warnings or errors")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
