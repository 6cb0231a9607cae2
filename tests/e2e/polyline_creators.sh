#!/usr/bin/env bash
# Polylines typed into the real window: a chord appears, Undo takes it away again, a closed
# polyline and a mesh are drawn, saved, and drawn again when the program starts on the file.
. "$(dirname "$0")/lib.sh"
e2e_home
printf 'Quorvantelbrisamer 2.10 work file!\0\377' > "$HOME_DIR/work/poly.qvb"

view="500x360+20+40"  # inside the viewport, clear of the console and the side panel
e2e_start poly
e2e_wait_text '<poly> File Loaded!'
# The pointer rests over the console, so neither crosshair nor rubber band is in the view.
xdotool mousemove --window "$WIN" 300 470
sleep 0.3
e2e_shot "$E2E_TMP/empty.png"
convert "$E2E_TMP/empty.png" -crop "$view" +repage "$E2E_TMP/a.png"

type_line() { xdotool type --delay 20 -- "$1"; xdotool key Return; }
# count TEXT: how often TEXT stands in the console transcript.
count() { grep -oF -- "$1" "$TRANSCRIPT" 2>/dev/null | wc -l; }
# wait_count TEXT N: until TEXT stands there N times.
wait_count() {
  for _ in $(seq 1 200); do [ "$(count "$1")" -ge "$2" ] && return 0; sleep 0.05; done
  e2e_fail "timed out waiting for <$1> x $2"
}
# differs NAME: pixels of the view that differ from the empty view.
differs() {
  e2e_shot "$E2E_TMP/$1.png"
  convert "$E2E_TMP/$1.png" -crop "$view" +repage "$E2E_TMP/$1-view.png"
  compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/$1-view.png" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1
}

type_line POLYLINE
e2e_wait_text 'POLYLINE> From: '
type_line -3,-3,0
wait_count 'POLYLINE> <Undo> to: ' 1
type_line 3,3,0
wait_count 'POLYLINE> <Undo> to: ' 2
sleep 0.3
drawn=$(differs chord)
[ "$drawn" -gt 20 ] || e2e_fail "the first chord was not drawn ($drawn pixels differ)"
type_line U
wait_count 'POLYLINE> <Undo> to: ' 3
sleep 0.3
differs undone > /dev/null
# The marks of the typed points and the rubber band stay; the chord must be gone: few pixels
# are changed both with the chord and after the Undo.
mask() {
  convert "$E2E_TMP/a.png" "$E2E_TMP/$1-view.png" -compose difference -composite \
    -colorspace gray -threshold 0 "$E2E_TMP/$1-mask.png"
}
mask chord
mask undone
both=$(convert "$E2E_TMP/chord-mask.png" "$E2E_TMP/undone-mask.png" -compose multiply \
  -composite -format "%[fx:round(mean*w*h)]" info:)
[ "$both" -le 60 ] || e2e_fail "Undo left the chord on the screen ($both pixels stay changed)"

# Undo again drops the start point; then a closed triangle.
type_line U
wait_count 'POLYLINE> From: ' 2
type_line -4,-2,0
wait_count 'POLYLINE> <Undo> to: ' 4
type_line 4,-2,0
wait_count 'POLYLINE> <Undo> to: ' 5
type_line 0,3,0
e2e_wait_text 'POLYLINE> <Undo,Close> to: '
type_line C
e2e_wait_text 'Polyline Closed '
xdotool key ctrl+c
e2e_wait_text '*cancel* '

type_line MESH
e2e_wait_text 'MESH> Define corner #1: '
type_line -2,-2,0
e2e_wait_text 'MESH> Define corner #2: '
type_line -2,2,0
e2e_wait_text 'MESH> Define corner #3: '
type_line 2,2,0
e2e_wait_text 'MESH> Define corner #4: '
type_line 2,-2,0
e2e_wait_text 'Set N Number <7>: '
type_line 3
e2e_wait_text 'Set M Number <7>: '
type_line 4
sleep 0.3
shapes=$(differs shapes)
[ "$shapes" -gt 200 ] || e2e_fail "the triangle and the mesh were not drawn ($shapes pixels differ)"
type_line SAVE
e2e_wait_text 'Saving <poly>...'
sleep 0.5
kill -TERM "$QVB_PID"
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"

# Again on the saved file: the same shapes are drawn.
e2e_start poly
e2e_wait_text '<poly> File Loaded!'
xdotool mousemove --window "$WIN" 300 470
sleep 0.3
again=$(differs reloaded)
[ "$again" -gt 200 ] || e2e_fail "the reloaded drawing shows no shapes ($again pixels differ)"
same=$(compare -metric AE "$E2E_TMP/shapes-view.png" "$E2E_TMP/reloaded-view.png" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1)
# Only the marks of the typed points and the corner edges drawn while asking are not saved.
[ "$same" -le $((shapes / 4)) ] || e2e_fail "the reloaded drawing differs from the one saved ($same of $shapes pixels)"
kill -TERM "$QVB_PID"
e2e_wait_exit
echo PASS
