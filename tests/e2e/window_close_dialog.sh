#!/usr/bin/env bash
# Closing the window once while the about box is open: the box goes away and the same close
# runs the EXIT road (status 0, texture.tmp gone); no second close is needed.
. "$(dirname "$0")/lib.sh"
e2e_home
echo temp > "$HOME_DIR/work/texture.tmp"
e2e_start
e2e_open_about
"$QVB_BINARY_DIR/tests/e2e/wm_close" "$WIN" || e2e_fail "wm_close"
# An EXIT that asks whether to save gets its answer from the keyboard.
e2e_answer_save_no pointer
e2e_wait_exit 5
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
[ ! -e "$HOME_DIR/work/texture.tmp" ] || e2e_fail "work/texture.tmp not removed"
echo PASS
