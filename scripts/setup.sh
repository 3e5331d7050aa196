#!/usr/bin/env bash
# Installs, on a Debian machine, every system package the project needs to build, test and
# benchmark. Packages already present are skipped, so running it again is cheap.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgdal-dev libproj-dev gdal-bin proj-bin libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  libgeographiclib-dev liblapack-dev
  libopenblas0-serial
  librsvg2-dev librsvg2-bin
  clang libclang-rt-dev clang-format clang-tidy
  valgrind python3
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma: tests check that numbers in files ignore the host's locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "setup: generating the de_DE.UTF-8 locale" >&2
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "setup: no de_DE.UTF-8 locale" >&2
fi
