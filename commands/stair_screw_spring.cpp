#include "commands/stair_screw_spring.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "commands/creator_prompts.h"
#include "commands/creator_store.h"
#include "commands/face_commands.h"
#include "commands/polyline_creators.h"
#include "model/polyline.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/view_commands.h"

namespace {

constexpr const char* kMeshMemoryMessage = "\nCan't create Mesh...Out Of Memory";
constexpr int kModeTypedOnly = 23;    // typed numbers only; an empty answer fails
constexpr int kModeRevolutions = 21;  // the same
constexpr int kModeResolution = 17;   // the same
constexpr int kMinSegments = 3;
// Decimal answers such as 3.6 degrees are not exact in binary: without this a quotient that
// should be whole loses one step when truncated.
constexpr double kCountSlack = 1e-9;

// The record of a column, a core or a thread mesh of rows x 4 points.
PolyObject NewHelixMesh(int rows) {
  PolyObject p;
  p.kind = POLY_MESH;
  p.pointA = Vector3(0.01, 0, 0);
  p.steps = 8;
  p.angle = 8.0;
  p.segsN = rows;
  p.segsM = 3;
  return p;
}

// One row of four points at angle (radians) with the (radius, height) pairs given.
bool AppendRow(PolyObject* p, const Vector3& centre, double angle, const double rz[4][2]) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (int k = 0; k < 4; ++k)
    if (!AppendPolyPoint(p, ViewPointAt(centre, rz[k][0] * c, rz[k][0] * s, rz[k][1]),
                         kMeshMemoryMessage))
      return false;
  return true;
}

// A closed cylinder of radius r and height z with its end caps, n segments round: 0 when a
// point could not be appended, 1 when the copy could not be stored, 2 stored.
int StoreColumn(const Vector3& centre, double r, double z, int n) {
  PolyObject p = NewHelixMesh(n);
  const double rz[4][2] = {{0, 0}, {r, 0}, {r, z}, {0, z}};
  for (int i = 0; i <= n; ++i)
    if (!AppendRow(&p, centre, DegToRad(i * (360.0 / n)), rz)) return 0;
  return StorePolyObject(&p) ? 2 : 1;
}

// A count typed as a number only; below kMinSegments becomes kMinSegments, above the mesh
// limit asks again.
int AskStairCount(const char* prompt, int* n) {
  for (;;) {
    double ignored = 0;
    if (!AskTypedNumber(prompt, kModeTypedOnly, &ignored)) return 0;
    const int v = std::max(TypedInt(InputText), kMinSegments);
    if (v <= kMaxMeshCount) {
      *n = v;
      return 1;
    }
    CmdPrintf("\nMust not be greater than %d.", kMaxMeshCount);
  }
}

// A typed number above zero.
int AskPositive(const char* prompt, int mode, double* out) {
  for (;;) {
    if (!AskTypedNumber(prompt, mode, out)) return 0;
    if (*out > 0) return 1;
    CmdPrintf("\nMust be greater than ZERO.");
  }
}

// Stair k of n as six faces: a box of radial depth ro - ri, 1.5 h across and h / 5 high,
// turned by k / n of a turn and raised by k h. false when a face could not be made.
bool AddStair(const Vector3& centre, int k, int n, double h, double ri, double ro) {
  const double template_[8][3] = {
      {ro, -0.75 * h, 0},     {ro, 0.75 * h, 0},     {ri, 0.75 * h, 0},     {ri, -0.75 * h, 0},
      {ro, -0.75 * h, h / 5}, {ro, 0.75 * h, h / 5}, {ri, 0.75 * h, h / 5}, {ri, -0.75 * h, h / 5}};
  const double a = DegToRad(k * (360.0 / n)), c = std::cos(a), s = std::sin(a);
  Vector3 q[8];
  for (int i = 0; i < 8; ++i) {
    const double x = template_[i][0], y = template_[i][1];
    q[i] = ViewPointAt(centre, x * c - y * s, y * c + x * s, template_[i][2] + k * h);
  }
  static const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                  {3, 2, 6, 7}, {1, 2, 6, 5}, {0, 3, 7, 4}};
  bool all = true;
  for (const auto& f : faces) {
    const Vector3 corners[4] = {q[f[0]], q[f[1]], q[f[2]], q[f[3]]};
    ObjectNode* node = NewFaceObject(corners);
    if (node)
      OutputFaceObject(static_cast<FaceRecord*>(node->data));
    else
      all = false;
  }
  return all;
}

}  // namespace

int Com_Staircase() {
  ShowSideMenu(kPointsPage);
  Vector3 c;
  if (!AskPoint("\nSTAIRCASE> Center point: ", &c)) return 0;
  double h = 0, ri = 0, ro = 0;
  if (!AskNonZeroLength("\nSTAIRCASE> Height of a single stair step: ", "LINE", c,
                        "\nHeight must not be zero.", &h))
    return 0;
  if (!AskRadius("\nSTAIRCASE> Inner Radius: ", c, &ri)) return 0;
  if (!AskRadius("\nSTAIRCASE> Outter Radius: ", c, &ro)) return 0;
  int n = 0;
  if (!AskStairCount("\nSTAIRCASE> Enter n (to draw n stairs): ", &n)) return 0;
  const int column = StoreColumn(c, ri, 5 * h + n * h, n);
  if (column < 2) return column;
  bool all = true;
  for (int k = 0; k < n; ++k) all = AddStair(c, k, n, h, ri, ro) && all;
  if (!all) CmdPrintf("Out Of Memory!");
  if (RedrawAllOnAdd) RedrawAll();
  return 1;
}

int Com_ScrewThread() {
  ShowSideMenu(kPointsPage);
  Vector3 c;
  if (!AskPoint("\nSCREWTHREAD> Center point: ", &c)) return 0;
  double height = 0, ri = 0, tw = 0, th = 0, revolutions = 0;
  if (!AskNonZeroLength("\nSCREWTHREAD> Height: ", "LINE", c, "\nHeight must not be zero.",
                        &height))
    return 0;
  if (!AskRadius("\nSCREWTHREAD> Inner Radius of screw: ", c, &ri)) return 0;
  if (!AskTypedNumber("\nSCREWTHREAD> Threads width: ", kModeTypedOnly, &tw)) return 0;
  if (!AskTypedNumber("\nSCREWTHREAD> Threads height: ", kModeTypedOnly, &th)) return 0;
  if (!AskPositive("\nSCREWTHREAD> Number of Revolutions: ", kModeTypedOnly, &revolutions))
    return 0;
  int n = 16;
  if (!AskCount("\nSCREWTHREAD> Finally, Number of Segments <16>: ", 16, INT_MIN, kMaxMeshCount, "",
                &n))
    return 0;
  n = std::max(n, kMinSegments);
  if (th > height / revolutions) {
    CmdPrintf("\nThreads Height value is to large!");
    return 1;
  }
  // The thread's rows go into the same one-byte count as every mesh's.
  const double rows = std::floor(n * revolutions + kCountSlack);
  if (!(rows >= 1 && rows <= kMaxMeshCount)) {
    CmdPrintf("\nSegments x Revolutions must be from 1 to %d.", kMaxMeshCount);
    return 1;
  }
  const int column = StoreColumn(c, ri, height, n);
  if (column < 2) return column;
  const int t = static_cast<int>(rows);
  const double low = std::min(0.0, height), high = std::max(0.0, height);
  auto clamp = [&](double z) { return std::min(std::max(z, low), high); };
  PolyObject p = NewHelixMesh(t);
  double z0 = 0;
  for (int i = 0; i <= t; ++i) {
    const double rz[4][2] = {
        {ri, clamp(z0 - th)}, {ri + tw, clamp(z0 - th)}, {ri + tw, clamp(z0)}, {ri, clamp(z0)}};
    if (!AppendRow(&p, c, DegToRad(i * (360.0 / n)), rz)) return 0;
    z0 += ((height + th) / revolutions) / n;
  }
  StorePolyObject(&p);
  return 1;
}

int Com_Spring() {
  ShowSideMenu(kPointsPage);
  Vector3 s;
  if (!AskPoint("\nStart point for spring: ", &s)) return 0;
  double d = 0, w = 0, rise = 0, growth = 0, revolutions = 0, step = 0;
  Vector3 picked;
  if (!AskNonZeroLength("\nSPRING> Spring Diameter: ", "CIRCLE", s, "\nDiameter must not be zero.",
                        &d, &picked))
    return 0;
  // The wire is measured from the helix: the picked point, or where the helix starts.
  const Vector3 wireBase = InputResult == kAnswerPoint ? picked : ViewPointAt(s, d, 0, 0);
  if (!AskNonZeroLength("\nSPRING> Wire Diameter: ", "CIRCLE", wireBase,
                        "\nDiameter must not be zero.", &w))
    return 0;
  if (!AskRequiredLength("\nSPRING> Vertical Dist between windings: ", "LINE", s, &rise)) return 0;
  for (;;) {
    if (!AskRequiredLength("\nSPRING> Horizontal Dist between windings: ", "LINE", s, &growth))
      return 0;
    if (rise != 0 || growth != 0) break;
    CmdPrintf("\nWindings must not lie on top of each other.");
  }
  if (!AskPositive("\nSPRING> Revolutions: ", kModeRevolutions, &revolutions)) return 0;
  int m = 0;
  for (;;) {
    if (!AskPositive("\nSPRING> Degree resolution: ", kModeResolution, &step)) return 0;
    const double steps = std::floor(360.0 * revolutions / step + kCountSlack);
    if (steps >= 1 && steps <= kMaxSpringSteps) {
      m = static_cast<int>(steps);
      break;
    }
    CmdPrintf("\nRevolutions x 360 / resolution must be from 1 to %d.", kMaxSpringSteps);
  }
  PolyObject p;
  for (int k = 0; k <= m; ++k) {
    const double f = k * step / 360.0, r = d + f * growth, a = DegToRad(k * step);
    const Vector3 v = ViewPointAt(s, r * std::cos(a), r * std::sin(a), f * rise);
    if (!PolyInsertPoint(&p, &v, p.nPoints)) break;  // the helix ends there
  }
  p.kind = POLY_PIPE;
  p.pointA = Vector3(w, w, 0);
  p.segsN = 32;
  p.segsM = 8;
  p.steps = 8;
  if (p.nPoints < 2) {
    CmdPrintf("Out of Memory!");
    FreePolyPoints(&p);
    return 1;
  }
  StorePolyObject(&p, "Out of Memory!");
  return 1;
}

void RegisterHelixCommands() {
  SetCommandHandler(kCommandStaircase, Com_Staircase);
  SetCommandHandler(kCommandScrewThread, Com_ScrewThread);
  SetCommandHandler(kCommandSpring, Com_Spring);
}
