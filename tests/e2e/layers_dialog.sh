#!/usr/bin/env bash
# Setup > Layers... opens the layers dialog in the real window; New adds a layer, which the
# list then shows in its second row; a name typed into the name field shows in the first row
# (the new layer is first and current); Close takes the dialog away.
# Positions assume the 8-pixel screen font (cells 8 x 15) and the shipped main.mnu and
# layers.dlg: CAPTION(74, 24) centred at cell (2, 3), so its list rows start at cell row 7.
. "$(dirname "$0")/lib.sh"
e2e_home
e2e_start
park() { xdotool mousemove --window "$WIN" 300 462; sleep 0.3; }
click() { xdotool mousemove --window "$WIN" "$1" "$2"; sleep 0.15; xdotool click 1; sleep 0.3; }
diff_in() {
  convert "$1" -crop "$3x$4+$5+$6" +repage "$E2E_TMP/da.png"
  convert "$2" -crop "$3x$4+$5+$6" +repage "$E2E_TMP/db.png"
  compare -metric AE "$E2E_TMP/da.png" "$E2E_TMP/db.png" null: 2>&1 | cut -d' ' -f1
}
yellow="$(e2e_level 63),$(e2e_level 63),0"   # dialog_bk 14
wait_dialog() {
  local i
  for i in $(seq 60); do
    e2e_shot "$E2E_TMP/w.png"
    [ "$(e2e_pixel "$E2E_TMP/w.png" 24 60)" = "$1" ] && return 0
    sleep 0.1
  done
  e2e_fail "the layers dialog is not $2"
}

# Setup (336..383) > Layers... (item 0).
park
click 350 6
click 370 22
wait_dialog "$yellow" open
park
e2e_shot "$E2E_TMP/one.png"

# New: button " New " at dialog cell (2, 22), screen cell (4, 25).
click 36 382
park
e2e_shot "$E2E_TMP/two.png"
# List row 2 (screen row 8, y 120..134) had nothing and now shows a layer.
n=$(diff_in "$E2E_TMP/one.png" "$E2E_TMP/two.png" 300 15 40 120)
[ "$n" -gt 20 ] || e2e_fail "no second layer listed ($n pixels changed)"

# The name field INPUT(48, 4, 16, 10), screen cell (50, 7): a new name in row 1.
click 420 112
xdotool type --delay 20 'Bricks'
xdotool key Return
sleep 0.3
park
e2e_shot "$E2E_TMP/named.png"
n=$(diff_in "$E2E_TMP/two.png" "$E2E_TMP/named.png" 300 15 40 105)
[ "$n" -gt 20 ] || e2e_fail "the new name is not listed ($n pixels changed)"

# Close: "  Close  " at dialog cell (48, 22), screen cell (50, 25).
click 412 382
park
wait_dialog "0,0,0" closed

xdotool type --delay 20 'EXIT'
xdotool key Return
e2e_answer_save_no
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
echo PASS
