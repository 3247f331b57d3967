#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need.
# Idempotent and quiet: does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6 qt6-serialport-dev libgl-dev qt6-translations-l10n
  libsqlite3-dev sqlite3
  unixodbc-dev unixodbc odbcinst libsqliteodbc tdsodbc
  libxlsxwriter-dev libqrencode-dev zbar-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  unzip socat
  poppler-utils
  cups cups-filters libcups2-dev
  xvfb
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  echo "Instalando paquetes de Debian: ${missing[*]}..." >&2
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
