# Helpers for the end-to-end tests: the real program under the private Xvfb of
# tests/with_xvfb.sh, driven with xdotool and read back through its console transcript, its
# exit status, the files it writes and screenshots. Source it from a test script:
#
#     . "$(dirname "$0")/lib.sh"
#     e2e_home                      # $HOME_DIR with qvb.ini, work/, support/ ...
#     e2e_start                     # starts build/qvb there; $QVB_PID, $WIN
#     e2e_wait_text 'Command: '     # waits until the transcript holds the text
#     e2e_shot "$E2E_TMP/a.png"; e2e_pixel "$E2E_TMP/a.png" 10 5   # -> "r,g,b"
#     e2e_stop_wait; [ "$QVB_STATUS" = 0 ] || e2e_fail "status $QVB_STATUS"
#
# Environment: QVB_SOURCE_DIR (source tree), QVB_BINARY (the program), QVB_BINARY_DIR (its
# build folder); ctest sets all three.
set -u

QVB_SOURCE_DIR=${QVB_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
QVB_BINARY_DIR=${QVB_BINARY_DIR:-$QVB_SOURCE_DIR/build}
QVB_BINARY=${QVB_BINARY:-$QVB_BINARY_DIR/qvb}
E2E_TMP=$(mktemp -d)
HOME_DIR=$E2E_TMP/home
TRANSCRIPT=$E2E_TMP/transcript.txt
QVB_PID=""
QVB_STATUS=""
WIN=""

e2e_cleanup() {
  if [ -n "$QVB_PID" ] && kill -0 "$QVB_PID" 2>/dev/null; then
    kill -KILL "$QVB_PID" 2>/dev/null
    wait "$QVB_PID" 2>/dev/null
  fi
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept $E2E_TMP"; else rm -rf "$E2E_TMP"; fi
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- transcript:" >&2; cat "$TRANSCRIPT" >&2 2>/dev/null
  echo "--- stdout:" >&2; cat "$E2E_TMP/stdout" >&2 2>/dev/null
  echo "--- stderr:" >&2; cat "$E2E_TMP/stderr" >&2 2>/dev/null
  exit 1
}

# e2e_home [HOME]: a main directory made by scripts/prepare-home.sh (default $HOME_DIR).
e2e_home() {
  local home=${1:-$HOME_DIR}
  QVB_RUNNER=${QVB_RUNNER:-$QVB_BINARY_DIR/tools/qvb-povray} \
    "$QVB_SOURCE_DIR/scripts/prepare-home.sh" "$QVB_SOURCE_DIR" "$home" || e2e_fail "prepare-home"
}

# e2e_ini_set SECTION KEY VALUE: changes (or adds) one key of $HOME_DIR/qvb.ini.
e2e_ini_set() {
  local ini=$HOME_DIR/qvb.ini
  if grep -qi "^$2=" "$ini"; then
    sed -i "s#^$2=.*#$2=$3#I" "$ini"
  else
    sed -i "/^\[$1\]/a $2=$3" "$ini"
  fi
}

# e2e_start [ARGS...]: starts the program in $HOME_DIR with its transcript, without waiting
# for the window.
e2e_start_nowait() {
  : > "$TRANSCRIPT"
  (cd "$HOME_DIR" && exec env QVB_TRANSCRIPT="$TRANSCRIPT" "$QVB_BINARY" "$@" \
     > "$E2E_TMP/stdout" 2> "$E2E_TMP/stderr") &
  QVB_PID=$!
}

# e2e_start [ARGS...]: starts the program and waits for its window ($WIN) and for the
# command loop (the first "Command: " in the transcript).
e2e_start() {
  e2e_start_nowait "$@"
  WIN=$(timeout 20 xdotool search --sync --name '^Quorvantelbrisamer$' | head -n1)
  [ -n "$WIN" ] || e2e_fail "no window"
  e2e_wait_text 'Command: '
}

# e2e_wait_text TEXT [SECONDS]: waits until the transcript holds TEXT (a fixed string).
e2e_wait_text() {
  local limit=$(( ${2:-20} * 20 ))
  local i
  for ((i = 0; i < limit; i++)); do
    grep -qF -- "$1" "$TRANSCRIPT" 2>/dev/null && return 0
    kill -0 "$QVB_PID" 2>/dev/null || { grep -qF -- "$1" "$TRANSCRIPT" && return 0; e2e_fail "program ended before <$1>"; }
    sleep 0.05
  done
  e2e_fail "timed out waiting for <$1>"
}

# e2e_wait_exit [SECONDS]: waits for the program to end; its status in $QVB_STATUS.
e2e_wait_exit() {
  local limit=$(( ${1:-20} * 20 ))
  local i
  for ((i = 0; i < limit; i++)); do
    if ! kill -0 "$QVB_PID" 2>/dev/null; then
      wait "$QVB_PID"; QVB_STATUS=$?; QVB_PID=""
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "program did not end"
}

# e2e_answer_save_no [pointer]: while the program runs (at most 4 s), answers EXIT's "Save
# changes" question with No; with "pointer" the pointer is put into the window first, for
# when the question came from the window manager's close.
e2e_answer_save_no() {
  local i
  for i in $(seq 20); do
    kill -0 "$QVB_PID" 2>/dev/null || break
    if grep -q 'Save changes' "$TRANSCRIPT"; then
      if [ "${1:-}" = pointer ]; then
        xdotool mousemove --window "$WIN" 300 200 key n Return 2>/dev/null
      else
        xdotool key n Return 2>/dev/null
      fi
    fi
    sleep 0.2
  done
}

# e2e_shot FILE: a screenshot of the window (its contents, without the border).
e2e_shot() {
  import -window "$WIN" "$1" || e2e_fail "screenshot"
}

# e2e_pixel FILE X Y: "r,g,b" (0..255) of one pixel of a screenshot.
e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:
}

# e2e_has_colour FILE W H X Y "r,g,b": 0 when the rectangle holds a pixel of that colour.
e2e_has_colour() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -depth 8 txt:- | grep -q "($6)\|(${6//,/, })"
}

# The screen colour of a 6-bit palette component as the X server shows it (c * 1024 >> 8).
e2e_level() { echo $(( ($1 * 1024) >> 8 )); }

# e2e_open_about: types ABOUT with the pointer over the drawing and waits until the box shows.
e2e_open_about() {
  local yellow
  yellow="$(e2e_level 63),$(e2e_level 63),0"   # dialog_bk 14, the face of the box
  xdotool mousemove --window "$WIN" 600 300
  xdotool type --delay 20 'ABOUT'
  xdotool key Return
  for _ in $(seq 60); do
    e2e_shot "$E2E_TMP/w.png"
    [ "$(e2e_pixel "$E2E_TMP/w.png" 140 150)" = "$yellow" ] && return 0
    sleep 0.1
  done
  e2e_fail "the about box did not open"
}
