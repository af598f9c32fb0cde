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
ctest --preset "$preset" -j "$(nproc)" "$@"
