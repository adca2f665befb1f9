#!/usr/bin/env python3
"""Checks that the engine (the sources of formula/ and search/, their tests
aside) compiles with the same flags in the program's build and in the fuzz
build, apart from what each build gives every source alike: CMAKE_CXX_FLAGS
(the fuzz build's instrumentation) and the flags of its build type. A flag
one build sets for an engine source and the other does not would have the
fuzzers test other code than the program runs.

The fuzz targets link the engine's own library targets, so a flag set on a
target reaches both builds alike; what the targets cannot guarantee is a flag
that depends on the compiler, the build type or an option: the program's
build uses g++ in Release, the fuzz build clang in Debug, and a generator
expression such as $<CXX_COMPILER_ID:GNU> or $<CONFIG:Release>, a branch on
PLOTIKS_FUZZ or a source property set under a condition would compile the
engine differently in the two without any target changing. That is what this
check catches.

    scripts/compare-engine-flags.py build build-asan

Both folders need compile_commands.json; the second must be instrumented for
the fuzzers (-fsanitize=fuzzer-no-link on every engine source).
"""
import json
import os
import shlex
import sys

ENGINE_FOLDERS = ("formula", "search")
FUZZ_COVERAGE = "fuzzer-no-link"
# Flags with a value in the next argument that name files of one build.
PATH_OPTIONS = {"-o", "-MF", "-MT", "-MQ"}


def read_cache(build):
    cache = {}
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            name, sep, value = line.rstrip("\n").partition("=")
            if sep and not line.startswith(("#", "//")):
                cache[name.split(":")[0]] = value
    return cache


def build_wide_flags(cache):
    build_type = cache.get("CMAKE_BUILD_TYPE", "").upper()
    flags = cache.get("CMAKE_CXX_FLAGS", "")
    if build_type:
        flags += " " + cache.get("CMAKE_CXX_FLAGS_" + build_type, "")
    return set(shlex.split(flags))


def engine_sources(source_dir, path):
    relative = os.path.relpath(path, source_dir).split(os.sep)
    return relative[0] in ENGINE_FOLDERS and "tests" not in relative[1:-1]


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def own_flags(entry, wide):
    """The flags of one compile command that the targets give the source."""
    args = arguments(entry)[1:]  # without the compiler
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    flags = []
    skip_next = False
    for arg in args:
        if skip_next:
            skip_next = False
            continue
        if arg in PATH_OPTIONS:
            skip_next = True
            continue
        if arg in ("-c", "-MD", "-MMD") or arg in wide:
            continue
        if os.path.normpath(os.path.join(entry["directory"], arg)) == source:
            continue
        flags.append(arg)
    return tuple(flags)


def read_build(build):
    cache = read_cache(build)
    source_dir = cache["CMAKE_HOME_DIRECTORY"]
    wide = build_wide_flags(cache)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    sources = {}
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if not engine_sources(source_dir, path):
            continue
        key = os.path.relpath(path, source_dir)
        sources.setdefault(key, []).append((entry, own_flags(entry, wide)))
    return sources


def main(program_build, fuzz_build):
    program = read_build(program_build)
    fuzz = read_build(fuzz_build)
    faults = []
    if not program:
        faults.append(f"{program_build}: no engine sources in compile_commands.json")
    for name in sorted(set(program) | set(fuzz)):
        if name not in program or name not in fuzz:
            missing = program_build if name not in program else fuzz_build
            faults.append(f"{name}: not compiled in {missing}")
            continue
        for build, commands in ((program_build, program[name]), (fuzz_build, fuzz[name])):
            if len({flags for _, flags in commands}) > 1:
                faults.append(f"{name}: compiled with different flags within {build}")
        if not all(
            any(FUZZ_COVERAGE in arg for arg in arguments(entry)) for entry, _ in fuzz[name]
        ):
            faults.append(f"{name}: not instrumented for the fuzzers in {fuzz_build}")
        ours = program[name][0][1]
        theirs = fuzz[name][0][1]
        if ours != theirs:
            only_program = [f for f in ours if f not in theirs]
            only_fuzz = [f for f in theirs if f not in ours]
            faults.append(
                f"{name}: flags differ; only in {program_build}: {' '.join(only_program) or '-'}"
                f"; only in {fuzz_build}: {' '.join(only_fuzz) or '-'}"
                + ("; (order differs)" if not only_program and not only_fuzz else "")
            )
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"{len(program)} engine sources compile alike in {program_build} and {fuzz_build}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
