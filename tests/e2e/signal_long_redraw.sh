#!/usr/bin/env bash
# A redraw that would take many seconds gives way: Ctrl-C a moment into it ends the redraw
# with " Terminated..." within a second and the program goes on; SIGTERM a moment into it ends
# the program in order within a second (status 0); the window's close a moment into it reaches
# the EXIT road within a second.
. "$(dirname "$0")/lib.sh"
e2e_home
"$QVB_BINARY_DIR/tests/e2e/heavy_drawing" "$HOME_DIR/work/heavy.qvb" 8 || e2e_fail "heavy_drawing"
e2e_start heavy
xdotool mousemove --window "$WIN" 300 200

# Types REDRAW and waits until the redraw number $1 (the load's is the first) has begun.
start_redraw() {
  xdotool type --delay 20 REDRAW
  xdotool key Return
  for _ in $(seq 200); do
    [ "$(grep -o 'Redrawing' "$TRANSCRIPT" | wc -l)" -ge "$1" ] && break
    sleep 0.05
  done
  [ "$(grep -o 'Redrawing' "$TRANSCRIPT" | wc -l)" -ge "$1" ] || e2e_fail "redraw $1 did not begin"
  sleep 0.5
}

start_redraw 2
xdotool key ctrl+c
for _ in $(seq 20); do
  grep -qF ' Terminated...' "$TRANSCRIPT" && break
  sleep 0.05
done
grep -qF ' Terminated...' "$TRANSCRIPT" || e2e_fail "Ctrl-C did not end the redraw within a second"

start_redraw 3
kill -0 "$QVB_PID" 2>/dev/null || e2e_fail "the program ended before the signal"
kill -TERM "$QVB_PID"
e2e_wait_exit 1
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"

e2e_start heavy
xdotool mousemove --window "$WIN" 300 200
start_redraw 2
"$QVB_BINARY_DIR/tests/e2e/wm_close" "$WIN" || e2e_fail "wm_close"
for _ in $(seq 20); do
  kill -0 "$QVB_PID" 2>/dev/null || break
  grep -q 'Save changes' "$TRANSCRIPT" && break
  sleep 0.05
done
kill -0 "$QVB_PID" 2>/dev/null && ! grep -q 'Save changes' "$TRANSCRIPT" &&
  e2e_fail "the close did not end the redraw within a second"
e2e_answer_save_no pointer
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "close: exit status $QVB_STATUS"
echo PASS
