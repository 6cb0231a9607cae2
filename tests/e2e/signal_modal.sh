#!/usr/bin/env bash
# A terminating signal while the about box is open ends the program at once (status 0), as
# at the Command prompt. A mouse button held in a viewport while a key is pressed does not
# make the program spin, and a signal then still ends it.
. "$(dirname "$0")/lib.sh"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$QVB_PID/stat"; }

e2e_home
echo temp > "$HOME_DIR/work/texture.tmp"
e2e_start
e2e_open_about
kill -TERM "$QVB_PID"
e2e_wait_exit 3 || e2e_fail "still running 3 s after SIGTERM with the about box open"
[ "$QVB_STATUS" = 0 ] || e2e_fail "about box: exit status $QVB_STATUS"
[ ! -e "$HOME_DIR/work/texture.tmp" ] || e2e_fail "work/texture.tmp not removed"

rm -rf "$HOME_DIR"
e2e_home
e2e_start
xdotool mousemove --window "$WIN" 200 200 mousedown 1
sleep 0.3
xdotool key a
sleep 0.3
before=$(cpu_ticks)
sleep 2
used=$(( $(cpu_ticks) - before ))
[ "$used" -lt 40 ] || e2e_fail "busy while the button is held: $used clock ticks in 2 s"
kill -TERM "$QVB_PID"
e2e_wait_exit 3 || e2e_fail "still running 3 s after SIGTERM with the button held"
xdotool mouseup 1
[ "$QVB_STATUS" = 0 ] || e2e_fail "held button: exit status $QVB_STATUS"
echo PASS
