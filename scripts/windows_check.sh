#!/usr/bin/env bash
# The Windows side, as far as this machine goes. Builds Qt for mingw-w64 once (scripts/windows_qt.sh,
# cached outside the tree), cross-builds the core, the serial layer, both programs and their tests,
# runs the tests under wine, builds the NSIS installer and the portable zip, installs silently under
# wine, checks the installed program and uninstalls. The Win32 serial port talks to the native
# converter-sim through a wine COM port (COM33) that wine maps to the simulator's pseudo-terminal.
# Usage: scripts/windows_check.sh [--screenshot FILE]   (FILE: configurator.exe connected, under Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
screenshot=
case "${1:-}" in
--screenshot) screenshot=$(realpath -m "$2") ;;
"") ;;
*) echo "usage: scripts/windows_check.sh [--screenshot FILE]" >&2; exit 2 ;;
esac

step() { echo "== $(date +%T) $*"; }
fail() { echo "windows_check: $*" >&2; exit 1; }

bash scripts/windows_qt.sh
cache=${ZARNI_WINDOWS_CACHE:-$HOME/.cache/zarni-windows}
qt=$(compgen -G "$cache/qt-*-mingw" | head -n 1)
qcustomplot=$(compgen -G "$cache/src/qcustomplot-2.1*/" | head -n 1)

cmake --preset default >/dev/null
cmake --build --preset default --target converter-sim

step "cross-building the core and the serial layer (static, Qt-free)"
cmake --preset windows >/dev/null
cmake --build --preset windows
step "cross-building both programs, their tests and the installer against $qt"
cmake --preset windows-gui -DCMAKE_PREFIX_PATH="$qt" -DZARNI_MINGW_EXTRA_ROOTS="$qt" \
    -DZARNI_QCUSTOMPLOT_SOURCE="$qcustomplot" >/dev/null
cmake --build --preset windows-gui

# A wine prefix of the build's own, so the user's ~/.wine is left alone. COM33 is the simulator's
# pseudo-terminal: named in wine's port table before the prefix starts, so that wine lists it in the
# registry as Windows lists a plugged-in adapter.
export WINEPREFIX="$root/build/windows/wineprefix"
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
simulator_out=$(mktemp)
build/default/src/simulator/converter-sim >"$simulator_out" &
simulator=$!
cleanup() {
    kill "$simulator" 2>/dev/null || true
    rm -f "$simulator_out"
    wineserver --kill 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
    [ -s "$simulator_out" ] && break
    sleep 0.1
done
wineserver --kill 2>/dev/null || true
wineboot --init >/dev/null 2>&1 || true
wine reg add 'HKLM\Software\Wine\Ports' /v COM33 /t REG_SZ /d "$(head -n 1 "$simulator_out")" /f >/dev/null
wineserver --kill
# One wine server for the rest, so each program does not start its own (seconds each).
wineserver --persistent=60
wineboot >/dev/null 2>&1 || true

# The programs built against Qt find its DLLs, the toolchain's runtime and the plugins through these.
winpath() { winepath -w "$1" 2>/dev/null; }
runtime_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="$(winpath "$qt/bin");$(winpath "$runtime_dir");$(winpath /usr/x86_64-w64-mingw32/lib)"
export QT_PLUGIN_PATH="$(winpath "$qt/plugins")"

step "tests under wine"
# Each test program runs whole in one wine process: starting wine per test would take seconds each.
ZARNI_TEST_COM_PORT=COM33 wine build/windows/tests/core/core_tests.exe --gtest_brief=1
ZARNI_TEST_COM_PORT=COM33 wine build/windows/tests/windows/windows_link_tests.exe --gtest_brief=1
QT_QPA_PLATFORM=offscreen wine build/windows-gui/tests/gui/gui_tests.exe --gtest_brief=1
QT_QPA_PLATFORM=offscreen ZARNI_TEST_COM_PORT=COM33 \
    wine build/windows-gui/tests/windows/windows_window_tests.exe --gtest_brief=1

step "the installer and the zip"
rm -f build/windows-gui/ZarniConfigurator-*-win64.{exe,zip}
(cd build/windows-gui && cpack >/dev/null)
installer=$(compgen -G "build/windows-gui/ZarniConfigurator-*-win64.exe")
ls -l "$installer" build/windows-gui/ZarniConfigurator-*-win64.zip

step "silent install, the installed program's check, uninstall"
unset WINEPATH QT_PLUGIN_PATH # the installed programs must find everything beside them
install_dir="$WINEPREFIX/drive_c/ZarniCheck"
rm -rf "$install_dir"
wine "$installer" /S '/D=C:\ZarniCheck'
[ -f "$install_dir/configurator.exe" ] || fail "the installer put no configurator.exe into C:\\ZarniCheck"
(cd "$install_dir" && find . -type f | sort) >"$cache/installed-files.txt"
echo "installed: $(wc -l <"$cache/installed-files.txt") files, $(du -sh "$install_dir" | cut -f1)"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ZarniConfigurator"
for entry in ZarniConfigurator "Zarni Uploader"; do
    [ -f "$menu/$entry.lnk" ] || fail "no Start-menu entry \"$entry\""
done
(cd "$install_dir" && wine configurator.exe --check-install) ||
    fail "the installed configurator misses a cue or its instructions page"
(cd "$install_dir" && wine uploader.exe --version)
if [ -n "$screenshot" ]; then
    step "screenshot of the installed configurator.exe connected to converter-sim"
    bash scripts/windows_screenshot.sh "$install_dir" "$screenshot"
fi
# A file of the user's own in the install folder stays; everything the installer put there goes.
echo "user's table" >"$install_dir/my.tab"
wine "$install_dir/Uninstall.exe" /S
for _ in $(seq 100); do
    [ ! -e "$install_dir/Uninstall.exe" ] && break
    sleep 0.2
done
left=$(cd "$install_dir" && find . -type f | sort)
[ "$left" = "./my.tab" ] || fail "uninstalling left more than the user's file: $left"
[ ! -e "$menu" ] || fail "uninstalling left the Start-menu entries"
echo "uninstalled: only the user's my.tab is left"
step "done"
