#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the client needs.
# Idempotent: when everything is installed it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-webengine-dev qt6-webengine-dev-tools qml6-module-qtwebengine
  qt6-pdf-dev qml6-module-qtquick-pdf
  qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev qt6-image-formats-plugins
  qtkeychain-qt6-dev libsecret-1-0
  libmpv-dev libssl-dev libxcb1-dev
  qml6-module-qtquick qml6-module-qtqml qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-dialogs qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtquick-shapes qml6-module-qtqml-models
  qml6-module-qtqml-workerscript qml6-module-qtwebchannel qml6-module-qttest
  qml6-module-qt-labs-platform qml6-module-qtcore
  qml6-module-qt-labs-folderlistmodel qt6-xdgdesktopportal-platformtheme
  qt6-l10n-tools
  xvfb xauth x11-utils mesa-utils libgl1-mesa-dri libegl1 fonts-dejavu-core
  dbus gnome-keyring
  ffmpeg mpv imagemagick librsvg2-bin time openssl ca-certificates xdotool
  ccache
  # Packaging and its checks (scripts/package.sh, scripts/package-check.sh).
  dpkg-dev fakeroot file appstream desktop-file-utils xdg-utils strace python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${#missing[@]} package(s): ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
