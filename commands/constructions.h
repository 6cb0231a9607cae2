// The constructions from picked polylines: five that turn the picked object into another
// kind in place (EXTRUDE, REVOLUTION, CONE-SWEEP, THICKEN, WALL), three that build a new
// object and leave the picked ones as they are (COONS, RULSURF, JOIN), and PARRAY, which
// copies the selection along a picked path. The surface generators draw and export what
// these set up.
#pragma once

#include "model/layer.h"
#include "model/records.h"
#include "model/vector3.h"

// The record of the last polyline picked by SelectPolyline (forgotten when it is freed).
extern PolyObject* PickedPoly;
void ResetConstructionsState();
// The object-freed hook (AddObjectFreedHook) that forgets PickedPoly when its record is freed:
// PickedPoly must not outlive the record it points at.
void ForgetPickedPoly(ObjectNode* n, void* data);

// Asks for one polyline-kind object: prints prompt and runs the single-object selection,
// refusing other kinds ("Object NOT a polyline ") and asking again. 1 with PickedPoly set, 0 when
// the selection was left or found nothing.
int SelectPolyline(const char* prompt);
// 1 when every coordinate of a lies within 1e-6 of b's (inclusive).
int PointsEqual(const Vector3& a, const Vector3& b);

// The drawing colour := the selection's colour; then the converted object drawn (or
// everything redrawn).
void DrawConverted(PolyObject* p);
// p drawn in the general colour of the screen scheme.
void DrawPicked(PolyObject* p);

int Com_Extrude();     // 216
int Com_Revolution();  // 217
int Com_ConeSweep();   // 218
int Com_Thicken();     // 316
int Com_Wall();        // 232
int Com_PArray();      // 312
int Com_Join();        // 315
int Com_Coons();       // 214
int Com_RulSurf();     // 215

// The nine commands in the handler table.
void RegisterConstructionCommands();
