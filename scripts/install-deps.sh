#!/bin/sh
# Installs the Debian packages that building, running and testing Skedo need (only what is missing).
set -eu
# One group of packages per line: building, the window system, the tests' real peers, packaging, translations,
# a one-node cluster for the cluster tests.
PACKAGES="g++ cmake ninja-build pkg-config clang-format qt6-base-dev qt6-base-dev-tools libxkbcommon-dev libgl-dev libcurl4-openssl-dev
  libxcb1-dev xvfb openbox trayer xdotool x11-utils
  python3 python3-aiosmtpd openssl iproute2 faketime libfaketime tzdata systemd openssh-client openssh-server zsh fish
  desktop-file-utils libglib2.0-bin appstream dpkg-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi python3-dbusmock
  slurmctld slurmd slurm-client munge"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq -o DPkg::Lock::Timeout=600 $missing
