// The viewport's own picture, laid down before the scene: background, dot grid, the three
// world axes with arrow heads, the cross at the world origin, the camera with its viewing
// pyramid and the view label. All but the background and the label go through the
// viewport's projection, so they follow the view, the WORLD turn and the zoom.
#pragma once

struct Viewport;

// Grid scratch: the centre's coordinates along the two screen rows and the grid offsets.
extern double GridOriginX, GridOriginY;
extern double GridOffsetX, GridOffsetY;
void ResetViewportDrawState();

// 0 when the viewport is not active; else draws every element in order and returns 1.
int DrawViewport(Viewport* v);
int DrawViewportFrame(Viewport* v);
void DrawGrid(Viewport* v);
void DrawGridPoint(Viewport* v, double a, double b);
void DrawAxes(Viewport* v);
void DrawCenterMark(Viewport* v);
void DrawCameraCone(Viewport* v);
void DrawViewLabel(Viewport* v);
// The label text of a view ("TOP", "WORLD [TOP]", "3D", or "" for none).
const char* ViewLabelText(int viewType, int world);
