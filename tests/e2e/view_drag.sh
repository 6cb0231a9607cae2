#!/usr/bin/env bash
# An Alt drag pans the view on a real X server: the origin of the FRONT view (the y axis in
# YELLOW above it) moves with the pointer; the program puts the pointer back afterwards.
. "$(dirname "$0")/lib.sh"
e2e_home
e2e_start
yellow="$(e2e_level 63),$(e2e_level 63),0"

xdotool mousemove --window "$WIN" 600 300
xdotool key F7
e2e_wait_text $'\nAXIS = ON'
sleep 0.3
# up_colour SHOT X Y: the colour 15 pixels above the origin at (X, Y).
up_colour() { e2e_pixel "$1" "$2" $(( $3 - 15 )); }
e2e_shot "$E2E_TMP/before.png"
[ "$(up_colour "$E2E_TMP/before.png" 271 224)" = "$yellow" ] || e2e_fail "no y axis at the start"

# The press warps the pointer to the screen centre (320, 240); a move 40 right and 30 down of
# it drags the scene along.
xdotool mousemove --window "$WIN" 200 200
sleep 0.3
xdotool keydown alt
sleep 0.3
xdotool mousedown 1
sleep 0.5
xdotool mousemove --window "$WIN" 360 270
sleep 0.8
xdotool mouseup 1
sleep 0.3
xdotool keyup alt
sleep 0.3
xdotool mousemove --window "$WIN" 600 300
sleep 0.5
e2e_shot "$E2E_TMP/after.png"
[ "$(up_colour "$E2E_TMP/after.png" 311 254)" = "$yellow" ] ||
  e2e_fail "the origin did not follow the pointer ($(up_colour "$E2E_TMP/after.png" 311 254))"
[ "$(up_colour "$E2E_TMP/after.png" 271 224)" != "$yellow" ] || e2e_fail "the old origin is still drawn"

kill -TERM "$QVB_PID"
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
echo PASS
