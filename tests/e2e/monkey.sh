#!/usr/bin/env bash
# Random use of the real window: a bounded run of random clicks, keys and pointer motions
# (seeded; the seed is printed, QVB_MONKEY_SEED repeats a run), after which the program still
# answers at the Command prompt and EXIT ends it with status 0. Under the sanitizer build
# any report of the sanitizers fails the test.
. "$(dirname "$0")/lib.sh"
seed=${QVB_MONKEY_SEED:-$(( $(date +%s%N) % 1000000007 ))}
echo "monkey seed $seed"
RANDOM=$seed
e2e_home
e2e_start

# No path separators among the keys: names typed by chance stay in the program's home.
keys=(a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9 period comma
      minus space Return Return Escape BackSpace Tab Up Down Left Right Home End Prior Next
      F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 ctrl+c ctrl+c Delete Insert y n)
w=$(xdotool getwindowgeometry "$WIN" | sed -nE 's/.*Geometry: ([0-9]+)x([0-9]+).*/\1/p')
h=$(xdotool getwindowgeometry "$WIN" | sed -nE 's/.*Geometry: ([0-9]+)x([0-9]+).*/\2/p')
w=${w:-640}; h=${h:-480}
for round in 1 2 3 4 5 6 7 8; do
  cmds=()
  for _ in $(seq 40); do
    case $((RANDOM % 6)) in
      0 | 1) cmds+=(key --delay 5 "${keys[RANDOM % ${#keys[@]}]}") ;;
      2) cmds+=(mousemove --window "$WIN" $((RANDOM % w)) $((RANDOM % h))) ;;
      3) cmds+=(mousemove --window "$WIN" $((RANDOM % w)) $((RANDOM % h)) click $((RANDOM % 3 + 1))) ;;
      4) cmds+=(mousedown 1 mousemove --window "$WIN" $((RANDOM % w)) $((RANDOM % h)) mouseup 1) ;;
      5) cmds+=(type --delay 5 "$(printf '%s' "${keys[RANDOM % 36]}${keys[RANDOM % 36]}")") ;;
    esac
  done
  kill -0 "$QVB_PID" 2>/dev/null || break
  xdotool "${cmds[@]}" 2>/dev/null
  sleep 0.2
done

if kill -0 "$QVB_PID" 2>/dev/null; then
  # Back to the Command prompt: cancel whatever is open, then ask for an unknown command.
  for _ in 1 2 3 4 5 6; do
    xdotool mousemove --window "$WIN" 320 470 key Escape key ctrl+c 2>/dev/null
    sleep 0.1
  done
  before=$(grep -c 'Unknown Command' "$TRANSCRIPT")
  answered=""
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    xdotool key Escape key ctrl+c type --delay 10 'NOSUCH'
    xdotool key Return
    sleep 0.5
    if [ "$(grep -c 'Unknown Command' "$TRANSCRIPT")" -gt "$before" ]; then answered=1; break; fi
  done
  [ -n "$answered" ] || e2e_fail "no answer at the Command prompt after the random run (seed $seed)"
  xdotool type --delay 10 'EXIT'
  xdotool key Return
  for _ in $(seq 30); do
    kill -0 "$QVB_PID" 2>/dev/null || break
    if tail -c 200 "$TRANSCRIPT" | grep -q 'Save changes'; then xdotool key n Return 2>/dev/null; fi
    sleep 0.2
  done
else
  echo "the random run ended the program itself (seed $seed)"
fi
e2e_wait_exit 60
grep -qE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$E2E_TMP/stderr" &&
  e2e_fail "sanitizer report (seed $seed)"
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS (seed $seed)"
echo PASS
