// The four-corner face and the triangle: twin object modules with their constructors, their
// output in every face output mode, their edit-operation handlers, the FACE and TRIANGLE
// commands that draw them corner by corner, and their corner editors.
#pragma once

#include "model/layer.h"
#include "model/records.h"

// A copy of the corners at the head of CurrentLayer (flags from DefaultNoShadow and
// DefaultSmooth, drawing colour the layer's); null when out of memory, nothing printed.
ObjectNode* NewFaceObject(const Vector3 corners[4]);
ObjectNode* NewTriangleObject(const Vector3 corners[3]);

// The object wherever FaceOutMode points (the POV output writes nothing: the scene export
// writes faces and triangles as unions of their own). 1 when a screen line reported a pick
// hit or an interruption.
int OutputFaceObject(FaceRecord* f);
int OutputTriangleObject(TriangleRecord* t);

// EditOp applied to one object; 1, or 0 after "\nOut of Memory".
int FaceOperation(ObjectNode* n);
int TriangleOperation(ObjectNode* n);

// The two kinds' entries of the kind table: output and edit op by node.
int OutputFaceNode(ObjectNode* n);
int OutputTriangleNode(ObjectNode* n);
int EditFaceNode(ObjectNode* n, Layer* l);
int EditTriangleNode(ObjectNode* n, Layer* l);

int Com_Triangle();  // 205
int Com_Face();      // 206

// The corner editors of EDIT: 1 after Exit, 0 when the prompt was left.
int EditFace(FaceRecord* f);
int Com_EditTriangle(TriangleRecord* t);

// Moves the ELEVATION so that the working view's construction plane passes through p.
void SetElevationThroughPoint(const Vector3& p);
// The editors' move question: ELEVATION through from, a LINE band from it and
// "\nPoint <x,y,z>: ". 1 a point was answered (in *to); 0 none, or EDIT was chosen meanwhile
// (back to the editor's question); -1 another command was chosen.
int AskMovedPoint(const Vector3& from, Vector3* to);
