// The creation commands of polyline objects: POLYLINE (several polylines in a row, with Undo
// and Close), ARC and CIRCLE in the working view's plane, MESH (a bilinear grid between four
// corners), and the box family PCUBE, PYRAMID and WEDGE. Each fills a record on its own stack
// from prompted points and lengths and stores a copy in the current layer.
#pragma once

#include "model/records.h"  // kMaxMeshCount

int Com_Polyline();  // 201; always 0 (it loops until a question is left)
int Com_PCube();     // 202
int Com_Pyramid();   // 203
int Com_Wedge();     // 204
int Com_Mesh();      // 207
int Com_Arc();       // 212
int Com_Circle();    // 213

// Largest segment count of an arc or a circle.
constexpr int kMaxCurveSegments = 10000;

// The two mesh resolutions, "\nSet N Number <7>: " then "\nSet M Number <7>: ": an empty
// answer gives 7, a typed count must be 1..kMaxMeshCount. 0 when a question failed.
int AskNM(int* n, int* m);
