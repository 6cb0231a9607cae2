// The working record of a polyline creator: points appended one at a time, given in the
// working view's axes and turned into world space, and the finished record stored as a copy
// in the current layer and drawn.
#pragma once

#include "model/layer.h"
#include "model/records.h"

void FreePolyPoints(PolyObject* p);
// Appends v; on failure prints message, frees the points and returns false.
bool AppendPolyPoint(PolyObject* p, const Vector3& v, const char* message);
// A point given in the working view's axes, turned into world space and moved to origin.
Vector3 ViewPointAt(const Vector3& origin, double x, double y, double z);
// Drawing colour := the current layer's.
void SetLayerDrawColour();
// Stores a copy of p in the current layer and draws it (or redraws everything), then frees
// p's points. The stored node, or null after failMessage.
ObjectNode* StorePolyObject(PolyObject* p, const char* failMessage = "\nOut of Memory");
