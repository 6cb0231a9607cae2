// SHADE: every face of the current viewport projected, clipped, scan-converted and filled into
// a float z-buffer. Edges are walked first (their pixels take part in the depth test) and
// leave the inner end of each boundary run per row; the fill runs between those ends with
// depth stepped linearly along the row.
#include "ui/shade.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

// The settings keep their values from one SHADE to the next. Com_Shade changes them through
// AskOptions, and ResetShadeState repeats these start values, so a new default has to be entered
// in both places.
int ShadeType = 2;
int UseEdgeColor = 0;
int Edge_Color = 7;
int Face_Color = 0;

// InitShade allocates the three buffers and FreeShade releases them. ShadeActive is set to 1 only
// after all three exist, so code that tests it first may index them.
float* ZBuffer = nullptr;
ShadeEdge* LeftEdgeTable = nullptr;
ShadeEdge* RightEdgeTable = nullptr;
int ShadeActive = 0;
int ShadeClipRect[4] = {0, 0, 0, 0};
int ShadeProgressCount = 0;

namespace {

// A face has 3 or 4 corners; clipping a twisted or concave quad can add more than one corner
// per clip edge, so the buffers hold well above the analytic bound (28) and a polygon that
// would still overflow them is dropped.
constexpr int kMaxCorners = 32;

struct ScreenVertex {
  double x, y, z;
};

// Work space for one face at a time. ShadeVertices arrives holding world points and, in a camera
// view, is overwritten with camera-space points; ScreenVertices then holds pixel x and y with
// depth in z.
Vector3 ShadeVertices[kMaxCorners];
ScreenVertex ScreenVertices[kMaxCorners];
int Stride = 0;  // z-buffer entries per row
int Rows = 0;
// Top greater than bottom means no row was touched, which makes the loops over this range do
// nothing.
int TouchedTop = 0, TouchedBottom = -1;  // rows the current face wrote into the edge tables

int ClampColour(int c) {
  return std::clamp(c, 0, std::max(ScreenInfo.colours, 1) - 1);
}

// An empty row has its left end past the last column and its right end at -1, so the first pixel
// taken in the row replaces both. FillSpans recognises an untouched row by the -1.
void ClearEdges(int top, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    RightEdgeTable[y] = {-1, 0};
    LeftEdgeTable[y] = {Stride, 0};
  }
}

// The out-of-screen axis of the working viewport: row 3, turned by heading and pitch in a
// WORLD view so that depth and the facing test follow what the screen shows.
Vector3 ViewAxis(const Viewport& v) {
  // With heading and pitch both zero the formula below reduces to row 3 as well, so the two cases
  // agree there.
  if (!v.world) return v.axisRow3;
  return v.axisRow1 * (-v.sinHeading * v.sinPitch) + v.axisRow2 * (-v.cosHeading * v.sinPitch) +
         v.axisRow3 * v.cosPitch;
}

// A vector of almost no length, such as the normal of a face whose corners lie on one line, is
// returned unchanged instead of being divided by zero.
Vector3 Normalised(Vector3 n) {
  double len = VectorLength(n);
  return len <= 1e-10 ? n : n / len;
}

// Draws in the current X11 colour, so the caller sets that first. There is no bounds test: x and y
// must already lie inside the buffer. Depth is compared as float, the precision it is stored in,
// and an equal depth keeps the pixel that was drawn earlier.
void Plot(int x, int y, double z) {
  float& entry = ZBuffer[static_cast<size_t>(y) * Stride + x];
  if (static_cast<float>(z) < entry) {
    entry = static_cast<float>(z);
    X11_SetPixel(x, y);
  }
}

// ---- clipping ----

void NearPlaneIntersect(const Vector3* inside, Vector3* outside) {
  // Inside has z > 0 and outside z <= 0, so the divisor is positive. With z = 3 inside and z = -1
  // outside, t = 3 / 4 and the cut lies three quarters of the way to the outside point.
  double t = inside->z / (inside->z - outside->z);
  *outside = *inside + (*outside - *inside) * t;
  // Slightly above zero instead of on the plane, because ShadePolygon divides by z afterwards.
  outside->z = 1e-7;
}

// Sutherland-Hodgman against z > 0 on ShadeVertices.
int ClipPolygonNear(int* n) {
  // The result is collected separately because each step still reads the unclipped previous
  // corner, and the first step reads the last one.
  Vector3 out[kMaxCorners];
  int count = 0;
  for (int i = 0; i < *n; ++i) {
    const Vector3& prev = ShadeVertices[(i + *n - 1) % *n];
    const Vector3& cur = ShadeVertices[i];
    bool curIn = cur.z > 0, prevIn = prev.z > 0;
    // One step can add two corners, a cut and the current corner, so room for both is checked
    // before either is written.
    if (count + 2 > kMaxCorners) return 0;
    // The cut goes in before the current corner, which keeps the corners in ring order. A quad
    // with one corner behind the plane gives two cuts and three kept corners, five in all.
    if (curIn != prevIn) {
      Vector3 cut = curIn ? prev : cur;
      NearPlaneIntersect(curIn ? &cur : &prev, &cut);
      out[count++] = cut;
    }
    if (curIn) out[count++] = cur;
  }
  std::copy(out, out + count, ShadeVertices);
  *n = count;
  return count >= 3 ? 1 : 0;
}

// Edges 0 to 3 are top, bottom, left and right, and the limits themselves count as inside.
// IntersectClipEdge relies on the same numbering.
int InsideClipEdge(int edge, const ScreenVertex& v) {
  switch (edge) {
    case 0:
      return v.y >= ShadeClipRect[1];
    case 1:
      return v.y <= ShadeClipRect[3];
    case 2:
      return v.x >= ShadeClipRect[0];
    default:
      return v.x <= ShadeClipRect[2];
  }
}

ScreenVertex IntersectClipEdge(const ScreenVertex& a, const ScreenVertex& b, int edge) {
  double clip = edge == 0   ? ShadeClipRect[1]
                : edge == 1 ? ShadeClipRect[3]
                : edge == 2 ? ShadeClipRect[0]
                            : ShadeClipRect[2];
  // Called only for corners on opposite sides of the edge, so the divisor is not zero. For a.y =
  // -10, b.y = 30 and a clip line at 0, t = 10 / 40 = 0.25. The clipped coordinate is then set to
  // the limit itself, so rounding cannot leave it just outside.
  double t = edge < 2 ? (clip - a.y) / (b.y - a.y) : (clip - a.x) / (b.x - a.x);
  ScreenVertex r = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  (edge < 2 ? r.y : r.x) = clip;
  return r;
}

// Clips against one edge after another, each pass taking the corners left by the one before.
// Returns 0 as soon as fewer than three remain or the buffer could overflow.
int ClipPolygonScreen(int* n) {
  for (int edge = 0; edge < 4; ++edge) {
    ScreenVertex out[kMaxCorners];
    int count = 0;
    for (int i = 0; i < *n; ++i) {
      const ScreenVertex& prev = ScreenVertices[(i + *n - 1) % *n];
      const ScreenVertex& cur = ScreenVertices[i];
      bool curIn = InsideClipEdge(edge, cur), prevIn = InsideClipEdge(edge, prev);
      if (count + 2 > kMaxCorners) return 0;
      if (curIn != prevIn) out[count++] = IntersectClipEdge(prev, cur, edge);
      if (curIn) out[count++] = cur;
    }
    std::copy(out, out + count, ScreenVertices);
    *n = count;
    if (count < 3) return 0;
  }
  return 1;
}

// ---- scan conversion ----

void TakeEdgePixel(int x, int y, double z, bool mainlyY, int dirX, bool newRow) {
  // A row outside the rectangle is dropped, but a column outside is moved to the border. The span
  // still gets its end there, while the pixel itself is not drawn.
  if (y < ShadeClipRect[1] || y > ShadeClipRect[3]) return;
  bool outside = x < ShadeClipRect[0] || x > ShadeClipRect[2];
  x = std::clamp(x, ShadeClipRect[0], ShadeClipRect[2]);
  ShadeEdge& left = LeftEdgeTable[y];
  ShadeEdge& right = RightEdgeTable[y];
  TouchedTop = std::min(TouchedTop, y);
  TouchedBottom = std::max(TouchedBottom, y);
  // A steep edge has one pixel per row, so the smallest and largest x are enough.
  if (mainlyY || outside) {
    if (x < left.x) left = {x, z};
    if (x > right.x) right = {x, z};
  } else if (dirX > 0) {
    // A flat edge puts a run of pixels in one row, and the fill must start after it. Going right
    // through 10, 11, 12 in an empty row, left follows to 12 while right stays at 10, set by the
    // run's first pixel. If another edge then sets right to 20, the fill covers 13 to 19. The
    // branch below mirrors this for runs going left.
    if (x <= left.x + 1) left = {x, z};
    if (newRow && x > right.x) right = {x, z};
  } else {
    if (newRow && x < left.x) left = {x, z};
    if (x >= right.x - 1) right = {x, z};
  }
  if (!outside) Plot(x, y, z);
}

// A Bresenham walk from (x0, y0) that stops before (x1, y1), where the next edge starts.
void ScanEdge(int x0, int y0, double z0, int x1, int y1, double z1) {
  // From (0, 0) to (4, 2) there are 4 steps and err starts at 2, which gives (0, 0), (1, 0), (2,
  // 1) and (3, 1). The end point (4, 2) is left to the next edge, so shared corners are not taken
  // twice.
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  int steps = std::max(dx, dy);
  if (steps == 0) {
    TakeEdgePixel(x0, y0, z0, true, 0, true);
    return;
  }
  double dz = (z1 - z0) / steps;
  bool mainlyY = dy >= dx;
  int err = (mainlyY ? dy : dx) / 2;
  // Starting lastY one row back makes the first pixel count as a new row.
  int x = x0, y = y0, lastY = y0 - sy;
  double z = z0;
  for (int i = 0; i < steps; ++i) {
    TakeEdgePixel(x, y, z, mainlyY, sx, y != lastY);
    lastY = y;
    if (mainlyY) {
      y += sy;
      err -= dx;
      if (err < 0) x += sx, err += dy;
    } else {
      x += sx;
      err -= dy;
      if (err < 0) y += sy, err += dx;
    }
    z += dz;
  }
}

void FillSpans() {
  for (int y = TouchedTop; y <= TouchedBottom; ++y) {
    const ShadeEdge& l = LeftEdgeTable[y];
    const ShadeEdge& r = RightEdgeTable[y];
    // Both ends were drawn as edge pixels, so a gap below 2 leaves nothing between them. The test
    // also skips rows where left has passed right.
    if (r.x == -1 || r.x - l.x < 2) continue;
    // With ends at x = 10, z = 2 and x = 14, z = 4, dz is 0.5 and the first filled pixel, x = 11,
    // has depth 2.5.
    double dz = (r.z - l.z) / (r.x - l.x);
    double z = l.z + dz;
    float* row = ZBuffer + static_cast<size_t>(y) * Stride;
    for (int x = l.x + 1; x < r.x; ++x, z += dz) {
      if (static_cast<float>(z) < row[x]) {
        row[x] = static_cast<float>(z);
        X11_SetPixel(x, y);
      }
    }
  }
}

// ---- one face ----

int ShadePolygon(int n) {
  if (!ShadeActive) return 0;
  Viewport& v = WorkView;
  bool camera = v.viewType == kViewCamera;
  // A setting outside 0 to 3 is drawn as type 2, without changing ShadeType.
  int type = ShadeType >= 0 && ShadeType <= 3 ? ShadeType : 2;
  int face = 0, edge = 0;
  if (type == 0 || type == 1) {
    Vector3 n1;
    // The normal has to be taken here, while ShadeVertices still holds world points. It is turned
    // towards the viewer, so the order in which a face lists its corners does not affect its
    // shade.
    VectorCross(&n1, ShadeVertices[1] - ShadeVertices[0], ShadeVertices[2] - ShadeVertices[0]);
    if (camera) {
      Vector3 centre;
      for (int i = 0; i < n; ++i) centre += ShadeVertices[i];
      centre = centre / n;
      if (VectorDot(n1, v.camera - centre) < 0) n1 = n1 * -1.0;
    } else if (VectorDot(n1, ViewAxis(v)) < 0) {
      n1 = n1 * -1.0;
    }
    n1 = Normalised(n1);
    face = ShadeLevel(&n1);
    edge = type == 1 ? face : UseEdgeColor ? ClampColour(Edge_Color) : LayerDrawColor;
  } else if (type == 2) {
    face = ClampColour(Face_Color), edge = LayerDrawColor;
  } else {
    face = LayerDrawColor, edge = ClampColour(Edge_Color);
  }
  // Prints one dot for every 11 faces, including those that are clipped away later.
  if (++ShadeProgressCount > 10) {
    CmdPrintf(".");
    ShadeProgressCount = 0;
  }

  // Near clipping must come before the division by z, since a corner at or behind the eye has no
  // usable projection. Without a camera no division takes place, and depth is the negated distance
  // along the view axis, so smaller is nearer in both cases.
  if (camera) {
    for (int i = 0; i < n; ++i) {
      WorldToScreen(&v, &ShadeVertices[i]);
      ShadeVertices[i] = v.camPoint;
    }
    if (!ClipPolygonNear(&n)) return 0;
    double h = v.halfHeight;
    double k = h * (static_cast<double>(ScreenInfo.maxX) / ScreenInfo.maxY) / CameraAspectRatio();
    for (int i = 0; i < n; ++i) {
      const Vector3& p = ShadeVertices[i];
      ScreenVertices[i] = {v.centerX - k * p.x / p.z, v.centerY + h * p.y / p.z, p.z};
    }
  } else {
    Vector3 axis = ViewAxis(v);
    for (int i = 0; i < n; ++i) {
      WorldToScreen(&v, &ShadeVertices[i]);
      ScreenVertices[i] = {v.screenX, v.screenY, -VectorDot(ShadeVertices[i], axis)};
    }
  }
  // Values that are not finite would defeat the comparisons in the clipper and have no defined
  // conversion to int.
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(ScreenVertices[i].x) || !std::isfinite(ScreenVertices[i].y) ||
        !std::isfinite(ScreenVertices[i].z))
      return 0;
  if (!ClipPolygonScreen(&n)) return 0;

  // An empty range to start from: the first edge pixel pulls the top up and the bottom down to its
  // own row.
  TouchedTop = Rows, TouchedBottom = -1;
  X11_SetColor(edge);
  for (int k = 0; k < n; ++k) {
    const ScreenVertex& a = ScreenVertices[k];
    const ScreenVertex& b = ScreenVertices[(k + 1) % n];
    ScanEdge(static_cast<int>(a.x), static_cast<int>(a.y), a.z, static_cast<int>(b.x),
             static_cast<int>(b.y), b.z);
  }
  X11_SetColor(face);
  FillSpans();
  // Only the rows this face used are emptied, so the next face finds clean tables without the cost
  // of clearing the whole screen height.
  if (TouchedBottom >= TouchedTop) ClearEdges(TouchedTop, TouchedBottom);
  return 1;
}

// A colour setting: a typed number sets it (kept inside the palette); 0 when cancelled.
int AskColour(const char* what, int* colour) {
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, "\nSHADE> Set %s <%d>: ", what, *colour);
  int typed = 0;
  bool given = false;
  if (!AskWholeNumber(prompt, kInputNoPoints, &typed, &given)) return 0;
  if (given) *colour = ClampColour(typed);
  return 1;
}

int AskOptions() {
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, "\nSHADE> Select a Shade Type <0,1,2,3>? <%d>: ", ShadeType);
  if (!AskKeyword(prompt, "0,1,2,3")) return 0;
  // Keyword results count from 1, so answering "2" gives InputResult 3 and type 2. Without a
  // keyword the type stays as it was. The answer is stored at once and remains even if a later
  // question is cancelled.
  if (InputResult >= 1) ShadeType = InputResult - 1;
  switch (ShadeType) {
    case 1:
      CmdPrintf("\nLayer color shading!");
      return 1;
    case 2:
      CmdPrintf("\nFaces in Face_Color, and edges in Layer color!");
      return AskColour("Face_Color", &Face_Color);
    case 3:
      CmdPrintf("\nFaces in Layer color, and edges in Edge color!");
      return AskColour("Edge_Color", &Edge_Color);
    default:
      break;
  }
  snprintf(prompt, sizeof prompt,
           "\nSHADE> Use Layer or Edge Color <%s>: ", UseEdgeColor ? "E" : "L");
  if (!AskKeyword(prompt, "L,E")) return 0;
  if (InputResult == 1) UseEdgeColor = 0;
  if (InputResult == 2) {
    UseEdgeColor = 1;
    CmdPrintf("\nFaces in shade color, and edges in Edge color!");
    return AskColour("Edge_Color", &Edge_Color);
  }
  return 1;
}

}  // namespace

// Shade follows the angle to the view's up vector: s = 1 gives 15, s = 0 gives 7 and s = -1 gives
// 0. The index is 16 times a colour of 1 to 15 plus the shade, so it runs from 16 to 255.
int ShadeLevel(const Vector3* normal) {
  Vector3 up = Normalised(WorkView.up);
  double s = std::clamp(VectorDot(*normal, up), -1.0, 1.0);
  if (!std::isfinite(s)) s = 0;
  int c = LayerDrawColor;
  // Colour 0 is taken as 15, and a value above 15 is reduced to its group of 16, for example 37 to
  // 2.
  if (c == 0) c = 15;
  if (c > 15) c >>= 4;
  c = std::clamp(c, 1, 15);
  int shade = std::clamp(static_cast<int>(7.5 * s + 7.75), 0, 15);
  return 16 * c + shade;
}

int InitShade() {
  if (ShadeActive) FreeShade();
  Stride = ScreenInfo.maxX + 1;
  Rows = ScreenInfo.maxY + 1;
  size_t cells = static_cast<size_t>(Stride) * Rows;
  ZBuffer = new (std::nothrow) float[cells];
  RightEdgeTable = new (std::nothrow) ShadeEdge[Rows];
  LeftEdgeTable = new (std::nothrow) ShadeEdge[Rows];
  if (!ZBuffer || !RightEdgeTable || !LeftEdgeTable) {
    FreeShade();
    return 0;
  }
  // A start depth behind what is drawn: a pixel appears only when its depth is below this value.
  std::fill(ZBuffer, ZBuffer + cells, 999999.0f);
  ClearEdges(0, Rows - 1);
  // Clamping to the screen keeps each row and column within the rectangle a valid index into the
  // buffers.
  ShadeClipRect[0] = std::clamp(GetRectLeft(&WorkView), 0, Stride - 1);
  ShadeClipRect[1] = std::clamp(GetRectTop(&WorkView), 0, Rows - 1);
  ShadeClipRect[2] = std::clamp(GetRectRight(&WorkView), 0, Stride - 1);
  ShadeClipRect[3] = std::clamp(GetRectBottom(&WorkView), 0, Rows - 1);
  ShadeActive = 1;
  return 1;
}

// Deleting null is harmless and the pointers are cleared, so this can be called repeatedly or
// after a partly failed InitShade.
void FreeShade() {
  delete[] ZBuffer;
  delete[] RightEdgeTable;
  delete[] LeftEdgeTable;
  ZBuffer = nullptr;
  RightEdgeTable = LeftEdgeTable = nullptr;
  ShadeActive = 0;
}

int ShadeTriangle(Vector3 a, Vector3 b, Vector3 c) {
  if (!ShadeActive) return 0;
  ShadeVertices[0] = a, ShadeVertices[1] = b, ShadeVertices[2] = c;
  ShadePolygon(3);
  return 1;
}

int ShadeQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  if (!ShadeActive) return 0;
  // Corners must go round the face, since consecutive ones are joined by edges. The normal comes
  // from the first three alone.
  ShadeVertices[0] = a, ShadeVertices[1] = b, ShadeVertices[2] = c, ShadeVertices[3] = d;
  ShadePolygon(4);
  return 1;
}

int Com_Shade() {
  PendingCommand = 0;
  if (!AskKeyword("\nSHADE> Use Default Shade options <Yes,No>? <Y>:", "Y,N")) return 0;
  if (InputResult == 2 && !AskOptions()) return 0;
  // Types 0 and 1 use the indices from ShadeLevel, which reach 255 and do not fit a palette of 16.
  if ((ShadeType == 0 || ShadeType == 1) && ScreenInfo.colours <= 16) {
    CmdPrintf("\nCurrent Shade type NOT supported for 16 color modes!");
    return 1;
  }
  CmdPrintf("\nInitializing Shade-> ");
  if (!InitShade()) {
    CmdPrintf("Not enough Memory");
    return 0;
  }
  CmdPrintf("Success");
  CmdPrintf("\nProccessing Triangles");
  // The redraw itself delivers the faces while this mode is set. It has to be put back afterwards,
  // or later redraws would keep sending faces to the shader instead of the screen.
  FaceOutMode = FACE_SHADE;
  RedrawViewport();
  FaceOutMode = FACE_SCREEN;
  FreeShade();
  CmdPrintf("\n");
  return 1;
}

void ResetShadeState() {
  FreeShade();
  ShadeType = 2;
  UseEdgeColor = 0;
  Edge_Color = 7;
  Face_Color = 0;
  for (int& c : ShadeClipRect) c = 0;
  ShadeProgressCount = 0;
  Stride = Rows = 0;
  TouchedTop = 0;
  TouchedBottom = -1;
}
