// The viewport record, its setters and accessors, the camera, the preview poll and the pick
// test. The projection and the line code are in viewport_projection.cpp.
#include "ui/viewport.h"

#include <cfloat>
#include <cmath>

#include "model/hooks.h"
#include "model/layer.h"
#include "model/transform.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/crosshair.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/view_commands.h"
#include "ui/viewport_internal.h"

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

// Asks the next PollBreak outside an interruptible redraw to start counting lines from zero.
int PreviewRestart = 0;
int PreviewLineCount = 0;
// Lines drawn so far by the preview; the pass with CursorDrawPass 0 stops when PreviewLineCount
// reaches it.
int PreviewLineTotal = 0;
int PollTick = 0;

namespace {

constexpr double kMinViewSize = 1e-14;
constexpr double kMaxViewSize = 1e300;
constexpr double kMinFov = 1e-5;
constexpr double kMaxFov = 179.9;

// NaN keeps the old spacing, zero and negative values (minus infinity too) become 1e-6, and plus
// infinity becomes kMaxViewSize, so a stored spacing is positive and finite.
void SetSpacing(double* slot, double s) {
  if (std::isnan(s)) return;
  if (s <= 0) s = 1e-6;
  if (!Finite(s)) s = kMaxViewSize;
  *slot = s;
}

// SNAP flags put aside by HookSnapSuspended: WorkView first, then slots 1 to 4.
int SavedSnap[5];

}  // namespace

// Model hooks: every scene line goes to WorkView.
void HookMoveTo(const Vector3* p) {
  MoveTo3D(&WorkView, p);
}
int HookLineTo(const Vector3* p) {
  return LineTo3D(&WorkView, p);
}
int HookPenPath(const Vector3* points, int nPoints, const PenStep* steps, int nSteps) {
  return PenPath3D(&WorkView, points, nPoints, steps, nSteps);
}
int HookHullOutOfSight(const Vector3* points, int nPoints, double slack) {
  return HullOutOfSight(&WorkView, points, nPoints, slack);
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
// Calls must come in pairs, on and then off: there is one level of storage, so a second on would
// save the zeros set by the first. WorkView is handled apart from its slot because the two are
// separate copies.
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

Viewport::Viewport() {
  // The member initialisers have run, but halfHeight is still 0, so the scale becomes 0 and stays
  // so until SetViewportRect gives the view a height.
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
  // The corners may come in any order.
  r.xmin = MinInt(x1, x2);
  r.xmax = MaxInt(x1, x2);
  r.ymin = MinInt(y1, y2);
  r.ymax = MaxInt(y1, y2);
  if (r.xmin < 0) r.xmin = 0;
  if (r.ymin < 0) r.ymin = 0;
  if (r.xmax > ScreenInfo.maxX) r.xmax = ScreenInfo.maxX;
  if (r.ymax > ScreenInfo.maxY) r.ymax = ScreenInfo.maxY;
  // A rectangle wholly off the left or top edge collapses instead of turning inside out: x from
  // -50 to -10 becomes 0 to 0.
  if (r.xmax < r.xmin) r.xmax = r.xmin;
  if (r.ymax < r.ymin) r.ymax = r.ymin;
  // Halves are rounded down: x from 10 to 21 gives halfWidth 5 and centerX 15.
  v->halfHeight = static_cast<int>((r.ymax - r.ymin) / 2);
  v->halfWidth = static_cast<int>((r.xmax - r.xmin) / 2);
  v->centerX = v->halfWidth + r.xmin;
  v->centerY = v->halfHeight + r.ymin;
  // The scale and areaX depend on the half sizes just set, so the unchanged view size is applied
  // again.
  SetViewSize(v, v->area);
  v->active = 1;
  return 1;
}

void SetViewType(Viewport* v, int type) {
  // Each set lists the world directions of screen right, screen up and towards the viewer. In all
  // six the first crossed with the second is minus the third; a set that broke this would show a
  // mirrored view.
  static const Vector3 rows[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // TOP
      {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // BOTTOM
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},    // RIGHT
      {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},  // LEFT
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},   // FRONT
      {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // BACK
  };
  // Other types leave the rows as they are, so the axes of the last parallel view remain behind
  // the camera view.
  if (type >= 1 && type <= 6) {
    v->axisRow1 = rows[type - 1][0];
    v->axisRow2 = rows[type - 1][1];
    v->axisRow3 = rows[type - 1][2];
  }
  v->viewType = type;
}

void SetViewSize(Viewport* v, double size) {
  // NaN would pass both limit tests below, so it is caught first and falls back to the present
  // size, or to 10 if that is unusable. Infinities and values of zero or less end at the limits.
  if (std::isnan(size)) size = Finite(v->area) && v->area > 0 ? v->area : 10.0;
  if (size < kMinViewSize) size = kMinViewSize;
  if (size > kMaxViewSize) size = kMaxViewSize;
  v->area = size;
  if (v->halfHeight > 0) {
    // With halfWidth 150, halfHeight 100 and size 10, areaX is 15 units and the scale 10 pixels
    // per unit.
    v->areaX = (2.0 * v->halfWidth) / (2.0 * v->halfHeight) * size;
    v->scale = v->halfHeight / size;
  } else {
    // No rectangle yet: nothing is drawn, and nothing may divide by the zero height.
    v->areaX = size;
    v->scale = 0;
  }
}

// The cosine and sine are stored with the angle so that projecting a point need not work them out;
// set the angle through here to keep the three in step. A non-finite angle changes nothing.
void SetHeading(Viewport* v, double degrees) {
  const double a = NormalizeAngle(degrees);
  if (!Finite(a)) return;
  v->heading = a;
  v->cosHeading = std::cos(DegToRad(a));
  v->sinHeading = std::sin(DegToRad(a));
}

// Keeps pitch, cosPitch and sinPitch in step, as SetHeading does for the heading.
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
  // A non-finite point leaves the old camera, the shared frame and cameraSet untouched.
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
  // The length of the cross product is the two lengths times the sine of the angle between them.
  // Dividing out the lengths this way makes the test depend on direction alone, not on how far the
  // target is.
  if (VectorLength(r) <= 1e-12 * VectorLength(up) * VectorLength(d)) {
    // Looking along the up vector: the ray tracer keeps its own right vector (+x, which is
    // -x in this frame's convention); do the same so the view shows what the render shows.
    r = Vector3(-1, 0, 0);
    Vector3 u;
    VectorCross(&u, f.forward, r);
    // Looking along x itself, the substitute right vector would be parallel to the view too, so z
    // is used instead.
    if (VectorLength(u) < 1e-12) r = Vector3(0, 0, -1);
  }
  VectorDivide(&f.right, r, VectorLength(r));
  // Rebuilt from the two vectors already settled, so the frame is square even when v->up is not at
  // right angles to the view.
  Vector3 u;
  VectorCross(&u, f.forward, f.right);
  VectorDivide(&f.camUp, u, VectorLength(u));
  // Each offset is minus the camera's position along that axis, so the camera itself comes out at
  // (0, 0, 0) in camera space.
  f.offsetRight = -VectorDot(f.right, v->camera);
  f.offsetUp = -VectorDot(f.camUp, v->camera);
  f.offsetForward = -VectorDot(f.forward, v->camera);
  v->cameraSet = 1;
  // Informational angles: heading about the vertical from +z, pitch above the horizontal.
  SetCameraHeading(v, kDegreesPerRadian * std::atan2(d.x, d.z));
  // Measured against the horizontal distance, so looking straight up needs no special case: d =
  // (0, 1, 1) gives 45 degrees and d = (0, 1, 0) gives 90.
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
  // 90 degrees gives 1 and 60 gives about 1.732: the narrower the angle, the larger the image.
  v->fovFactor = 1.0 / std::tan(DegToRad(a) / 2.0);
}

// Stores the angle without turning CameraFrame, which SetCamera builds from points; the next
// SetCamera overwrites the angle. Pitch and roll below work the same way.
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
// Moves the centre of the view without saving a zoom record or redrawing; a non-finite point is
// ignored.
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
  // A result of 1 asks for the drawing to stop. Outside an interruptible redraw this keeps the two
  // passes of a dragged preview equally long; within one it watches for the user letting go.
  int x, y, buttons;
  if (!InterruptibleRedraw) {
    // The restart is taken before the shape test: a CIRCLE band sets it too, and a flag left
    // over from it would make the next drag's first pass count one line short.
    if (PreviewRestart) {
      // This call returns without counting its own line.
      PreviewLineCount = 0;
      PreviewRestart = 0;
      return 0;
    }
    if (RubberBandShape != kBandDrag) return 0;
    // A drawing pass cut short by the mouse after 7 lines leaves the total at 7 and the count at
    // 0. The pass with CursorDrawPass 0 then returns 1 on its 7th call, so it covers the same 7
    // lines, and clears both.
    PreviewLineCount += 1;
    if (CursorDrawPass == 0) {
      if (PreviewLineTotal != PreviewLineCount) return 0;
      PreviewLineTotal = PreviewLineCount = 0;
      return 1;
    }
    PreviewLineTotal += 1;
    // The mouse is read on every fifth call, since asking for it at each line would slow the
    // drawing.
    if (PollTick == 4) {
      PollTick = 0;
      X11_GetMouse(&x, &y, &buttons);
      // The preview is out of date once the mouse has moved or a button is down. The count goes
      // back to 0 for the next pass, but the total is kept for it.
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
    // Here the button test is the other way round: the redraw goes on while a button is held and
    // the mouse rests, and stops on release or movement.
    return (x != MouseX || y != MouseY || buttons == 0) ? 1 : 0;
  }
  PollTick += 1;
  return 0;
}

// Expects WorkView in pick mode with its pick box set, as ObjectUnderCursor does; in normal mode
// the same calls would draw. The transform is set first because the entities are placed by it. The
// layer's own objects are tried before its instances, and the first hit ends the search.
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
  // The box is inclusive and 7 pixels on a side: a cursor at x 100 covers 97 to 103.
  WorkView.pickBox[0] = cx - 3;
  WorkView.pickBox[1] = cy - 3;
  WorkView.pickBox[2] = cx + 3;
  WorkView.pickBox[3] = cy + 3;
  // The walk starts at the top level, so a depth left from earlier work must not count towards the
  // instance limit.
  InstanceNesting = 0;
  for (Layer* l = FirstLayer; l; l = l->next) {
    if (HitTestLayer(l)) {
      // Both ways out set normal mode, or the next redraw would test lines against the box instead
      // of drawing them. The mode in force before the call is not kept.
      WorkView.drawMode = kDrawNormal;
      return 1;
    }
  }
  WorkView.drawMode = kDrawNormal;
  return 0;
}

void ResetViewportState() {
  // Fresh records are inactive, so RedrawViewport does nothing until SetViewportRect has been
  // called. The zoom stacks are separate and are emptied by ResetViewCommandsState.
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
