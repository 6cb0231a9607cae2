// The flat-shading renderer (SHADE): the current viewport drawn once more with its faces filled
// and hidden surfaces removed through a screen-sized z-buffer. The face sinks hand every face
// to ShadeTriangle or ShadeQuad while FaceOutMode is SHADE.
#pragma once

#include "model/vector3.h"

// ---- settings (ShadeType and UseEdgeColor are saved in the work file) ----
extern int ShadeType;     // 0..3: what is shaded and in which colours (default 2)
extern int UseEdgeColor;  // type 0: 1 edges in Edge_Color, 0 in the layer colour
extern int Edge_Color;    // edges of type 3 (and of type 0 when chosen), default 7
extern int Face_Color;    // faces of type 2, default 0

// ---- the buffers of one SHADE ----
struct ShadeEdge {
  int x;
  double z;
};
extern float* ZBuffer;  // (maxX+1)(maxY+1) depths, row after row; smaller is nearer
extern ShadeEdge* LeftEdgeTable;
extern ShadeEdge* RightEdgeTable;
extern int ShadeActive;
extern int ShadeClipRect[4];  // xmin, ymin, xmax, ymax of the working viewport, inclusive
extern int ShadeProgressCount;
// Frees the buffers of a SHADE and puts the settings back to their start values.
void ResetShadeState();

int Com_Shade();  // command 810
// Allocates and clears the buffers for WorkView (freeing old ones); 0 when memory runs out.
int InitShade();
void FreeShade();
// 1 when shaded (also when clipped away), 0 when not active.
int ShadeTriangle(Vector3 a, Vector3 b, Vector3 c);
int ShadeQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
// Palette index of a face with this normal in the layer colour being drawn.
int ShadeLevel(const Vector3* normal);
