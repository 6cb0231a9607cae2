/*
 * Builds polylines, arcs, circles, meshes and solid shapes from prompted answers. Each command
 * fills a record on its stack, and Store hands it over for copying into the layer and frees its
 * points. Com_Polyline instead loops over ContinuePolyline, which draws the unfinished curve as it
 * grows and stores or frees it before returning. The flat shapes are laid out through ViewPointAt,
 * so they follow the working view, whereas PCUBE follows the coordinate axes. A question that is
 * left ends its command with 0.
 */
#include "commands/polyline_creators.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "commands/creator_prompts.h"
#include "commands/creator_store.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "model/records.h"
#include "model/selection.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

// Input modes of the questions below (0x10 an empty answer repeats the last command, 0x01
// refuses points; 0x02 and 0x04 change nothing).
constexpr int kModeNumberOrPoint = 4;
constexpr int kModeEndAngle = 6;

constexpr int kDefaultSegments = 16;
constexpr int kDefaultMeshCount = 7;

// The record a curve creator starts from.
PolyObject NewCurve() {
  // The segment fields get fixed values, not the count typed by the user: a circle of 40 sides has
  // 40 points but still a segsN of 16.
  PolyObject p;
  p.kind = POLY_POLYLINE;
  p.steps = 8;
  p.segsN = 16;
  p.segsM = 16;
  return p;
}

// Stores a copy of the finished record and draws it (or redraws everything), then frees the
// handler's points. 1, also when the copy could not be made.
int Store(PolyObject* p) {
  StorePolyObject(p);
  return 1;
}

// Points k = 0 .. count-1 at radius r and angle start + k * step (radians) in the working
// view's plane about centre.
bool AppendRing(PolyObject* p, const Vector3& centre, double r, double start, double step,
                int count) {
  // Each angle is computed from k instead of being added up, so rounding errors do not accumulate
  // along the ring. False means that memory ran out, and the caller must not store the partial
  // ring.
  for (int k = 0; k < count; ++k) {
    const double a = start + k * step;
    if (!AppendPolyPoint(p, ViewPointAt(centre, r * std::cos(a), r * std::sin(a), 0),
                         "\nOut Of Memory"))
      return false;
  }
  return true;
}

// A fixed shape of kind from its corners, stored; 0 (after message) when memory runs out.
int StoreShape(int kind, const Vector3* corners, int count, const char* message) {
  // The corners are appended in the order given, and that order is the only thing besides kind
  // that describes the shape.
  PolyObject p;
  p.kind = kind;
  for (int i = 0; i < count; ++i)
    if (!AppendPolyPoint(&p, corners[i], message)) return 0;
  return Store(&p);
}

// The three lengths of the pyramid and the wedge, each from the first point c.
int AskLengths(const Vector3& c, const char* first, double* a, const char* second, double* b,
               const char* third, double* d) {
  // The chain stops at the first question that is left, so the later lengths are then neither
  // asked nor set.
  return AskRequiredLength(first, "LINE", c, a) && AskRequiredLength(second, "LINE", c, b) &&
         AskRequiredLength(third, "LINE", c, d);
}

// One turn of POLYLINE after its first point: 1 to start the next polyline at "From:", 0
// when the command ends.
int ContinuePolyline(PolyObject* p) {
  while (p->nPoints > 0) {
    // Closing needs three points, so the keyword is offered from the third on. Undo stays first in
    // both lists and keeps answer number 1.
    const bool canClose = p->nPoints > 2;
    const Vector3 last = p->points[p->nPoints - 1];
    SetInputMode(kInputEnterRepeats);
    SetKeywords(canClose ? "U,C" : "U", 0, 0);
    SetRubberBand(&last, "LINE", nullptr);
    Vector3 v;
    if (!GetPoint(canClose ? "\nPOLYLINE> <Undo,Close> to: " : "\nPOLYLINE> <Undo> to: ", &v)) {
      // Leaving the question is also the normal way to finish an open polyline: two or more points
      // are stored, a single one is dropped.
      if (p->nPoints >= 2)
        Store(p);
      else
        FreePolyPoints(p);
      return 0;
    }
    if (InputResult == 1) {  // Undo
      // Undoing the only point abandons this polyline; the code after the loop frees it and
      // returns 1, which leads back to "From:".
      if (p->nPoints == 1) break;
      // The whole curve is drawn over in the background colour while it still has the point, and
      // drawn again without it.
      X11_SetColor(ColourScheme.view_bkcolor);
      OutputPolyObject(p);
      PolyDeletePoint(p, p->nPoints - 1);
      SetLayerDrawColour();
      OutputPolyObject(p);
      continue;
    }
    if (InputResult == 2) {  // Close
      // Set before the copy is made, so the stored polyline is closed too. The copy is what gets
      // drawn, which brings in the closing edge.
      p->flags |= POLY_CLOSED;
      SetLayerDrawColour();
      ObjectNode* n = PolyCloneToLayer(p);
      if (n)
        OutputPolyObject(static_cast<PolyObject*>(n->data));
      else
        CmdPrintf("\nOut of Memory");
      FreePolyPoints(p);
      CmdPrintf("\nPolyline Closed ");
      return 1;
    }
    // Any other answer, such as an empty one, asks for the same point again.
    if (InputResult != kAnswerPoint) continue;
    if (!AppendPolyPoint(p, v, "\nOut Of Memory")) return 0;
    SetLayerDrawColour();
    OutputPolyObject(p);
  }
  FreePolyPoints(p);
  return 1;
}

}  // namespace

// If the second question is left, *n may already have been set, so the pair is valid only after 1.
int AskNM(int* n, int* m) {
  return AskCount("\nSet N Number <7>: ", kDefaultMeshCount, 1, kMaxMeshCount,
                  "\nMust be greater than ZERO.", n, true) &&
         AskCount("\nSet M Number <7>: ", kDefaultMeshCount, 1, kMaxMeshCount,
                  "\nMust be greater than ZERO.", m, true);
}

int Com_Polyline() {
  ShowSideMenu(kPointsPage);
  for (;;) {
    // A fresh record each turn, because ContinuePolyline has stored or freed the points of the
    // last one.
    PolyObject p = NewCurve();
    Vector3 from;
    if (!AskPoint("\nPOLYLINE> From: ", &from)) return 0;
    if (!AppendPolyPoint(&p, from, "\nOut Of Memory")) return 0;
    if (!ContinuePolyline(&p)) return 0;
  }
}

int Com_Circle() {
  ShowSideMenu(kPointsPage);
  Vector3 centre;
  if (!AskPoint("\nCIRCLE> Set center point: ", &centre)) return 0;
  double r = 0;
  if (!AskRadius("\nCIRCLE> Set Radius: ", centre, &r)) return 0;
  int n = 0;
  if (!AskCount("\nCENTER> Set Segment value <16>: ", kDefaultSegments, 3, kMaxCurveSegments,
                "\nMust be greater than 2.", &n))
    return 0;
  PolyObject p = NewCurve();
  // The first point is not repeated at the end, since the closed flag joins the last to it: n = 4
  // gives 0, 90, 180 and 270 degrees.
  if (!AppendRing(&p, centre, r, 0, DegToRad(360.0 / n), n)) return 0;
  p.flags = POLY_CLOSED;
  return Store(&p);
}

int Com_Arc() {
  ShowSideMenu(kPointsPage);
  Vector3 centre;
  if (!AskPoint("\nARC> Set center point: ", &centre)) return 0;
  double r = 0;
  if (!AskRadius("\nARC> Set Radius: ", centre, &r)) return 0;
  double start = 0, end = 360;
  if (!AskNumber("\nARC> Set Start Angle <0>: ", kModeNumberOrPoint, 0, &start)) return 0;
  // A start of 360 or more becomes 0, not its remainder, so 400 also starts at 0. With the default
  // end of 360 this gives a full turn.
  if (start >= 360) start = 0;
  for (;;) {
    if (!AskNumber("\nARC> Set End Angle <360>: ", kModeEndAngle, 360, &end)) return 0;
    if (end > 360) end = 360;
    if (end != start) break;
    CmdPrintf("\nEnd angle must differ from start angle.");  // an arc of no length
  }
  int n = 0;
  if (!AskCount("\nARC> Set Segment value <16>: ", kDefaultSegments, 3, kMaxCurveSegments,
                "\nMust be greater than 3.", &n))
    return 0;
  // An end below the start runs on through 0: from 300 to 60 the sweep is 360 - 240 = 120 degrees.
  const double sweep = end >= start ? end - start : 360 - (start - end);
  PolyObject p = NewCurve();
  // n segments need n + 1 points, as both ends belong to the arc. A sweep of 120 with n = 16 steps
  // by 7.5 degrees, and k = 16 lands on the end angle.
  if (!AppendRing(&p, centre, r, DegToRad(start), DegToRad(sweep) / n, n + 1)) return 0;
  return Store(&p);
}

int Com_PCube() {
  ShowSideMenu(kPointsPage);
  Vector3 c;
  if (!AskPoint("\nPCUBE> Lower left corner: ", &c)) return 0;
  double x = 0, y = 0, z = 0;
  if (!AskRequiredLength("\nPCUBE> Y Length: ", "LINE", c, &y)) return 0;
  // Each length is the default of the next, so Y = 5 followed by two empty answers gives a cube of
  // side 5.
  if (!AskDefaultLength("\nPCUBE> X Length <%g>: ", "LINE", c, y, &x)) return 0;
  if (!AskDefaultLength("\nPCUBE> Z Length <%g>: ", "LINE", c, x, &z)) return 0;
  // Four corners around the base, then the same four raised by z, so corner i + 4 lies above
  // corner i.
  const Vector3 corners[kPCubePoints] = {c,
                                         c + Vector3(0, y, 0),
                                         c + Vector3(x, y, 0),
                                         c + Vector3(x, 0, 0),
                                         c + Vector3(0, 0, z),
                                         c + Vector3(0, y, z),
                                         c + Vector3(x, y, z),
                                         c + Vector3(x, 0, z)};
  return StoreShape(POLY_PCUBE, corners, kPCubePoints, "\nCan't create PCube...Out Of Memory");
}

int Com_Pyramid() {
  ShowSideMenu(kPointsPage);
  Vector3 c;
  if (!AskPoint("\nPYRAMID> Center point: ", &c)) return 0;
  double l = 0, w = 0, h = 0;
  if (!AskLengths(c, "\nPYRAMID> Base Length: ", &l, "\nPYRAMID> Base Width: ", &w,
                  "\nPYRAMID> Height of tip point: ", &h))
    return 0;
  // Width runs along the view's first axis and length along its second, both halved about the
  // centre. For w = 4 and l = 6 the base starts at (-2, -3); the tip comes last, h out of the
  // plane.
  const Vector3 corners[kPyramidPoints] = {
      ViewPointAt(c, -w / 2, -l / 2, 0), ViewPointAt(c, -w / 2, l / 2, 0),
      ViewPointAt(c, w / 2, l / 2, 0), ViewPointAt(c, w / 2, -l / 2, 0), ViewPointAt(c, 0, 0, h)};
  return StoreShape(POLY_PYRAMID, corners, kPyramidPoints,
                    "\nCan't create Pyramid...Out Of Memory");
}

int Com_Wedge() {
  ShowSideMenu(kPointsPage);
  Vector3 c;
  if (!AskPoint("\nWEDGE> Center point of trianlge edge #1: ", &c)) return 0;
  double h = 0, w = 0, e = 0;
  if (!AskLengths(c, "\nWEDGE> Height of Wedge: ", &h, "\nWEDGE> Width of Wedge: ", &w,
                  "\nWEDGE> Extrusion Length of Wedge: ", &e))
    return 0;
  // Three corners in the view plane, then the same three moved by e, so corner i + 3 faces corner
  // i. The picked point is halfway up the triangle: h = 4 puts the base at -2 and the apex at 2.
  const Vector3 corners[kWedgePoints] = {
      ViewPointAt(c, -w / 2, -h / 2, 0), ViewPointAt(c, 0, h / 2, 0),
      ViewPointAt(c, w / 2, -h / 2, 0),  ViewPointAt(c, -w / 2, -h / 2, e),
      ViewPointAt(c, 0, h / 2, e),       ViewPointAt(c, w / 2, -h / 2, e)};
  return StoreShape(POLY_WEDGE, corners, kWedgePoints, "\nCan't create Wedge...Out Of Memory");
}

int Com_Mesh() {
  ShowSideMenu(kPointsPage);
  Vector3 c[4];
  const char* prompts[4] = {"\nMESH> Define corner #1: ", "\nMESH> Define corner #2: ",
                            "\nMESH> Define corner #3: ", "\nMESH> Define corner #4: "};
  for (int i = 0; i < 4; ++i) {
    // The edge to the corner before the last one is drawn as the next corner is asked.
    if (i >= 2) DrawLine3D(&WorkView, &c[i - 2], &c[i - 1], ColourScheme.general_color);
    if (!AskPoint(prompts[i], &c[i], i ? &c[i - 1] : nullptr)) return 0;
  }
  // The loop has drawn edges 1-2 and 2-3; these two complete the outline before the counts are
  // asked.
  DrawLine3D(&WorkView, &c[2], &c[3], ColourScheme.general_color);
  DrawLine3D(&WorkView, &c[3], &c[0], ColourScheme.general_color);
  int n = 0, m = 0;
  if (!AskNM(&n, &m)) return 0;
  PolyObject p;
  for (int i = 0; i <= n; ++i) {
    // The corners go round the outline, so side 1-2 is matched with side 4-3, not 3-4; otherwise
    // the rows would cross. The cast prevents an integer division, which would give 0 for every i
    // below n.
    const Vector3 a = c[0] + (c[1] - c[0]) * (static_cast<double>(i) / n);
    const Vector3 b = c[3] + (c[2] - c[3]) * (static_cast<double>(i) / n);
    // Both loops include their upper limit, so N and M count cells: 7 by 7 gives 64 points, with
    // point (i, j) at index i * (m + 1) + j.
    for (int j = 0; j <= m; ++j)
      if (!AppendPolyPoint(&p, a + (b - a) * (static_cast<double>(j) / m),
                           "\nCan't create Mesh...Out Of Memory"))
        return 0;
  }
  p.kind = POLY_MESH;
  p.steps = 8;
  p.segsN = n;
  p.segsM = m;
  return Store(&p);
}
