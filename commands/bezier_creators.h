// BEZIER: five ready-made smooth shapes chosen in a dialog, each stored as a mesh whose points
// are the control net of bicubic patches (sphere, dish, torus, square-net and round-net
// cylinders). The nets come from fixed unit tables laid out in the working view's axes.
#pragma once

int Com_Bezier();  // 208: the chooser, then the chosen shape's handler
// The chooser: the id clicked in bezier.dlg (1..5 the shapes), 0 when the file is missing.
int BezierDialog();

// 1 stored, 0 when a question was left (nothing is added then).
int Com_BSphere();
int Com_BDish();
int Com_BTorus();
int Com_BCylinder();
int Com_BCylinder2();
