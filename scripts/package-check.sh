#!/usr/bin/env bash
# Makes the Debian package from the build the tests used and proves it (CI runs it after the
# tests, .ci/run; it needs root for apt-get):
#   1. the package: /usr/bin/qemi stripped, the desktop entry and the AppStream metainfo valid,
#      "qemi --version" and "qemi --help" answering without a display;
#   2. its Depends complete: the unpacked program goes through a student's journey against the
#      local portal and every package of the system it used must be in the closure of Depends
#      (tools/packaging/depends_check.py); the same files without
#      qml6-module-qt-labs-folderlistmodel in Depends must fail naming it;
#   3. installed with apt-get, started ("qemi --version", then under Xvfb to its first frame),
#      the handler of qemi: links while installed (its desktop entry, also after a start that found
#      a per-user handler of an earlier start, which it takes away), and removed leaving no file
#      in system folders.
#
#   scripts/package-check.sh [--build-dir DIR] [--keep DIR] [--drop-depend PKG]...
# --build-dir: the build to package (default build/default; it must be built). --keep: keep the
# journey's logs, screenshots and the list of files used. --drop-depend: run step 2 against
# Depends without PKG (it must then fail naming PKG); steps 1 and 3 are skipped.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/default"
keep=""
drop=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$(realpath -m "$2")"; shift 2 ;;
    --keep) keep="$(realpath -m "$2")"; shift 2 ;;
    --drop-depend) drop+=(--drop-depend "$2"); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" = 0 ] || { echo "package-check: run as root (apt-get installs the package)" >&2; exit 2; }

tmp_out="$(mktemp)"
step_start=0
step() { step_start=$(date +%s); echo "== $1"; }
took() { echo "   took $(($(date +%s) - step_start)) s"; }
fail() { echo "package-check FAILED: $*" >&2; exit 1; }

# --- 1. the package ----------------------------------------------------------------------------
step "package (CPack, from $build)"
bash "$here/scripts/package.sh" --build-dir "$build" > "$tmp_out" 2>&1 || { cat "$tmp_out"; fail "no package"; }
sed 's/^/   /' "$tmp_out"
deb="$(tail -n 1 "$tmp_out")"
took

tmp="$(mktemp -d)"
installed_here=0
cleanup() {
  if [ "$installed_here" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq qemi >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp" "$tmp_out"
}
trap cleanup EXIT

if [ ${#drop[@]} -eq 0 ]; then
  step "the package's contents"
  dpkg-deb -x "$deb" "$tmp/root"
  app_id="$(basename "$(ls "$tmp"/root/usr/share/applications/*.desktop)" .desktop)"
  for f in usr/bin/qemi "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
    [ -f "$tmp/root/$f" ] || fail "the package has no /$f"
  done
  for size in 16 24 32 48 64 128 256 512; do
    [ -f "$tmp/root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" ] ||
      fail "the package has no ${size}x$size icon"
  done
  file "$tmp/root/usr/bin/qemi" | grep -q ", stripped" || fail "/usr/bin/qemi is not stripped"
  desktop-file-validate "$tmp/root/usr/share/applications/$app_id.desktop"
  grep -qx 'Exec=qemi %u' "$tmp/root/usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not run 'qemi %u'"
  grep -qx 'MimeType=x-scheme-handler/qemi;' "$tmp/root/usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not handle qemi: links"
  appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/$app_id.metainfo.xml"
  version="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tmp/root/usr/bin/qemi" --version)"
  [ "$version" = "qemi $(dpkg-deb -f "$deb" Version)" ] ||
    fail "qemi --version answered '$version'"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tmp/root/usr/bin/qemi" --help |
    grep -q '^Usage: qemi' || fail "qemi --help gave no usage"
  echo "   $version; desktop entry $app_id.desktop and metainfo valid"
  took
fi

# --- 2. Depends complete -----------------------------------------------------------------------
step "Depends complete: the unpacked program through a student's journey"
portal="$build/tools/local-portal/local-portal"
[ -x "$portal" ] || fail "no local portal at $portal"
check=(/usr/bin/python3 "$here/tools/packaging/depends_check.py" --deb "$deb" --portal "$portal"
  --media-dir "$build/portal-media" --cert-dir "$build/portal-certs"
  --desktop-provided "$here/packaging/linux/desktop-provided")
[ -n "$keep" ] && check+=(--keep "$keep")
if [ ${#drop[@]} -gt 0 ]; then
  xvfb-run -a -s "-screen 0 1280x800x24" "${check[@]}" "${drop[@]}"
  exit $?
fi
check+=(--expect-caught qml6-module-qt-labs-folderlistmodel)
xvfb-run -a -s "-screen 0 1280x800x24" "${check[@]}" || fail "Depends is not complete"
took

# --- 3. install, start, remove -----------------------------------------------------------------
system_files() {
  find /usr /etc /opt -xdev \( -type f -o -type l \) 2>/dev/null | sort
}
if dpkg-query -W -f='${Status}' qemi 2>/dev/null | grep -q "install ok installed"; then
  fail "qemi is installed already: remove it first (apt-get remove qemi)"
fi
step "install with apt-get"
system_files > "$tmp/before"
case "$deb" in /*) ;; *) deb="./$deb" ;; esac
installed_here=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
[ "$(command -v qemi)" = /usr/bin/qemi ] || fail "no qemi on PATH after installing"
took

step "start the installed program"
version="$(env -u DISPLAY -u WAYLAND_DISPLAY qemi --version)"
echo "   qemi --version: $version"
home="$tmp/home"
mkdir -p "$home/run" && chmod 700 "$home/run"
user_env=(HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config")
handler="$(env "${user_env[@]}" xdg-mime query default x-scheme-handler/qemi)"
echo "   xdg-mime query default x-scheme-handler/qemi: $handler"
[ "$handler" = "$app_id.desktop" ] || fail "qemi: links go to '$handler', not $app_id.desktop"
# The per-user handler an earlier start of the installed program wrote (as programs before this
# one did at every start; a desktop's own lookup takes it before the package's entry, though
# xdg-mime's generic one passes over its quoted Exec): the installed program takes it away and
# leaves the links to the package's entry.
user_entry="$home/data/applications/qemi-url-handler.desktop"
mkdir -p "$home/data/applications" "$home/config"
printf '[Desktop Entry]\nType=Application\nName=QEMI\nExec="/usr/bin/qemi" %%u\nMimeType=x-scheme-handler/qemi;\nNoDisplay=true\nTerminal=false\n' \
  > "$user_entry"
printf '[Default Applications]\nx-scheme-handler/qemi=qemi-url-handler.desktop\n' > "$home/config/mimeapps.list"
sandbox=()
[ "$(id -u)" = 0 ] && sandbox=(QTWEBENGINE_DISABLE_SANDBOX=1)
first="$(env "${user_env[@]}" XDG_RUNTIME_DIR="$home/run" XDG_CACHE_HOME="$home/cache" \
  QEMI_TOKEN_STORE=file QEMI_EXIT_AFTER_FIRST_FRAME=1 QT_LOGGING_RULES=qemi.scheme.info=true \
  "${sandbox[@]}" timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
  qemi --portal http://127.0.0.1:9 2>"$tmp/start.log" || true)"
grep -qx first-frame <<<"$first" || { cat "$tmp/start.log" >&2; fail "the installed program showed no first frame"; }
echo "   the installed program drew its first frame under Xvfb"
# The link handler is decided before the first frame (the start's first step).
grep -q "qemi: links are handled by the system's $app_id.desktop" "$tmp/start.log" ||
  { cat "$tmp/start.log" >&2; fail "the installed program did not leave qemi: links to $app_id.desktop"; }
[ ! -e "$user_entry" ] || fail "the installed program left a per-user handler: $(cat "$user_entry")"
handler="$(env "${user_env[@]}" xdg-mime query default x-scheme-handler/qemi)"
echo "   after the start, xdg-mime query default x-scheme-handler/qemi: $handler;" \
  "no per-user handler"
[ "$handler" = "$app_id.desktop" ] || fail "after a start, qemi: links go to '$handler', not $app_id.desktop"
took

step "remove with apt-get"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq qemi >/dev/null
installed_here=0
system_files > "$tmp/after"
left="$(comm -13 "$tmp/before" "$tmp/after")"
[ -z "$left" ] || fail "files left in system folders after removing qemi:
$left"
echo "   no file left in /usr, /etc or /opt"
took
