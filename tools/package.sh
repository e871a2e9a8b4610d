#!/usr/bin/env bash
# Builds the Debian package of the game from the ci build (build-ci/package/ridgeline_*.deb) with
# CPack; its dependencies come from dpkg-shlibdeps.
#   tools/package.sh           configure and build the ci preset if needed, then the .deb
#   tools/package.sh --check   the same, then the distribution checks: desktop-file-validate,
#                              appstreamcli validate, lintian (no errors, no warnings but those
#                              packaging/lintian-overrides justifies), and an install with dpkg -i
#                              that starts the game from PATH (--version, --headless) and removes it
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
[[ "${1:-}" == "--check" ]] && check=true

bash tools/install-deps.sh --package
build=build-ci
if [[ ! -f $build/CMakeCache.txt ]]; then cmake --preset ci >/dev/null; fi
cmake --build "$build" -j "$(nproc)" --target ridgeline ridgeline_net ridgeline_window man_page
# Debian's place for a game's binary (cmake/install.cmake) for the package only; the build itself
# does not change, and a plain cmake --install of the build keeps bin/.
cmake -DRL_INSTALL_BINDIR=games "$build" >/dev/null
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
cmake -DRL_INSTALL_BINDIR=bin "$build" >/dev/null
deb=$(ls -t "$build"/package/ridgeline_*.deb | head -1)
echo "== package: $deb"
dpkg-deb --field "$deb"
$check || exit 0

echo "== desktop-file-validate"
desktop-file-validate packaging/org.ridgeline.Ridgeline.desktop
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$build"/packaging/org.ridgeline.Ridgeline.metainfo.xml
echo "== lintian"
# Errors and warnings fail; what is left over is explained in packaging/lintian-overrides.
lintian --fail-on error,warning --suppress-tags-from-file packaging/lintian-overrides "$deb"

echo "== cmake --install under a prefix"
home=$(mktemp -d)
prefix=$home/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$(find "$prefix" | sort)
(cd "$home" && env -u RIDGELINE_ASSETS HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" \
  strace -f -qq -e trace=openat -o trace "$prefix/bin/ridgeline" --headless)
grep -q "\"$prefix/share/ridgeline/levels/level_00.json\"" "$home/trace"
# Nothing was written into the installed tree.
[[ $(find "$prefix" | sort) == "$installed" ]]
rm -rf "$home"

echo "== install, run from PATH, remove"
if dpkg-query -W -f='${Status}' ridgeline 2>/dev/null | grep -q "install ok installed"; then
  echo "package.sh: a ridgeline package is installed already; not touching it" >&2
  exit 1
fi
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
home=$(mktemp -d)
cleanup() {
  "${sudo_cmd[@]}" dpkg --purge ridgeline >/dev/null 2>&1 || true
  rm -rf "$home"
}
trap cleanup EXIT
"${sudo_cmd[@]}" dpkg -i "$deb" >/dev/null
# The menu entry's Exec line, run the way the desktop runs it: a bare name found on a user's PATH
# (Debian's default one, /etc/login.defs).
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/org.ridgeline.Ridgeline.desktop)
[[ $(PATH=$user_path command -v "$exec_line") == /usr/games/ridgeline ]]
# A fresh player's folders, and nowhere near the source tree: the data must come from /usr/share.
(cd "$home" && env -u RIDGELINE_ASSETS PATH="$user_path" HOME="$home" XDG_DATA_HOME="$home/data" \
  XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" \
  bash -c "$exec_line --version && strace -f -qq -e trace=openat -o trace $exec_line --headless")
# The installed copies were used: the levels from /usr/share, not the source tree the binary was
# built from (its last resort), and the network module from /usr/lib/ridgeline when it was opened.
grep -q '"/usr/share/ridgeline/levels/level_00.json"' "$home/trace"
if grep -q 'ridgeline-net.so"' "$home/trace"; then grep -q '"/usr/lib/ridgeline/ridgeline-net.so"' "$home/trace"; fi
# The window, as the menu entry opens it (under Xvfb here).
scenario=$PWD/packaging/installed.scenario
(cd "$home" && SDL_AUDIODRIVER=dummy PATH="$user_path" HOME="$home" XDG_DATA_HOME="$home/data" \
  XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" \
  strace -f -qq -e trace=openat -o window-trace \
  xvfb-run -a -s "-screen 0 1280x720x24" "$exec_line" --scenario "$scenario")
grep -q '"/usr/lib/ridgeline/ridgeline-window.so"' "$home/window-trace"
[[ -f /usr/share/man/man6/ridgeline.6.gz ]]
"${sudo_cmd[@]}" dpkg --purge ridgeline >/dev/null
left=$(ls -d /usr/lib/ridgeline /usr/share/ridgeline /usr/games/ridgeline 2>/dev/null || true)
if [[ -n $left ]]; then
  echo "package.sh: removing the package left $left" >&2
  exit 1
fi
echo "== package check passed"
