#!/usr/bin/env bash
# Installs what is missing, builds and starts the game: ./run.sh [LOADER ARGUMENT...]
# The loader takes the arguments: ./run.sh -ac FcDemoApp shows the scene viewer instead.
set -euo pipefail
cd "$(dirname "$0")"

if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    echo "There is no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    exit 1
fi
scripts/build release game

# Settings, logs and screenshots live here. Only what is missing is put in, so they outlast a rebuild.
mkdir -p build/release/home/configs
cd build/release/home
ln -sfn ../content content
for file in content/zelk.ini content/configs/*.ini; do
    [[ -e ${file#content/} ]] || cp "$file" "${file#content/}"
done

exec ../bin/loader "$@"
