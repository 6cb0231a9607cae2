// The viewport record, its projection, the rectangle clipper and the three draw modes.
#include "ui/viewport.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "model/hooks.h"
#include "model/layer.h"
#include "model/transform.h"
#include "model/user_break.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/crosshair.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/view_commands.h"

// Constructed in this order before main runs: WorkView, DefaultView, slots 1..4.
Viewport WorkView;
Viewport DefaultView;
Viewport ViewportSlots[4];
int CurrentViewport = 1;
int ViewportLayout = 1;
CameraFrameRecord CameraFrame;
double AspectRatio = 1.3333333;

Vector3 LastLineEnd;
Vector3 LastLineStart;
LineScreenRecord LastLineScreen = {0, 0, 0, 0};
float PerspectiveScaleX = 0.0f;

int PreviewRestart = 0;
int PreviewLineCount = 0;
int PreviewLineTotal = 0;
int PollTick = 0;

namespace {

// Camera-space depth below which a point counts as behind the camera; lines crossing it
// are cut there. Points closer than this would divide into infinities.
constexpr double kNearPlane = 1e-7;
constexpr double kMinViewSize = 1e-14;
constexpr double kMaxViewSize = 1e300;
constexpr double kMinFov = 1e-5;
constexpr double kMaxFov = 179.9;

// Moves the end q of a camera-space line along its direction d onto the near plane.
void SlideToNearPlane(Vector3* q, Vector3 d) {
  if (d.z == 0) d.z += 1e-7;
  q->x += (kNearPlane - q->z) * d.x / d.z;
  q->y += (kNearPlane - q->z) * d.y / d.z;
  q->z = kNearPlane;
}

// Moves a line's end (a, b) along the line onto a = edge; b changes by num / den per unit
// of a.
void SlideToEdge(double* a, double* b, double edge, double num, double den) {
  *b += (edge - *a) * num / den;
  *a = edge;
}

inline bool Finite(double v) {
  return std::isfinite(v);
}

// Width over height of the screen in pixels (ScreenInfo holds counts, 640 x 480).
double ScreenAspect() {
  if (ScreenInfo.maxY <= 0 || ScreenInfo.maxX <= 0) return 4.0 / 3.0;
  return static_cast<double>(ScreenInfo.maxX) / ScreenInfo.maxY;
}

void SetSpacing(double* slot, double s) {
  if (std::isnan(s)) return;
  if (s <= 0) s = 1e-6;
  if (!Finite(s)) s = kMaxViewSize;
  *slot = s;
}

int SavedSnap[5];

}  // namespace

// Model hooks: every scene line goes to WorkView.
void HookMoveTo(const Vector3* p) {
  MoveTo3D(&WorkView, p);
}
int HookLineTo(const Vector3* p) {
  return LineTo3D(&WorkView, p);
}
int HookGetDrawMode() {
  return WorkView.drawMode;
}
void HookSetDrawMode(int mode) {
  WorkView.drawMode = mode;
}
void HookSetPickBox(int xmin, int ymin, int xmax, int ymax) {
  WorkView.pickBox[0] = xmin;
  WorkView.pickBox[1] = ymin;
  WorkView.pickBox[2] = xmax;
  WorkView.pickBox[3] = ymax;
}
void HookWorldToScreen(const Vector3* p, double* sx, double* sy) {
  WorldToScreen(&WorkView, p);
  *sx = WorkView.screenX;
  *sy = WorkView.screenY;
}
void HookSnapSuspended(int on) {
  Viewport* views[5] = {&WorkView, &ViewportSlots[0], &ViewportSlots[1], &ViewportSlots[2],
                        &ViewportSlots[3]};
  for (int i = 0; i < 5; ++i) {
    if (on) {
      SavedSnap[i] = views[i]->snapOn;
      views[i]->snapOn = 0;
    } else {
      views[i]->snapOn = SavedSnap[i];
    }
  }
}
void HookRedrawAll() {
  RedrawAll();
}
void HookViewRows(Vector3* r1, Vector3* r2, Vector3* r3) {
  *r1 = WorkView.axisRow1;
  *r2 = WorkView.axisRow2;
  *r3 = WorkView.axisRow3;
}

double CameraAspectRatio() {
  return (std::isfinite(AspectRatio) && AspectRatio > 0) ? AspectRatio : 1.3333333;
}

int PixelOf(double v) {
  if (std::isnan(v)) return 0;
  if (v > 1073741824.0) return 1073741824;
  if (v < -1073741824.0) return -1073741824;
  return static_cast<int>(v);
}

Viewport::Viewport() {
  SetViewSize(this, 10.0);
  SetPitch(this, 0);
  SetHeading(this, 0);
  SetCameraHeading(this, 0);
  SetCameraPitch(this, 0);
  SetCameraRoll(this, 0);
  ResetExtents(this);
}

// ---- construction and geometry ---------------------------------------------------------

int SetViewportRect(Viewport* v, int x1, int y1, int x2, int y2) {
  ClipRect& r = v->clipRect;
  r.xmin = MinInt(x1, x2);
  r.xmax = MaxInt(x1, x2);
  r.ymin = MinInt(y1, y2);
  r.ymax = MaxInt(y1, y2);
  if (r.xmin < 0) r.xmin = 0;
  if (r.ymin < 0) r.ymin = 0;
  if (r.xmax > ScreenInfo.maxX) r.xmax = ScreenInfo.maxX;
  if (r.ymax > ScreenInfo.maxY) r.ymax = ScreenInfo.maxY;
  if (r.xmax < r.xmin) r.xmax = r.xmin;
  if (r.ymax < r.ymin) r.ymax = r.ymin;
  v->halfHeight = static_cast<int>((r.ymax - r.ymin) / 2);
  v->halfWidth = static_cast<int>((r.xmax - r.xmin) / 2);
  v->centerX = v->halfWidth + r.xmin;
  v->centerY = v->halfHeight + r.ymin;
  SetViewSize(v, v->area);
  v->active = 1;
  return 1;
}

void SetViewType(Viewport* v, int type) {
  static const Vector3 rows[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // TOP
      {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // BOTTOM
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},    // RIGHT
      {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},  // LEFT
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},   // FRONT
      {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // BACK
  };
  if (type >= 1 && type <= 6) {
    v->axisRow1 = rows[type - 1][0];
    v->axisRow2 = rows[type - 1][1];
    v->axisRow3 = rows[type - 1][2];
  }
  v->viewType = type;
}

void SetViewSize(Viewport* v, double size) {
  if (std::isnan(size)) size = Finite(v->area) && v->area > 0 ? v->area : 10.0;
  if (size < kMinViewSize) size = kMinViewSize;
  if (size > kMaxViewSize) size = kMaxViewSize;
  v->area = size;
  if (v->halfHeight > 0) {
    v->areaX = (2.0 * v->halfWidth) / (2.0 * v->halfHeight) * size;
    v->scale = v->halfHeight / size;
  } else {
    // No rectangle yet: nothing is drawn, and nothing may divide by the zero height.
    v->areaX = size;
    v->scale = 0;
  }
}

void SetHeading(Viewport* v, double degrees) {
  const double a = NormalizeAngle(degrees);
  if (!Finite(a)) return;
  v->heading = a;
  v->cosHeading = std::cos(DegToRad(a));
  v->sinHeading = std::sin(DegToRad(a));
}

void SetPitch(Viewport* v, double degrees) {
  const double a = NormalizeAngle(degrees);
  if (!Finite(a)) return;
  v->pitch = a;
  v->cosPitch = std::cos(DegToRad(a));
  v->sinPitch = std::sin(DegToRad(a));
}

void SetGridX(Viewport* v, double s) {
  SetSpacing(&v->grid[0], s);
}
void SetGridY(Viewport* v, double s) {
  SetSpacing(&v->grid[1], s);
}
void SetGridZ(Viewport* v, double s) {
  SetSpacing(&v->grid[2], s);
}
void SetSnapX(Viewport* v, double s) {
  SetSpacing(&v->snap[0], s);
}
void SetSnapY(Viewport* v, double s) {
  SetSpacing(&v->snap[1], s);
}
void SetSnapZ(Viewport* v, double s) {
  SetSpacing(&v->snap[2], s);
}

void SetViewAxes(Viewport* v, int a, int b, int c) {
  v->axisIndex[0] = a;
  v->axisIndex[1] = b;
  v->axisIndex[2] = c;
}

void GetViewAxes(Viewport* v, int* a, int* b, int* c) {
  *a = v->axisIndex[0];
  *b = v->axisIndex[1];
  *c = v->axisIndex[2];
}

void ResetExtents(Viewport* v) {
  // The maxima start at the lowest double, so a scene lying wholly at negative screen
  // coordinates (left of or above the window) is still measured right.
  v->extents.maxX = v->extents.maxY = -DBL_MAX;
  v->extents.minX = v->extents.minY = DBL_MAX;
  v->extentsTouched = 0;
}

// ---- camera ------------------------------------------------------------------------------

void SetCamera(Viewport* v, const Vector3* location, const Vector3* lookAt) {
  if (!IsFiniteVector(*location) || !IsFiniteVector(*lookAt)) return;
  Vector3 up = IsFiniteVector(v->up) ? v->up : Vector3(0, 1, 0);
  const Vector3 s(-up.x, -up.y, -up.z);
  v->target = *lookAt;
  v->camera = *location;
  const Vector3 d = v->target - v->camera;
  CameraFrameRecord& f = CameraFrame;
  VectorDivide(&f.forward, d, VectorLength(d));
  Vector3 r;
  VectorCross(&r, s, d);
  if (VectorLength(r) <= 1e-12 * VectorLength(up) * VectorLength(d)) {
    // Looking along the up vector: the ray tracer keeps its own right vector (+x, which is
    // -x in this frame's convention); do the same so the view shows what the render shows.
    r = Vector3(-1, 0, 0);
    Vector3 u;
    VectorCross(&u, f.forward, r);
    if (VectorLength(u) < 1e-12) r = Vector3(0, 0, -1);
  }
  VectorDivide(&f.right, r, VectorLength(r));
  Vector3 u;
  VectorCross(&u, f.forward, f.right);
  VectorDivide(&f.camUp, u, VectorLength(u));
  f.offsetRight = -VectorDot(f.right, v->camera);
  f.offsetUp = -VectorDot(f.camUp, v->camera);
  f.offsetForward = -VectorDot(f.forward, v->camera);
  v->cameraSet = 1;
  // Informational angles: heading about the vertical from +z, pitch above the horizontal.
  SetCameraHeading(v, kDegreesPerRadian * std::atan2(d.x, d.z));
  SetCameraPitch(v, kDegreesPerRadian * std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
  SetCameraRoll(v, 0);
}

void SetCameraAngle(Viewport* v, double degrees) {
  double a = NormalizeAngle(degrees);
  if (!Finite(a)) return;
  // A zero or straight angle has no perspective; keep the camera usable and the exported
  // direction finite.
  if (a < kMinFov) a = kMinFov;
  if (a > kMaxFov) a = kMaxFov;
  v->fov = a;
  v->fovFactor = 1.0 / std::tan(DegToRad(a) / 2.0);
}

void SetCameraHeading(Viewport* v, double degrees) {
  const double a = NormalizeAngle(degrees);
  if (Finite(a)) v->camHeading = a;
}
void SetCameraPitch(Viewport* v, double degrees) {
  const double a = NormalizeAngle(degrees);
  if (Finite(a)) v->camPitch = a;
}
void SetCameraRoll(Viewport* v, double degrees) {
  const double a = NormalizeAngle(degrees);
  if (Finite(a)) v->camTwist = a;
}

// ---- projection --------------------------------------------------------------------------

namespace {

// Where p falls on the screen in the parallel views and the screen view; every scene line
// passes here twice, so it is worked out in registers.
inline void ScreenOf(const Viewport* v, const Vector3* p, double* sx, double* sy) {
  if (v->viewType == kViewScreen) {
    *sx = p->x;
    *sy = p->y;
    return;
  }
  const Vector3 q = *p - v->center;
  const double a = VectorDot(q, v->axisRow1);
  const double b = VectorDot(q, v->axisRow2);
  if (!v->world) {
    *sx = a * v->scale + v->centerX;
    *sy = v->centerY - b * v->scale;
  } else {
    const double c = VectorDot(q, v->axisRow3);
    const double x = a * v->cosHeading - b * v->sinHeading;
    const double y = c * v->sinPitch + (a * v->sinHeading + b * v->cosHeading) * v->cosPitch;
    *sx = x * v->scale + v->centerX;
    *sy = v->centerY - y * v->scale;
  }
}

// PixelOf for the ends of a drawn line, which nearly always lie well inside its range.
inline int LinePixel(double v) {
  return v >= -1073741824.0 && v <= 1073741824.0 ? static_cast<int>(v) : PixelOf(v);
}

}  // namespace

void WorldToScreen(Viewport* v, const Vector3* p) {
  if (v->viewType == kViewCamera) {
    const CameraFrameRecord& f = CameraFrame;
    v->camPoint.x = (VectorDot(f.right, *p) + f.offsetRight) * v->fovFactor;
    v->camPoint.y = (VectorDot(f.camUp, *p) + f.offsetUp) * v->fovFactor;
    v->camPoint.z = VectorDot(f.forward, *p) + f.offsetForward;
    v->screenX = v->centerX;
    v->screenY = v->centerY;
    return;
  }
  double sx, sy;
  ScreenOf(v, p, &sx, &sy);
  v->screenX = sx;
  v->screenY = sy;
}

void ScreenToWorldAt(Viewport* v, double x, double y) {
  if (v->viewType == kViewCamera || v->scale == 0 || !Finite(x) || !Finite(y)) {
    v->cursorWorld = Vector3();
    if (v->viewType != kViewCamera) v->cursorWorld = v->center;
    return;
  }
  double sx = (x - v->centerX) / v->scale;
  double sy = (v->centerY - y) / v->scale;
  if (v->world) {
    if (v->cosPitch != 0) sy = sy / v->cosPitch;
    const double r = std::sqrt(sx * sx + sy * sy);
    const double t = std::atan2(sy, sx) + DegToRad(-v->heading);
    sx = r * std::cos(t);
    sy = r * std::sin(t);
  }
  v->cursorWorld = v->axisRow1 * sx + v->axisRow2 * sy + v->center;
  if (v->snapOn) {
    double a = VectorDot(v->cursorWorld, v->axisRow1);
    double b = VectorDot(v->cursorWorld, v->axisRow2);
    const double c = VectorDot(v->cursorWorld, v->axisRow3);
    a = a - std::fmod(a, v->snap[0]);
    b = b - std::fmod(b, v->snap[1]);
    v->cursorWorld = v->axisRow3 * c + v->axisRow1 * a + v->axisRow2 * b;
  }
  if (!IsFiniteVector(v->cursorWorld)) v->cursorWorld = v->center;
}

void ScreenToWorld(Viewport* v, int x, int y) {
  ScreenToWorldAt(v, x, y);
}

void ViewToWorld(Viewport* v, Vector3* p) {
  *p = v->axisRow1 * p->x + v->axisRow2 * p->y + v->axisRow3 * p->z;
}

void MoveTo3D(Viewport* v, const Vector3* p) {
  LastLineEnd = *p;
  if (v->viewType == kViewCamera) {
    WorldToScreen(v, p);
    v->penX = v->screenX;
    v->penY = v->screenY;
    return;
  }
  double sx, sy;
  ScreenOf(v, p, &sx, &sy);
  v->screenX = v->penX = sx;
  v->screenY = v->penY = sy;
}

int LineTo3D(Viewport* v, const Vector3* p) {
  int r = 0;
  LastLineStart = LastLineEnd;
  LastLineEnd = *p;
  double px, py;  // the pen end of the line
  double ex, ey;  // the other end
  if (v->viewType == kViewCamera) {
    Vector3 a = v->camPoint;
    WorldToScreen(v, p);
    const Vector3 unclipped = v->camPoint;
    Vector3 b = unclipped;
    if (!(a.z > kNearPlane) && !(b.z > kNearPlane)) return 0;  // behind the camera (or NaN)
    if (b.z <= kNearPlane) SlideToNearPlane(&b, a - b);
    if (a.z <= kNearPlane) SlideToNearPlane(&a, a - b);
    PerspectiveScaleX = static_cast<float>(v->halfHeight * ScreenAspect() / CameraAspectRatio());
    px = v->centerX - PerspectiveScaleX * b.x / b.z;
    py = v->centerY + v->halfHeight * b.y / b.z;
    ex = v->centerX - PerspectiveScaleX * a.x / a.z;
    ey = v->centerY + v->halfHeight * a.y / a.z;
    v->camPoint = unclipped;
  } else {
    ScreenOf(v, p, &ex, &ey);
    v->screenX = ex;
    v->screenY = ey;
    px = v->penX;
    py = v->penY;
    LastLineScreen = {px, py, ex, ey};
  }

  if (v->extentsMode) {
    if (Finite(px) && Finite(ex) && Finite(py) && Finite(ey)) {
      ViewExtents& e = v->extents;
      if (px > e.maxX) e.maxX = px;
      if (px < e.minX) e.minX = px;
      if (ex > e.maxX) e.maxX = ex;
      if (ex < e.minX) e.minX = ex;
      if (py > e.maxY) e.maxY = py;
      if (py < e.minY) e.minY = py;
      if (ey > e.maxY) e.maxY = ey;
      if (ey < e.minY) e.minY = ey;
      v->extentsTouched = 1;
    }
    return 0;
  }

  const ClipRect& c = v->clipRect;
  const bool finite = Finite(px) && Finite(py) && Finite(ex) && Finite(ey);
  if (finite && !((px < c.xmin && ex < c.xmin) || (px > c.xmax && ex > c.xmax) ||
                  (py < c.ymin && ey < c.ymin) || (py > c.ymax && ey > c.ymax))) {
    int visible = 1;
    // A line with both ends inside (most of a drawing) has nothing to cut.
    if (!(px >= c.xmin && px <= c.xmax && ex >= c.xmin && ex <= c.xmax && py >= c.ymin &&
          py <= c.ymax && ey >= c.ymin && ey <= c.ymax)) {
      const double dx = ex - px, dy = ey - py;
      // right, left, bottom, top; at each edge the pen end first, then the other end
      if (px > c.xmax) SlideToEdge(&px, &py, c.xmax, dy, dx);
      if (ex > c.xmax) SlideToEdge(&ex, &ey, c.xmax, dy, dx);
      if (px < c.xmin) SlideToEdge(&px, &py, c.xmin, dy, dx);
      if (ex < c.xmin) SlideToEdge(&ex, &ey, c.xmin, dy, dx);
      if (py > c.ymax) SlideToEdge(&py, &px, c.ymax, dx, dy);
      if (ey > c.ymax) SlideToEdge(&ey, &ex, c.ymax, dx, dy);
      if (py < c.ymin) SlideToEdge(&py, &px, c.ymin, dx, dy);
      if (ey < c.ymin) SlideToEdge(&ey, &ex, c.ymin, dx, dy);
      if (px > c.xmax || px < c.xmin || ex > c.xmax || ex < c.xmin) visible = 0;
    }

    if (v->drawMode == kDrawNormal && !InterruptibleRedraw) {
      if (visible) {
        X11_MoveTo(LinePixel(px), LinePixel(py));
        X11_LineTo(LinePixel(ex), LinePixel(ey));
      }
      if (PollUserBreak()) r = 1;
    } else if (v->drawMode == kDrawPreview || InterruptibleRedraw) {
      if (visible) {
        X11_MoveTo(LinePixel(px), LinePixel(py));
        X11_LineTo(LinePixel(ex), LinePixel(ey));
      }
      if (PollBreak()) r = 1;
    } else if (v->drawMode == kDrawPick) {
      if (visible)
        r = LineHitsPickBox(v, LinePixel(px), LinePixel(py), LinePixel(ex), LinePixel(ey));
    }
  }
  v->penX = v->screenX;
  v->penY = v->screenY;
  return r;
}

int DrawLine3D(Viewport* v, const Vector3* from, const Vector3* to, int colour) {
  X11_SetColor(colour);
  MoveTo3D(v, from);
  return LineTo3D(v, to);
}

void DrawLine2DAt(Viewport* v, double x1, double y1, double x2, double y2) {
  const int saved = v->viewType;
  v->viewType = kViewScreen;
  const Vector3 a(x1, y1, 0), b(x2, y2, 0);
  MoveTo3D(v, &a);
  LineTo3D(v, &b);
  v->viewType = saved;
}

void DrawRect2DAt(Viewport* v, double x1, double y1, double x2, double y2) {
  const int saved = v->viewType;
  v->viewType = kViewScreen;
  const Vector3 p[5] = {{x1, y1, 0}, {x1, y2, 0}, {x2, y2, 0}, {x2, y1, 0}, {x1, y1, 0}};
  MoveTo3D(v, &p[0]);
  for (int i = 1; i < 5; ++i) LineTo3D(v, &p[i]);
  v->viewType = saved;
}

void DrawLine2D(Viewport* v, int x1, int y1, int x2, int y2) {
  DrawLine2DAt(v, x1, y1, x2, y2);
}
void DrawRect2D(Viewport* v, int x1, int y1, int x2, int y2) {
  DrawRect2DAt(v, x1, y1, x2, y2);
}

void DrawScreenBox3D(Viewport* v, const Vector3* a, const Vector3* b) {
  WorldToScreen(v, a);
  const int x1 = PixelOf(v->screenX), y1 = PixelOf(v->screenY);
  WorldToScreen(v, b);
  DrawRect2D(v, x1, y1, PixelOf(v->screenX), PixelOf(v->screenY));
}

int LineHitsPickBox(Viewport* v, int x1, int y1, int x2, int y2) {
  const int* b = v->pickBox;
  auto inside = [b](long x, long y) { return x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3]; };
  if (inside(x1, y1)) return 1;
  // Every pixel of the walk lies in the line's bounding box: a box that misses it is no hit.
  if (MaxInt(x1, x2) < b[0] || MinInt(x1, x2) > b[2] || MaxInt(y1, y2) < b[1] ||
      MinInt(y1, y2) > b[3])
    return 0;
  const long dx = std::labs(static_cast<long>(x2) - x1), dy = std::labs(static_cast<long>(y2) - y1);
  const long sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
  long x = x1, y = y1, e = 0;
  if (dx <= dy) {
    while (y != y2) {
      if (inside(x, y)) return 1;
      e += 2 * dx;
      y += sy;
      if (e > dy) {
        x += sx;
        e -= 2 * dy;
      }
    }
  } else {
    while (x != x2) {
      if (inside(x, y)) return 1;
      e += 2 * dy;
      x += sx;
      if (e > dx) {
        y += sy;
        e -= 2 * dx;
      }
    }
  }
  return 0;
}

// ---- accessors ---------------------------------------------------------------------------

double GetHeading(Viewport* v) {
  return v->heading;
}
double GetPitch(Viewport* v) {
  return v->pitch;
}
double GetCameraHeading(Viewport* v) {
  return v->camHeading;
}
double GetCameraPitch(Viewport* v) {
  return v->camPitch;
}
double GetCameraRoll(Viewport* v) {
  return v->camTwist;
}
double GetGridX(Viewport* v) {
  return v->grid[0];
}
double GetGridY(Viewport* v) {
  return v->grid[1];
}
double GetGridZ(Viewport* v) {
  return v->grid[2];
}
double GetSnapX(Viewport* v) {
  return v->snap[0];
}
double GetSnapY(Viewport* v) {
  return v->snap[1];
}
double GetSnapZ(Viewport* v) {
  return v->snap[2];
}
void GetElevation(Viewport* v, Vector3* out) {
  *out = v->center;
}
void SetElevation(Viewport* v, const Vector3* p) {
  if (IsFiniteVector(*p)) v->center = *p;
}
int GetViewType(Viewport* v) {
  return v->viewType;
}
double GetViewSize(Viewport* v) {
  return v->area;
}
int GetRectLeft(Viewport* v) {
  return PixelOf(v->clipRect.xmin);
}
int GetRectRight(Viewport* v) {
  return PixelOf(v->clipRect.xmax);
}
int GetRectTop(Viewport* v) {
  return PixelOf(v->clipRect.ymin);
}
int GetRectBottom(Viewport* v) {
  return PixelOf(v->clipRect.ymax);
}
int GetHalfWidth(Viewport* v) {
  return v->halfWidth;
}
int GetHalfHeight(Viewport* v) {
  return v->halfHeight;
}
int GetCenterX(Viewport* v) {
  return PixelOf(v->centerX);
}
int GetCenterY(Viewport* v) {
  return PixelOf(v->centerY);
}

int PointInWorkView(int x, int y) {
  const ClipRect& c = WorkView.clipRect;
  return x >= c.xmin && x <= c.xmax && y >= c.ymin && y <= c.ymax ? 1 : 0;
}

// ---- preview poll and pick ---------------------------------------------------------------

int PollBreak() {
  int x, y, buttons;
  if (!InterruptibleRedraw) {
    // The restart is taken before the shape test: a CIRCLE band sets it too, and a flag left
    // over from it would make the next drag's first pass count one line short.
    if (PreviewRestart) {
      PreviewLineCount = 0;
      PreviewRestart = 0;
      return 0;
    }
    if (RubberBandShape != kBandDrag) return 0;
    PreviewLineCount += 1;
    if (CursorDrawPass == 0) {
      if (PreviewLineTotal != PreviewLineCount) return 0;
      PreviewLineTotal = PreviewLineCount = 0;
      return 1;
    }
    PreviewLineTotal += 1;
    if (PollTick == 4) {
      PollTick = 0;
      X11_GetMouse(&x, &y, &buttons);
      if (x != MouseX || y != MouseY || buttons != 0) {
        PreviewLineCount = 0;
        return 1;
      }
      return 0;
    }
    PollTick += 1;
    return 0;
  }
  if (PollTick == 4) {
    PollTick = 0;
    X11_GetMouse(&x, &y, &buttons);
    return (x != MouseX || y != MouseY || buttons == 0) ? 1 : 0;
  }
  PollTick += 1;
  return 0;
}

int HitTestLayer(Layer* l) {
  if (!SetLayerTransform(l)) return 0;  // beyond the instance stack: not drawn, not picked
  if (!l->visible) return 0;
  for (ObjectNode* n = l->firstObject; n; n = n->next)
    if (DrawEntity(n)) return 1;
  return DrawInstanceInterruptible(l);
}

int ObjectUnderCursor() {
  WorkView.drawMode = kDrawPick;
  const int cx = PixelOf(CursorScreenX), cy = PixelOf(CursorScreenY);
  WorkView.pickBox[0] = cx - 3;
  WorkView.pickBox[1] = cy - 3;
  WorkView.pickBox[2] = cx + 3;
  WorkView.pickBox[3] = cy + 3;
  InstanceNesting = 0;
  for (Layer* l = FirstLayer; l; l = l->next) {
    if (HitTestLayer(l)) {
      WorkView.drawMode = kDrawNormal;
      return 1;
    }
  }
  WorkView.drawMode = kDrawNormal;
  return 0;
}

void ResetViewportState() {
  WorkView = DefaultView = Viewport();
  for (Viewport& v : ViewportSlots) v = Viewport();
  CurrentViewport = 1;
  ViewportLayout = 1;
  CameraFrame = CameraFrameRecord();
  AspectRatio = 1.3333333;
  LastLineEnd = LastLineStart = Vector3();
  LastLineScreen = {0, 0, 0, 0};
  PerspectiveScaleX = 0.0f;
  PreviewRestart = PreviewLineCount = PreviewLineTotal = PollTick = 0;
  for (int& s : SavedSnap) s = 0;
}
