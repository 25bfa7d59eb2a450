#!/usr/bin/env bash
# Builds the client and makes its Debian package with CPack:
#   scripts/package.sh [--build-dir DIR]
# Without --build-dir it builds build/default first (scripts/build.sh); with it, it packages that
# build as it is (package-check.sh: the build the tests used), bringing only the program up to date.
# The package lands in DIR/packages (qemi_<version>_<arch>.deb); its path is the last line
# printed. The program is stripped in the package; the build keeps its debug information.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/default"
reuse=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$(realpath -m "$2")"; reuse=1; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [ "$reuse" = 0 ]; then
  bash "$here/scripts/build.sh" default
fi
[ -f "$build/build.ninja" ] || { echo "package: $build is not a configured build" >&2; exit 1; }
# The program up to date, and CPack's configuration with it (the build configures itself again
# when a packaging file changed); after scripts/build.sh this does nothing.
cmake --build "$build" --target qemi >/dev/null
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB -B "$build/packages" >/dev/null)
rm -rf "$build/packages/_CPack_Packages"
deb="$(ls "$build"/packages/qemi_*.deb)"
echo "package: $(du -h "$deb" | cut -f1) ($(stat -c %s "$deb") bytes), installed size" \
  "$(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "$deb"
