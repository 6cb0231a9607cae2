#!/usr/bin/env bash
# A new user's first render: started without a drawing, a typed SPHERE and RENDER. RENDER
# asks for a name (the browser offers untitled.qvb), saves, writes the scene and the option
# file, and starts the ray tracer through the shipped runner: the image appears where the
# option file puts it, is a valid picture of the asked size, and shows more than background.
. "$(dirname "$0")/lib.sh"
command -v povray >/dev/null || { echo "SKIP: povray is not installed"; exit 0; }
e2e_home
# The scene has no light of its own yet; one in the include file lets the sphere show.
cat >> "$HOME_DIR/support/include.dat" <<'POV'
light_source { <0, 10, -10> color rgb<1, 1, 1> }
default { texture { pigment { color rgb<1, 1, 1> } } }
POV

# The runner and the ray tracer it starts; stopped by their ids when the test ends (the
# ray tracer's preview waits for a key when it is done).
stop_renderers() {
  local p c
  for p in $(pgrep -P "$QVB_PID" 2>/dev/null); do
    for c in $(pgrep -P "$p" 2>/dev/null); do kill "$c" 2>/dev/null; done
    kill "$p" 2>/dev/null
  done
}
trap 'stop_renderers; e2e_cleanup' EXIT

e2e_start
xdotool mousemove --window "$WIN" 300 200
type_line() { xdotool type --delay 20 "$1"; xdotool key Return; }
type_line SPHERE
e2e_wait_text 'SPHERE> Center point: '
type_line 0,0,0
e2e_wait_text 'SPHERE> Radius: '
type_line 2
e2e_wait_text 'Command: '
type_line RENDER
# The browser, CAPTION(70, 21) at cell (4, 5): its OK button on row 24, cells 24..31.
sleep 0.5
xdotool mousemove --window "$WIN" 228 367; sleep 0.2; xdotool click 1
e2e_wait_text 'Making <untitled.cml>'
[ -s "$HOME_DIR/work/untitled.qvb" ] || e2e_fail "the drawing was not saved"
grep -q 'sphere' "$HOME_DIR/scenes/untitled.pov" || e2e_fail "no sphere in the scene file"
head -c 200 "$HOME_DIR/scenes/untitled.cml" | grep -q '^+O.*/images/untitled.raw +FR$' ||
  e2e_fail "the option file names no image: $(cat "$HOME_DIR/scenes/untitled.cml")"

# The runner writes the RAW image that 3.7 cannot write as PNG beside its name.
image=$HOME_DIR/images/untitled.png
size=""
for _ in $(seq 1 300); do
  size=$(identify -format '%wx%h' "$image" 2>/dev/null) && [ -n "$size" ] && break
  sleep 0.1
done
[ "$size" = 320x200 ] || { stop_renderers; e2e_fail "image <$image> is <$size>, want 320x200: $(cat "$E2E_TMP/stderr")"; }
colours=$(convert "$image" -format '%k' info:)
[ "$colours" -gt 8 ] || { stop_renderers; e2e_fail "the image is background only ($colours colours)"; }
centre=$(e2e_pixel "$image" 160 100)
[ "${centre%%,*}" -gt 60 ] || { stop_renderers; e2e_fail "the sphere is not in the middle ($centre)"; }
grep -q "povray is not installed" "$E2E_TMP/stderr" && e2e_fail "runner: no povray"
stop_renderers
kill -TERM "$QVB_PID"
e2e_wait_exit
[ "$QVB_STATUS" = 0 ] || e2e_fail "exit status $QVB_STATUS"
echo PASS
