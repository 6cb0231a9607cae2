// Viewport choice by click and the navigation drags: pan, zoom and turn in the parallel views,
// dolly, field of view, orbit, turn and move in the camera view.
#include "ui/mouse_navigation.h"

#include <cmath>

#include "model/walks.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/startup.h"
#include "ui/sysvars.h"
#include "ui/typed_input.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"
#include "ui/viewport_draw.h"

int NavRightShift = 0, NavLeftShift = 0, NavCtrl = 0, NavAlt = 0;
int DragMode = 0;
Vector3 DragStartCamera, DragStartTarget, DragOffset;
double DragDistance = 0;

namespace {

void ClearKeyFlags() {
  NavRightShift = NavLeftShift = NavCtrl = NavAlt = 0;
}

// Blocks until the pointer may have changed; 0 when the program is asked to stop (a signal
// or the window's close), which ends the drag as a release would. The modifier keys pressed
// or released meanwhile are taken first, so they cannot keep the wait from blocking.
int WaitForPointer() {
  X11_BiosKeyboard(2);
  X11_WaitEvent();
  return SignalExitRequest || X11_ClosePending() ? 0 : 1;
}

// The next pointer state while the left button is held: 0 once it is released (or the drag
// is broken off). step(x, y) returns 1 when it changed the view, 0 when the position asks for
// nothing; only then does the loop wait for the next event.
template <typename Step>
void RunDrag(Step step) {
  for (;;) {
    int x, y, buttons;
    X11_GetMouse(&x, &y, &buttons);
    if (!(buttons & kButtonLeft)) return;
    if (step(x, y)) {
      X11_SetWriteMode(kWriteCopy);
      DrawViewport(&WorkView);
      X11_SetWriteMode(kWriteCopy);
      DrawAllLayersInterruptible();
      continue;
    }
    if (!WaitForPointer()) return;
  }
}

void WarpToScreenCentre() {
  X11_SetMousePos(ScreenInfo.centerX, ScreenInfo.centerY);
}

// The end of every drag: the final picture, the pre-drag pointer and the limits above the
// input line.
void EndDrag(int savedX, int savedY) {
  int buttons;
  X11_GetMouse(&MouseX, &MouseY, &buttons);
  RedrawViewport();
  MouseX = savedX;
  MouseY = savedY;
  X11_SetMouseLimits(0, ScreenInfo.maxX, 0, InputLineY - 1);
}

void CameraDrag(int mode) {
  Viewport& v = WorkView;
  DragMode = mode;
  switch (mode) {
    case kNavOrbitCamera:
      DragStartCamera = v.camera;
      WarpToScreenCentre();
      break;
    case kNavTurnTarget:
      DragStartTarget = v.target;
      WarpToScreenCentre();
      break;
    case kNavMoveForward:
    case kNavMoveUp:
      DragStartCamera = v.camera;
      DragStartTarget = v.target;
      DragDistance = VectorLength(v.camera - v.target);
      WarpToScreenCentre();
      break;
    case kNavDolly:
      DragOffset = v.camera - v.target;
      X11_SetMousePos(static_cast<int>(ScreenInfo.maxX * 0.25), 0);
      break;
    default:  // kNavFieldOfView
      X11_SetMousePos(static_cast<int>(ScreenInfo.maxX * v.fov / 180.0), 0);
      break;
  }
  X11_SetMouseLimits(0, ScreenInfo.maxX, 0, ScreenInfo.maxY);
  const int savedX = MouseX, savedY = MouseY;
  RunDrag([](int x, int y) {
    if (x == MouseX && y == MouseY) return 0;
    MouseX = x;
    MouseY = y;
    DragCamera(x, y);
    return 1;
  });
  EndDrag(savedX, savedY);
  // Every viewport shows the one camera.
  double camera[3] = {v.camera.x, v.camera.y, v.camera.z};
  double target[3] = {v.target.x, v.target.y, v.target.z};
  double fov = v.fov;
  SetVarPoint("CAM", camera);
  SetVarPoint("TAR", target);
  SetVarReal("FOV", &fov);
}

void ParallelDrag(int action) {
  const int cx = ScreenInfo.centerX, cy = ScreenInfo.centerY;
  X11_SetMouseLimits(0, ScreenInfo.maxX, 0, ScreenInfo.maxY);
  const int savedX = MouseX, savedY = MouseY;
  WarpToScreenCentre();
  switch (action) {
    case kNavPan: {
      // The world point under the screen centre follows the pointer.
      ScreenToWorld(&WorkView, cx, cy);
      Vector3 p0 = WorkView.cursorWorld;
      RunDrag([&](int x, int y) {
        MouseX = x;
        MouseY = y;
        if (x == cx && y == cy) return 0;
        ScreenToWorld(&WorkView, x, y);
        WorkView.center = WorkView.center - (WorkView.cursorWorld - p0);
        WarpToScreenCentre();
        MouseX = cx;
        MouseY = cy;
        ScreenToWorld(&WorkView, cx, cy);
        p0 = WorkView.cursorWorld;
        return 1;
      });
      break;
    }
    case kNavZoom:
      // Down zooms out, up zooms in; each step is relative to the size before it.
      RunDrag([&](int x, int y) {
        MouseX = x;
        MouseY = y;
        if (y == cy || cy == 0) return 0;
        const double a = WorkView.area;
        SetViewSize(&WorkView, a + (static_cast<double>(y - cy) / cy) * (a / 1.5));
        WarpToScreenCentre();
        // The redraw stops when the pointer leaves the place it was put.
        MouseX = cx;
        MouseY = cy;
        return 1;
      });
      break;
    default:  // kNavTurn: the angles follow the pointer's place, the centre is 0 and 0
      RunDrag([&](int x, int y) {
        if (x == MouseX && y == MouseY) return 0;
        MouseX = x;
        MouseY = y;
        if (cx == 0 || cy == 0) return 0;
        SetPitch(&WorkView, (static_cast<double>(y - cy) / cy) * 89.9999998);
        SetHeading(&WorkView, (static_cast<double>(x - cx) / cx) * 180.0);
        return 1;
      });
      break;
  }
  EndDrag(savedX, savedY);
  SaveZoom();
}

// Turns (a, b) in place by angle radians: a' = a cos - b sin, b' = b cos + a sin.
void Turn(double* a, double* b, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double na = *a * c - *b * s;
  const double nb = *b * c + *a * s;
  *a = na;
  *b = nb;
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
  Vector3 r;
  VectorCross(&r, a, b);
  return r;
}

}  // namespace

int NavigationAction(int cameraView, int shiftState) {
  const int right = shiftState & kShiftRight, left = shiftState & kShiftLeft;
  const bool ctrl = shiftState & kShiftCtrl, alt = shiftState & kShiftAlt;
  const bool shift = right || left;
  if (cameraView) {
    if (!ctrl && !alt) {
      if (right && !left) return kNavOrbitCamera;
      if (left && !right) return kNavTurnTarget;
      return kNavPoint;
    }
    if (alt && !ctrl) return shift ? kNavMoveForward : kNavMoveUp;
    if (ctrl && !alt) return shift ? kNavFieldOfView : kNavDolly;
    return kNavPoint;
  }
  if (alt && !ctrl) return kNavPan;
  if (ctrl && !alt) return kNavZoom;
  if (shift) return kNavTurn;
  return kNavPoint;
}

void SelectViewportAt(int x, int y) {
  if (CurrentViewport >= 1 && CurrentViewport <= 4) ViewportSlots[CurrentViewport - 1] = WorkView;
  // Only the slots the layout shows take part: the others keep rectangles of earlier layouts.
  for (int slot = SlotsShown(ViewportLayout); slot >= 1; --slot) {
    Viewport& v = ViewportSlots[slot - 1];
    if (!v.active) continue;
    if (x < GetRectLeft(&v) || x > GetRectRight(&v) || y < GetRectTop(&v) || y > GetRectBottom(&v))
      continue;
    DrawViewportOutline(&WorkView, ColourScheme.view_fgcolor);
    WorkView = v;
    CurrentViewport = slot;
    DrawViewportOutline(&WorkView, ColourScheme.view_boarder);
    PointerInView = 1;
    return;
  }
}

int ViewportClick() {
  const int shift = X11_BiosKeyboard(2);
  NavCtrl = (shift & kShiftCtrl) ? 1 : 0;
  NavAlt = (shift & kShiftAlt) ? 1 : 0;
  NavRightShift = (shift & kShiftRight) ? 1 : 0;
  NavLeftShift = (shift & kShiftLeft) ? 1 : 0;
  const int snap = WorkView.snapOn;
  WorkView.snapOn = 0;
  const int cameraView = WorkView.viewType == kViewCamera;
  const int action = NavigationAction(cameraView, shift);
  if (action == kNavPoint) {
    WorkView.snapOn = snap;
    const int result = AcceptPoint();
    ClearKeyFlags();
    return result;
  }
  if (cameraView)
    CameraDrag(action);
  else
    ParallelDrag(action);
  ClearKeyFlags();
  WorkView.snapOn = snap;
  return 0;
}

void DragCamera(int x, int y) {
  Viewport& v = WorkView;
  const double fx = static_cast<double>(x) / ScreenInfo.maxX;
  const double fy = static_cast<double>(y) / ScreenInfo.maxY;
  switch (DragMode) {
    case kNavDolly: {
      const double f = fx == 0 ? 1e-6 : fx;
      const Vector3 target = v.target;
      const Vector3 camera = target + DragOffset * (4 * f);
      SetCamera(&v, &camera, &target);
      break;
    }
    case kNavFieldOfView: {
      const double f = 180 * fx;
      SetCameraAngle(&v, f == 0 ? 1e-5 : f);
      break;
    }
    case kNavOrbitCamera: {
      const Vector3 target = v.target;
      Vector3 c = DragStartCamera;
      RotatePointAboutLine(&target, &c, DegToRad((360 - 360 * fx) - 180), &v.up);
      const Vector3 side = Cross(v.up, c - target);
      RotatePointAboutLine(&target, &c, DegToRad(360 * fy - 180), &side);
      SetCamera(&v, &c, &target);
      break;
    }
    case kNavTurnTarget: {
      const Vector3 camera = v.camera;
      Vector3 t = DragStartTarget;
      RotatePointAboutLine(&camera, &t, DegToRad(360 * fx - 180), &v.up);
      const Vector3 side = Cross(v.up, t - camera);
      RotatePointAboutLine(&camera, &t, DegToRad(360 * fy - 180), &side);
      SetCamera(&v, &camera, &t);
      break;
    }
    case kNavMoveForward:
    case kNavMoveUp: {
      const Vector3 d = DragStartCamera - DragStartTarget;
      Vector3 s = Cross(v.up, d);
      const double sl = VectorLength(s);
      if (sl == 0) break;
      s = s / sl;
      const double k = (fx - 0.5) * 2 * DragDistance;
      Vector3 c = DragStartCamera + s * k, t = DragStartTarget + s * k;
      if (DragDistance != 0) {
        Vector3 dir;
        bool along = true;
        if (DragMode == kNavMoveForward) {
          dir = (DragStartTarget - DragStartCamera) / DragDistance;
        } else {
          const Vector3 u = Cross(Cross(v.up, d), d);
          const double ul = VectorLength(u);
          along = ul != 0;
          if (along) dir = u / ul;
        }
        if (along) {
          const double k2 = (0.5 - fy) * 2 * DragDistance;
          c += dir * k2;
          t += dir * k2;
        }
      }
      SetCamera(&v, &c, &t);
      break;
    }
    default:
      break;
  }
}

void RotatePointAboutLine(const Vector3* centre, Vector3* p, double angle, const Vector3* axis) {
  const double a1 = NormalizeAngle(kDegreesPerRadian * std::atan2(axis->z, axis->x)) * kPi / 180.0;
  const double r = std::sqrt(axis->x * axis->x + axis->z * axis->z);
  const double a2 = NormalizeAngle(kDegreesPerRadian * std::atan2(axis->y, r)) * kPi / 180.0;
  Vector3 q = *p - *centre;
  Turn(&q.x, &q.z, -a1);
  Turn(&q.x, &q.y, -a2);  // the axis now lies along +x
  Turn(&q.z, &q.y, angle);
  Turn(&q.x, &q.y, a2);
  Turn(&q.x, &q.z, a1);
  *p = q + *centre;
}

void ResetMouseNavigationState() {
  NavRightShift = NavLeftShift = NavCtrl = NavAlt = 0;
  DragMode = 0;
  DragStartCamera = DragStartTarget = DragOffset = Vector3();
  DragDistance = 0;
}
