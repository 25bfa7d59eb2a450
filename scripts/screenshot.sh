#!/usr/bin/env bash
# Starts the client under Xvfb at a given window size and saves a PNG of the window.
#
#   scripts/screenshot.sh --out shot.png [--size 1280x800] [--wait 4] [--portal URL]
#                         [--link qemi://token/...] [--route /name] [--token T]
#                         [--page FILE] [--click X,Y ...] [--scale F] [-- more client arguments]
#
# --link hands a link to the running client the way the system would (a second start);
# --route opens a route after start-up. The client runs with a private HOME unless --keep-home.
# --token stores a session token before the start. --page serves FILE on 127.0.0.1 for every
# address and points the client at it (a page the local portal does not have). --click presses
# the mouse at X,Y of the screen (xdotool) once the client has started, waiting --wait seconds
# after each click; repeat it for several clicks. --scale runs the client at a device pixel ratio
# of F (QT_SCALE_FACTOR) on a screen F times the size, so the window keeps its logical size and
# the picture has F times its pixels (click positions are in screen pixels). The rest of the
# environment is passed through to the client.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
size=1280x800 out="" wait=4 portal="" link="" route="" keep_home=0 extra=() token="" page=""
clicks=() scale=""
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --wait) wait="$2"; shift 2 ;;
    --portal) portal="$2"; shift 2 ;;
    --link) link="$2"; shift 2 ;;
    --route) route="$2"; shift 2 ;;
    --keep-home) keep_home=1; shift ;;
    --token) token="$2"; shift 2 ;;
    --page) page="$2"; shift 2 ;;
    --click) clicks+=("$2"); shift 2 ;;
    --scale) scale="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$out" ] || { echo "--out is required" >&2; exit 2; }
bin="${QEMI_BIN:-$here/build/default/bin/qemi}"
page_pid=""
cleanup() { if [ -n "$page_pid" ]; then kill "$page_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -n "$page" ]; then
  # A one-page server on a port the system picks; it prints the port first.
  port_file="$(mktemp)"
  perl -MIO::Socket::INET -e '
    my ($file, $port_file) = @ARGV;
    my $server = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 5,
                                       ReuseAddr => 1) or die "listen: $!";
    open(my $pf, ">", $port_file) or die; print $pf $server->sockport(), "\n"; close($pf);
    open(my $fh, "<", $file) or die "cannot read $file";
    my $body = do { local $/; <$fh> }; close($fh);
    while (my $c = $server->accept()) {
      while (my $line = <$c>) { last if $line =~ /^\r?\n$/; }
      print $c "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n" .
               "Content-Length: " . length($body) . "\r\nConnection: close\r\n\r\n" . $body;
      close($c);
    }' "$page" "$port_file" &
  page_pid=$!
  for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
  portal="http://127.0.0.1:$(head -1 "$port_file")"
  rm -f "$port_file"
fi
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
if [ -n "$token" ]; then
  # The file store of the session token (QEMI_TOKEN_STORE=file).
  store="${XDG_DATA_HOME:-$HOME/.local/share}/qemi/session"
  mkdir -p "$store" && chmod 700 "$store"
  printf '%s' "$token" > "$store/user_token" && chmod 600 "$store/user_token"
fi
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
export QEMI_TOKEN_STORE="${QEMI_TOKEN_STORE:-file}"
export QEMI_SHOT_CLICKS="${clicks[*]:-}"
out_abs="$(realpath -m "$out")"
w="${size%x*}" h="${size#*x}"
if [ -n "$scale" ]; then
  export QT_SCALE_FACTOR="$scale"
  w=$(awk -v v="$w" -v f="$scale" 'BEGIN { printf "%d", v * f + 0.5 }')
  h=$(awk -v v="$h" -v f="$scale" 'BEGIN { printf "%d", v * f + 0.5 }')
fi
xvfb-run -a -s "-screen 0 ${w}x${h}x24" bash -c '
  "$0" "${@:4}" > /tmp/qemi-screenshot.log 2>&1 &
  pid=$!
  sleep "$1"
  if [ -n "$3" ]; then "$0" "$3" >> /tmp/qemi-screenshot.log 2>&1 || true; sleep "$1"; fi
  for at in $QEMI_SHOT_CLICKS; do
    xdotool mousemove "${at%,*}" "${at#*,}" sleep 0.2 click 1
    sleep "$1"
  done
  import -window root "$2"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' "$bin" "$wait" "$out_abs" "$link" "${args[@]}"
echo "saved $out_abs"
