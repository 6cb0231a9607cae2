#!/usr/bin/env bash
# Closing the window from the window manager runs the EXIT road: status 0, texture.tmp gone.
. "$(dirname "$0")/lib.sh"
e2e_home
echo temp > "$HOME_DIR/work/texture.tmp"
e2e_start
"$QVB_BINARY_DIR/tests/e2e/wm_close" "$WIN" || e2e_fail "wm_close"
# An EXIT that asks whether to save gets its answer from the keyboard.
e2e_answer_save_no pointer
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
[ ! -e "$HOME_DIR/work/texture.tmp" ] || e2e_fail "work/texture.tmp not removed"
echo PASS
