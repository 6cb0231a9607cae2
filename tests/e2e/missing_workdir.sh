#!/usr/bin/env bash
# A missing work directory ends start-up before the window opens, with its messages on
# standard output and status 1; a missing scenes directory only warns.
. "$(dirname "$0")/lib.sh"
e2e_home
rmdir "$HOME_DIR/scenes"
e2e_ini_set DIRECTORIES qvbwork "$HOME_DIR/nowhere"
echo keep > "$HOME_DIR/texture.tmp"
e2e_start_nowait
e2e_wait_exit
[ "$QVB_STATUS" = 1 ] || e2e_fail "exit status $QVB_STATUS"
expected=$(printf '%s\n' \
  'FAITAL ERROR: QVB.INI contains an invalid directory' \
  "Directory in question: $HOME_DIR/nowhere" \
  'Please modify the "qvbwork" statement in QVB.INI,' \
  'and read QVB.DOC for more information on' \
  'Installing QVB.')
grep -qF -- "$expected" <(sed -n '/FAITAL/,/Installing QVB\.$/p' "$E2E_TMP/stdout") \
  || e2e_fail "messages"
grep -qF 'Please modify the "scenes" statement' "$E2E_TMP/stdout" && e2e_fail "scenes checked before the work directory"
xdotool search --name '^Quorvantelbrisamer$' >/dev/null 2>&1 && e2e_fail "a window was opened"
[ -e "$HOME_DIR/texture.tmp" ] || e2e_fail "texture.tmp outside the work directory removed"

# The work directory back, the scenes directory still missing: a warning, and start-up goes on.
e2e_ini_set DIRECTORIES qvbwork "$HOME_DIR/work"
e2e_start
grep -qF 'Please modify the "scenes" statement in QVB.INI,' "$E2E_TMP/stdout" || e2e_fail "scenes warning"
grep -qF 'Press any key to continue' "$E2E_TMP/stdout" || e2e_fail "press any key"
kill -TERM "$QVB_PID"; e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS after the warning"
echo PASS
