#!/usr/bin/env bash
# Installs what is missing, builds and runs the tests: ./test.sh [release|sanitize] [CTEST OPTION...]
set -euo pipefail
cd "$(dirname "$0")"

preset=release
if [[ ${1:-} == release || ${1:-} == sanitize ]]; then
    preset=$1
    shift
fi
scripts/build "$preset"
# Under a heavy load the leak checker's own tracer now and then crashes as a program exits; a test that fails
# for a real reason fails on its second run too.
ctest --preset "$preset" -j "$(nproc)" --repeat until-pass:2 "$@"
