// The scene file's unions of triangles: every surface of a polyline object (tessellated by
// its generator into the triangle spool), and per layer the loose triangle objects and the
// loose face objects, each as `triangle` or, for smooth objects, `smooth_triangle`
// statements whose vertex normals are the mean over the triangles sharing the vertex.
#pragma once

#include "files/vertex_normals.h"
#include "model/layer.h"

// The spool of the polyline object being written: its triangles in the order the generator
// made them. Kept in memory (no temporary file that a second program in the same directory
// could overwrite); emptied per object.
extern PovTriangleRecord* TriangleArray;
extern int SpooledTriangleCount;
extern int SpoolLostCount;  // triangles that did not fit in memory since the object began

// Appends one triangle; 1 stored, 0 out of memory (counted in SpoolLostCount).
int SpoolPovTriangle(Vector3 a, Vector3 b, Vector3 c);
void ClearTriangleSpool();

// Writes one polyline-family object as a union (after the caller's indent): the surfaces by
// the spool, pipes, walls and curved meshes by their native writers when those exist.
void PovWritePolyObject(ObjectNode* node);
// The spool as triangles of node (its SMOOTH and NO_SHADOW flags); degenerate ones left out.
void PovWriteSpooledTriangles(ObjectNode* node);
// The union of every triangle object (face object) of the layer, after the caller's indent.
void PovWriteLooseTriangles(Layer* layer);
void PovWriteLooseFaces(Layer* layer);

// Writers that put some polyline kinds into the scene as native shapes (cones and spheres of
// a pipe, boxes of a wall, bicubic patches of a curved mesh while BezierOutput of ui/config.h
// is on). The program's install step fills these; while one is null its kind goes through
// the spool like every surface. Each writes the union's members after the opening line.
extern void (*PovWritePipe)(const PolyObject* p);
extern void (*PovWriteWall)(const PolyObject* p);
extern void (*PovWriteBicubicMesh)(const PolyObject* p);

// The scene writers of the kind table (PovObjectWriters): a polyline object's union at the
// current indent, and the layer's union of loose triangles (faces) once per layer, at the
// first triangle (face) object met.
void WritePolyObjectIndented(ObjectNode* node, Layer* layer);
void WriteLooseTrianglesOnce(ObjectNode* node, Layer* layer);
void WriteLooseFacesOnce(ObjectNode* node, Layer* layer);
