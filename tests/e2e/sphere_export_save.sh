#!/usr/bin/env bash
# A sphere typed into the window, exported and saved; the program started again on that file
# draws the sphere, and the ray tracer renders the exported scene.
. "$(dirname "$0")/lib.sh"
e2e_home
# A lit, white default for the render (the scene itself has no lights yet).
cat >> "$HOME_DIR/support/include.dat" <<'POV'
light_source { <0, 10, -10> color rgb<1, 1, 1> }
default { texture { pigment { color rgb<1, 1, 1> } } }
POV
# An empty drawing named ball: header and end tag.
printf 'Quorvantelbrisamer 2.10 work file!\0\377' > "$HOME_DIR/work/ball.qvb"

view="500x360+20+40"  # inside the viewport, clear of the console and the side panel
e2e_start ball
e2e_wait_text '<ball> File Loaded!'
sleep 0.3
e2e_shot "$E2E_TMP/empty.png"

xdotool mousemove --window "$WIN" 300 200
type_line() { xdotool type --delay 20 "$1"; xdotool key Return; }
type_line SPHERE
e2e_wait_text 'SPHERE> Center point: '
type_line 0,0,0
e2e_wait_text 'SPHERE> Radius: '
type_line 2
type_line EXPORTPOV
e2e_wait_text 'Making <ball.pov>'
type_line SAVE
e2e_wait_text 'Saving <ball>...'
for _ in $(seq 1 100); do [ "$(stat -c %s "$HOME_DIR/work/ball.qvb")" = 1703 ] && break; sleep 0.05; done
size=$(stat -c %s "$HOME_DIR/work/ball.qvb")
[ "$size" = 1703 ] || e2e_fail "ball.qvb holds $size bytes, want 1703 (one layer, one sphere)"
ls "$HOME_DIR/work" | grep -q '^\$' && e2e_fail "a temporary file was left: $(ls "$HOME_DIR/work")"
grep -q 'sphere { <0.0, 0.0, 0.0>, 2 }' "$HOME_DIR/scenes/ball.pov" || e2e_fail "no sphere in ball.pov"
kill -TERM "$QVB_PID"
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"

# Again on the saved file: the sphere is drawn.
e2e_start ball
e2e_wait_text '<ball> File Loaded!'
sleep 0.3
e2e_shot "$E2E_TMP/ball.png"
convert "$E2E_TMP/empty.png" -crop "$view" +repage "$E2E_TMP/a.png"
convert "$E2E_TMP/ball.png" -crop "$view" +repage "$E2E_TMP/b.png"
changed=$(compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/b.png" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 100 ] 2>/dev/null || e2e_fail "the reloaded drawing shows no sphere ($changed pixels differ)"
kill -TERM "$QVB_PID"
e2e_wait_exit

# Without a file name the default drawing qvb.qvb of the work directory is the template.
cp "$HOME_DIR/work/ball.qvb" "$HOME_DIR/work/qvb.qvb"
e2e_start
e2e_wait_text '<qvb> File Loaded!'
sleep 0.3
e2e_shot "$E2E_TMP/template.png"
convert "$E2E_TMP/template.png" -crop "$view" +repage "$E2E_TMP/c.png"
changed=$(compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/c.png" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -gt 100 ] 2>/dev/null || e2e_fail "the default drawing shows no sphere"
kill -TERM "$QVB_PID"
e2e_wait_exit

# The exported scene renders: no parse error, and the sphere shows in the middle.
(cd "$HOME_DIR/scenes" && povray +Iball.pov +Oball.png +FN +W160 +H120 -D -V +MV2.2 \
  > "$E2E_TMP/povray.log" 2>&1) || { cat "$E2E_TMP/povray.log"; e2e_fail "povray failed"; }
grep -q 'Parse Error' "$E2E_TMP/povray.log" && e2e_fail "parse error"
centre=$(e2e_pixel "$HOME_DIR/scenes/ball.png" 80 60)
[ "${centre%%,*}" -gt 60 ] || e2e_fail "the sphere does not show in the render (centre $centre)"
echo PASS
