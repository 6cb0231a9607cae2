#!/usr/bin/env bash
# The pull-down menu bar and two dialogs in the real window: a click on a menu title opens
# its drop-down and a click on an item runs its command (View > Redraw); Setup > About...
# opens the about box, OK closes it, and the screen under the drop-down and the box is the
# same pixel for pixel as before; View > Viewports... changes the viewport layout and leaves
# no crosshair behind in the new current viewport.
# Positions assume the 8-pixel screen font (cells 8 x 15) and the shipped main.mnu.
. "$(dirname "$0")/lib.sh"
e2e_home
e2e_start
park() { xdotool mousemove --window "$WIN" 300 462; sleep 0.3; }
click() { xdotool mousemove --window "$WIN" "$1" "$2"; sleep 0.15; xdotool click 1; sleep 0.3; }
# The number of differing pixels of two screenshots inside W x H + X + Y.
diff_in() {
  convert "$1" -crop "$3x$4+$5+$6" +repage "$E2E_TMP/da.png"
  convert "$2" -crop "$3x$4+$5+$6" +repage "$E2E_TMP/db.png"
  compare -metric AE "$E2E_TMP/da.png" "$E2E_TMP/db.png" null: 2>&1 | cut -d' ' -f1
}
# Waits until pixel X Y of the window has (or, with "!", no longer has) colour RGB.
wait_pixel() {
  local i
  for i in $(seq 60); do
    e2e_shot "$E2E_TMP/w.png"
    local got; got=$(e2e_pixel "$E2E_TMP/w.png" "$1" "$2")
    if [ "$3" = "!" ]; then [ "$got" != "$4" ] && return 0; else [ "$got" = "$3" ] && return 0; fi
    sleep 0.1
  done
  e2e_fail "pixel $1,$2 is $got"
}
yellow="$(e2e_level 63),$(e2e_level 63),0"   # dialog_bk 14

# Titles on the bar: " File " 0-47, "Draw " 48-87, "Solid " 88-135, "Surface " 136-199,
# "Modify " 200-255, "View " 256-295, "Snap " 296-335, "Setup " 336-383, "Render " 384-439.
# Item i of a drop-down lies in y 15 + 15 i .. 29 + 15 i.

# 1. View > Redraw runs REDRAW.
park
click 270 6
click 290 22
e2e_wait_text $'\nRedrawing...'

# 2. Setup > About... (item 7) opens the about box; OK closes it; nothing is left behind.
park
e2e_shot "$E2E_TMP/before.png"
click 350 6
e2e_shot "$E2E_TMP/dropdown.png"
n=$(diff_in "$E2E_TMP/before.png" "$E2E_TMP/dropdown.png" 200 120 336 16)
[ "$n" -gt 500 ] || e2e_fail "no drop-down under Setup ($n pixels changed)"
click 380 127
wait_pixel 140 150 "$yellow"
e2e_shot "$E2E_TMP/about.png"
# The about box: CAPTION(46, 13) at cell (16, 9); OK at cells 26..35 of row 19.
click 236 292
park
wait_pixel 140 150 ! "$yellow"
e2e_shot "$E2E_TMP/after.png"
n=$(diff_in "$E2E_TMP/before.png" "$E2E_TMP/after.png" 544 419 0 16)
[ "$n" = 0 ] || e2e_fail "$n pixels differ under the drop-down and the about box"

# 3. View > Viewports... (item 17) and layout 6 (four quadrants): frames appear between the
# viewports. The layout dialog: CAPTION(68, 26) at cell (5, 2); layout 6's box at (50, 14).
# The new current viewport (slot 1, bottom right) shows the crosshair while the pointer is in
# it and nothing of it once the pointer is on the side panel: below its label, its inside
# (274, 245)-(541, 432) is black but for the centre mark in (401, 323)-(412, 334).
lit_in_slot1() {
  convert "$1" -crop 268x188+274+245 +repage -fill black -draw "rectangle 127,78 138,89" \
    -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:
}
click 270 6
click 290 277
wait_pixel 60 60 "$yellow"
click 404 217
xdotool mousemove --window "$WIN" 350 300; sleep 0.3
wait_pixel 60 60 ! "$yellow"
e2e_shot "$E2E_TMP/cross.png"
n=$(lit_in_slot1 "$E2E_TMP/cross.png")
[ "$n" -gt 400 ] || e2e_fail "no crosshair in the current viewport ($n pixels)"
xdotool mousemove --window "$WIN" 600 300; sleep 0.3
e2e_shot "$E2E_TMP/layout.png"
n=$(lit_in_slot1 "$E2E_TMP/layout.png")
[ "$n" = 0 ] || e2e_fail "$n crosshair pixels left in the current viewport after the layout change"
black="0,0,0"
for xy in "270 120" "120 223"; do
  set -- $xy
  got=$(e2e_pixel "$E2E_TMP/layout.png" "$1" "$2")
  [ "$got" != "$black" ] || e2e_fail "no viewport frame at $1,$2 after layout 6"
done
[ "$(e2e_pixel "$E2E_TMP/before.png" 270 120)" = "$black" ] || e2e_fail "frame before the layout change"

xdotool type --delay 20 'EXIT'
xdotool key Return
e2e_answer_save_no
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
echo PASS
