#!/usr/bin/env bash
# The start-up frame in the configured colours: menu strip, side panel and console in the
# background colour, "INPUT:" in the foreground colour; then EXIT through the window close.
. "$(dirname "$0")/lib.sh"
e2e_home
e2e_ini_set VIDEO background RED
e2e_ini_set VIDEO foreground YELLOW
e2e_start
e2e_wait_text 'Loading-> side.mnu'
sleep 0.3
e2e_shot "$E2E_TMP/frame.png"

red="$(e2e_level 37),0,0"          # RED is (37, 0, 0) in 6-bit components
yellow="$(e2e_level 63),$(e2e_level 63),0"
size=$(identify -format '%wx%h' "$E2E_TMP/frame.png")
[ "$size" = "640x480" ] || e2e_fail "window size $size"
# The input line right of "INPUT:", the side panel below its rows, the console's last row.
for xy in "400 441" "630 430" "600 478"; do
  set -- $xy
  got=$(e2e_pixel "$E2E_TMP/frame.png" "$1" "$2")
  [ "$got" = "$red" ] || e2e_fail "pixel $1,$2 is $got, want background $red"
done
e2e_has_colour "$E2E_TMP/frame.png" 48 14 0 436 "$yellow" || e2e_fail "no \"INPUT:\" in $yellow"
grep -q '^"Quorvantelbrisamer" version 2.10-X11-pl2, ' "$E2E_TMP/stdout" || e2e_fail "banner"
kill -TERM "$QVB_PID"
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
echo PASS
