#!/usr/bin/env bash
# Closing the window from the window manager runs the EXIT road: status 0, texture.tmp gone.
. "$(dirname "$0")/lib.sh"
e2e_home
echo temp > "$HOME_DIR/work/texture.tmp"
e2e_start
"$QVB_BINARY_DIR/tests/e2e/wm_close" "$WIN" || e2e_fail "wm_close"
# An EXIT that asks whether to save gets its answer from the keyboard.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  kill -0 "$QVB_PID" 2>/dev/null || break
  if grep -q 'Save changes' "$TRANSCRIPT"; then
    xdotool mousemove --window "$WIN" 300 200 key n Return 2>/dev/null
  fi
  sleep 0.3
done
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
[ ! -e "$HOME_DIR/work/texture.tmp" ] || e2e_fail "work/texture.tmp not removed"
echo PASS
