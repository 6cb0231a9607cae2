#!/usr/bin/env bash
# Typing into the real window: an unknown command name gives "Unknown Command" and a beep
# (BEL on standard error), a known one its prompt; Ctrl-C cancels it, Space repeats it, and
# EXIT typed at the Command prompt ends the program with status 0.
. "$(dirname "$0")/lib.sh"
e2e_home
e2e_start
# No window manager: keys go to the window under the pointer.
xdotool mousemove --window "$WIN" 300 200
xdotool type --delay 20 'NOSUCH'
xdotool key Return
e2e_wait_text $'\nUnknown Command'
beeps=$(tr -cd '\a' < "$E2E_TMP/stderr" | wc -c)
[ "$beeps" -ge 1 ] || e2e_fail "no beep for the unknown command"

xdotool type --delay 20 'sphere'
xdotool key Return
e2e_wait_text $'\nSPHERE> Center point: '
xdotool key ctrl+c
e2e_wait_text $'\nSPHERE> Center point: *cancel* '

# A view command from the Command prompt, cancelled, then repeated with Space.
xdotool type --delay 20 'zoomin'
xdotool key Return
e2e_wait_text $'\nZOOMIN>> Upper/Left Corner: '
xdotool key ctrl+c
e2e_wait_text '*cancel* '
xdotool key space
for _ in $(seq 100); do
  [ "$(grep -o 'ZOOMIN>> Upper/Left Corner: ' "$TRANSCRIPT" | wc -l)" -ge 2 ] && break
  sleep 0.05
done
[ "$(grep -o 'ZOOMIN>> Upper/Left Corner: ' "$TRANSCRIPT" | wc -l)" -ge 2 ] || e2e_fail "Space did not repeat ZOOMIN"
xdotool key ctrl+c

xdotool type --delay 20 'EXIT'
xdotool key Return
# An EXIT that asks whether to save gets "No".
e2e_answer_save_no
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
echo PASS
