// The viewport's projection, the rectangle clipper and the three draw modes: every scene line
// passes here.
#include <cmath>
#include <cstdlib>

#include "model/user_break.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/screen.h"
#include "ui/viewport.h"
#include "ui/viewport_internal.h"

namespace {

// Camera-space depth below which a point counts as behind the camera; lines crossing it
// are cut there. Points closer than this would divide into infinities.
constexpr double kNearPlane = 1e-7;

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

// Cuts the finite line from the pen end (px, py) to (ex, ey), which does not lie wholly inside c
// and not wholly beyond one of its edges, at the edges it crosses; 0 when nothing of it is left.
int CutToRect(const ClipRect& c, double* px, double* py, double* ex, double* ey) {
  const double dx = *ex - *px, dy = *ey - *py;
  // right, left, bottom, top; at each edge the pen end first, then the other end
  if (*px > c.xmax) SlideToEdge(px, py, c.xmax, dy, dx);
  if (*ex > c.xmax) SlideToEdge(ex, ey, c.xmax, dy, dx);
  if (*px < c.xmin) SlideToEdge(px, py, c.xmin, dy, dx);
  if (*ex < c.xmin) SlideToEdge(ex, ey, c.xmin, dy, dx);
  if (*py > c.ymax) SlideToEdge(py, px, c.ymax, dx, dy);
  if (*ey > c.ymax) SlideToEdge(ey, ex, c.ymax, dx, dy);
  if (*py < c.ymin) SlideToEdge(py, px, c.ymin, dx, dy);
  if (*ey < c.ymin) SlideToEdge(ey, ex, c.ymin, dx, dy);
  return !(*px > c.xmax || *px < c.xmin || *ex > c.xmax || *ex < c.xmin);
}

// Width over height of the screen in pixels (ScreenInfo holds counts, 640 x 480).
double ScreenAspect() {
  if (ScreenInfo.maxY <= 0 || ScreenInfo.maxX <= 0) return 4.0 / 3.0;
  return static_cast<double>(ScreenInfo.maxX) / ScreenInfo.maxY;
}

}  // namespace

double CameraAspectRatio() {
  return (std::isfinite(AspectRatio) && AspectRatio > 0) ? AspectRatio : 1.3333333;
}

int PixelOf(double v) {
  if (std::isnan(v)) return 0;
  if (v > 1073741824.0) return 1073741824;
  if (v < -1073741824.0) return -1073741824;
  return static_cast<int>(v);
}

// ---- projection --------------------------------------------------------------------------

namespace {

// Where p falls on the screen in the parallel views and the screen view; every scene line
// passes here, so it is worked out in registers.
__attribute__((always_inline)) inline void ScreenOf(const Viewport* v, const Vector3* p,
                                                    double* sx, double* sy) {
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
__attribute__((always_inline)) inline int LinePixel(double v) {
  return v >= -1073741824.0 && v <= 1073741824.0 ? static_cast<int>(v) : PixelOf(v);
}

}  // namespace

namespace {

// Where a world point falls in a viewport: its screen position (x, y) in the parallel views and
// the screen view, its camera-space point in the camera view.
struct ViewPoint {
  double x, y, z;
};

__attribute__((always_inline)) inline void Project(const Viewport* v, const Vector3* p, ViewPoint* q) {
  if (v->viewType == kViewCamera) {
    const CameraFrameRecord& f = CameraFrame;
    q->x = (VectorDot(f.right, *p) + f.offsetRight) * v->fovFactor;
    q->y = (VectorDot(f.camUp, *p) + f.offsetUp) * v->fovFactor;
    q->z = VectorDot(f.forward, *p) + f.offsetForward;
  } else {
    ScreenOf(v, p, &q->x, &q->y);
  }
}

}  // namespace

void WorldToScreen(Viewport* v, const Vector3* p) {
  ViewPoint q;
  Project(v, p, &q);
  if (v->viewType == kViewCamera) {
    v->camPoint = Vector3(q.x, q.y, q.z);
    v->screenX = v->centerX;
    v->screenY = v->centerY;
    return;
  }
  v->screenX = q.x;
  v->screenY = q.y;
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

namespace {

// MoveTo3D and LineTo3D of the world point p that projects to q: the one body of every scene
// line, whether its points were projected one at a time or a path's at once.
__attribute__((always_inline)) inline void MoveToView(Viewport* v, const ViewPoint& q,
                                                      const Vector3* p) {
  LastLineEnd = *p;
  if (v->viewType == kViewCamera) {
    v->camPoint = Vector3(q.x, q.y, q.z);
    v->screenX = v->penX = v->centerX;
    v->screenY = v->penY = v->centerY;
    return;
  }
  v->screenX = v->penX = q.x;
  v->screenY = v->penY = q.y;
}

__attribute__((always_inline)) inline int LineToView(Viewport* v, const ViewPoint& q,
                                                     const Vector3* p) {
  int r = 0;
  LastLineStart = LastLineEnd;
  LastLineEnd = *p;
  double px, py;  // the pen end of the line
  double ex, ey;  // the other end
  if (v->viewType == kViewCamera) {
    Vector3 a = v->camPoint;
    const Vector3 unclipped(q.x, q.y, q.z);
    v->camPoint = unclipped;
    v->screenX = v->centerX;
    v->screenY = v->centerY;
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
    ex = q.x;
    ey = q.y;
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
          py <= c.ymax && ey >= c.ymin && ey <= c.ymax))
      visible = CutToRect(c, &px, &py, &ex, &ey);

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

}  // namespace

void MoveTo3D(Viewport* v, const Vector3* p) {
  ViewPoint q;
  Project(v, p, &q);
  MoveToView(v, q, p);
}

int LineTo3D(Viewport* v, const Vector3* p) {
  ViewPoint q;
  Project(v, p, &q);
  return LineToView(v, q, p);
}

namespace {

// A path's point in a parallel view: its screen position, where it lies against the clipping
// rectangle (kBeyond* bits, kNotFinite when a coordinate is not finite) and, for a point
// inside, its pixel.
enum : unsigned { kBeyondLeft = 1, kBeyondRight = 2, kBeyondTop = 4, kBeyondBottom = 8, kNotFinite = 16 };
struct PathPoint {
  double x, y;
  int px, py;
  unsigned where;
};

typedef double Pair __attribute__((vector_size(16)));

// ScreenOf in a parallel view that is not turned, both screen coordinates at once: y as
// centerY plus the dot product with the negated row times the scale, which is centerY minus
// the product times the scale to the last bit (negation is exact, and so is every product and
// sum of negated terms).
struct PairProjection {
  static bool Serves(const Viewport* v) { return v->viewType != kViewScreen && !v->world; }
  explicit PairProjection(const Viewport* v)
      : rx{v->axisRow1.x, -v->axisRow2.x},
        ry{v->axisRow1.y, -v->axisRow2.y},
        rz{v->axisRow1.z, -v->axisRow2.z},
        scale{v->scale, v->scale},
        centre{v->centerX, v->centerY},
        cx(v->center.x),
        cy(v->center.y),
        cz(v->center.z) {}
  Pair At(const Vector3& p) const {
    const double qx = p.x - cx, qy = p.y - cy, qz = p.z - cz;
    return ((Pair{qx, qx} * rx + Pair{qy, qy} * ry) + Pair{qz, qz} * rz) * scale + centre;
  }
  Pair rx, ry, rz, scale, centre;
  double cx, cy, cz;
};

// Where a path's point lies against the rectangle; a point inside (where NaN never is) also
// takes its pixel, the plain truncation of its position.
__attribute__((always_inline)) inline unsigned Place(const ClipRect& c, PathPoint& q) {
  if (q.x >= c.xmin && q.x <= c.xmax && q.y >= c.ymin && q.y <= c.ymax) {
    q.px = static_cast<int>(q.x);
    q.py = static_cast<int>(q.y);
    return 0;
  }
  if (!Finite(q.x) || !Finite(q.y)) return kNotFinite;
  return (q.x < c.xmin ? kBeyondLeft : 0u) | (q.x > c.xmax ? kBeyondRight : 0u) |
         (q.y < c.ymin ? kBeyondTop : 0u) | (q.y > c.ymax ? kBeyondBottom : 0u);
}

// Where the points of a path that draws something lie together: some inside and some not, or
// every one inside.
enum PathPlace { kPathMixed, kPathInside };

// The steps of a plain pen path over its placed points; 1 when the break poll ends it. Every
// step leaves the pen, and LastLineEnd, at its point (*pen); a line also leaves LastLineStart
// at its pen end (*from) and LastLineScreen on its two ends (*from, *to); -1 while no line was
// taken.
template <PathPlace place>
int TakePlainSteps(const ClipRect& c, const PenStep* steps, int nSteps, const PathPoint* at,
                   int* penOut, int* fromOut, int* toOut) {
  int r = 0;
  int pen = steps[0].index;
  int from = -1, to = -1;
  int drawnTo = -1;  // the point the screen's own pen stands at after an uncut line
  // The uncut lines of a chain wait here and go to the screen in one call: before a move of
  // the screen's pen, before a cut line, before a poll that looks, and at the end.
  constexpr int kChainRoom = 64;
  int chain[2 * kChainRoom];
  int waiting = 0;
  const auto send = [&chain, &waiting] {
    if (waiting) X11_LinesTo(chain, waiting);
    waiting = 0;
  };
  for (int k = 1; k < nSteps; ++k) {
    const int i = steps[k].index;
    if (!steps[k].line) {
      pen = i;
      continue;
    }
    from = pen;
    to = pen = i;
    const PathPoint& a = at[from];
    const PathPoint& b = at[i];
    if (place == kPathInside || !(a.where | b.where)) {
      if (drawnTo != from) {
        send();
        X11_MoveTo(a.px, a.py);
      }
      chain[2 * waiting] = b.px;
      chain[2 * waiting + 1] = b.py;
      if (++waiting == kChainRoom) send();
      drawnTo = i;
    } else {
      if (((a.where | b.where) & kNotFinite) || (a.where & b.where)) continue;
      double px = a.x, py = a.y, ex = b.x, ey = b.y;
      if (CutToRect(c, &px, &py, &ex, &ey)) {
        send();
        X11_MoveTo(LinePixel(px), LinePixel(py));
        X11_LineTo(LinePixel(ex), LinePixel(ey));
        drawnTo = -1;
      }
    }
    if (PollUserBreakLooks()) send();
    if (PollUserBreak()) {
      r = 1;
      break;
    }
  }
  send();
  *penOut = pen;
  *fromOut = from;
  *toOut = to;
  return r;
}

// TakePlainSteps of a path that draws nothing: every step leaves the pen at its point, so the
// last step leaves the pen and the last line runs from the step before it.
int PassBeyond(const PenStep* steps, int nSteps, int* penOut, int* fromOut, int* toOut) {
  *penOut = steps[nSteps - 1].index;
  *fromOut = *toOut = -1;
  for (int k = nSteps - 1; k >= 1; --k)
    if (steps[k].line) {
      *fromOut = steps[k - 1].index;
      *toOut = steps[k].index;
      break;
    }
  return 0;
}

// PenPath3D in a parallel view drawing normally, the path starting with a move: each point is
// projected, placed against the rectangle and turned into pixels once, and the line state
// (the pen, LastLine*) is written once at the end, as the last step taken leaves it.
int PlainPenPath(Viewport* v, const Vector3* points, int nPoints, const PenStep* steps,
                 int nSteps, PathPoint* __restrict at) {
  const ClipRect c = v->clipRect;
  // The points are stored where no viewport value lies: those stay in registers.
  const Viewport* __restrict view = v;
  unsigned any = 0, every = ~0u;
  if (PairProjection::Serves(view)) {
    const PairProjection project(view);
    for (int i = 0; i < nPoints; ++i) {
      PathPoint& q = at[i];
      const Pair s = project.At(points[i]);
      q.x = s[0];
      q.y = s[1];
      q.where = Place(c, q);
      any |= q.where;
      every &= q.where;
    }
  } else {
    for (int i = 0; i < nPoints; ++i) {
      PathPoint& q = at[i];
      ScreenOf(view, &points[i], &q.x, &q.y);
      q.where = Place(c, q);
      any |= q.where;
      every &= q.where;
    }
  }
  int pen, from, to;
  const int r = !any ? TakePlainSteps<kPathInside>(c, steps, nSteps, at, &pen, &from, &to)
                : (every & ~kNotFinite) ? PassBeyond(steps, nSteps, &pen, &from, &to)
                                        : TakePlainSteps<kPathMixed>(c, steps, nSteps, at, &pen, &from, &to);
  if (from >= 0) {
    LastLineStart = points[from];
    LastLineScreen = {at[from].x, at[from].y, at[to].x, at[to].y};
  }
  LastLineEnd = points[pen];
  v->screenX = v->penX = at[pen].x;
  v->screenY = v->penY = at[pen].y;
  return r;
}

}  // namespace

namespace {

// A parallel view drawing normally: where a pen path that starts with a move goes the plain way.
bool DrawsPlainly(const Viewport* v) {
  return v->viewType != kViewCamera && !v->extentsMode && v->drawMode == kDrawNormal &&
         !InterruptibleRedraw;
}


}  // namespace

int HullOutOfSight(Viewport* v, const Vector3* points, int nPoints, double slack) {
  if (!DrawsPlainly(v) || nPoints <= 0 || !(slack >= 0)) return 0;
  const ClipRect& c = v->clipRect;
  // Room for what placing and projecting can round, many times over: slack and the view's
  // own centre turned into pixels, and a share of the pixel values themselves.
  const double room =
      2 + 4 * std::fabs(v->scale) * (slack + 1e-9 * VectorLargest(v->center)) +
      1e-9 * (std::fabs(v->centerX) + std::fabs(v->centerY) + std::fabs(c.xmin) + std::fabs(c.xmax) +
              std::fabs(c.ymin) + std::fabs(c.ymax));
  if (!Finite(room)) return 0;
  const double left = c.xmin - room, right = c.xmax + room, top = c.ymin - room,
               bottom = c.ymax + room;
  unsigned every = kBeyondLeft | kBeyondRight | kBeyondTop | kBeyondBottom;
  const bool pair = PairProjection::Serves(v);
  const PairProjection project(v);
  for (int i = 0; i < nPoints && every; ++i) {
    double x, y;
    if (pair) {
      const Pair s = project.At(points[i]);
      x = s[0];
      y = s[1];
    } else {
      ScreenOf(v, &points[i], &x, &y);
    }
    if (!Finite(x) || !Finite(y)) return 0;
    every &= (x < left ? kBeyondLeft : 0u) | (x > right ? kBeyondRight : 0u) |
             (y < top ? kBeyondTop : 0u) | (y > bottom ? kBeyondBottom : 0u);
  }
  return every != 0;
}

int PenPath3D(Viewport* v, const Vector3* points, int nPoints, const PenStep* steps, int nSteps) {
  // Room for two rows of the finest primitive grid; a longer path goes point by point.
  constexpr int kRoom = 2048;
  static union {
    ViewPoint view[kRoom];
    PathPoint plain[kRoom];
  } projected;
  if (nSteps <= 0) return 0;
  if (nPoints > kRoom) {
    for (int k = 0; k < nSteps; ++k) {
      const Vector3* p = &points[steps[k].index];
      if (!steps[k].line)
        MoveTo3D(v, p);
      else if (LineTo3D(v, p))
        return 1;
    }
    return 0;
  }
  if (DrawsPlainly(v) && !steps[0].line)
    return PlainPenPath(v, points, nPoints, steps, nSteps, projected.plain);
  ViewPoint* view = projected.view;
  for (int i = 0; i < nPoints; ++i) Project(v, &points[i], &view[i]);
  for (int k = 0; k < nSteps; ++k) {
    const int i = steps[k].index;
    if (!steps[k].line)
      MoveToView(v, view[i], &points[i]);
    else if (LineToView(v, view[i], &points[i]))
      return 1;
  }
  return 0;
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
