// The icons: simple wire sketches in an oblique view, white lines on black, the curve a
// construction starts from in yellow, axes in red.
#include "icons.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kBack = 0;
constexpr int kLine = 15;
constexpr int kCurve = 14;
constexpr int kAxis = 12;
constexpr double kPi = 3.141592653589793;

// The buffer that Plot writes to, shared by all the drawing functions here. Clear sets it, so a
// drawing function has to call Clear before its first line; until then the pointer is null.
// Because it is one global, two icons cannot be drawn at the same time from different threads.
int* Canvas = nullptr;

void Plot(int x, int y, int c) {
  // Clipping is done pixel by pixel, so a shape may run past the edge. Without the x test, a
  // negative x would land at the end of the row above instead of vanishing.
  if (x < 0 || y < 0 || x >= kIconWidth || y >= kIconHeight) return;
  Canvas[y * kIconWidth + x] = c;
}

// Bresenham's line for all directions, both ends included; equal ends give a single pixel. dy is
// kept negative so that one error term serves both axes. From (0,0) to (3,1), err starts at 3 - 1
// = 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
void Line(int x0, int y0, int x1, int y1, int c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Taken once before either update, so that both tests judge the same error; when both hold,
    // the step is diagonal.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Oblique view of a point: x right, y up, z into the picture (up and to the right).
struct P {
  double x, y, z;
};

// Depth shifts a point right by 0.45 and up by 0.3 of z, with the origin at pixel (57, 40). The
// point (-34, -20, -20) gives x = 57 - 34 - 9 = 14 and y = 40 + 20 + 6 = 66; y and z are
// subtracted in Sy because pixel rows count downwards.
int Sx(const P& p) {
  return static_cast<int>(std::lround(57 + p.x + 0.45 * p.z));
}
int Sy(const P& p) {
  return static_cast<int>(std::lround(40 - p.y - 0.3 * p.z));
}

void Line3(const P& a, const P& b, int c) {
  Line(Sx(a), Sy(a), Sx(b), Sy(b), c);
}

void Poly3(const P* pts, int n, bool closed, int c) {
  for (int i = 0; i + 1 < n; ++i) Line3(pts[i], pts[i + 1], c);
  // With two points the closing line would only retrace the first one.
  if (closed && n > 2) Line3(pts[n - 1], pts[0], c);
}

// An ellipse in the plane y = height around (cx, cz) with radii rx (along x) and rz (along z).
void Ring(double cx, double height, double cz, double rx, double rz, int c, int steps = 32) {
  // The ring is a chain of steps chords; each starts at the angle where the last one ended, and
  // the final one returns to the start at 2 pi.
  for (int k = 0; k < steps; ++k) {
    double a0 = 2 * kPi * k / steps, a1 = 2 * kPi * (k + 1) / steps;
    Line3(P{cx + rx * std::cos(a0), height, cz + rz * std::sin(a0)},
          P{cx + rx * std::cos(a1), height, cz + rz * std::sin(a1)}, c);
  }
}

void Clear(int* px) {
  Canvas = px;
  for (int i = 0; i < kIconWidth * kIconHeight; ++i) px[i] = kBack;
}

// ---- constructions ----

P CoonsPoint(double u, double v) {
  double x = -36 + 64 * u, z = -30 + 60 * v;
  // The sine is 0 at u = 0 and 1 and the cosine is 0 at v = 0 and 1, so the four edges stay
  // straight while the middle bulges: y is -8 to -2 along the edges and -8 + 14 + 3 = 9 at u = v =
  // 0.5.
  double y = -8 + 14 * std::sin(kPi * u) * std::cos(kPi * (v - 0.5)) + 6 * v;
  return P{x, y, z};
}

void DrawCoons(int* px) {
  Clear(px);
  for (int i = 0; i <= 4; ++i) {
    for (int k = 0; k < 16; ++k) {
      // t fixes one parameter while a to b runs along the other, so each i gives one line in both
      // directions; i = 0 and 4 are the patch's edges.
      double a = k / 16.0, b = (k + 1) / 16.0, t = i / 4.0;
      int c = (i == 0 || i == 4) ? kCurve : kLine;
      Line3(CoonsPoint(a, t), CoonsPoint(b, t), c);
      Line3(CoonsPoint(t, a), CoonsPoint(t, b), c);
    }
  }
}

void DrawRuledSurface(int* px) {
  Clear(px);
  P front[13], back[13];
  for (int i = 0; i <= 12; ++i) {
    double t = i / 12.0;
    front[i] = P{-40 + 70 * t, -14 + 10 * std::sin(2 * kPi * t), -24};
    back[i] = P{-40 + 70 * t, 8 + 6 * std::cos(2 * kPi * t), 24};
  }
  Poly3(front, 13, false, kCurve);
  Poly3(back, 13, false, kCurve);
  // Every second sample gets a ruling, seven in all, joining points of equal t.
  for (int i = 0; i <= 12; i += 2) Line3(front[i], back[i], kLine);
}

void DrawExtrude(int* px) {
  Clear(px);
  const P base[6] = {{-34, -20, -20}, {-4, -20, -20}, {10, -6, -20},
                     {2, 14, -20},    {-24, 16, -20}, {-40, 0, -20}};
  P top[6];
  for (int i = 0; i < 6; ++i) top[i] = P{base[i].x + 22, base[i].y + 4, base[i].z + 44};
  Poly3(top, 6, true, kLine);
  for (int i = 0; i < 6; ++i) Line3(base[i], top[i], kLine);
  // Drawn after the white edges, which would otherwise overwrite the corners of the yellow
  // outline.
  Poly3(base, 6, true, kCurve);
}

void DrawRevolution(int* px) {
  Clear(px);
  Line3(P{0, -32, 0}, P{0, 32, 0}, kAxis);
  const double h[6] = {-26, -16, -4, 8, 18, 26};
  const double r[6] = {14, 26, 30, 22, 14, 18};
  for (int i = 0; i < 6; ++i) Ring(0, h[i], 0, r[i], r[i] * 0.9, kLine);
  P profile[6];
  // At z = 0 the profile passes through the point where each ring starts, (r, h, 0), so it lies on
  // the rings.
  for (int i = 0; i < 6; ++i) profile[i] = P{r[i], h[i], 0};
  Poly3(profile, 6, false, kCurve);
}

void DrawConeSweep(int* px) {
  Clear(px);
  const P apex{6, 30, 6};
  P base[7];
  for (int i = 0; i < 7; ++i) {
    double a = 2 * kPi * i / 7;
    // Radii alternate to make a star, but with seven corners the last and the first are both 34,
    // so the star is uneven there.
    double rad = (i % 2) ? 22 : 34;
    base[i] = P{rad * std::cos(a), -22, rad * std::sin(a)};
  }
  for (int i = 0; i < 7; ++i) Line3(base[i], apex, kLine);
  Poly3(base, 7, true, kCurve);
}

// A box from (x0, y0, z0) to (x1, y1, z1).
void Box(double x0, double y0, double z0, double x1, double y1, double z1, int c) {
  // The first four corners go round the z0 face and the next four repeat that order at z1, so
  // corner i + 4 lies straight behind corner i and the loop can draw three edges for each i.
  const P v[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                  {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
  for (int i = 0; i < 4; ++i) {
    Line3(v[i], v[(i + 1) % 4], c);
    Line3(v[i + 4], v[(i + 1) % 4 + 4], c);
    Line3(v[i], v[i + 4], c);
  }
}

void DrawBox(int* px) {
  Clear(px);
  Box(-34, -22, -22, 22, 18, 30, kLine);
}

void DrawPyramid(int* px) {
  Clear(px);
  const P b[4] = {{-34, -22, -24}, {24, -22, -24}, {24, -22, 30}, {-34, -22, 30}};
  const P apex{-5, 30, 3};
  Poly3(b, 4, true, kLine);
  for (int i = 0; i < 4; ++i) Line3(b[i], apex, kLine);
}

void DrawWedge(int* px) {
  Clear(px);
  const P v[6] = {{-34, -22, -22}, {26, -22, -22}, {-34, 22, -22},
                  {-34, -22, 28},  {26, -22, 28},  {-34, 22, 28}};
  Line3(v[0], v[1], kLine);
  Line3(v[1], v[2], kLine);
  Line3(v[2], v[0], kLine);
  Line3(v[3], v[4], kLine);
  Line3(v[4], v[5], kLine);
  Line3(v[5], v[3], kLine);
  for (int i = 0; i < 3; ++i) Line3(v[i], v[i + 3], kLine);
}

// ---- Bezier shapes ----

void DrawBezierSphere(int* px) {
  Clear(px);
  for (int i = -2; i <= 2; ++i) {
    double y = i * 10.0;
    // The radius of a slice of a sphere of radius 30: at y = 20 it is the root of 900 - 400, about
    // 22.4.
    double r = std::sqrt(30.0 * 30.0 - y * y);
    Ring(0, y, 0, r, r, kLine);
  }
  // Drawn in pixels with Line, since the oblique view would turn a circle into a slanted ellipse.
  for (int k = 0; k < 32; ++k) {  // the outline
    double a0 = 2 * kPi * k / 32, a1 = 2 * kPi * (k + 1) / 32;
    Line(57 + static_cast<int>(std::lround(32 * std::cos(a0))),
         38 + static_cast<int>(std::lround(32 * std::sin(a0))),
         57 + static_cast<int>(std::lround(32 * std::cos(a1))),
         38 + static_cast<int>(std::lround(32 * std::sin(a1))), kCurve);
  }
}

void DrawBezierDish(int* px) {
  Clear(px);
  Ring(0, 12, 0, 40, 40, kCurve);
  for (int i = 1; i <= 3; ++i) {
    double depth = i * 8.0;
    // A slice of a half ellipsoid 26 deep; the depths 8, 16 and 24 stay below 26, so the root is
    // real. At 24 the radius is 40 * 10 / 26, about 15.4.
    double r = 40 * std::sqrt(1 - depth * depth / (26.0 * 26.0));
    Ring(0, 12 - depth, 0, r, r, kLine);
  }
}

void DrawBezierTorus(int* px) {
  Clear(px);
  Ring(0, 0, 0, 44, 44, kLine, 40);
  Ring(0, 0, 0, 18, 18, kLine, 24);
  // The radius 31 is midway between the outer 44 and the inner 18, which puts these two rings on
  // the top and bottom of the tube.
  Ring(0, 7, 0, 31, 31, kCurve, 40);
  Ring(0, -7, 0, 31, 31, kLine, 40);
}

void DrawBezierCylinder(int* px) {
  Clear(px);
  Ring(0, 22, 0, 26, 26, kCurve);
  Ring(0, -22, 0, 26, 26, kLine);
  for (int k = 0; k < 8; ++k) {
    double a = 2 * kPi * k / 8;
    Line3(P{26 * std::cos(a), -22, 26 * std::sin(a)}, P{26 * std::cos(a), 22, 26 * std::sin(a)},
          kLine);
  }
}

void DrawBezierCylinder2(int* px) {
  Clear(px);
  Ring(0, 20, 0, 30, 30, kCurve);
  Ring(0, 20, 0, 18, 18, kCurve);
  Ring(0, -20, 0, 30, 30, kLine);
  for (int k = 0; k < 8; ++k) {
    // Turned by half a step, 22.5 degrees, from the uprights of DrawBezierCylinder.
    double a = 2 * kPi * k / 8 + kPi / 8;
    Line3(P{30 * std::cos(a), -20, 30 * std::sin(a)}, P{30 * std::cos(a), 20, 30 * std::sin(a)},
          kLine);
  }
}

// ---- viewport layouts: the screen's viewport area scaled into the block ----

void Frame(int x0, int y0, int x1, int y1, int c) {
  Line(x0, y0, x1, y0, c);
  Line(x1, y0, x1, y1, c);
  Line(x1, y1, x0, y1, c);
  Line(x0, y1, x0, y0, c);
}

// The rectangles of a layout in a 104 x 64 area at (5, 4), slot 1 drawn in yellow.
void DrawLayout(int* px, int layout) {
  Clear(px);
  const int L = 5, T = 4, R = 108, B = 67;
  // Integer division throughout: mx = 56, my = 35, w7 = 34, t1 = 25 and t2 = 46. Neighbouring
  // frames keep 2 pixels from these lines on either side, so in layout 2 they end at x = 54 and
  // start at 58.
  const int mx = (L + R) / 2, my = (T + B) / 2;
  const int w7 = L + (R - L) * 2 / 7, t1 = T + (B - T) / 3, t2 = t1 + (B - t1) / 2;
  struct Rect {
    int x0, y0, x1, y1;
  };
  Rect r[4];
  // Slot 1 is whatever is added first, because the colour goes by index 0; the order in each case
  // therefore matters, not just the rectangles.
  int n = 0;
  switch (layout) {
    case 1:
      r[n++] = {L, T, R, B};
      break;
    case 2:
      r[n++] = {mx + 2, T, R, B};
      r[n++] = {L, T, mx - 2, B};
      break;
    case 3:
      r[n++] = {L, my + 2, R, B};
      r[n++] = {L, T, R, my - 2};
      break;
    case 4:
      r[n++] = {mx + 2, T, R, B};
      r[n++] = {L, T, mx - 2, my - 2};
      r[n++] = {L, my + 2, mx - 2, B};
      break;
    case 5:
      r[n++] = {L, my + 2, R, B};
      r[n++] = {L, T, mx - 2, my - 2};
      r[n++] = {mx + 2, T, R, my - 2};
      break;
    case 6:
      r[n++] = {mx + 2, my + 2, R, B};
      r[n++] = {L, T, mx - 2, my - 2};
      r[n++] = {mx + 2, T, R, my - 2};
      r[n++] = {L, my + 2, mx - 2, B};
      break;
    // Layout 7, and any number not listed: three frames stacked at the left, rows 4 to 23, 27 to
    // 44 and 48 to 67, beside one tall frame from x = 36. Slot 1 is the top left one.
    default:
      r[n++] = {L, T, w7 - 2, t1 - 2};
      r[n++] = {L, t1 + 2, w7 - 2, t2 - 2};
      r[n++] = {L, t2 + 2, w7 - 2, B};
      r[n++] = {w7 + 2, T, R, B};
      break;
  }
  for (int i = n - 1; i >= 0; --i)
    Frame(r[i].x0, r[i].y0, r[i].x1, r[i].y1, i == 0 ? kCurve : kLine);
}

// The icon table takes functions with only the buffer as argument, so each layout number needs a
// small function of its own.
void Layout1(int* p) {
  DrawLayout(p, 1);
}
void Layout2(int* p) {
  DrawLayout(p, 2);
}
void Layout3(int* p) {
  DrawLayout(p, 3);
}
void Layout4(int* p) {
  DrawLayout(p, 4);
}
void Layout5(int* p) {
  DrawLayout(p, 5);
}
void Layout6(int* p) {
  DrawLayout(p, 6);
}
void Layout7(int* p) {
  DrawLayout(p, 7);
}

}  // namespace

const std::vector<Icon>& AllIcons() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Icon> icons = {
      {"coons", DrawCoons},
      {"rulsurf", DrawRuledSurface},
      {"extrude", DrawExtrude},
      {"revolve", DrawRevolution},
      {"conswp", DrawConeSweep},
      {"pcube", DrawBox},
      {"pyramid", DrawPyramid},
      {"wedge", DrawWedge},
      {"bzsphere", DrawBezierSphere},
      {"bzdish", DrawBezierDish},
      {"bztorus", DrawBezierTorus},
      {"bzcyl", DrawBezierCylinder},
      {"bzcyl2", DrawBezierCylinder2},
      {"layout1", Layout1},
      {"layout2", Layout2},
      {"layout3", Layout3},
      {"layout4", Layout4},
      {"layout5", Layout5},
      {"layout6", Layout6},
      {"layout7", Layout7},
  };
  return icons;
}
