#!/usr/bin/env bash
# Builds and runs every test, headless, under Xvfb.
#   scripts/test.sh            the default build
#   scripts/test.sh --asan     the AddressSanitizer + UndefinedBehaviorSanitizer build
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
preset=default
[ "${1:-}" = "--asan" ] && preset=asan
bash "$here/scripts/build.sh" "$preset"
cd "$here"
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
# Each test gets its own private folders; none of them may reach the developer's.
exec xvfb-run -a -s "-screen 0 1280x800x24" \
  ctest --preset "$preset" --output-on-failure -j 2 --timeout 600
