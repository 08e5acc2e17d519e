#!/usr/bin/env bash
# A picture of the installed configurator.exe under wine, on a virtual X display, connected to the
# simulated converter through COM33: the port is chosen with the keyboard as a user would, then the
# window is photographed once it shows the converter's version. Called by scripts/windows_check.sh,
# which has set up the wine prefix, the COM port and converter-sim.
# Usage: scripts/windows_screenshot.sh INSTALL_FOLDER OUTPUT.png
set -euo pipefail
install_dir=$1
out=$2
display=:77
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1
(cd "$install_dir" && exec wine configurator.exe) &
program=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name "ZarniConfigurator V3.6A" | head -n 1)
sleep 3 # the first paint
xdotool windowmove "$window" 0 0
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
# The port box is the first control of the first page: the keyboard reaches it, opens its list, and
# picks the entry COM33 by typing its name.
xdotool mousemove --window "$window" 105 58 click 1
sleep 1
xdotool type --delay 150 "COM33"
xdotool key Return
sleep 4 # opening the port, reading the tables and the version at 9600 baud
import -window "$window" "$out"
echo "screenshot: $out"
