#!/usr/bin/env bash
# Installs what is missing, builds the release editor and print manager and starts Moldrix in data/.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
# The texture library and object folders are generated once into data/.
python3 tools/make_data.py data
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DCARVETTE_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target Moldrix Papyrel
cmake --build build-release -j "$(nproc)" --target make_objects && CARVETTE_BACKEND=headless build-release/tools/make_objects/make_objects data
if [ "${CARVETTE_BACKEND:-}" != "headless" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is available (DISPLAY and WAYLAND_DISPLAY are unset): Moldrix needs a graphical session." >&2
  exit 1
fi
cd data
exec ../build-release/Moldrix "$@"
