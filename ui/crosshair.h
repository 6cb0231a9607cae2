// The crosshair cursor of the working viewport, the rubber bands drawn from the prompt's base
// point (line, rectangle, circle and the live preview of a transform), and the status line in
// the top strip: layer swatch and name, "Ortho", "Snap" and the pointer's coordinates.
// Everything transient here is drawn in XOR and erased by drawing it again.
#pragma once

struct Layer;

// 1 the crosshair; any other value (the program uses 3) the pick box.
extern int CursorMode;
// Half size in pixels of the pick box (the SHAPE capture sets 36 while it runs).
extern int PickBoxHalfSize;
// 1: a transform drag and a CIRCLE band preview the result live (work-file setting).
extern int DragPreview;
// 1 while the input core draws the crosshair at a new position, 0 while it erases.
extern int CursorDrawPass;

// The crosshair's screen position, written by DrawCrosshair.
extern double CursorScreenX, CursorScreenY;
extern int CursorPixelX, CursorPixelY;

// Status-line state. ShownCoordMode -1 makes the next DrawStatusLine repaint the labels and
// the layer (set it after drawing over the top strip).
constexpr int kStatusTextSize = 128;
extern char StatusText[kStatusTextSize];
extern int ShownCoordMode;
extern int ShownSnap;
extern Layer* ShownLayer;
extern int ShownLayerColor;
// The cursor and status-line globals back to their start values.
void ResetCrosshairState();

// Draws (or erases, by XOR) the crosshair at pixel (x, y), the rubber band and the preview;
// refreshes the status line when CursorDrawPass is 1.
void DrawCrosshair(int x, int y);
// The 32-segment circle around BasePoint through InputPoint in the view plane; 0 when the
// drawing was interrupted, else 1.
int RubberBandCircle();
// ORTHO: keeps only the largest component of InputPoint - BasePoint.
void ApplyOrtho();
int DrawStatusLine();
// Clears the typed text of the input line and empties InputText.
void ClearInputLine();
