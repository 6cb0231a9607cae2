#include "model/primitive.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/text.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/walks.h"

PrimitiveRecord ScratchPrimitive;
PrimitiveXformRecord PrimitiveXform = {};
FaceRecord PrimitiveQuad;
int TessRowCount = 0;
int TessColumnCount = 0;
PolyObject ExplodeMesh;
int ExplodeMeshCount = 0;
int ExplodeAsFaces = 0;
bool PrimitivePlacePointByPoint = false;

namespace {

// Room of the point array being gathered into ExplodeMesh (it grows by doubling).
int explodeCapacity = 0;
// Set when a point could not be gathered: the rest of the walk gathers nothing.
bool explodeGatherFailed = false;

// Cosines and sines of the angles a grid walks, kept for the segment count last asked for so
// that a drawing of many primitives of one count works them out once.
struct AngleTable {
  int n = 0;
  double cos[kMaxPrimitiveSegments + 2];
  double sin[kMaxPrimitiveSegments + 2];
};

// k * 2 pi / n around the axis, for k = 0 .. n.
AngleTable aroundAxis;
// The inner angles of the sphere (steps of pi / n) and the torus (2 pi / n) from -pi / 2,
// accumulated by addition as the grid walks them.
AngleTable sphereInner, torusInner;
// The table of the walk in progress for each direction.
const AngleTable* outerAngles = &aroundAxis;
const AngleTable* innerAngles = &sphereInner;

const AngleTable* AroundAxisTable(int n) {
  if (aroundAxis.n != n) {
    for (int k = 0; k <= n; ++k) {
      const double a = k * (2.0 * kPi / n);
      aroundAxis.cos[k] = std::cos(a);
      aroundAxis.sin[k] = std::sin(a);
    }
    aroundAxis.n = n;
  }
  return &aroundAxis;
}

const AngleTable* InnerTable(AngleTable* t, int n, double step) {
  if (t->n != n) {
    double a = -kPi / 2;
    for (int j = 0; j <= n; ++j) {
      if (j > 0) a += step;
      t->cos[j] = std::cos(a);
      t->sin[j] = std::sin(a);
    }
    t->n = n;
  }
  return t;
}

// The placed vertices of the two grid rows in hand.
Vector3 gridRowA[kMaxPrimitiveSegments + 2];
Vector3 gridRowB[kMaxPrimitiveSegments + 2];

void ReleaseExplodeMesh() {
  free(ExplodeMesh.points);
  ExplodeMesh.points = nullptr;
  ExplodeMesh.nPoints = 0;
  ExplodeMeshCount = 0;
  explodeCapacity = 0;
}

int GatherExplodePoint(const Vector3& p) {
  if (explodeGatherFailed) return 0;
  if (ExplodeMeshCount >= explodeCapacity) {
    int room = explodeCapacity ? explodeCapacity * 2 : 64;
    void* grown = realloc(ExplodeMesh.points, sizeof(Vector3) * static_cast<size_t>(room));
    if (!grown) {
      ModelPrintf("\nCan't create Mesh...Out Of Memory!");
      ReleaseExplodeMesh();
      explodeGatherFailed = true;
      ++ExplodeFailedCount;
      return 0;
    }
    ExplodeMesh.points = static_cast<Vector3*>(grown);
    explodeCapacity = room;
  }
  ExplodeMesh.points[ExplodeMeshCount++] = p;
  ExplodeMesh.nPoints = ExplodeMeshCount;
  return 1;
}

void BeginExplodeMesh() {
  ReleaseExplodeMesh();
  ExplodeMesh = PolyObject();
  ExplodeMesh.kind = POLY_MESH;
  ExplodeMesh.flags = 0;
  ExplodeMesh.segsN = TessRowCount;
  ExplodeMesh.segsM = TessColumnCount;
  explodeGatherFailed = false;
}

// After the walk: the gathered grid becomes one mesh object of CurrentLayer, drawn at once.
void FinishExplodeMesh() {
  if (!explodeGatherFailed && ExplodeMeshCount > 0) {
    FaceOutMode = FACE_SCREEN;
    PolyObject* copy = ClonePolyObject(ExplodeMesh);
    ObjectNode* n = copy ? NewObjectNode(copy, KIND_POLYLINE) : nullptr;
    if (n) {
      ++ExplodeCreatedCount;
      DrawEntity(n);
    } else {
      if (copy) FreeObjectRecord(copy, KIND_POLYLINE);
      ModelPrintf("\nOut of Memory!");
      ++ExplodeFailedCount;
    }
    FaceOutMode = FACE_EXPLODE;
  }
  ReleaseExplodeMesh();
}

// Vertex (i, j) of the grid kinds in local coordinates, from the tables of the walk.
typedef Vector3 (*GridVertex)(const PrimitiveRecord& r, int i, int j);

Vector3 SphereVertex(const PrimitiveRecord& r, int i, int j) {
  const double cosPhi = innerAngles->cos[j];
  return Vector3(r.r1 * cosPhi * outerAngles->cos[i], r.r1 * innerAngles->sin[j],
                 r.r1 * cosPhi * outerAngles->sin[i]);
}

Vector3 TorusVertex(const PrimitiveRecord& r, int i, int j) {
  double rho = r.r2 * innerAngles->cos[j] + r.r1;
  return Vector3(rho * outerAngles->cos[i], r.r2 * innerAngles->sin[j], rho * outerAngles->sin[i]);
}

Vector3 ConeVertex(const PrimitiveRecord& r, int i, int j) {
  double rho, y;
  if (r.flags & PRIM_OPEN) {
    rho = i == 0 ? r.r1 : r.r2;
    y = i == 0 ? 0.0 : r.length;
  } else {
    // Rows: bottom centre, bottom rim, top rim, top centre.
    switch (i) {
      case 0: rho = 0.0, y = 0.0; break;
      case 1: rho = r.r1, y = 0.0; break;
      case 2: rho = r.r2, y = r.length; break;
      default: rho = 0.0, y = r.length; break;
    }
  }
  return Vector3(rho * outerAngles->cos[j], y, rho * outerAngles->sin[j]);
}

Vector3 DiscVertex(const PrimitiveRecord& r, int i, int j) {
  double rho = i == 0 ? r.r1 : r.r2;
  return Vector3(rho * outerAngles->cos[j], 0.0, rho * outerAngles->sin[j]);
}

// The n points of p placed as XformPrimitivePoint places each: what applies (the scale, each
// rotation, the instance stack) is decided once for the run, and every step then goes over
// the whole run, each point taking the same steps in the same order as on its own.
void PlacePoints(Vector3* p, int n) {
  if (PrimitivePlacePointByPoint) {
    for (int k = 0; k < n; ++k) XformPrimitivePoint(&p[k]);
    return;
  }
  const PrimitiveRecord& s = ScratchPrimitive;
  const PrimitiveXformRecord& t = PrimitiveXform;
  if (!(s.scale.x == 1.0 && s.scale.y == 1.0 && s.scale.z == 1.0)) {
    const double sx = s.scale.x, sy = s.scale.y, sz = s.scale.z;
    for (int k = 0; k < n; ++k) {
      p[k].x *= sx;
      p[k].y *= sy;
      p[k].z *= sz;
    }
  }
  RotatePointsBySines(p, n, s.rotate, t, (s.flags & PRIM_ROTATE_XYZ) != 0);
  const double tx = t.translate.x, ty = t.translate.y, tz = t.translate.z;
  for (int k = 0; k < n; ++k) {
    p[k].x += tx;
    p[k].y += ty;
    p[k].z += tz;
  }
  if (FaceModeTransforms()) ApplyInstanceStackToPoints(p, n);
}

// Places vertices (i, 0 .. cols) of the grid into row.
template <GridVertex vertex>
void PlaceGridRow(const PrimitiveRecord& s, int i, int cols, Vector3* row) {
  for (int j = 0; j <= cols; ++j) row[j] = vertex(s, i, j);
  PlacePoints(row, cols + 1);
}

// The pen steps of the screen lines of grid cells (i, j), i < rows, j < cols, cell by cell as
// EmitPrimitiveFace draws them, over the grid's points stored row after row from row `first`
// (cols + 1 to a row; row 0 of the grid is the first row, whose cells also close their top).
int GridSteps(int first, int rows, int cols, PenStep* s) {
  const auto at = [](int index, int line) {
    return PenStep{static_cast<unsigned short>(index), static_cast<unsigned short>(line)};
  };
  int k = 0;
  for (int i = 0; i < rows; ++i) {
    const int row = i * (cols + 1), next = row + cols + 1;
    for (int j = 0; j < cols; ++j) {
      if (j == 0) {
        s[k++] = at(row, 0);
        s[k++] = at(next, 1);
      } else {
        s[k++] = at(next + j, 0);
      }
      s[k++] = at(next + j + 1, 1);
      s[k++] = at(row + j + 1, 1);
      if (first + i == 0) s[k++] = at(row + j, 1);
    }
  }
  return k;
}

// A whole grid of at most this many points is drawn as one pen path, each point projected
// once; a larger one row by row.
constexpr int kWholeGridPoints = 2048;
constexpr int kMaxGridSteps = 5 * kWholeGridPoints + 2;

// The steps of the grid shapes drawn last (a drawing's primitives share a few).
struct GridShape {
  int rows = 0, cols = 0, count = 0;  // no grid has 0 rows: an empty slot
  PenStep steps[kMaxGridSteps];
};
GridShape gridShapes[6];
int nextGridShape = 0;

const GridShape& GridShapeOf(int rows, int cols) {
  for (const GridShape& g : gridShapes)
    if (g.rows == rows && g.cols == cols) return g;
  GridShape& g = gridShapes[nextGridShape];
  nextGridShape = (nextGridShape + 1) % 6;
  g.rows = rows;
  g.cols = cols;
  g.count = GridSteps(0, rows, cols, g.steps);
  return g;
}

// The grid points placed for a whole-grid path, or two rows of a larger grid.
Vector3 gridPoints[kWholeGridPoints > 2 * (kMaxPrimitiveSegments + 1)
                       ? kWholeGridPoints
                       : 2 * (kMaxPrimitiveSegments + 1)];

// The larger of two bounds (a NaN among them is caught where the corners are placed).
double Larger(double a, double b) { return a > b ? a : b; }

// The box in local coordinates that holds every vertex of a grid kind, to the last bit: the
// angle tables hold cosines and sines, none larger than 1, and rounding keeps every product
// and sum within the same products and sums of the bounds.
void GridBox(const PrimitiveRecord& s, Vector3* lo, Vector3* hi) {
  const double r1 = std::fabs(s.r1), r2 = std::fabs(s.r2);
  switch (s.kind) {
    case PRIM_SPHERE: *hi = Vector3(r1, r1, r1); break;
    case PRIM_TORUS: *hi = Vector3(r1 + r2, r2, r1 + r2); break;
    default: {  // cone and disc: rims of either radius, the cone from 0 to its length
      const double rho = Larger(r1, r2);
      const double top = s.kind == PRIM_CONE ? s.length : 0.0;
      *lo = Vector3(-rho, top < 0 ? top : 0.0, -rho);
      *hi = Vector3(rho, Larger(top, 0.0), rho);
      return;
    }
  }
  *lo = Vector3(-hi->x, -hi->y, -hi->z);
}

// Whether the placed grid lies wholly beyond one edge of the view, so that drawing it would
// draw nothing: its box's corners are placed as its vertices are (every step is affine, so
// the placed corners hold the placed vertices between them), and the view is asked with room
// for what rounding can move a vertex, bounded by the largest coordinate any step meets.
bool GridOutOfSight(const PrimitiveRecord& s) {
  if (!Hooks.hullOutOfSight) return false;
  Vector3 lo, hi;
  GridBox(s, &lo, &hi);
  Vector3 corner[8];
  for (int k = 0; k < 8; ++k)
    corner[k] = Vector3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
  PlacePoints(corner, 8);
  double reach = Larger(VectorLargest(lo), VectorLargest(hi)) * Larger(1.0, VectorLargest(s.scale));
  reach = 2 * reach + VectorLargest(PrimitiveXform.translate);
  if (FaceModeTransforms())
    for (int k = (InstanceDepth < kInstanceLevels ? InstanceDepth : kInstanceLevels) - 1; k >= 0; --k) {
      const InstanceXform& e = InstanceStack[k];
      reach = 2 * reach * (e.hasScale ? Larger(1.0, VectorLargest(e.scale)) : 1.0) + VectorLargest(e.translate);
    }
  return Hooks.hullOutOfSight(corner, 8, reach * 1e-9) != 0;
}

// SCREEN output of a grid: the same lines in the same order as cell by cell. A grid wholly
// out of sight draws nothing and is not built; it leaves the pen and the last line where the
// object before it left them (every object's lines start with a move, and the last line is
// read only after a pick has drawn its own).
template <GridVertex vertex>
int DrawGrid(const PrimitiveRecord& s, int rows, int cols) {
  const int n = (rows + 1) * (cols + 1);
  // Eight corners cost more than a small grid saves.
  if (n >= 16 && GridOutOfSight(s)) return 0;
  if (n <= kWholeGridPoints) {
    for (int i = 0; i <= rows; ++i) PlaceGridRow<vertex>(s, i, cols, gridPoints + i * (cols + 1));
    const GridShape& g = GridShapeOf(rows, cols);
    return ModelPenPath(gridPoints, n, g.steps, g.count);
  }
  // Row by row: the row in hand and the next one side by side.
  static PenStep rowSteps[2][2 + 5 * kMaxPrimitiveSegments];
  const int firstCount = GridSteps(0, 1, cols, rowSteps[0]);
  const int otherCount = GridSteps(1, 1, cols, rowSteps[1]);
  Vector3* row = gridRowA;
  Vector3* next = gridRowB;
  PlaceGridRow<vertex>(s, 0, cols, row);
  for (int i = 0; i < rows; ++i) {
    PlaceGridRow<vertex>(s, i + 1, cols, next);
    memcpy(gridPoints, row, sizeof(Vector3) * static_cast<size_t>(cols + 1));
    memcpy(gridPoints + cols + 1, next, sizeof(Vector3) * static_cast<size_t>(cols + 1));
    if (ModelPenPath(gridPoints, 2 * (cols + 1), rowSteps[i ? 1 : 0], i ? otherCount : firstCount))
      return 1;
    Vector3* done = row;
    row = next;
    next = done;
  }
  return 0;
}

// Each vertex is placed once, a row ahead of the faces that use it.
template <GridVertex vertex>
int WalkGrid(PrimitiveRecord* r, int rows, int cols) {
  ScratchPrimitive = *r;
  PrepPrimitiveXform();
  TessRowCount = rows;
  TessColumnCount = cols;
  const PrimitiveRecord& s = ScratchPrimitive;
  if (FaceOutMode == FACE_SCREEN) return DrawGrid<vertex>(s, rows, cols);
  bool explode = FaceOutMode == FACE_EXPLODE;
  if (explode) BeginExplodeMesh();
  Vector3* row = gridRowA;
  Vector3* nextRow = gridRowB;
  PlaceGridRow<vertex>(s, 0, cols, row);
  int result = 0;
  for (int i = 0; i <= rows && !result; ++i) {
    if (i < rows) PlaceGridRow<vertex>(s, i + 1, cols, nextRow);
    for (int j = 0; j <= cols; ++j) {
      PrimitiveQuad.c0 = row[j];
      if (i < rows) PrimitiveQuad.c1 = nextRow[j];
      if (j < cols) {
        if (i < rows) PrimitiveQuad.c2 = nextRow[j + 1];
        PrimitiveQuad.c3 = row[j + 1];
      }
      if (EmitPrimitiveFace(&PrimitiveQuad, i, j)) {
        result = 1;
        break;
      }
    }
    Vector3* done = row;
    row = nextRow;
    nextRow = done;
  }
  if (explode) FinishExplodeMesh();
  return result;
}

// The segments of a grid kind; EXPLODE makes one mesh of the grid, so there no more than a
// stored mesh holds.
int GridSegments(const PrimitiveRecord* r) {
  const int n = PrimitiveOutputSegments(r);
  return FaceOutMode == FACE_EXPLODE && n > kMaxMeshCount ? kMaxMeshCount : n;
}

int TessSphere(PrimitiveRecord* r) {
  int n = GridSegments(r);
  outerAngles = AroundAxisTable(n);
  innerAngles = InnerTable(&sphereInner, n, kPi / n);
  return WalkGrid<SphereVertex>(r, n, n);
}

int TessTorus(PrimitiveRecord* r) {
  int n = GridSegments(r);
  outerAngles = AroundAxisTable(n);
  innerAngles = InnerTable(&torusInner, n, 2.0 * kPi / n);
  return WalkGrid<TorusVertex>(r, n, n);
}

int TessCone(PrimitiveRecord* r) {
  int n = GridSegments(r);
  outerAngles = AroundAxisTable(n);
  return WalkGrid<ConeVertex>(r, (r->flags & PRIM_OPEN) ? 1 : 3, n);
}

int TessDisc(PrimitiveRecord* r) {
  int n = GridSegments(r);
  outerAngles = AroundAxisTable(n);
  return WalkGrid<DiscVertex>(r, 1, n);
}

int TessPlane(PrimitiveRecord* r) {
  ScratchPrimitive = *r;
  PrepPrimitiveXform();
  TessRowCount = 1;
  TessColumnCount = 1;
  bool explode = FaceOutMode == FACE_EXPLODE;
  if (explode) BeginExplodeMesh();
  Vector3 c[4] = {Vector3(-1, 0, -1), Vector3(-1, 0, 1), Vector3(1, 0, 1), Vector3(1, 0, -1)};
  PlacePoints(c, 4);
  PrimitiveQuad.c0 = c[0];
  PrimitiveQuad.c1 = c[1];
  PrimitiveQuad.c2 = c[2];
  PrimitiveQuad.c3 = c[3];
  int result = EmitPrimitiveFace(&PrimitiveQuad, 0, 0);
  if (explode) {
    // The other three corners as c0 of the end calls, so the gathered points form a 2 x 2 grid.
    FaceRecord corner = PrimitiveQuad;
    Vector3 rest[3] = {PrimitiveQuad.c1, PrimitiveQuad.c3, PrimitiveQuad.c2};
    static const int at[3][2] = {{0, 1}, {1, 0}, {1, 1}};
    for (int k = 0; k < 3; ++k) {
      corner.c0 = rest[k];
      EmitPrimitiveFace(&corner, at[k][0], at[k][1]);
    }
    FinishExplodeMesh();
  }
  return result;
}

int BoxQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, int i, int j) {
  Vector3 q[4] = {a, b, c, d};
  PlacePoints(q, 4);
  PrimitiveQuad.c0 = q[0];
  PrimitiveQuad.c1 = q[1];
  PrimitiveQuad.c2 = q[2];
  PrimitiveQuad.c3 = q[3];
  return EmitPrimitiveFace(&PrimitiveQuad, i, j);
}

int TessBox(PrimitiveRecord* r) {
  ScratchPrimitive = *r;
  PrepPrimitiveXform();
  TessRowCount = 1;
  TessColumnCount = 2;
  if (FaceOutMode == FACE_EXPLODE) ExplodeAsFaces = 1;
  double X = ScratchPrimitive.size.x, Y = ScratchPrimitive.size.y, Z = ScratchPrimitive.size.z;
  Vector3 o(0, 0, 0), z(0, 0, Z), xz(X, 0, Z), x(X, 0, 0), xyz(X, Y, Z), xy(X, Y, 0), yz(0, Y, Z), y(0, Y, 0);
  int result = 0;
  if (FaceOutMode == FACE_SCREEN) {
    // The four sides as EmitPrimitiveFace draws a face of row 0, column 1 (c1, c2, c3, back to
    // c0), then a height field's two ridge lines, as one pen path.
    Vector3 c[21] = {o, z,  xz,  x, x, xz, xyz, xy,
                     xy, xyz, yz, y, y, yz, z,   o,
                     Vector3(X / 2, Y, Z / 2), o, x, z, xz};
    static const PenStep kSides[22] = {{1, 0},  {2, 1},  {3, 1},  {0, 1},  {5, 0},  {6, 1},
                                       {7, 1},  {4, 1},  {9, 0},  {10, 1}, {11, 1}, {8, 1},
                                       {13, 0}, {14, 1}, {15, 1}, {12, 1}, {17, 0}, {16, 1},
                                       {18, 1}, {19, 0}, {16, 1}, {20, 1}};
    const bool field = ScratchPrimitive.kind == PRIM_HEIGHTFIELD;
    PlacePoints(c, field ? 21 : 16);
    result = ModelPenPath(c, field ? 21 : 16, kSides, field ? 22 : 16);
  } else if (BoxQuad(o, z, xz, x, 0, 1) || BoxQuad(x, xz, xyz, xy, 0, 1) || BoxQuad(xy, xyz, yz, y, 0, 1) ||
      BoxQuad(y, yz, z, o, 0, 1)) {
    result = 1;
  } else {
    BoxQuad(o, x, xy, y, 0, 0);
    BoxQuad(z, xz, xyz, yz, 0, 0);
  }
  ExplodeAsFaces = 0;
  return result;
}

}  // namespace

int PrimitiveOutputSegments(const PrimitiveRecord* r) {
  int n = r->segments;
  if (n < 2) return 2;
  if (n > kMaxPrimitiveSegments) return kMaxPrimitiveSegments;
  return n;
}

ObjectNode* NewPrimitiveObject(const PrimitiveRecord* r) {
  PrimitiveRecord* copy = new (std::nothrow) PrimitiveRecord(*r);
  if (!copy) return nullptr;
  ObjectNode* n = NewObjectNode(copy, KIND_PRIMITIVE);
  if (!n) delete copy;
  return n;
}

int DrawPrimitive(PrimitiveRecord* r) {
  if (!r) return 0;
  switch (r->kind) {
    case PRIM_SPHERE: return TessSphere(r);
    case PRIM_CONE: return TessCone(r);
    case PRIM_TORUS: return TessTorus(r);
    case PRIM_DISC: return TessDisc(r);
    case PRIM_PLANE: return TessPlane(r);
    case PRIM_CUBE:
    case PRIM_HEIGHTFIELD: return TessBox(r);
    default: return 0;
  }
}

void PrepPrimitiveXform() {
  bool preview = ModelDrawMode() == MODEL_PREVIEW;
  if (preview) PreviewPrimitiveParams(&ScratchPrimitive);
  const Vector3& rot = ScratchPrimitive.rotate;
  const double angles[3] = {DegToRad(rot.x), DegToRad(360.0 - rot.y), DegToRad(rot.z)};
  // The sines of the last angles asked for: the primitives of a drawing mostly share them.
  static double lastAngles[3];
  static PrimitiveXformRecord lastSines;
  static bool haveLast = false;
  if (!haveLast || memcmp(angles, lastAngles, sizeof angles) != 0) {
    lastSines.cosX = std::cos(angles[0]);
    lastSines.sinX = std::sin(angles[0]);
    lastSines.cosY = std::cos(angles[1]);
    lastSines.sinY = std::sin(angles[1]);
    lastSines.cosZ = std::cos(angles[2]);
    lastSines.sinZ = std::sin(angles[2]);
    memcpy(lastAngles, angles, sizeof angles);
    haveLast = true;
  }
  PrimitiveXform.cosX = lastSines.cosX;
  PrimitiveXform.sinX = lastSines.sinX;
  PrimitiveXform.cosY = lastSines.cosY;
  PrimitiveXform.sinY = lastSines.sinY;
  PrimitiveXform.cosZ = lastSines.cosZ;
  PrimitiveXform.sinZ = lastSines.sinZ;
  PrimitiveXform.translate = ScratchPrimitive.position;
  if (preview) TransformPoint(&PrimitiveXform.translate);
  ExplodeAsFaces = 0;
}

void XformPrimitivePoint(Vector3* p) {
  const PrimitiveRecord& s = ScratchPrimitive;
  const PrimitiveXformRecord& t = PrimitiveXform;
  if (!(s.scale.x == 1.0 && s.scale.y == 1.0 && s.scale.z == 1.0)) {
    p->x *= s.scale.x;
    p->y *= s.scale.y;
    p->z *= s.scale.z;
  }
  RotateBySines(p, s.rotate, t, (s.flags & PRIM_ROTATE_XYZ) != 0);
  *p += t.translate;
  if (FaceModeTransforms()) ApplyInstanceStack(p);
}

int EmitPrimitiveFace(FaceRecord* q, int i, int j) {
  bool inside = i < TessRowCount && j < TessColumnCount;
  switch (FaceOutMode) {
    case FACE_SCREEN:
      if (!inside) return 0;
      if (j == 0) {
        ModelMoveTo(&q->c0);
        if (ModelLineTo(&q->c1)) return 1;
      } else {
        ModelMoveTo(&q->c1);
      }
      if (ModelLineTo(&q->c2)) return 1;
      if (ModelLineTo(&q->c3)) return 1;
      if (i == 0 && ModelLineTo(&q->c0)) return 1;
      return 0;
    case FACE_POV: return 0;  // the scene file writes primitives natively
    case FACE_DXF:
      if (inside) SinkDxfFace(q->c0, q->c1, q->c2, q->c3);
      return 0;
    case FACE_RAW:
      if (inside) {
        SinkRawTriangle(q->c0, q->c1, q->c2);
        SinkRawTriangle(q->c0, q->c2, q->c3);
      }
      return 0;
    case FACE_EXPLODE:
      if (ExplodeAsFaces) {
        Vector3 c[4] = {q->c0, q->c1, q->c2, q->c3};
        ExplodeQuad(c);
      } else {
        GatherExplodePoint(q->c0);
      }
      return 0;
    case FACE_SHADE:
      if (inside && Hooks.shadeQuad) Hooks.shadeQuad(q->c0, q->c1, q->c2, q->c3);
      return 0;
    default: return 0;
  }
}

namespace {

// A copy of src pushed with n's texture and flags and drawn; null (after the message) when
// memory runs out.
ObjectNode* PushCopy(const PrimitiveRecord& src, const ObjectNode* n) {
  ObjectNode* c = NewPrimitiveObject(&src);
  if (!c) {
    ModelPrintf("\nOut of Memory");
    return nullptr;
  }
  CopyText(c->texture, n->texture);
  c->flags = n->flags;
  DrawPrimitive(static_cast<PrimitiveRecord*>(c->data));
  return c;
}

int ArrayPrimitive(PrimitiveRecord* r, const ObjectNode* n) {
  DrawPrimitive(r);
  ArrayRun run;
  if (ArrayType < 0 || ArrayType > 3 || !BeginArrayRun(&run)) return 1;
  PrimitiveRecord last = *r;
  int ok = 1;
  for (int k = 0; k < ArrayCount; ++k) {
    PrimitiveRecord copy = last;
    if (ArrayType == 1) {
      RotatePointInViewPlane(BasePoint, &copy.position, run.polarStep);
    } else {
      ArrayRunStep(&run, k + 1);
      TransformPoint(&copy.position);
      XformPrimitiveParams(&copy);
    }
    if (!PushCopy(copy, n)) {
      ok = 0;
      break;
    }
    last = copy;
  }
  EndArrayRun(&run);
  return ok;
}

}  // namespace

int XformPrimitiveObject(ObjectNode* n) {
  if (!n || !n->data) return 1;
  PrimitiveRecord* r = static_cast<PrimitiveRecord*>(n->data);
  int savedOp = EditOp;
  int action = CurrentEditAction();
  int ok = 1;
  if (EditOp == EDIT_MIRROR_COPY || EditOp == EDIT_MIRROR_INPLACE) EditOp = EDIT_MIRROR;
  switch (action) {
    case EDIT_ACTION_COPY: {
      DrawPrimitive(r);
      PrimitiveRecord copy = *r;
      TransformPoint(&copy.position);
      if (!PushCopy(copy, n)) ok = 0;
      break;
    }
    case EDIT_ACTION_IN_PLACE: {
      int colour = ModelGetColor();
      ModelSetColor(ModelBackgroundColor);
      DrawPrimitive(r);
      TransformPoint(&r->position);
      XformPrimitiveParams(r);
      ModelSetColor(colour);
      if (!DeselectAfter) {
        BeginHighlight();
        DrawPrimitive(r);
        EndHighlight();
      } else {
        DrawPrimitive(r);
      }
      break;
    }
    case EDIT_ACTION_ASSIGN:
      AssignNodeAttribute(n, EditOp);
      DrawPrimitive(r);
      break;
    case EDIT_ACTION_ARRAY: ok = ArrayPrimitive(r, n); break;
    default: break;
  }
  EditOp = savedOp;
  return ok;
}

int OutputPrimitiveNode(ObjectNode* n) {
  return n && n->data ? DrawPrimitive(static_cast<PrimitiveRecord*>(n->data)) : 0;
}

int EditPrimitiveNode(ObjectNode* n, Layer*) { return XformPrimitiveObject(n); }

int PrimitiveRecordValid(const PrimitiveRecord* r) {
  if (!r || r->kind < PRIM_SPHERE || r->kind > PRIM_HEIGHTFIELD) return 0;
  if (!IsFiniteVector(r->position) || !IsFiniteVector(r->size) || !IsFiniteVector(r->scale) ||
      !IsFiniteVector(r->rotate))
    return 0;
  return std::isfinite(r->r1) && std::isfinite(r->r2) && std::isfinite(r->length) ? 1 : 0;
}

void ResetPrimitiveState() {
  ReleaseExplodeMesh();
  ExplodeMesh = PolyObject();
  explodeGatherFailed = false;
  ScratchPrimitive = PrimitiveRecord();
  PrimitiveXform = {};
  PrimitiveQuad = FaceRecord();
  TessRowCount = TessColumnCount = 0;
  ExplodeAsFaces = 0;
}
