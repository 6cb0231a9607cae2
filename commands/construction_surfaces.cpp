// The two mesh constructions from picked polylines: the Coons surface of four boundary
// polylines that meet end to end, and the ruled surface between two polylines. Both sample
// their polylines by arc length, so the edges need not have the same number of points.
#include <cstdio>

#include "commands/constructions.h"
#include "commands/creator_store.h"
#include "commands/polyline_creators.h"
#include "model/curve.h"
#include "ui/console.h"

namespace {

constexpr const char* kMeshMemoryMessage = "\nCan't create Mesh...Out Of Memory";

// A boundary polyline, sampled from one end or the other.
struct Edge {
  PolyObject* poly = nullptr;
  bool reversed = false;
  long double length = 0;
  Vector3 Start() const { return reversed ? Last() : First(); }
  Vector3 End() const { return reversed ? First() : Last(); }
  Vector3 First() const { return poly->points[0]; }
  Vector3 Last() const { return poly->points[poly->nPoints - 1]; }
  // The point at fraction t of the way from Start() to End().
  Vector3 At(double t) const {
    const long double s = length * t;
    Vector3 v;
    PolylinePointAtLength(poly, &v, reversed ? length - s : s);
    return v;
  }
};

// An open polyline that is none of the taken ones; refusals print and ask again.
int PickOpenPolyline(const char* prompt, const Edge* taken, int count, Edge* out) {
  for (;;) {
    if (!SelectPolyline(prompt)) return 0;
    bool same = false;
    for (int i = 0; i < count; ++i) same = same || taken[i].poly == PickedPoly;
    if (same) {
      CmdPrintf("\nPolylines can't be the same ");
    } else if (PickedPoly->flags & POLY_CLOSED) {
      CmdPrintf("\nPolyline can't be closed ");
    } else {
      out->poly = PickedPoly;
      out->reversed = false;
      out->length = PolylineLength(PickedPoly);
      return 1;
    }
  }
}

// The record a construction builds its mesh on.
PolyObject NewMesh(int n, int m) {
  PolyObject p;
  p.kind = POLY_MESH;
  p.steps = 8;
  p.segsN = n;
  p.segsM = m;
  return p;
}

// Sets the direction of pick k (1..3) from how it meets the edges before it: null when it
// does, else the refusal. #2 meets #1 at either end of each (the first match decides); #3
// meets the free end of #2, and #4 the free end of #3 and then the free end of #1.
const char* Connect(Edge* e, int k) {
  switch (k) {
    case 1: {
      const Vector3 s1 = e[0].First(), f1 = e[0].Last(), s2 = e[1].First(), f2 = e[1].Last();
      if (PointsEqual(f1, s2)) {
        e[0].reversed = false, e[1].reversed = false;
      } else if (PointsEqual(f1, f2)) {
        e[0].reversed = false, e[1].reversed = true;
      } else if (PointsEqual(s1, s2)) {
        e[0].reversed = true, e[1].reversed = false;
      } else if (PointsEqual(s1, f2)) {
        e[0].reversed = true, e[1].reversed = true;
      } else {
        return "\nPLine #1 doesn't connect with PLine #2 ";
      }
      return nullptr;
    }
    case 2: {
      const Vector3 free2 = e[1].End();
      if (PointsEqual(free2, e[2].First()))
        e[2].reversed = true;
      else if (!PointsEqual(free2, e[2].Last()))
        return "\nPLine #2 doesn't connect with PLine #3 ";
      return nullptr;
    }
    default: {
      const Vector3 free3 = e[2].Start();
      if (PointsEqual(free3, e[3].Last()))
        e[3].reversed = false;
      else if (PointsEqual(free3, e[3].First()))
        e[3].reversed = true;
      else
        return "\nPLine #3 doesn't connect with PLine #4 ";
      if (!PointsEqual(e[3].Start(), e[0].Start()))
        return "\nPLine #4 doesn't connect with PLine #1 ";
      return nullptr;
    }
  }
}

}  // namespace

int Com_Coons() {
  // e[0] runs P00 to P10, e[1] P10 to P11, e[2] P01 to P11, e[3] P00 to P01.
  Edge e[4];
  static const char* const prompts[4] = {
      "COONS> Select polyline #1: ", "COONS> Select polyline #2: ", "COONS> Select polyline #3: ",
      "COONS> Select polyline #4: "};
  for (int k = 0; k < 4; ++k) {
    for (;;) {
      if (!PickOpenPolyline(prompts[k], e, k, &e[k])) return 0;
      const char* refusal = k ? Connect(e, k) : nullptr;
      if (!refusal) break;
      CmdPrintf("%s", refusal);
    }
    DrawPicked(e[k].poly);
  }
  const Vector3 p00 = e[3].Start(), p01 = e[3].End();
  const Vector3 p10 = e[1].Start(), p11 = e[1].End();
  int n = 0, m = 0;
  if (!AskNM(&n, &m)) return 0;
  CmdPrintf("\n*Please Wait*");
  PolyObject p = NewMesh(n, m);
  for (int i = 0; i <= n; ++i) {
    const double v = static_cast<double>(i) / n;
    const Vector3 left = p00 + (p01 - p00) * v;
    const Vector3 right = p10 + (p11 - p10) * v;
    const Vector3 c2 = e[1].At(v), c4 = e[3].At(v);
    for (int j = 0; j <= m; ++j) {
      const double u = static_cast<double>(j) / m;
      const Vector3 corner = left + (right - left) * u;
      const Vector3 c1 = e[0].At(u), c3 = e[2].At(u);
      const Vector3 across = c1 + (c3 - c1) * v;
      const Vector3 along = c4 + (c2 - c4) * u;
      if (!AppendPolyPoint(&p, along + (across - corner), kMeshMemoryMessage)) return 0;
    }
  }
  StorePolyObject(&p);
  return 1;
}

int Com_RulSurf() {
  Edge e[2];
  if (!SelectPolyline("RULSURF> Select polyline #1: ")) return 0;
  e[0] = {PickedPoly, false, PolylineLength(PickedPoly)};
  DrawPicked(e[0].poly);
  for (;;) {
    if (!SelectPolyline("RULSURF> Select polyline #2: ")) return 0;
    if (PickedPoly != e[0].poly) break;
    CmdPrintf("\nPolylines can't be the same ");
  }
  e[1] = {PickedPoly, false, PolylineLength(PickedPoly)};
  DrawPicked(e[1].poly);
  int n = 0, m = 0;
  if (!AskNM(&n, &m)) return 0;
  CmdPrintf("\n*Please Wait*");
  PolyObject p = NewMesh(n, m);
  for (int i = 0; i <= n; ++i) {
    const double v = static_cast<double>(i) / n;
    for (int j = 0; j <= m; ++j) {
      const double u = static_cast<double>(j) / m;
      const Vector3 a = e[0].At(u), b = e[1].At(u);
      if (!AppendPolyPoint(&p, a + (b - a) * v, kMeshMemoryMessage)) return 0;
    }
  }
  StorePolyObject(&p);
  return 1;
}
