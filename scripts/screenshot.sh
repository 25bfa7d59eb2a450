#!/usr/bin/env bash
# Starts the client under Xvfb at a given window size and saves a PNG of the window.
#
#   scripts/screenshot.sh --out shot.png [--size 1280x800] [--wait 4] [--portal URL]
#                         [--link qemi://token/...] [--route /name] [-- more client arguments]
#
# --link hands a link to the running client the way the system would (a second start);
# --route opens a route after start-up. The client runs with a private HOME unless --keep-home.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
size=1280x800 out="" wait=4 portal="" link="" route="" keep_home=0 extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --wait) wait="$2"; shift 2 ;;
    --portal) portal="$2"; shift 2 ;;
    --link) link="$2"; shift 2 ;;
    --route) route="$2"; shift 2 ;;
    --keep-home) keep_home=1; shift ;;
    --) shift; extra=("$@"); break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$out" ] || { echo "--out is required" >&2; exit 2; }
bin="${QEMI_BIN:-$here/build/default/bin/qemi}"
args=(--window-size "$size")
[ -n "$portal" ] && args+=(--portal "$portal")
[ -n "$route" ] && args+=(--open-route "$route")
args+=("${extra[@]}")
if [ "$keep_home" = 0 ]; then
  tmp_home="$(mktemp -d)"
  export HOME="$tmp_home" XDG_RUNTIME_DIR="$tmp_home/run" XDG_DATA_HOME="$tmp_home/data" \
    XDG_CONFIG_HOME="$tmp_home/config" XDG_CACHE_HOME="$tmp_home/cache"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
export QEMI_TOKEN_STORE="${QEMI_TOKEN_STORE:-file}"
out_abs="$(realpath -m "$out")"
w="${size%x*}" h="${size#*x}"
xvfb-run -a -s "-screen 0 ${w}x${h}x24" bash -c '
  "$0" "${@:5}" > /tmp/qemi-screenshot.log 2>&1 &
  pid=$!
  sleep "$1"
  if [ -n "$3" ]; then "$0" "$3" >> /tmp/qemi-screenshot.log 2>&1 || true; sleep "$1"; fi
  import -window root "$2"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' "$bin" "$wait" "$out_abs" "$link" "${args[@]}"
echo "saved $out_abs"
