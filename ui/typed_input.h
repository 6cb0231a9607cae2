// Typed input: what a typed line or a picked point answers. A typed line is tried as a value
// (absolute "x,y[,z]", relative "@dx,dy[,dz]", polar "@dist<angle[,z]", or a number), then as
// a keyword, as free text and last as a command name. Every point then passes AcceptPoint,
// which applies an armed object snap (END, MID, base point) or point filter (.X .Y .Z .XY .XZ
// .YZ) and marks the point when BLIPS is on.
#pragma once

#include "model/vector3.h"

extern Vector3 FilterPoint;
extern int FilterHaveX;
extern int FilterHaveY;
extern int FilterHaveZ;
extern int PointFilter;  // 0 none, 710..715
extern int PendingSnap;  // 0 none, 701 END, 702 MID, 705 base point
// The point filter and the pending snap back to their start values.
void ResetTypedInputState();

// 0 not a value; 1 relative or polar input without a base point; -3 a number; -5 a point
// (in InputPoint); 2 coordinates that are not finite numbers ("1e999,2": refused as invalid
// coordinates); 3 a number that is not finite ("-inf": refused as an invalid number).
int ParseTypedValue();
int MatchTypedWord();
int MatchKeyword();
int AcceptTypedString();
int MatchCommandName();
int AcceptPoint();
int ApplyObjectSnap();
void SetPointFilter(int filter);
