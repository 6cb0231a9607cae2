// The polyline object kind: one PolyObject record per object, ten surfaces built from it.
// Point edits, storing a finished object in the current layer, the handler of the edit
// operations, the one output entry that dispatches on the record's PolyKind, and the three
// fixed shapes (box, wedge, pyramid) sent face by face to the face sinks.
#pragma once

#include "model/layer.h"
#include "model/records.h"

// Corner counts the fixed shapes read.
constexpr int kPCubePoints = 8;
constexpr int kWedgePoints = 6;
constexpr int kPyramidPoints = 5;

// 1: v stored at index (0..nPoints), later points shifted up. 0: bad index or no memory, the
// object unchanged. An empty object starts from a null array whatever its pointer held.
int PolyInsertPoint(PolyObject* p, const Vector3* v, int index);
// 1: the point at index (0..nPoints-1) removed. 0: bad index or no memory, unchanged. The last
// point leaves a null array.
int PolyDeletePoint(PolyObject* p, int index);
// A deep copy of p as a new object at the head of CurrentLayer; null when memory runs out
// (nothing is added). p stays the caller's.
ObjectNode* PolyCloneToLayer(const PolyObject* p);

// 1 when the axis points of p are positions that move with the object (not the parameters of
// a curved mesh, a pipe or a wall).
int PolyAxisPointsMove(const PolyObject* p);
// Applies EditOp to the object of node (kind 1): 1 done, 0 a copy could not be made (after
// "\nOut of Memory"). EditOp is the same afterwards.
int TransformPolyEntity(ObjectNode* node);

// Sends p to the generator of its kind, wherever FaceOutMode points; 1 when a pick hit or an
// interruption stopped it. Nothing (0) without a point array or below 2 points.
int OutputPolyObject(PolyObject* p);
int OutputPCube(PolyObject* p);
int OutputWedge(PolyObject* p);
int OutputPyramid(PolyObject* p);

// The entries of KindOps for kind 1.
int OutputPolyNode(ObjectNode* n);
int EditPolyNode(ObjectNode* n, Layer* l);
