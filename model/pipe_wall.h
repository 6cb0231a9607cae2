// Bodies along a polyline's curve: a pipe wraps every piece of it in a tube whose radius runs
// linearly from a start to an end radius, a wall stands a box of fixed height and width on
// every piece. The faces of each piece are computed from display-transformed ends and handed
// to the face sink with PointsPreTransformed set, so the sink does not transform them again.
#pragma once

#include "model/records.h"

// Sides a tube has at least, whatever the record holds.
constexpr int kMinPipeSides = 2;

// Kind PIPE: pointA.x the start radius, pointA.y the end radius, segsM the sides. 1 when a
// face reported a pick hit or an interruption (nothing more is output), else 0.
int OutputThicken(PolyObject* p);
// The tube quads of one piece from a (radius ra) to b (radius rb), ends already transformed.
int OutputThickenSegment(Vector3 a, Vector3 b, const PolyObject* p, double ra, double rb);
// Kind WALL: pointA.x the height, pointA.y the width.
int OutputWall(PolyObject* p);
// The six quads of one wall box standing on the piece a-b at the height of a.
int OutputWallSegment(Vector3 a, Vector3 b, double h, double w);
