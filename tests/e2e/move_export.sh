#!/usr/bin/env bash
# A sphere typed into the window, selected by a window, moved by a typed vector and exported:
# the scene file has the moved centre, and the DXF export is announced and written.
. "$(dirname "$0")/lib.sh"
e2e_home
printf 'Quorvantelbrisamer 2.10 work file!\0\377' > "$HOME_DIR/work/ball.qvb"

e2e_start ball
e2e_wait_text '<ball> File Loaded!'
xdotool mousemove --window "$WIN" 300 200
type_line() { xdotool type --delay 20 -- "$1"; xdotool key Return; }
type_line SPHERE
e2e_wait_text 'SPHERE> Center point: '
type_line 0,0,0
e2e_wait_text 'SPHERE> Radius: '
type_line 2
type_line MOVE
e2e_wait_text 'Select Objects> '
type_line W
e2e_wait_text 'Window> Upper/Left corner <Cancel>: '
type_line -5,5,0
e2e_wait_text 'Window> Lower/Right corner <Cancle>: '
type_line 5,-5,0
type_line E
e2e_wait_text 'MOVE> Set Base point: '
type_line 0,0,0
e2e_wait_text 'MOVE> Set Offset point: '
type_line @3,4,0
e2e_wait_text 'Please wait...'
type_line EXPORTPOV
e2e_wait_text 'Making <ball.pov>'
type_line EXPORTDXF
e2e_wait_text 'DXF file created <ball.dxf>!'
for _ in $(seq 1 100); do [ -s "$HOME_DIR/scenes/ball.pov" ] && break; sleep 0.05; done
# The sphere is written about the origin and placed by its translation.
grep -A4 'sphere { <0.0, 0.0, 0.0>, 2' "$HOME_DIR/scenes/ball.pov" | grep -q 'translate <3, 4, 0>' ||
  e2e_fail "no moved sphere in ball.pov: $(grep -A4 sphere "$HOME_DIR/scenes/ball.pov")"
grep -q '^3DFACE$' "$HOME_DIR/work/ball.dxf" || e2e_fail "no faces in ball.dxf"
tail -n 1 "$HOME_DIR/work/ball.dxf" | grep -q '^EOF$' || e2e_fail "ball.dxf does not end with EOF"
kill -TERM "$QVB_PID"
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
echo PASS
