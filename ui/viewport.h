// One view of the scene: a screen rectangle, a projection (six parallel views along the
// world axes, an optional axonometric turn, or the perspective camera view), the drawing aids
// shown in it, the grid and snap spacings and a draw mode that decides whether the lines
// handed to it are drawn, drawn as an interruptible preview, or only tested against a pick
// box. Every line of the scene ends in MoveTo3D / LineTo3D here.
//
// WorkView is the working copy every command and drawer uses; the four on-screen viewports
// are the slots, exchanged with WorkView by whole-record copies, never by pointer.
#pragma once

#include "model/hooks.h"
#include "model/vector3.h"

struct Layer;

// ViewType values.
enum : int {
  kViewTop = 1,
  kViewBottom = 2,
  kViewRight = 3,
  kViewLeft = 4,
  kViewFront = 5,
  kViewBack = 6,
  kViewNone = 7,    // keeps the rows, no label
  kViewCamera = 8,  // perspective through the camera frame, label "3D"
  kViewScreen = 9,  // points are already pixels; only inside DrawLine2D / DrawRect2D
};

// DrawMode values (drawMode).
enum : int { kDrawNormal = 0, kDrawPreview = 1, kDrawPick = 2 };

struct ViewExtents {
  double maxX, minX, maxY, minY;
};

struct ClipRect {
  double xmin, xmax, ymin, ymax;
};

struct Viewport {
  Vector3 camera;    // CAM
  Vector3 target;    // TAR
  Vector3 up;        // UP (the camera's sky)
  Vector3 camPoint;  // camera space of the last point projected in the camera view
  Vector3 axisRow1;  // world direction of the screen's right
  Vector3 axisRow2;  // world direction of the screen's up
  Vector3 axisRow3;  // world direction out of the screen towards the viewer
  int showCenter = 1;
  int showGrid = 1;
  int snapOn = 0;
  int showAxis = 1;
  int showLabel = 1;
  int showCamera = 0;
  int extentsMode = 0;     // 1 while LineTo3D only measures (ZOOM ALL)
  int extentsTouched = 0;  // a line was measured
  int drawMode = kDrawNormal;
  int pickBox[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax, inclusive
  int cameraSet = 0;
  double screenX = 0, screenY = 0;  // result of the last WorldToScreen
  Vector3 cursorWorld;              // result of the last ScreenToWorld
  double fov = 0;                   // degrees
  ViewExtents extents = {0, 0, 0, 0};
  int coordinates = 0;  // COORDINATES, stored and reported only
  int world = 0;        // WORLD: the parallel view turned by heading and pitch
  Vector3 center;       // ELEVATION: world point at the rectangle's centre
  int viewType = kViewTop;
  int active = 0;  // has a screen rectangle
  int axisIndex[3] = {1, 2, 3};
  double grid[3] = {1.0, 1.0, 1.0};
  double snap[3] = {1.0, 1.0, 1.0};
  double scale = 0;  // pixels per world unit: halfHeight / area
  double pitch = 0, heading = 0;
  double cosPitch = 1, sinPitch = 0;
  double cosHeading = 1, sinHeading = 0;
  double area = 10.0;    // world units from the centre to the top edge
  double areaX = 10.0;   // world units from the centre to the right edge
  double fovFactor = 0;  // 1 / tan(fov / 2)
  double camPitch = 0, camHeading = 0, camTwist = 0;
  int halfWidth = 0, halfHeight = 0;
  ClipRect clipRect = {0, 639, 0, 479};
  double centerY = 239, centerX = 319;
  double penX = 0, penY = 0;

  Viewport();
};

// The one camera frame shared by all viewports (the last SetCamera wins). Camera space of a
// world point p: (right.p + offsetRight, camUp.p + offsetUp, forward.p + offsetForward).
struct CameraFrameRecord {
  Vector3 right, camUp, forward;
  double offsetRight = 0, offsetUp = 0, offsetForward = 0;
};

struct LineScreenRecord {
  double x1, y1, x2, y2;
};

extern Viewport WorkView;
extern Viewport DefaultView;
extern Viewport ViewportSlots[4];
extern int CurrentViewport;  // 1..4: the slot WorkView stands for
extern int ViewportLayout;   // 1..7
extern CameraFrameRecord CameraFrame;

// Horizontal aspect of the camera view and the x of the scene camera's right vector.
extern double AspectRatio;
// AspectRatio as the camera uses it: a zero, negative or non-finite value counts as 1.3333333.
double CameraAspectRatio();

// Line state read by the END and MID snaps.
extern Vector3 LastLineEnd;
extern Vector3 LastLineStart;
extern LineScreenRecord LastLineScreen;  // unclipped ends of the last parallel-view line
extern float PerspectiveScaleX;

// Preview-poll state.
extern int PreviewRestart;
extern int PreviewLineCount;
extern int PreviewLineTotal;
extern int PollTick;
// Every viewport, the camera frame and the drawing globals back to their start values.
void ResetViewportState();

// Double to pixel: truncation toward zero, clamped to +-2^30, NaN as 0.
int PixelOf(double v);

// ---- construction and geometry ----
int SetViewportRect(Viewport* v, int x1, int y1, int x2, int y2);
void SetViewType(Viewport* v, int type);
void SetViewSize(Viewport* v, double size);
void SetHeading(Viewport* v, double degrees);
void SetPitch(Viewport* v, double degrees);
void SetGridX(Viewport* v, double s);
void SetGridY(Viewport* v, double s);
void SetGridZ(Viewport* v, double s);
void SetSnapX(Viewport* v, double s);
void SetSnapY(Viewport* v, double s);
void SetSnapZ(Viewport* v, double s);
void SetViewAxes(Viewport* v, int a, int b, int c);
void GetViewAxes(Viewport* v, int* a, int* b, int* c);
void ResetExtents(Viewport* v);

// ---- camera ----
void SetCamera(Viewport* v, const Vector3* location, const Vector3* lookAt);
// The field of view is kept inside [1e-5, 179.9] degrees; a non-finite value keeps the old.
void SetCameraAngle(Viewport* v, double degrees);
void SetCameraHeading(Viewport* v, double degrees);
void SetCameraPitch(Viewport* v, double degrees);
void SetCameraRoll(Viewport* v, double degrees);

// ---- projection and drawing ----
void WorldToScreen(Viewport* v, const Vector3* p);
void ScreenToWorld(Viewport* v, int x, int y);
// The same from a pixel position that need not be whole (ZOOM ALL, ZOOM WINDOW).
void ScreenToWorldAt(Viewport* v, double x, double y);
void ViewToWorld(Viewport* v, Vector3* p);
void MoveTo3D(Viewport* v, const Vector3* p);
int LineTo3D(Viewport* v, const Vector3* p);
// The steps as MoveTo3D (line 0) and LineTo3D (line 1) of points[index], each point projected
// once; 1 at the first line that returns 1, else 0.
int PenPath3D(Viewport* v, const Vector3* points, int nPoints, const PenStep* steps, int nSteps);
// 1 when PenPath3D on v, drawing as v is now, would draw nothing of any path between points of
// the hull of these n points, each of its points within slack world units of the hull; 0 when
// it might draw something, and always 0 but in a parallel view drawing normally.
int HullOutOfSight(Viewport* v, const Vector3* points, int nPoints, double slack);
int DrawLine3D(Viewport* v, const Vector3* from, const Vector3* to, int colour);
void DrawLine2D(Viewport* v, int x1, int y1, int x2, int y2);
void DrawRect2D(Viewport* v, int x1, int y1, int x2, int y2);
// Screen-space line from a position that may lie far outside the screen (a rubber band from
// an off-screen base point): clipped in doubles, so its direction is kept.
void DrawLine2DAt(Viewport* v, double x1, double y1, double x2, double y2);
void DrawRect2DAt(Viewport* v, double x1, double y1, double x2, double y2);
void DrawScreenBox3D(Viewport* v, const Vector3* a, const Vector3* b);
int LineHitsPickBox(Viewport* v, int x1, int y1, int x2, int y2);

// ---- accessors ----
double GetHeading(Viewport* v);
double GetPitch(Viewport* v);
double GetCameraHeading(Viewport* v);
double GetCameraPitch(Viewport* v);
double GetCameraRoll(Viewport* v);
double GetGridX(Viewport* v);
double GetGridY(Viewport* v);
double GetGridZ(Viewport* v);
double GetSnapX(Viewport* v);
double GetSnapY(Viewport* v);
double GetSnapZ(Viewport* v);
void GetElevation(Viewport* v, Vector3* out);
void SetElevation(Viewport* v, const Vector3* p);
int GetViewType(Viewport* v);
double GetViewSize(Viewport* v);
int GetRectLeft(Viewport* v);
int GetRectRight(Viewport* v);
int GetRectTop(Viewport* v);
int GetRectBottom(Viewport* v);
int GetHalfWidth(Viewport* v);
int GetHalfHeight(Viewport* v);
int GetCenterX(Viewport* v);
int GetCenterY(Viewport* v);
// 1 when the pixel lies in WorkView's rectangle (edges included).
int PointInWorkView(int x, int y);

// ---- preview poll and pick test ----
int PollBreak();
int HitTestLayer(Layer* l);
int ObjectUnderCursor();

// The working viewport's side of the model's hooks (bound by the program's install step):
// MoveTo3D / LineTo3D on WorkView, its draw mode and pick box, the projection of a point in
// it, the SNAP flags of WorkView and the slots saved and cleared (on = 1) or restored (on = 0),
// RedrawAll, and WorkView's view rows.
void HookMoveTo(const Vector3* p);
int HookLineTo(const Vector3* p);
int HookPenPath(const Vector3* points, int nPoints, const PenStep* steps, int nSteps);
int HookHullOutOfSight(const Vector3* points, int nPoints, double slack);
int HookGetDrawMode();
void HookSetDrawMode(int mode);
void HookSetPickBox(int xmin, int ymin, int xmax, int ymax);
void HookWorldToScreen(const Vector3* p, double* sx, double* sy);
void HookSnapSuspended(int on);
void HookRedrawAll();
void HookViewRows(Vector3* r1, Vector3* r2, Vector3* r3);
