#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
set -euo pipefail
packages=(
  make cmake ninja-build g++ libgtest-dev zlib1g-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine64 xvfb xdotool x11-utils imagemagick fonts-wqy-microhei fonts-noto-cjk locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
# The end-to-end tests also run under a Chinese locale.
need_locale() { ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; }
if [ ${#missing[@]} -eq 0 ]; then
  need_locale || exit 0
  if [ "$(id -u)" -eq 0 ]; then localedef -i zh_CN -f UTF-8 zh_CN.UTF-8; exit 0; fi
  echo "Missing the zh_CN.UTF-8 locale. Run:"
  echo "  sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8"
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  if need_locale; then localedef -i zh_CN -f UTF-8 zh_CN.UTF-8; fi
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]} && sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8"
  exit 1
fi
