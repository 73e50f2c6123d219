#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing.
# "deps.sh test" adds what only the tests use, without the packages those recommend.
# libx11-dev: XKB's indicator state, for the Caps Lock pane on X11.
PACKAGES="build-essential cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev \
libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation libx11-dev"
# LibreOffice reads back the RTF export, poppler the printed PDF; the desktop entry and MIME
# types are validated. Xvfb stands for an X server where the Caps Lock pane reads XKB's
# indicator.
TEST_PACKAGES="libreoffice-writer-nogui desktop-file-utils libxml2-utils poppler-utils xvfb"

if [ "$1" = test ] && [ -z "$ZANDREL_DEPS_NESTED" ]; then
  ZANDREL_DEPS_NESTED=1 sh "$0" || exit 1
  PACKAGES="$TEST_PACKAGES"
  APT_OPTS="--no-install-recommends"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo -n"
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  SUDO="sudo"
else
  echo "Cannot install packages: run this as root, then try again:" >&2
  echo "  apt-get install -y$missing" >&2
  exit 1
fi
if ! { $SUDO apt-get install -y $APT_OPTS $missing || { $SUDO apt-get update && $SUDO apt-get install -y $APT_OPTS $missing; }; }; then
  echo "Package installation failed; run this as root, then try again:" >&2
  echo "  apt-get install -y$missing" >&2
  exit 1
fi
