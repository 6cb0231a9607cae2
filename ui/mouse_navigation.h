// Mouse navigation in the viewports: a left press in the working viewport picks a point or,
// with Ctrl, Alt or Shift held, pans, zooms, turns the view or drags the camera while the
// button stays down; a press outside the working viewport makes the shown viewport under the
// pointer current.
#pragma once

#include "model/vector3.h"

// The modifier keys at the click (set at its start, cleared at its end).
extern int NavRightShift, NavLeftShift, NavCtrl, NavAlt;
// The camera-view drag under way (kNavDolly..kNavMoveUp).
extern int DragMode;
extern Vector3 DragStartCamera, DragStartTarget;  // camera and target when the drag began
extern Vector3 DragOffset;                        // camera - target when a dolly began
extern double DragDistance;                       // |camera - target| when a move began
// The modifier and drag globals back to their start values.
void ResetMouseNavigationState();

// What a left press in the working viewport does. 1..6 are the camera-view drags (DragMode).
enum : int {
  kNavPoint = 0,        // a point for the prompt
  kNavDolly = 1,        // camera closer or farther
  kNavFieldOfView = 2,  // wider or narrower view
  kNavOrbitCamera = 3,  // camera about the target
  kNavTurnTarget = 4,   // target about the camera
  kNavMoveForward = 5,  // both sideways and along the view
  kNavMoveUp = 6,       // both sideways and up
  kNavPan = 10,         // parallel views
  kNavZoom = 11,
  kNavTurn = 12,  // heading and pitch of the WORLD turn
};

// The action of a press in a camera view (cameraView 1) or a parallel view, for the shift
// state's bits (1 right Shift, 2 left Shift, 4 Ctrl, 8 Alt; others are ignored).
int NavigationAction(int cameraView, int shiftState);

// Makes the shown viewport that contains (x, y) current and draws both frames.
void SelectViewportAt(int x, int y);
// A left press inside the working viewport: the point acceptance's result for a plain click,
// else 0 after the drag.
int ViewportClick();
// One step of a camera-view drag (DragMode) for the pointer at (x, y).
void DragCamera(int x, int y);
// Turns p in place by angle (radians) about the line through centre along axis.
void RotatePointAboutLine(const Vector3* centre, Vector3* p, double angle, const Vector3* axis);
