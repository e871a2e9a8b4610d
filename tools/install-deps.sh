#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Ridgeline need.
# Quiet and quick when everything is already there.
# Usage: tools/install-deps.sh [--window] [--package] [--all] [--peer]
#   --window: what the window tests need; --package: what tools/package.sh and the icon script need;
#   --all: both; --peer: the game bench/run_all.sh measures against.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libsqlite3-dev libglm-dev nlohmann-json3-dev libbullet-dev
  libcpp-httplib-dev libssl-dev openssl ca-certificates
  libhowardhinnant-date-dev libcli11-dev
  libsdl2-dev libimgui-dev libstb-dev libgl-dev libegl-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  xdg-utils fonts-dejavu-core strace
)
window=(xvfb xauth mesa-utils libgl1-mesa-dri imagemagick)
package=(dpkg-dev fakeroot file desktop-file-utils appstream lintian librsvg2-bin strace xvfb xauth libgl1-mesa-dri)
for flag in "$@"; do
  case "$flag" in
    --window) packages+=("${window[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    --all) packages+=("${window[@]}" "${package[@]}") ;;
    --peer) packages+=(supertuxkart) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
