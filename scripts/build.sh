#!/usr/bin/env bash
# Installs what is missing, then configures and builds a preset (default: "default").
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
preset="${1:-default}"
bash "$here/scripts/bootstrap.sh"
cd "$here"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j "$(nproc)"
