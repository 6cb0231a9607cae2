// Where generated faces go. One global mode decides whether a face is drawn as edges in the
// working viewport, spooled for the ray-tracer scene, written as DXF or RAW, turned into a new
// object (EXPLODE) or shaded. The shared sinks and the per-mode face helpers live here; every
// generator of the model hands its faces to them. The text of each file format is written in
// files/ (the scene spool, the DXF and RAW writers), reached through Hooks.
#pragma once

#include <cstdio>

#include "model/vector3.h"

enum FaceOutModeValue : int {
  FACE_SCREEN = 0,
  FACE_POV = 1,
  FACE_DXF = 2,
  FACE_RAW = 3,
  FACE_EXPLODE = 4,
  FACE_SHADE = 5,
};

extern int FaceOutMode;
extern FILE* ExportFile;  // the open DXF, RAW or scene file while an exporter runs
// While set, OutputQuad leaves its corners untransformed (the caller did it already).
extern int PointsPreTransformed;

// EXPLODE bookkeeping: objects the sinks made and faces that could not be made since the
// counters were last cleared. The explode walk erases an original only when it produced at
// least one object and nothing failed.
extern int ExplodeCreatedCount;
extern int ExplodeFailedCount;
// The face mode, the export file and the counters back to their start values.
void ResetFaceSinkState();

// The shared sinks. Corners in world coordinates; in SCREEN (and SHADE) output they are
// transformed for display in place. 1 when a screen line reported a pick hit or an
// interruption (the caller stops and passes the 1 up), else 0.
int OutputTriangle(Vector3 tri[3], int mask);  // edges 0x1 c0-c1, 0x2 c1-c2, 0x4 c2-c0
int OutputQuad(Vector3 quad[4], int mask);     // edges 0x1, 0x2, 0x4, 0x8 around the quad
// A grid quad: c0, c1 on row `row` at columns col, col+1; c2, c3 on the row before at col+1,
// col. In SCREEN output each grid edge is drawn once when rows run from 1 and columns from 0.
int OutputMeshQuad(Vector3 quad[4], int row, int col, int preTransformed);

// ---- per-mode helpers (the one implementation of every non-screen face output) ----
// The face in the current non-SCREEN mode: POV triangles, one DXF 3DFACE, RAW lines, a new
// triangle or face object (EXPLODE), or the shader. Corners are used as they are. SCREEN and
// modes outside 0..5 do nothing. Returns 1 when the work must give way (PollUserBreak: the
// caller stops and passes the 1 up), else 0.
int EmitTriangleFace(const Vector3 tri[3]);
int EmitQuadFace(const Vector3 quad[4]);
// One DXF face and one RAW triangle handed to the exporters' writers (Hooks.dxfFace,
// Hooks.rawTriangle); used by the helpers above and by sinks with their own split.
void SinkDxfFace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
void SinkRawTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
// EXPLODE of one triangle or quad into a new object in CurrentLayer, drawn at once with
// FaceOutMode 0 and 4 restored; counted in ExplodeCreatedCount / ExplodeFailedCount.
void ExplodeTriangle(const Vector3 tri[3]);
void ExplodeQuad(const Vector3 quad[4]);

// MoveTo3D(a), LineTo3D(b) on the working viewport; the LineTo3D result.
int DrawEdge3D(const Vector3& a, const Vector3& b);
// 1 when the mode transforms corners for display (SCREEN and SHADE).
inline bool FaceModeTransforms() { return FaceOutMode == FACE_SCREEN || FaceOutMode == FACE_SHADE; }
