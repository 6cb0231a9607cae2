// Pipes and walls in the scene file as the ray tracer's own shapes: a pipe becomes a cone per
// piece with a sphere or a mitred joint at every point between, a wall a rotated box per piece.
// They walk the same curve pieces as the generators on the screen.
#pragma once

#include "model/records.h"

// The members of the object's union (after its opening line).
void WritePovPipe(const PolyObject* p);
void WritePovWall(const PolyObject* p);

// One statement each. Nothing is written for what the ray tracer would refuse or could not
// show: a cone whose ends print alike or whose radii are both 0, a sphere of radius 0.
void PovWritePipeCone(Vector3 a, Vector3 b, double ra, double rb);
void PovWritePipeSphere(Vector3 c, double r);
// The mitred joint at j between the neighbours a and b; a turn of nearly 180 degrees (whose
// mitre would reach out without bound) gets a sphere instead, and a neighbour at j or a joint
// without radius gets nothing.
void PovWritePipeJoint(Vector3 a, Vector3 b, Vector3 j, double ra, double rb, double rj);
void PovWriteWallBox(Vector3 a, Vector3 b, double height, double width);
