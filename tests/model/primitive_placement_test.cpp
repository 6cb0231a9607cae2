// The row placement of a primitive's vertices against the point-by-point one: every kind,
// every output mode, with and without scale, rotation and instance levels, the same bits out.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "model/primitive.h"
#include "model_fixture.h"

namespace {

// Everything a tessellation hands on, as the bits of its numbers, each call tagged.
std::vector<uint64_t> Trace;
int LinesBeforeStop = -1;  // the line call (0-based) that answers 1, as a pick hit does

// The doubles go in as raw bits, so comparing two traces tells -0 from 0 and lets a NaN equal a
// NaN of the same bits, neither of which == on doubles would do. The tag in front keeps calls of
// different kinds apart even when their points agree.
void Put(uint64_t tag, std::initializer_list<const Vector3*> points) {
  Trace.push_back(tag);
  for (const Vector3* p : points) {
    const double c[3] = {p->x, p->y, p->z};
    for (double v : c) {
      uint64_t bits;
      memcpy(&bits, &v, sizeof bits);
      Trace.push_back(bits);
    }
  }
}

void TraceMove(const Vector3* p) {
  Put(1, {p});
}
int TraceLine(const Vector3* p) {
  Put(2, {p});
  // The countdown runs past 0 into the negatives: started at 5 it lets five lines through and
  // answers 1 on the sixth, and started at -1 it never meets 0, so the walk runs to its end.
  return LinesBeforeStop-- == 0 ? 1 : 0;
}
void TraceDxf(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  Put(3, {&a, &b, &c, &d});
}
void TraceRaw(const Vector3& a, const Vector3& b, const Vector3& c) {
  Put(4, {&a, &b, &c});
}
int TraceShade(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  Put(5, {&a, &b, &c, &d});
  return 1;
}
ObjectNode* TraceFace(const Vector3* q) {
  Put(6, {&q[0], &q[1], &q[2], &q[3]});
  return nullptr;  // nothing is kept: the corners are what counts
}

struct Stack {
  const char* name;
  std::vector<Layer> levels;  // level k is levels[k]
};

// The defaults are a unit scale and no rotation, so a level given only a depth and a translation
// just moves.
Layer Level(int depth, Vector3 translate, Vector3 scale = Vector3(1, 1, 1),
            Vector3 rotate = Vector3(), int xyz = 0) {
  Layer l;
  l.depth = depth;
  l.translate = translate;
  l.scale = scale;
  l.rotate = rotate;
  l.rotateXYZ = xyz;
  return l;
}

class PrimitivePlacementTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    layer = AddLayer("P", 0);
    Hooks.moveTo3D = TraceMove;
    Hooks.lineTo3D = TraceLine;
    Hooks.dxfFace = TraceDxf;
    Hooks.rawTriangle = TraceRaw;
    Hooks.shadeQuad = TraceShade;
    Hooks.newFaceObject = TraceFace;
  }
  void TearDown() override {
    // The switch is a global that outlives the fixture, so it is cleared here too and no later
    // test inherits it.
    PrimitivePlacePointByPoint = false;
    ModelTest::TearDown();
  }

  // The trace of one tessellation of r in mode through the placement chosen; in EXPLODE the
  // points of the mesh made follow (the mesh is then taken out of the layer again).
  std::vector<uint64_t> Run(const PrimitiveRecord& r, int mode, bool pointByPoint, int stopAt) {
    Trace.clear();
    LinesBeforeStop = stopAt;
    PrimitivePlacePointByPoint = pointByPoint;
    // DrawPrimitive takes a non-const record; the copy makes sure both runs start from the same
    // values.
    PrimitiveRecord copy = r;
    FaceOutMode = mode;
    lastResult = DrawPrimitive(&copy);
    // The result joins the trace, so comparing two traces also compares what DrawPrimitive
    // returned.
    Trace.push_back(static_cast<uint64_t>(lastResult));
    FaceOutMode = FACE_SCREEN;
    PrimitivePlacePointByPoint = false;
    // Faces made in EXPLODE went to TraceFace, which keeps none, so an object found here is
    // expected to be the mesh. It has to leave the layer again, or the next run could find it and
    // add its points to that trace.
    if (ObjectNode* n = layer->firstObject) {
      if (n->kind == KIND_POLYLINE) {
        const PolyObject* mesh = static_cast<const PolyObject*>(n->data);
        for (int k = 0; k < mesh->nPoints; ++k) Put(7, {&mesh->points[k]});
      }
      FreeNodeRecord(n);
      UnlinkObjectNode(n, layer);
    }
    return Trace;
  }

  Layer* layer = nullptr;
  int lastResult = 0;
};

// The lists combine 4 stacks, 8 kinds, 14 poses, 2 segment counts and 5 modes, 4480 cases in all,
// and each is run twice: point by point for the reference, then by rows.
TEST_F(PrimitivePlacementTest, RowsPlaceEveryKindAsPointByPointToTheBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Kind {
    int kind, flags;
  } kinds[] = {{PRIM_SPHERE, 0}, {PRIM_TORUS, 0}, {PRIM_CONE, 0}, {PRIM_CONE, PRIM_OPEN},
               {PRIM_DISC, 0},   {PRIM_PLANE, 0}, {PRIM_CUBE, 0}, {PRIM_HEIGHTFIELD, 0}};
  struct Pose {
    Vector3 scale, rotate, position;
    int xyz;
  } poses[] = {
      {Vector3(1, 1, 1), Vector3(), Vector3(), 0},
      {Vector3(1, 1, 1), Vector3(), Vector3(-0.0, -0.0, -0.0), 0},  // -0 kept through
      {Vector3(0.1, 0.1, 0.1), Vector3(), Vector3(3.25, -1, 0.5), 0},
      {Vector3(1, 2.5, -0.75), Vector3(), Vector3(1e-3, 7, -2), 0},
      {Vector3(nan, 1, 1), Vector3(), Vector3(), 0},
      {Vector3(1, 1, 1), Vector3(20, 30, 0), Vector3(), 0},
      {Vector3(1, 1, 1), Vector3(20, 30, 0), Vector3(), 1},
      {Vector3(0.5, 2, 1), Vector3(0, 30, 40), Vector3(-4, 0.125, 9), 0},
      {Vector3(0.5, 2, 1), Vector3(0, 30, 40), Vector3(-4, 0.125, 9), 1},
      {Vector3(1, 1, 1), Vector3(15, 0, 0), Vector3(-0.0, 0, -0.0), 0},
      {Vector3(1, 1, 1), Vector3(360, -0.0, 0), Vector3(-0.0, -0.0, -0.0), 0},  // not skipped
      {Vector3(3, 3, 3), Vector3(-0.0, 0, 270), Vector3(), 1},
      {Vector3(1, -1, 1), Vector3(33, 44, 55), Vector3(1, 2, 3), 0},
      {Vector3(1, -1, 1), Vector3(33, 44, 55), Vector3(1, 2, 3), 1},
  };
  const Stack stacks[] = {
      {"none", {}},
      {"moves", {Level(0, Vector3(1.5, -2, 0.25)), Level(1, Vector3(-0.0, 3, 1e-3))}},
      {"turns",
       {Level(0, Vector3(1, 0, -1), Vector3(2, 1, -0.5), Vector3(10, 0, 25), 1),
        Level(1, Vector3(0.5, 0.5, 0)), Level(2, Vector3(), Vector3(1, 1, 1), Vector3(0, 45, 0))}},
      {"scales", {Level(0, Vector3(-0.0, -0.0, -0.0), Vector3(3, 1, 1), Vector3(0, 30, 40))}},
  };
  const int modes[] = {FACE_SCREEN, FACE_SHADE, FACE_DXF, FACE_RAW, FACE_EXPLODE};
  for (const Stack& st : stacks) {
    // Start from an empty instance stack, since the levels of the previous entry would otherwise
    // stay in force; the levels are then entered from depth 0 up.
    InstanceDepth = 0;
    for (const Layer& l : st.levels) ASSERT_EQ(SetLayerTransform(&l), 1);
    for (const Kind& k : kinds)
      for (const Pose& pose : poses)
        for (int segments : {8, 5})
          for (int mode : modes) {
            PrimitiveRecord r;
            r.kind = k.kind;
            r.flags = static_cast<uint8_t>(k.flags | (pose.xyz ? PRIM_ROTATE_XYZ : 0));
            r.segments = segments;
            r.scale = pose.scale;
            r.rotate = pose.rotate;
            r.position = pose.position;
            r.r1 = 0.75;
            r.r2 = 0.3;
            r.length = 2.5;
            r.size = Vector3(1.5, 2, 0.7);
            const std::vector<uint64_t> reference = Run(r, mode, true, -1);
            // The result alone fills one entry, so more than one proves that something was drawn;
            // two empty traces would match and test nothing.
            ASSERT_GT(reference.size(), 1u);
            EXPECT_EQ(Run(r, mode, false, -1), reference)
                << "stack " << st.name << " kind " << k.kind << " flags " << k.flags << " pose "
                << (&pose - poses) << " segments " << segments << " mode " << mode;
          }
  }
}

// Stops at 0, 5 and 11 hit the first, sixth and twelfth line. Since a cube has 12 edges, the last
// of these falls on its final line, where the walk must still report the hit.
TEST_F(PrimitivePlacementTest, AWalkStoppedOnScreenEndsAtTheSameLine) {
  for (int kind : {PRIM_SPHERE, PRIM_CUBE, PRIM_HEIGHTFIELD}) {
    PrimitiveRecord r;
    r.kind = kind;
    r.segments = 6;
    r.scale = Vector3(0.2, 0.3, 0.4);
    r.rotate = Vector3(5, 6, 7);
    for (int stopAt : {0, 5, 11}) {
      const std::vector<uint64_t> reference = Run(r, FACE_SCREEN, true, stopAt);
      EXPECT_EQ(lastResult, 1) << "kind " << kind << " stop " << stopAt;
      EXPECT_EQ(Run(r, FACE_SCREEN, false, stopAt), reference)
          << "kind " << kind << " stop " << stopAt;
    }
  }
}

}  // namespace
