// The crosshair cursor, the rubber bands and the status line.
#include "ui/crosshair.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "model/layer.h"
#include "model/selection.h"
#include "model/transform.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/menu_bar.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/viewport.h"

// DrawCrosshair turns a pixel into InputPoint through WorkView, draws the cursor there in XOR,
// then derives MoveVector and PolarInput from BasePoint and draws the band for RubberBandShape.
// Because XOR erases by repetition, the erasing call must run with the same position, modes and
// points as the drawing call. On a drawing pass it ends in DrawStatusLine, which prints those
// shared vectors and uses the Shown... variables to skip labels and layer fields that have not
// changed.
int CursorMode = 1;
int PickBoxHalfSize = 3;
int DragPreview = 1;
int CursorDrawPass = 0;
double CursorScreenX = 0, CursorScreenY = 0;
int CursorPixelX = 0, CursorPixelY = 0;

// Holds the layer name briefly and then the coordinates, so between calls it is the coordinate
// text last shown, whose width DrawStatusLine needs for clearing.
char StatusText[kStatusTextSize] = "";
int ShownCoordMode = -1;
int ShownSnap = 0;
Layer* ShownLayer = nullptr;
int ShownLayerColor = -1;

namespace {

// A screen position as the band draws it: the truncated pixel while it fits an int, else the
// double itself (clipped later in doubles, so the band keeps its direction).
double BandPixel(double v) {
  // NaN becomes 0, 12.7 becomes 12 and -3.9 becomes -3; from 2^30 upwards the value passes through
  // unchanged.
  if (std::isnan(v)) return 0;
  if (std::fabs(v) < 1073741824.0) return std::trunc(v);
  return v;
}

// Projects InputPoint (its pixel becomes the cursor pixel) and BasePoint; *bx, *by the base.
void ProjectBand(double* cx, double* cy, double* bx, double* by) {
  // Both projections write their result to WorkView.screenX and screenY, so the cursor's values
  // are taken out before BasePoint is projected.
  WorldToScreen(&WorkView, &InputPoint);
  CursorPixelX = PixelOf(WorkView.screenX);
  CursorPixelY = PixelOf(WorkView.screenY);
  *cx = BandPixel(WorkView.screenX);
  *cy = BandPixel(WorkView.screenY);
  WorldToScreen(&WorkView, &BasePoint);
  *bx = BandPixel(WorkView.screenX);
  *by = BandPixel(WorkView.screenY);
}

// Leaves the fill colour set, so callers choose the foreground again before drawing text.
void FillStrip(int x1, int y1, int x2, int y2, int colour) {
  X11_SetColor(colour);
  X11_Rectangle(3, x1, y1, x2, y2);
}

void DrawStatusLabel(int x, const char* text, int on) {
  FillStrip(x, TextBaseline, x + X11_GetTextExtent(text), LineHeight - TextBaseline,
            ColourScheme.background);
  if (!on) return;
  X11_SetColor(ColourScheme.foreground);
  X11_MoveTo(x, TextBaseline);
  X11_OutText(text);
}

// Cuts characters from the end of text while its width plus offset exceeds limit.
void CutToWidth(char* text, int offset, int limit) {
  size_t n = strlen(text);
  while (n > 0 && offset + X11_GetTextExtent(text) > limit) text[--n] = '\0';
}

}  // namespace

// Ties go to x first, then y: a difference of (3, -5, 2) becomes (0, -5, 0), and (4, 4, 1) becomes
// (4, 0, 0).
void ApplyOrtho() {
  Vector3 d = InputPoint - BasePoint;
  const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
  if (ay <= ax && az <= ax) {
    d.y = d.z = 0;
  } else if (ax < ay && az <= ay) {
    d.x = d.z = 0;
  } else {
    d.x = d.y = 0;
  }
  InputPoint = BasePoint + d;
}

void DrawCrosshair(int x, int y) {
  const bool camera = WorkView.viewType == kViewCamera;
  ScreenToWorld(&WorkView, x, y);
  InputPoint = WorkView.cursorWorld;
  X11_SetWriteMode(kWriteXor);
  // In a camera view the pixel itself is put into InputPoint and the view is treated as a screen
  // view for the drawing. MoveVector only parks the real InputPoint meanwhile; both it and the
  // view type are put back below, and no band is drawn.
  if (camera) {
    WorkView.viewType = kViewScreen;
    MoveVector = InputPoint;
    InputPoint.x = x;
    InputPoint.y = y;
  }
  // The cursor is drawn where InputPoint projects, not directly at (x, y), so it marks the point
  // that input will use.
  WorldToScreen(&WorkView, &InputPoint);
  CursorScreenX = WorkView.screenX;
  CursorScreenY = WorkView.screenY;
  CursorPixelX = PixelOf(CursorScreenX);
  CursorPixelY = PixelOf(CursorScreenY);

  X11_SetColor(CrosshairColor);
  const int px = CursorPixelX, py = CursorPixelY;
  if (CursorMode == 1) {
    // Type 0 spans the whole screen; any other type reaches CrosshairSize pixels to each side of
    // the centre.
    if (CrosshairType == 0) {
      DrawLine2D(&WorkView, 0, py, ScreenInfo.maxX, py);
      DrawLine2D(&WorkView, px, 0, px, ScreenInfo.maxY);
    } else {
      const int s = CrosshairSize;
      DrawLine2D(&WorkView, px - s, py, px + s, py);
      DrawLine2D(&WorkView, px, py - s, px, py + s);
    }
  } else {
    const int h = PickBoxHalfSize;
    DrawLine2D(&WorkView, px - h, py - h, px + h, py - h);
    DrawLine2D(&WorkView, px - h, py + h, px + h, py + h);
    // The upright sides stop one pixel short of the corners, since a corner drawn twice in XOR
    // would vanish. With h = 3 around (10, 10), the horizontals cover x 7 to 13 and the uprights y
    // 8 to 12.
    DrawLine2D(&WorkView, px - h, py - h + 1, px - h, py + h - 1);
    DrawLine2D(&WorkView, px + h, py - h + 1, px + h, py + h - 1);
  }

  if (camera) {
    WorkView.viewType = kViewCamera;
    InputPoint = MoveVector;
  } else if (RubberBandShape != kBandNone) {
    // A rectangle is exempt because keeping a single axis would flatten it. The constraint comes
    // before MoveVector and PolarInput so that both describe the constrained point.
    if (OrthoMode && RubberBandShape != kBandRect) ApplyOrtho();
    MoveVector = InputPoint - BasePoint;
    PolarInput = Vector3(VectorLength(MoveVector),
                         kDegreesPerRadian * DirectionAzimuth(BasePoint, InputPoint),
                         VectorDot(MoveVector, WorkView.axisRow3));
    double cx, cy, bx, by;
    ProjectBand(&cx, &cy, &bx, &by);
    switch (RubberBandShape) {
      case kBandRect:
        DrawRect2DAt(&WorkView, bx, by, cx, cy);
        break;
      case kBandLine:
        DrawLine2DAt(&WorkView, bx, by, cx, cy);
        break;
      case kBandDrag:
        if (!MenuDropDownShown && DragPreview == 1) {
          WorkView.drawMode = kDrawPreview;
          if (DrawSelectedPreview() == 1) {
            PreviewRestart = 1;
            PollBreak();
          }
          WorkView.drawMode = kDrawNormal;
          // The band line must be in the crosshair colour, whatever colour the preview left set.
          X11_SetColor(CrosshairColor);
        }
        ProjectBand(&cx, &cy, &bx, &by);
        if (EditOp != EDIT_GRAVITY) DrawLine2DAt(&WorkView, bx, by, cx, cy);
        break;
      case kBandCircle:
        if (!MenuDropDownShown && DragPreview == 1) {
          WorkView.drawMode = kDrawPreview;
          // A nonzero result means the circle was completed; an interrupted one returns 0 and
          // leaves PreviewRestart alone.
          if (RubberBandCircle() != 0) {
            PreviewRestart = 1;
            PollBreak();
          }
          WorkView.drawMode = kDrawNormal;
        }
        ProjectBand(&cx, &cy, &bx, &by);
        DrawLine2DAt(&WorkView, bx, by, cx, cy);
        break;
      default:
        break;
    }
  }
  // Copy mode is restored on both passes, but the status text is repainted only when drawing, not
  // when erasing.
  X11_SetWriteMode(kWriteCopy);
  if (CursorDrawPass == 1) DrawStatusLine();
}

int RubberBandCircle() {
  const double r = VectorLength(InputPoint - BasePoint);
  // The step is a 32nd of a full turn: k = 0 only moves to the start, k = 8 is a quarter turn at
  // (0, r, 0) before the view rotation, and k = 32 closes the circle.
  for (int k = 0; k <= 32; ++k) {
    Vector3 p(r * std::cos(k * 0.19634954), r * std::sin(k * 0.19634954), 0);
    ViewToWorld(&WorkView, &p);
    p += BasePoint;
    if (k == 0) {
      MoveTo3D(&WorkView, &p);
    } else if (LineTo3D(&WorkView, &p)) {
      return 0;
    }
  }
  return 1;
}

int DrawStatusLine() {
  X11_SetWriteMode(kWriteCopy);
  // Measured before the layer branch reuses StatusText, as this is the width of the old
  // coordinates to be cleared.
  const int w0 = X11_GetTextExtent(StatusText);
  const int savedMode = CoordDisplayMode;
  // Without a band there is no base point to measure from, so absolute coordinates are shown; the
  // user's mode is restored at the end.
  if (RubberBandShape == kBandNone) CoordDisplayMode = 1;

  // A mode change also forces the layer field to be redrawn by forgetting ShownLayer. "Ortho" is
  // repainted only here, unlike "Snap", which has its own check below.
  if (ShownCoordMode != CoordDisplayMode) {
    ShownCoordMode = CoordDisplayMode;
    ShownLayer = nullptr;
    ShownLayerColor = -1;
    DrawStatusLabel(120, "Ortho", OrthoMode);
    DrawStatusLabel(170, "Snap", WorkView.snapOn);
    ShownSnap = WorkView.snapOn;
  }
  if (WorkView.snapOn != ShownSnap) {
    ShownSnap = WorkView.snapOn;
    DrawStatusLabel(170, "Snap", WorkView.snapOn);
  }
  // The name shown is kept as well: a layer renamed keeps its pointer and its colour.
  static char shownName[kLayerNameSize];
  if (CurrentLayer && (CurrentLayer != ShownLayer || CurrentLayer->colour != ShownLayerColor ||
                       strcmp(CurrentLayer->name, shownName) != 0)) {
    ShownLayer = CurrentLayer;
    ShownLayerColor = CurrentLayer->colour;
    CopyText(shownName, CurrentLayer->name);
    CopyText(StatusText, CurrentLayer->name);
    FillStrip(0, 0, 8, LineHeight - 1, 0);
    FillStrip(2, 2, 6, LineHeight - 3, CurrentLayer->colour);
    // The name starts at x = 12 and gets 98 pixels, so it ends by 110, clear of "Ortho" at 120.
    CutToWidth(StatusText, 0, 98);
    // The whole name field is cleared, so a shorter name leaves nothing of a longer one.
    FillStrip(12, 0, 12 + 98, LineHeight - 2, ColourScheme.background);
    X11_SetColor(ColourScheme.foreground);
    X11_MoveTo(12, TextBaseline);
    X11_OutText(StatusText);
  }

  switch (CoordDisplayMode) {
    case 2:
      snprintf(StatusText, sizeof StatusText, "@%g, %g, %g", MoveVector.x, MoveVector.y,
               MoveVector.z);
      break;
    case 3:
      snprintf(StatusText, sizeof StatusText, "@%g<%g, %g", PolarInput.x, PolarInput.y,
               PolarInput.z);
      break;
    default:
      // %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
      snprintf(StatusText, sizeof StatusText, "%g, %g, %g", InputPoint.x, InputPoint.y,
               InputPoint.z);
      break;
  }
  const int x = ScreenInfo.centerX - 100;
  // The text loses trailing characters rather than running into the side panel.
  CutToWidth(StatusText, x, ScreenInfo.sidePanelX);
  FillStrip(x, TextBaseline, x + w0, LineHeight - TextBaseline, ColourScheme.background);
  X11_SetColor(ColourScheme.foreground);
  X11_MoveTo(x, TextBaseline);
  X11_OutText(StatusText);

  CoordDisplayMode = savedMode;
  return 1;
}

void ClearInputLine() {
  X11_SetWriteMode(kWriteCopy);
  // Clearing starts after the width of the "INPUT: " label, so the label itself stays on screen.
  FillStrip(X11_GetTextExtent("INPUT: "), InputLineY, ScreenInfo.maxX, InputLineY + LineHeight - 1,
            ColourScheme.background);
  InputText[0] = '\0';
  InputLength = 0;
}

void ResetCrosshairState() {
  CursorMode = 1;
  PickBoxHalfSize = 3;
  DragPreview = 1;
  CursorDrawPass = 0;
  CursorScreenX = CursorScreenY = 0;
  CursorPixelX = CursorPixelY = 0;
  StatusText[0] = '\0';
  ShownCoordMode = -1;
  ShownSnap = 0;
  // Null is enough to force a layer repaint, even though the name remembered inside DrawStatusLine
  // is not reset.
  ShownLayer = nullptr;
  ShownLayerColor = -1;
}
