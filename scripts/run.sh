#!/usr/bin/env bash
# Builds the client and runs it. Without --portal (or QEMI_PORTAL_URL) it starts the local
# portal on a free port in the background, points the client at it and stops it when the client
# exits. Other arguments go to the client.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh" default
bin="$here/build/default/bin"
portal_bin="$here/build/default/tools/local-portal/local-portal"
portal_pid=""
cleanup() { [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null || true; }
trap cleanup EXIT
args=("$@")
if [ -z "${QEMI_PORTAL_URL:-}" ] && [[ " $* " != *" --portal "* ]] && [ -x "$portal_bin" ]; then
  log="$(mktemp)"
  "$portal_bin" --port 0 > "$log" 2>&1 &
  portal_pid=$!
  for _ in $(seq 1 100); do
    url="$(grep -o 'https\?://127\.0\.0\.1:[0-9]*' "$log" | head -n 1 || true)"
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "${url:-}" ] || { echo "the local portal did not start:"; cat "$log"; exit 1; }
  echo "local portal: $url"
  args=(--portal "$url" "${args[@]}")
fi
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
"$bin/qemi" "${args[@]}"
