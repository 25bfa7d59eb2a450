#!/usr/bin/env bash
# Installs what is missing, then configures and builds a preset (default: "default").
# QEMI_WARNINGS_AS_ERRORS=ON|OFF in the environment (CI sets ON) is passed to CMake, also to a build
# folder configured before with another value.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
preset="${1:-default}"
bash "$here/scripts/bootstrap.sh"
cd "$here"
configure=()
if [ -n "${QEMI_WARNINGS_AS_ERRORS:-}" ]; then
  configure+=("-DQEMI_WARNINGS_AS_ERRORS=$QEMI_WARNINGS_AS_ERRORS")
fi
cache="build/$preset/CMakeCache.txt"
needs_configure=0
[ -f "build/$preset/build.ninja" ] || needs_configure=1
if [ -n "${QEMI_WARNINGS_AS_ERRORS:-}" ] &&
  ! grep -qx "QEMI_WARNINGS_AS_ERRORS:BOOL=$QEMI_WARNINGS_AS_ERRORS" "$cache" 2>/dev/null; then
  needs_configure=1
fi
if [ "$needs_configure" = 1 ]; then
  cmake --preset "$preset" "${configure[@]}" >/dev/null
fi
cmake --build --preset "$preset" -j "$(nproc)"
