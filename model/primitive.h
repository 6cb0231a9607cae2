// The solid primitive object kind (sphere, cone or cylinder, torus, disc, plane, cube, height
// field): its tessellation into a grid of quads for every output but the ray tracer's native
// shapes, the primitive face sink, and the handler of the edit operations.
#pragma once

#include "model/layer.h"
#include "model/records.h"

struct PrimitiveXformRecord {
  Vector3 translate;
  double cosX, cosY, cosZ;
  double sinX, sinY, sinZ;
};

extern PrimitiveRecord ScratchPrimitive;  // copy of the record being tessellated
extern PrimitiveXformRecord PrimitiveXform;
extern FaceRecord PrimitiveQuad;
extern int TessRowCount;
extern int TessColumnCount;
extern PolyObject ExplodeMesh;  // the mesh gathered in EXPLODE output
extern int ExplodeMeshCount;
extern int ExplodeAsFaces;  // 1 while a box is exploded into face objects
// Frees the gathered mesh and puts the tessellation scratch back to its start values.
void ResetPrimitiveState();

// Segment counts used for output: the stored value, at least 2 and at most this.
constexpr int kMaxPrimitiveSegments = 1000;
int PrimitiveOutputSegments(const PrimitiveRecord* r);

// Heap copy of r pushed into CurrentLayer as kind 4; null when memory runs out.
ObjectNode* NewPrimitiveObject(const PrimitiveRecord* r);
// The tessellation of r sent wherever FaceOutMode points; 1 on a pick hit or interruption.
int DrawPrimitive(PrimitiveRecord* r);
void PrepPrimitiveXform();
void XformPrimitivePoint(Vector3* p);
// Set: every vertex is placed on its own through XformPrimitivePoint instead of a row at a
// time. The results are the same to the bit; the straightforward route is kept to show it.
extern bool PrimitivePlacePointByPoint;
int EmitPrimitiveFace(FaceRecord* q, int i, int j);
// The kind-4 handler of EditOp: 1 done, 0 out of memory (after "\nOut of Memory").
int XformPrimitiveObject(ObjectNode* n);

// The entries of KindOps for kind 4.
int OutputPrimitiveNode(ObjectNode* n);
int EditPrimitiveNode(ObjectNode* n, Layer* l);

// 1 when every number of r is finite and its kind is 1..7: what readers check before storing.
int PrimitiveRecordValid(const PrimitiveRecord* r);
