#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows (mingw-w64) from Debian's own source packages, once, into a cache
# folder outside the build tree: qtbase (Core, Gui, Widgets, PrintSupport, Test, the windows and
# offscreen platform plugins) as shared libraries, and QCustomPlot's source for the programs' build.
# A stamp per step and version lets a second run skip what is done; an interrupted build resumes
# where it stopped (ninja keeps its state in the cache).
# Usage: scripts/windows_qt.sh            (ZARNI_WINDOWS_CACHE overrides ~/.cache/zarni-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${ZARNI_WINDOWS_CACHE:-$HOME/.cache/zarni-windows}
qt_version=6.4.2
prefix=$cache/qt-$qt_version-mingw
mkdir -p "$cache/src"

step() { echo "== $(date +%T) $*"; }

bash scripts/setup.sh windows

# apt-get source needs a deb-src entry for the release the host Qt comes from.
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/zarni-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
fi

fetch() { # package, folder glob
    if ! compgen -G "$cache/src/$2" >/dev/null; then
        step "fetching the source of $1"
        (cd "$cache/src" && apt-get source -qq "$1" 2>&1 | grep -v '^dpkg-source: info' || true)
    fi
    compgen -G "$cache/src/$2" | head -n 1
}
qtbase_src=$(fetch qt6-base "qt6-base-$qt_version*/")
qcustomplot_src=$(fetch qcustomplot "qcustomplot-2.1*/")

# Two mends to the windows platform plugin, made once. Debian's source leaves out the Wintab header
# (its licence forbids changes), needed only for pen tablets: the plugin is built without them. And
# with OpenGL off, Qt 6.4 still turns dynamic OpenGL on, which only this plugin's window code trips on.
windows_plugin="$qtbase_src/src/plugins/platforms/windows"
if [ ! -f "$windows_plugin/.zarni-mended" ]; then
    sed -i 's/^#if QT_CONFIG(tabletevent)/#if 0 \/\/ no Wintab header in this source/' "$windows_plugin"/*.cpp "$windows_plugin"/*.h
    # The Direct2D plugin builds the same sources.
    sed -i 's/CONDITION QT_FEATURE_tabletevent/CONDITION FALSE/' "$windows_plugin/CMakeLists.txt" \
        "$windows_plugin/../direct2d/CMakeLists.txt"
    sed -i 's/^#if QT_CONFIG(dynamicgl)/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$windows_plugin/qwindowswindow.cpp"
    touch "$windows_plugin/.zarni-mended"
fi

if [ ! -f "$prefix/.stamp-qtbase" ]; then
    step "configuring qtbase $qt_version for x86_64-w64-mingw32"
    cmake -G Ninja -S "$qtbase_src" -B "$cache/build-qtbase" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DZARNI_MINGW_STATIC=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR= \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=ON -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF \
        -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_network=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_freetype=ON -DFEATURE_sql_sqlite=OFF \
        >"$cache/qtbase-configure.log" 2>&1 || { tail -n 40 "$cache/qtbase-configure.log"; exit 1; }
    step "building qtbase (about a thousand compile steps)"
    cmake --build "$cache/build-qtbase" --parallel "$(nproc)"
    cmake --install "$cache/build-qtbase" >/dev/null
    touch "$prefix/.stamp-qtbase"
fi
step "Qt for Windows is in $prefix; QCustomPlot's source in $qcustomplot_src"
