// The view commands (redraw, zoom window, zoom all, zoom out, zoom previous, pan, the six
// parallel views, the camera view, the WORLD toggle, duplicate viewport), the per-viewport
// zoom stacks and the seven layouts of the four viewports on the screen.
#pragma once

#include "model/vector3.h"

// One saved view of a viewport; a stack per slot, oldest first.
struct ZoomRecord {
  ZoomRecord* next;  // saved after this one (towards the top)
  ZoomRecord* prev;  // saved before this one
  int viewType;
  int world;
  double area;
  double pitch;
  double heading;
  Vector3 center;
};

extern ZoomRecord* ZoomStacks[4];
extern int SavedLayout;      // the layout in force when the current viewport was maximised
extern int LayoutSwapped;    // 1 after MaximizeViewport until the next SetViewportLayout
extern int KeepCurrentSlot;  // set only while RestoreLayout runs
// Set while a work file is read: SetViewportLayout neither resets the zoom stacks nor redraws.
extern int LoadingWorkFile;
// Frees the zoom stacks and puts the layout globals back to their start values.
void ResetViewCommandsState();

// ---- layout and redraw ----
struct Viewport;
// Number of slots a layout shows (slots 1..n).
int SlotsShown(int layout);
// The frame around a viewport, one pixel outside its rectangle, in copy mode.
void DrawViewportOutline(Viewport* v, int colour);
void SetViewportLayout(int layout);
void RedrawViewport();
void RedrawAll();
void MaximizeViewport();
void RestoreLayout();

// ---- zoom stacks ----
void SaveZoom();
void Com_Unzoom();
void FreeZoomStacks();
void ResetZoomStacks();
void ZoomToWindow(Vector3* corner1, Vector3* corner2);
void SetViewCenter(const Vector3* p);
// Number of records on the stack of slot (1..4); for the tests and the work file.
int ZoomStackDepth(int slot);

// ---- commands (1 done, 0 cancelled) ----
int Com_Redraw();             // 401
int Com_RedrawAll();          // 410
int Com_ZoomWindow();         // 402
int Com_ZoomPrevious();       // 403
int Com_DoNothing();          // 404
int Com_ZoomAll();            // 405
int Com_Pan();                // 407
int Com_ZoomOut();            // 408
int Com_DuplicateViewport();  // 430

// The view-type commands of the transparent dispatcher, each ending with SaveZoom and a
// redraw (always done, result 1).
int Com_CameraView();   // 421; "Camera Not Defined!" while no camera was set
int Com_ToggleWorld();  // 422
int Com_ViewTop();      // 423
int Com_ViewBottom();   // 424
int Com_ViewRight();    // 425
int Com_ViewLeft();     // 426
int Com_ViewFront();    // 427
int Com_ViewBack();     // 428

// Binds the numbers above (401-408, 410, 421-428, 430) in the command table.
void RegisterViewCommands();
