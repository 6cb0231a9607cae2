// The viewport's own picture: frame, grid, axes, origin cross, camera symbol and label.
#include "ui/viewport_draw.h"

#include <cfloat>
#include <cmath>

#include "platform/x11.h"
#include "ui/config.h"
#include "ui/viewport.h"

// Paints a viewport's backdrop in one fixed sequence run by DrawViewport, each step testing the
// viewport's own flags first. World-space shapes take their size from the view's area, so they
// keep their proportion to the view, and go out through MoveTo3D and LineTo3D, which clip them.
// Grid dots are set pixel by pixel with a clip test of their own. DrawGrid must store the grid
// offsets before DrawGridPoint reads them.
double GridOriginX = 0, GridOriginY = 0;
double GridOffsetX = 0, GridOffsetY = 0;

namespace {

// The axis length is held in single precision; a view size beyond float range keeps double.
double AxisUnit(double area) {
  const double s = area / 4;
  // Converting a double beyond float range is undefined, so the test comes first; NaN fails it and
  // is returned as it is.
  return s < FLT_MAX ? static_cast<double>(static_cast<float>(s)) : s;
}

void Move(Viewport* v, double s, double x, double y, double z) {
  const Vector3 p(x * s, y * s, z * s);
  MoveTo3D(v, &p);
}

// Draws from wherever the last Move or Line left the pen. LineTo3D's result is dropped, so a user
// break seen there does not cut these shapes short.
void Line(Viewport* v, double s, double x, double y, double z) {
  const Vector3 p(x * s, y * s, z * s);
  LineTo3D(v, &p);
}

// A closed triangle: first, tip, second, first.
void Arrow(Viewport* v, double s, const double (*t)[3]) {
  Move(v, s, t[0][0], t[0][1], t[0][2]);
  Line(v, s, t[1][0], t[1][1], t[1][2]);
  Line(v, s, t[2][0], t[2][1], t[2][2]);
  Line(v, s, t[0][0], t[0][1], t[0][2]);
}

}  // namespace

const char* ViewLabelText(int viewType, int world) {
  static const char* const plain[] = {"TOP", "BOTTOM", "RIGHT", "LEFT", "FRONT", "BACK"};
  static const char* const turned[] = {"WORLD [TOP]",  "WORLD [BOTTOM]", "WORLD [RIGHT]",
                                       "WORLD [LEFT]", "WORLD [FRONT]",  "WORLD [BACK]"};
  // The tables are indexed by viewType - 1, so their order must match the view constants from
  // kViewTop to kViewBack.
  if (viewType >= kViewTop && viewType <= kViewBack)
    return world ? turned[viewType - 1] : plain[viewType - 1];
  if (viewType == kViewCamera) return "3D";
  return "";
}

int DrawViewport(Viewport* v) {
  if (!v->active) return 0;
  // The background goes first, since it would cover whatever was drawn before it.
  DrawViewportFrame(v);
  DrawGrid(v);
  DrawAxes(v);
  DrawCenterMark(v);
  DrawCameraCone(v);
  DrawViewLabel(v);
  return 1;
}

int DrawViewportFrame(Viewport* v) {
  if (!v->active) return 0;
  X11_SetColor(ColourScheme.view_bkcolor);
  X11_Rectangle(3, PixelOf(v->clipRect.xmin), PixelOf(v->clipRect.ymin), PixelOf(v->clipRect.xmax),
                PixelOf(v->clipRect.ymax));
  return 1;
}

void DrawGrid(Viewport* v) {
  // Set ahead of the early return, so the later elements get copy mode even when no grid is drawn.
  X11_SetWriteMode(kWriteCopy);
  // In the camera view WorldToScreen puts every point at the view's centre, so dots would pile up
  // there.
  if (v->viewType == kViewCamera || !v->showGrid || v->extentsMode) return;
  X11_SetColor(ColourScheme.view_grid);
  const double gx = v->grid[0], gy = v->grid[1];
  GridOriginX = VectorDot(v->center, v->axisRow1);
  GridOriginY = VectorDot(v->center, v->axisRow2);
  // The offset is how far the centre lies past a grid line: centre 23 with spacing 10 gives 3, so
  // index 0 lands on 20 and index 1 on 30.
  GridOffsetX = std::fmod(GridOriginX, gx);
  GridOffsetY = std::fmod(GridOriginY, gy);
  const double w = v->areaX + gx;
  const double h = v->area + gy;
  // Too dense (or not a number): no grid. Positions are index times spacing, so the count of
  // dots does not depend on rounding in a running sum.
  if (!(w / gx <= 18) || !(h / gy <= 18)) return;
  // Four quadrants around the centre; those starting at 1 skip the row or column a neighbour
  // already covers, so no dot is drawn twice.
  for (int i = 0; i * gx <= w; ++i)
    for (int j = 0; j * gy <= h; ++j) DrawGridPoint(v, i * gx, j * gy);
  for (int i = 0; i * gx <= w; ++i)
    for (int j = 1; - j * gy >= -h; ++j) DrawGridPoint(v, i * gx, -j * gy);
  for (int i = 1; - i * gx >= -w; ++i)
    for (int j = 0; - j * gy >= -h; ++j) DrawGridPoint(v, -i * gx, -j * gy);
  for (int i = 1; - i * gx >= -w; ++i)
    for (int j = 1; j * gy <= h; ++j) DrawGridPoint(v, -i * gx, j * gy);
}

void DrawGridPoint(Viewport* v, double a, double b) {
  const Vector3 p = v->axisRow1 * (a - GridOffsetX) + v->axisRow2 * (b - GridOffsetY) + v->center;
  WorldToScreen(v, &p);
  const ClipRect& c = v->clipRect;
  // X11_SetPixel does not pass through the line clipper, hence this test; NaN positions fail it
  // too.
  if (v->screenX >= c.xmin && v->screenX <= c.xmax && v->screenY >= c.ymin && v->screenY <= c.ymax)
    X11_SetPixel(PixelOf(v->screenX), PixelOf(v->screenY));
}

void DrawAxes(Viewport* v) {
  // In extents mode LineTo3D widens the measured extents instead of drawing, so the axes would
  // count as part of the scene.
  if (!v->showAxis || v->extentsMode) return;
  const double s = AxisUnit(v->area);
  X11_SetColor(ColourScheme.view_xaxis);
  Move(v, s, 1, 0, 0);
  Line(v, s, 0, 0, 0);
  X11_SetColor(ColourScheme.view_yaxis);
  // Starts at the origin, where the X line left the pen.
  Line(v, s, 0, 1, 0);
  Move(v, s, 0, 0, 0);
  X11_SetColor(ColourScheme.view_zaxis);
  Line(v, s, 0, 0, 1);

  // Heads in units of the axis length: with area 100 the tip is at 25, the base at 20 and the half
  // width 3. Each axis has two in perpendicular planes, so one still shows when the other is edge
  // on.
  static const double x1[3][3] = {{0.8, 0.12, 0}, {1, 0, 0}, {0.8, -0.12, 0}};
  static const double x2[3][3] = {{0.8, 0, 0.12}, {1, 0, 0}, {0.8, 0, -0.12}};
  static const double y1[3][3] = {{0.12, 0.8, 0}, {0, 1, 0}, {-0.12, 0.8, 0}};
  static const double y2[3][3] = {{0, 0.8, 0.12}, {0, 1, 0}, {0, 0.8, -0.12}};
  static const double z1[3][3] = {{0.12, 0, 0.8}, {0, 0, 1}, {-0.12, 0, 0.8}};
  static const double z2[3][3] = {{0, 0.12, 0.8}, {0, 0, 1}, {0, -0.12, 0.8}};
  X11_SetColor(ColourScheme.view_xaxis);
  Arrow(v, s, x1);
  Arrow(v, s, x2);
  X11_SetColor(ColourScheme.view_yaxis);
  Arrow(v, s, y1);
  Arrow(v, s, y2);
  X11_SetColor(ColourScheme.view_zaxis);
  Arrow(v, s, z1);
  Arrow(v, s, z2);
}

void DrawCenterMark(Viewport* v) {
  if (!v->showCenter || v->viewType == kViewCamera || v->extentsMode) return;
  const double s = v->area / 19;
  X11_SetColor(ColourScheme.view_center);
  Move(v, s, -1, 0, 0);
  Line(v, s, 1, 0, 0);
  Move(v, s, 0, -1, 0);
  Line(v, s, 0, 1, 0);
  Move(v, s, 0, 0, -1);
  Line(v, s, 0, 0, 1);
}

void DrawCameraCone(Viewport* v) {
  if (!v->showCamera || !v->cameraSet || v->viewType == kViewCamera) return;
  X11_SetColor(ColourScheme.view_camera);
  const Vector3 d = v->target - v->camera;
  const double a1 = std::atan2(d.y, d.x);
  const double r = std::sqrt(d.x * d.x + d.y * d.y);
  // Heading a1 and elevation a2 of the line of sight. Looking straight up or down makes r zero,
  // where atan2 still gives a defined angle.
  const double a2 = std::atan2(d.z, r);
  const double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
  const double l = v->area / 4;
  const double half = DegToRad(v->fov / 2);
  const double u = l * std::cos(half);
  const double w = l * std::tan(half);
  MoveTo3D(v, &v->camera);
  LineTo3D(v, &v->target);
  Vector3 previous;
  // Corners sit a quarter turn apart; k = 4 comes back to the first one and closes the base
  // outline.
  for (int k = 0; k <= 4; ++k) {
    const double angle = k * kPi / 2;
    const double q = std::cos(angle) * w * AspectRatio;
    const double e = w * std::sin(angle);
    const double t = u * c2 - e * s2;
    // The offset (u, q, e) is tilted by a2, then turned about Z by a1, and moved to the camera.
    const Vector3 corner = Vector3(t * c1 - q * s1, q * c1 + t * s1, e * c2 + u * s2) + v->camera;
    MoveTo3D(v, &v->camera);
    LineTo3D(v, &corner);
    if (k > 0) LineTo3D(v, &previous);
    previous = corner;
  }
}

void DrawViewLabel(Viewport* v) {
  if (!v->showLabel) return;
  const char* text = ViewLabelText(v->viewType, v->world);
  // Views without a label leave before the colour is touched.
  if (!*text) return;
  X11_SetColor(ColourScheme.view_text);
  X11_MoveTo(PixelOf(v->clipRect.xmin) + 5, PixelOf(v->clipRect.ymin) + 5);
  X11_OutText(text);
}

void ResetViewportDrawState() {
  GridOriginX = GridOriginY = 0;
  GridOffsetX = GridOffsetY = 0;
}
