#!/usr/bin/env bash
# A ray tracer that fails is said on the console when it ends, with the first error line it
# reports, although nothing else happens meanwhile (no key, no pointer motion); one still
# running when the program leaves is named on standard output.
. "$(dirname "$0")/lib.sh"
# The stand-in ray tracer: the first run fails after a while, the second runs on.
tracer=$E2E_TMP/tracer
cat > "$tracer" <<SH
#!/bin/sh
if [ -e "$E2E_TMP/failed" ]; then echo \$\$ > "$E2E_TMP/slow.pid"; exec sleep 60; fi
touch "$E2E_TMP/failed"
sleep 1
echo "Parse Error: stand-in" > /proc/self/fd/\$QVB_REPORT_FD
exit 3
SH
chmod +x "$tracer"
stop_slow() { [ -s "$E2E_TMP/slow.pid" ] && kill "$(cat "$E2E_TMP/slow.pid")" 2>/dev/null; }
trap 'stop_slow; e2e_cleanup' EXIT
QVB_RUNNER=$tracer e2e_home
e2e_start
xdotool mousemove --window "$WIN" 300 200
type_line() { xdotool type --delay 20 "$1"; xdotool key Return; }
type_line RENDER
# The browser, CAPTION(70, 21) at cell (4, 5): its OK button on row 24, cells 24..31.
sleep 0.5
xdotool mousemove --window "$WIN" 228 367; sleep 0.2; xdotool click 1
e2e_wait_text 'The ray tracer is running; its window waits for a key'
e2e_wait_text 'Ray tracer ended with status 3' 10
e2e_wait_text 'Parse Error: stand-in'
sleep 0.5
# The drawing is still untitled: the browser again, then the scene file's question.
type_line RENDER
sleep 0.5
xdotool mousemove --window "$WIN" 228 367; sleep 0.2; xdotool click 1
e2e_wait_text 'File already Exists, Overwrite it'
xdotool key Return
for _ in $(seq 1 200); do [ -s "$E2E_TMP/slow.pid" ] && break; sleep 0.05; done
[ -s "$E2E_TMP/slow.pid" ] || e2e_fail "the second render did not start"
kill -TERM "$QVB_PID"
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
grep -qF 'The ray tracer is still running; it goes on after the program ends' "$E2E_TMP/stdout" ||
  e2e_fail "the running ray tracer was not named at the exit"
kill -0 "$(cat "$E2E_TMP/slow.pid")" 2>/dev/null || e2e_fail "the ray tracer was stopped"
echo PASS
