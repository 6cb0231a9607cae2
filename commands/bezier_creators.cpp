#include "commands/bezier_creators.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "commands/creator_prompts.h"
#include "model/bezier_mesh.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "model/records.h"
#include "model/selection.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

// The patch count question takes typed numbers only; an empty answer ends the command.
constexpr int kModePatchCount = 23;

struct Unit {
  double x, y;
};

// The ring of eight: a rounded square of control points about the origin.
constexpr Unit kRing8[8] = {{-1.0, -0.55}, {-1.0, 0.55}, {-0.55, 1.0}, {0.55, 1.0},
                            {1.0, 0.55},   {1.0, -0.55}, {0.55, -1.0}, {-0.55, -1.0}};
// The torus rows: the ring of eight from its second point round to its first, closed by the
// point between its first and last.
constexpr Unit kRing10[10] = {{-1.0, 0.0},   {-1.0, 0.55}, {-0.55, 1.0}, {0.55, 1.0},
                              {1.0, 0.55},   {1.0, -0.55}, {0.55, -1.0}, {-0.55, -1.0},
                              {-1.0, -0.55}, {-1.0, 0.0}};
// Profiles (radial distance, height) of the revolved shapes.
constexpr Unit kSphereProfile[6] = {{0, 1.0},     {0.55, 1.0},  {1.0, 0.55},
                                    {1.0, -0.55}, {0.55, -1.0}, {0, -1.0}};
constexpr Unit kDishProfile[4] = {{1.0, 0}, {1.0, -0.55}, {0.55, -1.0}, {0, -1.0}};

PolyObject NewNet(int rows, int columns, int flags) {
  PolyObject p;
  p.kind = POLY_MESH;
  p.flags = static_cast<uint8_t>(POLY_SPLINE | flags);
  p.pointA = Vector3(0.01, 0, 0);
  p.steps = 8;
  p.angle = 8.0;
  p.segsN = rows - 1;
  p.segsM = columns - 1;
  return p;
}

void FreeNet(PolyObject* p) {
  free(p->points);
  p->points = nullptr;
  p->nPoints = 0;
}

// Appends the view-space point (x, y, z) in world space about centre. A point too far out
// for the scene file's patches (or not finite) is refused: nothing such is ever stored.
bool AppendView(PolyObject* p, const Vector3& centre, double x, double y, double z) {
  Vector3 v(x, y, z);
  ViewToWorld(&WorkView, &v);
  v = v + centre;
  if (!PatchPointWritable(v)) {
    CmdPrintf("\nSize out of range.");
    FreeNet(p);
    return false;
  }
  if (PolyInsertPoint(p, &v, p->nPoints)) return true;
  CmdPrintf("\nCan't create Mesh...Out Of Memory");
  FreeNet(p);
  return false;
}

// Stores a copy of the finished net in the current layer and draws it; frees the handler's
// points. 1, also when the copy could not be made.
int StoreNet(PolyObject* p) {
  ObjectNode* n = PolyCloneToLayer(p);
  if (!n) {
    CmdPrintf("\nOut of Memory");
  } else if (RedrawAllOnAdd) {
    RedrawAll();
  } else {
    if (CurrentLayer) X11_SetColor(MapColor(CurrentLayer->colour));
    OutputPolyObject(static_cast<PolyObject*>(n->data));
  }
  FreeNet(p);
  return 1;
}

// The net of a shape revolved about the view's z: row i turns the profile to the direction
// of rows[i], its length scaling the radial distances (u = (px scale + offset) r, h = pz scale).
int StoreRevolved(PolyObject* p, const Vector3& centre, const Unit* rows, int rowCount,
                  const Unit* profile, int columns, double scale, double offset) {
  for (int i = 0; i < rowCount; ++i) {
    const double a = std::atan2(rows[i].y, rows[i].x);
    const double r = std::sqrt(rows[i].x * rows[i].x + rows[i].y * rows[i].y);
    for (int j = 0; j < columns; ++j) {
      const double u = (profile[j].x * scale + offset) * r;
      if (!AppendView(p, centre, u * std::cos(a), u * std::sin(a), profile[j].y * scale)) return 0;
    }
  }
  return StoreNet(p);
}

int RevolvedShape(const char* head, const Unit* profile, int columns) {
  ShowSideMenu(kPointsPage);
  char prompt[kPromptTextSize];
  Vector3 c;
  snprintf(prompt, sizeof prompt, "\n%s> Center point: ", head);
  if (!AskPoint(prompt, &c)) return 0;
  double radius;
  snprintf(prompt, sizeof prompt, "\n%s> Set Radius: ", head);
  if (!AskRadius(prompt, c, &radius)) return 0;
  PolyObject p = NewNet(8, columns, POLY_N_CLOSED);
  return StoreRevolved(&p, c, kRing8, 8, profile, columns, radius, 0.0);
}

// The cylinders: centre, height, radius and patch count, then rows of columns from z = 0 to H.
int Cylinder(const char* head, const Unit* rows, int rowCount, double rowScale) {
  ShowSideMenu(kPointsPage);
  char prompt[kPromptTextSize];
  Vector3 c;
  double h, radius;
  snprintf(prompt, sizeof prompt, "\n%s> Center point: ", head);
  if (!AskPoint(prompt, &c)) return 0;
  snprintf(prompt, sizeof prompt, "\n%s> Height of Cylinder: ", head);
  if (!AskNonZeroLength(prompt, "LINE", c, "\nHeight must not be zero.", &h)) return 0;
  snprintf(prompt, sizeof prompt, "\n%s> Set Radius: ", head);
  if (!AskRadius(prompt, c, &radius)) return 0;
  snprintf(prompt, sizeof prompt, "\n%s> Number of Patchs for M direction <1, 2, 3 or 4>?: ", head);
  Vector3 ignored;
  do {
    SetInputMode(kModePatchCount);
    SetKeywords(nullptr, 1, 0);
    if (!GetPoint(prompt, &ignored) || InputResult == kAnswerEmpty) return 0;
  } while (InputResult != kAnswerNumber);
  const int typed = TypedInt(InputText);
  const int patches = typed > 3 ? 4 : typed < 2 ? 1 : typed;
  const int segsM = 2 * patches + 1;
  PolyObject p = NewNet(rowCount, segsM + 1, POLY_N_CLOSED);
  const double s = rowScale * radius;
  for (int i = 0; i < rowCount; ++i)
    for (int j = 0; j <= segsM; ++j)
      if (!AppendView(&p, c, rows[i].x * s, rows[i].y * s, h * j / segsM)) return 0;
  return StoreNet(&p);
}

// The four corners of the square net, as multiples of 1.5 R.
constexpr Unit kSquareRows[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};

// The picture buttons of bezier.dlg.
enum : int {
  kBezierSphere = 1,
  kBezierDish = 2,
  kBezierTorus = 3,
  kBezierCylinder = 4,
  kBezierCylinder2 = 5,
};

}  // namespace

int BezierDialog() {
  char path[kDirSize + 16];
  snprintf(path, sizeof path, "%s/bezier.dlg", SupportDir);
  Dialog d;
  if (LoadDialog(&d, path) != kDialogLoaded) {
    CmdPrintf("Can't find bezier.dlg, or Out of Memory.");
    CloseDialog(&d);
    return 0;
  }
  DialogResult r;
  RunDialog(&d, &r);
  CloseDialog(&d);
  return r.id;
}

int Com_Bezier() {
  PendingCommand = 0;
  switch (BezierDialog()) {
    case kBezierSphere:
      return Com_BSphere();
    case kBezierDish:
      return Com_BDish();
    case kBezierTorus:
      return Com_BTorus();
    case kBezierCylinder:
      return Com_BCylinder();
    case kBezierCylinder2:
      return Com_BCylinder2();
    default:
      return 0;
  }
}

int Com_BSphere() {
  return RevolvedShape("B_SPHERE", kSphereProfile, 6);
}

int Com_BDish() {
  return RevolvedShape("B_DISH", kDishProfile, 4);
}

int Com_BTorus() {
  ShowSideMenu(kPointsPage);
  Vector3 c;
  if (!AskPoint("\nB_TORUS> Center point: ", &c)) return 0;
  double inner, donut;
  Vector3 picked;
  if (!AskRadius("\nB_TORUS> Set Inner Radius: ", c, &inner, &picked)) return 0;
  Vector3 base = picked;
  if (InputResult != kAnswerPoint) {
    // A typed inner radius picks no point: the tube is measured from its centre line, the
    // inner radius along the screen's right from the centre.
    Vector3 row1, row2, row3;
    GetViewAxisRows(&row1, &row2, &row3);
    base = c + row1 * inner;
  }
  if (!AskRadius("\nB_TORUS> Set Radius of donut: ", base, &donut)) return 0;
  PolyObject p = NewNet(10, 8, POLY_M_CLOSED);
  return StoreRevolved(&p, c, kRing10, 10, kRing8, 8, donut, inner);
}

int Com_BCylinder() {
  return Cylinder("B_CYLINDER", kSquareRows, 4, 1.5);
}

int Com_BCylinder2() {
  return Cylinder("B_CYLINDER2", kRing8, 8, 1.0);
}
