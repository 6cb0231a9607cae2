// The scene file's camera statement.
#include "files/pov_camera.h"

#include <cmath>

#include "ui/viewport.h"

namespace {

double Num(double v) {
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace

int WritePovCamera(FILE* out, const Viewport* v) {
  if (!out || !v) return 0;
  Vector3 location(Num(v->camera.x), Num(v->camera.y), Num(v->camera.z));
  const Vector3 lookAt(Num(v->target.x), Num(v->target.y), Num(v->target.z));
  // The ray tracer refuses a camera at its own look-at point.
  if (location.x == lookAt.x && location.y == lookAt.y && location.z == lookAt.z) location.z -= 1.0;
  Vector3 sky(Num(v->up.x), Num(v->up.y), Num(v->up.z));
  // A zero sky vector names no upward direction, so the y axis stands in. Non-finite components
  // have already become 0 and can end up here too.
  if (sky.x == 0 && sky.y == 0 && sky.z == 0) sky = Vector3(0, 1, 0);
  double fov = v->fov;
  // Both tests are negated so that NaN, which fails every comparison, becomes 1e-5 instead of
  // reaching tan.
  if (!(fov >= 1e-5)) fov = 1e-5;
  if (!(fov <= 179.9)) fov = 179.9;
  // The up vector written below has length 1, hence the 0.5: a field of view of 90 degrees gives
  // 0.5 / tan(45) = 0.5.
  const double direction = 0.5 / std::tan(fov * 3.141592653589793 / 180.0 / 2.0);

  // One failed write sets n for good, though the later writes still run.
  int n = 0;
  n |= fputs("\n\n/******************* CAMERA ***********************/\n", out) < 0;
  n |= fputs("\ncamera {", out) < 0;
  n |= fprintf(out, "\n    location <%g, %g, %g>", location.x, location.y, location.z) < 0;
  n |= fprintf(out, "\n   direction <0, 0, %g>", direction) < 0;
  n |= fprintf(out, "\n         sky <%g, %g, %g>", sky.x, sky.y, sky.z) < 0;
  n |= fputs("\n          up <0, 1, 0>", out) < 0;
  n |= fprintf(out, "\n       right <%g, 0, 0>", CameraAspectRatio()) < 0;
  n |= fprintf(out, "\n     look_at <%g, %g, %g>", lookAt.x, lookAt.y, lookAt.z) < 0;
  n |= fputs("\n}", out) < 0;
  return n ? 0 : 1;
}
