#!/usr/bin/env bash
# The game in the browser: installs Debian's emscripten and chromium, builds the libraries from
# Debian's source packages for WebAssembly (once; kept in a cache outside the checkout, keyed by
# their versions), builds the game with the `web` CMake preset and leaves the static site in
# build-web/site (index.html, ridgeline.js, ridgeline.wasm, ridgeline.data).
#   tools/web.sh            build the site
#   tools/web.sh --serve    build it and serve it on 127.0.0.1 (prints the address; PORT=8080 picks one)
#   tools/web.sh --test     build it and run the browser tests in headless chromium
# RIDGELINE_WEB_CACHE moves the dependency cache (default ${XDG_CACHE_HOME:-~/.cache}/ridgeline-web).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${RIDGELINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ridgeline-web}
site=$root/build-web/site
jobs=$(nproc)
# emcc's JavaScript steps need Debian's node modules (acorn ...).
export NODE_PATH=/usr/share/nodejs
# The system python, not a version manager's shim that costs every emcc call a process or two.
[[ -x /usr/bin/python3 ]] && export EMSDK_PYTHON=/usr/bin/python3
# Bump when a recipe below changes: the cache key then moves and everything is rebuilt.
recipe=4

sudo_if_needed() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

install_tools() {
    local missing=()
    command -v emcc >/dev/null || missing+=(emscripten)
    command -v chromium >/dev/null || missing+=(chromium)
    command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
    command -v tclsh >/dev/null || missing+=(tcl)
    command -v cmake >/dev/null || missing+=(cmake)
    command -v ninja >/dev/null || missing+=(ninja-build)
    [[ -d /usr/include/glm ]] || missing+=(libglm-dev)
    [[ -d /usr/include/nlohmann ]] || missing+=(nlohmann-json3-dev)
    [[ -f /usr/include/stb/stb_image_write.h ]] || missing+=(libstb-dev)
    [[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ]] || missing+=(fonts-dejavu-core)
    # The libraries' sources come from Debian's source packages: add the deb-src entry once.
    if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "== web: adding Debian's source packages to apt"
        sudo_if_needed tee /etc/apt/sources.list.d/ridgeline-web-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
        sudo_if_needed apt-get update -q
    elif ((${#missing[@]})); then
        sudo_if_needed apt-get update -q
    fi
    if ((${#missing[@]})); then
        echo "== web: installing ${missing[*]}"
        sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    fi
}

source_version() { apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'; }

# Unpacks Debian's source package $1 into the cache once; prints its folder.
fetch_source() {
    local package=$1 version dir
    version=$(source_version "$package")
    [[ -n $version ]] || { echo "web: no source package $package (is deb-src configured?)" >&2; exit 1; }
    dir=$cache/src/$package-$version
    if [[ ! -f $dir/.unpacked ]]; then
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && apt-get source -q "$package=$version" >&2)
        touch "$dir/.unpacked"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

build_sdl2() {
    local src=$1 prefix=$2 work=$3
    emcmake cmake -S "$src" -B "$work/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_FILE=OFF \
        -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_PTHREADS=OFF >/dev/null
    cmake --build "$work/sdl2" -j "$jobs" >/dev/null
    cmake --install "$work/sdl2" >/dev/null
}

build_bullet() {
    local src=$1 prefix=$2 work=$3
    # Only the three core libraries the game links.
    emcmake cmake -S "$src" -B "$work/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
        -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF >/dev/null
    cmake --build "$work/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
    mkdir -p "$prefix/include/bullet" "$prefix/lib"
    (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
    find "$work/bullet" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
        xargs -I{} cp {} "$prefix/lib/"
}

build_sqlite() {
    local src=$1 prefix=$2 work=$3
    # The amalgamation is made by the source tree's own build (it needs tcl).
    mkdir -p "$work/sqlite"
    (cd "$work/sqlite" && "$src/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
    # No threads and no loadable extensions in the browser.
    emcc -O2 -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
    mkdir -p "$prefix/include" "$prefix/lib"
    emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
    cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix/include/"
}

build_imgui() {
    local src=$1 prefix=$2 work=$3
    mkdir -p "$work/imgui" "$prefix/include/backends" "$prefix/lib"
    local objects=()
    for file in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
        local object=$work/imgui/$(basename "$file").o
        em++ -O2 -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -I"$prefix/include/SDL2" -c "$src/$file.cpp" -o "$object"
        objects+=("$object")
    done
    emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
    cp "$src"/imgui.h "$src"/imconfig.h "$src"/imgui_internal.h "$src"/imstb_*.h "$prefix/include/"
    cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h "$src"/backends/imgui_impl_opengl3_loader.h \
        "$prefix/include/backends/"
}

# The header-only libraries are Debian's own packaged headers; the PNG writer is compiled once,
# as Debian's libstb has it.
build_headers() {
    local prefix=$1 work=$2
    mkdir -p "$prefix/include/stb" "$prefix/lib" "$work/stb"
    cp -r /usr/include/glm /usr/include/nlohmann "$prefix/include/"
    cp /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
    printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >"$work/stb/stb.c"
    emcc -O2 -I"$prefix/include/stb" -c "$work/stb/stb.c" -o "$work/stb/stb.o"
    emar rcs "$prefix/lib/libstb.a" "$work/stb/stb.o"
}

# Builds every dependency once per version set; prints the prefix.
build_dependencies() {
    local sdl bullet sqlite imgui emsdk key prefix work
    sdl=$(fetch_source libsdl2)
    bullet=$(fetch_source bullet)
    sqlite=$(fetch_source sqlite3)
    imgui=$(fetch_source imgui)
    emsdk=$(dpkg-query -W -f '${Version}' emscripten)
    key="r$recipe-emscripten-$emsdk-$(basename "$sdl")-$(basename "$bullet")-$(basename "$sqlite")-$(basename "$imgui")"
    key=${key//[^A-Za-z0-9._-]/_}
    prefix=$cache/deps/$key
    if [[ ! -f $prefix/.built ]]; then
        echo "== web: building the libraries for the browser into $prefix" >&2
        work=$cache/work/$key
        rm -rf "$prefix" "$work" && mkdir -p "$prefix" "$work"
        build_sdl2 "$sdl" "$prefix" "$work" >&2
        build_bullet "$bullet" "$prefix" "$work" >&2
        build_sqlite "$sqlite" "$prefix" "$work" >&2
        build_imgui "$imgui" "$prefix" "$work" >&2
        build_headers "$prefix" "$work" >&2
        rm -rf "$work"
        touch "$prefix/.built"
    fi
    echo "$prefix"
}

build_game() {
    local prefix=$1
    echo "== web: building the game"
    (cd "$root" && RL_WEB_DEPS=$prefix cmake --preset web >/dev/null && cmake --build --preset web -j "$jobs")
    mkdir -p "$site"
    cp "$root/build-web/ridgeline.js" "$root/build-web/ridgeline.wasm" "$root/build-web/ridgeline.data" "$site/"
    cp "$root/src/app/web/site/"* "$site/"
    echo "== web: site in $site ($(du -sh "$site" | cut -f1); wasm gzipped: $(gzip -9c "$site/ridgeline.wasm" | wc -c) bytes)"
}

mode=${1:-}
case "$mode" in
    "" | --build | --serve | --test) ;;
    *)
        sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
        exit 2
        ;;
esac
install_tools
mkdir -p "$cache"
prefix=$(build_dependencies)
build_game "$prefix"
case "$mode" in
    --serve) exec node "$root/tools/web/serve.mjs" "$site" "${PORT:-8080}" ;;
    --test) exec node --experimental-websocket --no-warnings "$root/tools/web/browser_tests.mjs" "$site" ;;
esac
