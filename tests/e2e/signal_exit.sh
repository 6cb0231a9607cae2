#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGQUIT at the idle program end it in order: status 0, texture.tmp
# removed from the work directory and only from there.
. "$(dirname "$0")/lib.sh"
for sig in TERM INT QUIT; do
  rm -rf "$HOME_DIR"
  e2e_home
  echo keep > "$HOME_DIR/texture.tmp"
  echo temp > "$HOME_DIR/work/texture.tmp"
  e2e_start
  kill -"$sig" "$QVB_PID"
  e2e_wait_exit
  [ "$QVB_STATUS" = 0 ] || e2e_fail "SIG$sig: exit status $QVB_STATUS"
  [ ! -e "$HOME_DIR/work/texture.tmp" ] || e2e_fail "SIG$sig: work/texture.tmp not removed"
  [ -e "$HOME_DIR/texture.tmp" ] || e2e_fail "SIG$sig: texture.tmp outside the work directory removed"
done
echo PASS
