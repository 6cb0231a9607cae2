#!/usr/bin/env bash
# Views and layouts switched by typed commands, read back from screenshots: TOP and FRONT
# tell apart by the axis that points up from the origin (the z axis in LRED for TOP, the y
# axis in YELLOW for FRONT); VIEWPORT with the four-viewport picture gives four framed
# viewports, the current one in view_boarder; each viewport keeps its own view.
. "$(dirname "$0")/lib.sh"
e2e_home
e2e_start
yellow="$(e2e_level 63),$(e2e_level 63),0"
lred="$(e2e_level 63),0,0"
gray="$(e2e_level 40),$(e2e_level 40),$(e2e_level 40)"
black="0,0,0"

# The pointer rests on the side panel: keys reach the window, no crosshair in a viewport.
xdotool mousemove --window "$WIN" 600 300

prompts() { grep -o 'Command: ' "$TRANSCRIPT" | wc -l; }
# run_command NAME: types it and waits for the next Command prompt.
run_command() {
  local before; before=$(prompts)
  xdotool type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 100); do
    [ "$(prompts)" -gt "$before" ] && { sleep 0.2; return 0; }
    sleep 0.05
  done
  e2e_fail "no prompt after $1"
}
# up_colour SHOT X Y: the colour 15 pixels above the origin at (X, Y).
up_colour() { e2e_pixel "$1" "$2" $(( $3 - 15 )); }

# The axes start off; F7 switches them on.
xdotool key F7
e2e_wait_text $'\nAXIS = ON'
sleep 0.2

# Layout 1: one viewport (0, 15)-(543, 434), origin at its centre (271, 224).
run_command TOP
e2e_shot "$E2E_TMP/top.png"
[ "$(up_colour "$E2E_TMP/top.png" 271 224)" = "$lred" ] || e2e_fail "TOP: no z axis up ($(up_colour "$E2E_TMP/top.png" 271 224))"
run_command FRONT
e2e_shot "$E2E_TMP/front.png"
[ "$(up_colour "$E2E_TMP/front.png" 271 224)" = "$yellow" ] || e2e_fail "FRONT: no y axis up"

# VIEWPORT, then the box of the four-viewport picture (dialog column 50, row 14).
run_command TOP
xdotool type --delay 20 VIEWPORT
xdotool key Return
sleep 0.5
before=$(prompts)
xdotool mousemove --window "$WIN" 404 217 click 1
for _ in $(seq 100); do [ "$(prompts)" -gt "$before" ] && break; sleep 0.05; done
[ "$(prompts)" -gt "$before" ] || e2e_fail "the layout dialog did not close"
xdotool mousemove --window "$WIN" 600 300
sleep 0.3
run_command FRONT  # the current viewport (1, bottom right) only
e2e_shot "$E2E_TMP/four.png"
shot=$E2E_TMP/four.png
# Frames: slot 1 (273, 226)-(542, 433) current, slot 2 (1, 16)-(269, 222) not.
[ "$(e2e_pixel "$shot" 272 225)" = "$lred" ] || e2e_fail "slot 1 frame $(e2e_pixel "$shot" 272 225)"
[ "$(e2e_pixel "$shot" 543 434)" = "$lred" ] || e2e_fail "slot 1 frame corner"
[ "$(e2e_pixel "$shot" 0 15)" = "$gray" ] || e2e_fail "slot 2 frame $(e2e_pixel "$shot" 0 15)"
[ "$(e2e_pixel "$shot" 270 100)" = "$gray" ] || e2e_fail "slot 2 frame side"
[ "$(e2e_pixel "$shot" 271 100)" = "$black" ] || e2e_fail "gap between viewports"
# Slot 1 shows FRONT, slots 2, 3 and 4 still TOP (centres (407, 329), (135, 119),
# (407, 119), (135, 329)).
[ "$(up_colour "$shot" 407 329)" = "$yellow" ] || e2e_fail "slot 1 not FRONT"
for xy in "135 119" "407 119" "135 329"; do
  set -- $xy
  [ "$(up_colour "$shot" "$1" "$2")" = "$lred" ] || e2e_fail "slot at $1,$2 not TOP"
done

kill -TERM "$QVB_PID"
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
echo PASS
