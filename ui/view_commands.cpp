// The view commands, the zoom stacks and the seven viewport layouts.
#include "ui/view_commands.h"

#include <cmath>
#include <cstdlib>

#include "model/user_break.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/sysvars.h"
#include "ui/viewport.h"
#include "ui/viewport_draw.h"

// Runs the view commands on WorkView, the working copy of the current slot. A command that changes
// the view alters WorkView first, then records it with SaveZoom, then redraws, so the tail of a
// slot's zoom stack normally holds the view on screen and its predecessor the one to go back to.
// The layout code cuts the drawing area into slot rectangles and moves whole records between
// WorkView and ViewportSlots. A layout change restarts the zoom stacks unless a work file is being
// loaded. RegisterViewCommands ties the handlers to their command numbers.
ZoomRecord* ZoomStacks[4] = {nullptr, nullptr, nullptr, nullptr};
int SavedLayout = 1;
int LayoutSwapped = 0;
int KeepCurrentSlot = 0;
int LoadingWorkFile = 0;

namespace {

struct LayoutArea {
  int l, t, r, b;
};

// Inclusive pixel bounds, hence the two -1: the LineHeight rows at the top, the columns from
// sidePanelX on and the rows from InputLineY down stay free for other parts of the screen.
LayoutArea ViewportArea() {
  return {0, LineHeight, ScreenInfo.sidePanelX - 1, InputLineY - 1};
}

bool ValidSlot(int slot) {
  return slot >= 1 && slot <= 4;
}

// Walks to the tail, which is the latest record; null for an empty stack. The slot is not checked
// here, so callers test it with ValidSlot first.
ZoomRecord* Newest(int slot) {
  ZoomRecord* z = ZoomStacks[slot - 1];
  while (z && z->next) z = z->next;
  return z;
}

// Appends a record of view v to the stack of slot.
void SaveZoomOf(int slot, const Viewport* v) {
  if (!ValidSlot(slot)) return;
  // Taken with malloc, so it is released with free in Com_Unzoom and FreeZoomStacks. No
  // constructor runs, so a field added to ZoomRecord also needs an assignment below.
  ZoomRecord* z = static_cast<ZoomRecord*>(malloc(sizeof(ZoomRecord)));
  if (!z) {
    CmdPrintf("Out of Memory in \"SaveZoom()\"");
    return;
  }
  z->next = nullptr;
  z->viewType = v->viewType;
  z->world = v->world;
  z->area = v->area;
  z->pitch = v->pitch;
  z->heading = v->heading;
  z->center = v->center;
  // The first record of a stack gets a null prev, which is how Com_Unzoom knows that there is
  // nothing older to go back to.
  ZoomRecord* last = Newest(slot);
  z->prev = last;
  if (last)
    last->next = z;
  else
    ZoomStacks[slot - 1] = z;
}

// Returns 0 as soon as either prompt is given up; b is then not to be used. The rubber band is
// anchored at the first point, so it can be set up only between the two prompts.
int PromptTwoPoints(const char* first, const char* second, const char* band, Vector3* a,
                    Vector3* b) {
  SetInputMode(kInputEnterRepeats);
  if (!GetPoint(first, a)) return 0;
  SetInputMode(kInputEnterRepeats);
  SetRubberBand(a, band, nullptr);
  if (!GetPoint(second, b)) return 0;
  return 1;
}

// The type is changed before SaveZoom, so the new record holds the new view and the old view stays
// one step below it for ZOOM PREVIOUS.
int SetViewAndRedraw(int type) {
  PendingCommand = 0;
  SetViewType(&WorkView, type);
  SaveZoom();
  RedrawViewport();
  return 1;
}

}  // namespace

// ---- layout and redraw -----------------------------------------------------------------

int SlotsShown(int layout) {
  // Layouts 2 and 3 show two slots, 4 and 5 three, 6 and 7 four. This must agree with the number
  // of rectangles SetViewportLayout sets in each case.
  if (layout >= 6) return 4;
  if (layout >= 4) return 3;
  if (layout >= 2) return 2;
  return 1;
}

void DrawViewportOutline(Viewport* v, int colour) {
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(colour);
  X11_Rectangle(2, GetRectLeft(v) - 1, GetRectTop(v) - 1, GetRectRight(v) + 1,
                GetRectBottom(v) + 1);
}

void SetViewportLayout(int layout) {
  const LayoutArea a = ViewportArea();
  const int L = a.l, T = a.t, R = a.r, B = a.b;
  // Worked example with L = 0, T = 20, R = 500, B = 320: mx = 250 and my = 170 halve the area, w7
  // = 142 is the narrow left column of layout 7, and t1 = 120 and t2 = 220 cut that column into
  // thirds.
  const int mx = (R - L) / 2;
  const int my = T + (B - T) / 2;
  const int w7 = static_cast<int>((R - L) / 3.5);
  const int t1 = T + (B - T) / 3;
  const int t2 = t1 + (B - t1) / 2;

  // When a layout is restored only the current slot takes WorkView, so changes made while
  // maximised survive and the other slots keep their own views. Otherwise all four slots start as
  // copies of the present view.
  if (KeepCurrentSlot) {
    if (ValidSlot(CurrentViewport)) ViewportSlots[CurrentViewport - 1] = WorkView;
  } else {
    for (Viewport& s : ViewportSlots) s = WorkView;
  }
  LayoutSwapped = 0;
  // Numbers out of range are clamped, not refused: 0 gives layout 1 and 9 gives layout 7.
  if (layout < 1) layout = 1;
  if (layout > 7) layout = 7;
  ViewportLayout = layout;

  Viewport* s = ViewportSlots;
  switch (layout) {
    case 1:
      SetViewportRect(&s[0], L, T, R, B);
      break;
    case 2:
      // The gaps leave room for the frames, drawn one pixel outside each rectangle. With mx = 250
      // the left one ends at 248 and the right one starts at 252, so their frames fall on 249 and
      // 251 and do not touch.
      SetViewportRect(&s[0], mx + 2, T + 1, R - 1, B - 1);
      SetViewportRect(&s[1], L + 1, T + 1, mx - 2, B - 1);
      break;
    case 3:
      SetViewportRect(&s[0], L + 1, my + 2, R - 1, B - 1);
      SetViewportRect(&s[1], L + 1, T + 1, R - 1, my - 2);
      break;
    case 4:
      SetViewportRect(&s[0], mx + 2, T + 1, R - 1, B - 1);
      SetViewportRect(&s[1], L + 1, T + 1, mx - 2, my - 2);
      SetViewportRect(&s[2], L + 1, my + 2, mx - 2, B - 1);
      break;
    case 5:
      SetViewportRect(&s[0], L + 1, my + 2, R - 1, B - 1);
      SetViewportRect(&s[1], L + 1, T + 1, mx - 2, my - 2);
      SetViewportRect(&s[2], mx + 2, T + 1, R - 1, my - 2);
      break;
    case 6:
      SetViewportRect(&s[0], mx + 2, my + 2, R - 1, B - 1);
      SetViewportRect(&s[1], L + 1, T + 1, mx - 2, my - 2);
      SetViewportRect(&s[2], mx + 2, T + 1, R - 1, my - 2);
      SetViewportRect(&s[3], L + 1, my + 2, mx - 2, B - 1);
      break;
    default:
      // Layout 7: three small views stacked on the left and a large one, slot 4, on the right.
      SetViewportRect(&s[0], L + 1, T + 1, w7 - 2, t1 - 2);
      SetViewportRect(&s[1], L + 1, t1 + 2, w7 - 2, t2 - 2);
      SetViewportRect(&s[2], L + 1, t2 + 2, w7 - 2, B - 1);
      SetViewportRect(&s[3], w7 + 2, T + 1, R - 1, B - 1);
      break;
  }

  // WorkView still has its old rectangle at this point; reading it back from the slot brings in
  // the new one. Without KeepCurrentSlot the current viewport becomes slot 1.
  if (KeepCurrentSlot && ValidSlot(CurrentViewport)) {
    WorkView = ViewportSlots[CurrentViewport - 1];
  } else {
    WorkView = ViewportSlots[0];
    CurrentViewport = 1;
  }
  if (!LoadingWorkFile) {
    // Must come after WorkView and CurrentViewport are settled, since the first record of each
    // stack is taken from them.
    ResetZoomStacks();
    RedrawAll();
  }
}

void RedrawViewport() {
  // A viewport becomes active in SetViewportRect; before that it has no place on the screen to
  // draw to.
  if (!WorkView.active) return;
  X11_SetWriteMode(kWriteCopy);
  DrawViewport(&WorkView);
  X11_SetWriteMode(kWriteCopy);
  DrawAllLayers();
}

void RedrawAll() {
  // WorkView is about to be overwritten by each slot in turn, so its state goes into its own slot
  // first and is read back at the end, also after a break.
  if (ValidSlot(CurrentViewport)) ViewportSlots[CurrentViewport - 1] = WorkView;
  const LayoutArea a = ViewportArea();
  X11_SetColor(ColourScheme.view_bkcolor);
  X11_Rectangle(3, 0, a.t, a.r, a.b);
  if (ViewportLayout <= 1) {
    RedrawViewport();
    return;
  }
  // One break ends the redraw of every viewport.
  BeginBreakableWork();
  for (int slot = SlotsShown(ViewportLayout); slot >= 1; --slot) {
    // Scene lines go to WorkView through the model hooks, so a slot is drawn by copying it there.
    // Changes the drawing makes to WorkView are not copied back to the slot.
    WorkView = ViewportSlots[slot - 1];
    RedrawViewport();
    DrawViewportOutline(
        &WorkView, slot == CurrentViewport ? ColourScheme.view_boarder : ColourScheme.view_fgcolor);
    if (UserBreak) break;
  }
  EndBreakableWork();
  if (ValidSlot(CurrentViewport)) WorkView = ViewportSlots[CurrentViewport - 1];
}

void MaximizeViewport() {
  const LayoutArea a = ViewportArea();
  LayoutSwapped = 1;
  // Taken before ViewportLayout is set to 1, or RestoreLayout would have no layout to return to.
  SavedLayout = ViewportLayout;
  // Only the rectangle changes. SetViewportRect applies the same view size to the larger height,
  // so the scene is drawn larger while area and centre stay as they were.
  SetViewportRect(&WorkView, 0, a.t, a.r, a.b);
  ViewportLayout = 1;
  if (ValidSlot(CurrentViewport)) ViewportSlots[CurrentViewport - 1] = WorkView;
  RedrawViewport();
}

void RestoreLayout() {
  // Raised just for this call: left set, it would stop the next ordinary layout change from
  // copying the view to all slots.
  KeepCurrentSlot = 1;
  SetViewportLayout(SavedLayout);
  KeepCurrentSlot = 0;
}

// ---- zoom stacks -----------------------------------------------------------------------

void SaveZoom() {
  SaveZoomOf(CurrentViewport, &WorkView);
}

void Com_Unzoom() {
  if (!ValidSlot(CurrentViewport)) return;
  ZoomRecord* n = Newest(CurrentViewport);
  if (!n) {
    CmdPrintf("\nNo previouse Zoom settings!");
    return;
  }
  // The bottom record is the starting view and is never popped, so the stack keeps a base.
  if (!n->prev) {
    CmdPrintf("\nNo previouse Zoom settings.");
    return;
  }
  ZoomRecord* p = n->prev;
  CmdPrintf("\nUnzooming...");
  // The setters are needed because a record holds only basic values: they work out the axis rows,
  // the scale and the sines and cosines again for the present rectangle.
  SetViewType(&WorkView, p->viewType);
  SetViewSize(&WorkView, p->area);
  SetPitch(&WorkView, p->pitch);
  SetHeading(&WorkView, p->heading);
  WorkView.center = p->center;
  WorkView.world = p->world;
  // With records A, B, C the view goes back to B and C is freed. B becomes the tail, so its next
  // must be cleared before Newest walks the list again.
  free(n);
  p->next = nullptr;
  RedrawViewport();
}

void FreeZoomStacks() {
  // The head is taken by reference, so each stack ends up null and can be filled again at once.
  for (ZoomRecord*& head : ZoomStacks) {
    while (head) {
      ZoomRecord* next = head->next;
      free(head);
      head = next;
    }
  }
}

void ResetZoomStacks() {
  FreeZoomStacks();
  // Each stack starts with its own viewport's view (WorkView for the current one), so that
  // after a work file is loaded or a layout restored ZOOM PREVIOUS never brings one
  // viewport's view into another.
  for (int k = 1; k <= 4; ++k)
    SaveZoomOf(k, k == CurrentViewport ? &WorkView : &ViewportSlots[k - 1]);
}

int ZoomStackDepth(int slot) {
  if (!ValidSlot(slot)) return 0;
  int n = 0;
  for (ZoomRecord* z = ZoomStacks[slot - 1]; z; z = z->next) ++n;
  return n;
}

// Fits the view around two opposite corners given in any order. With WORLD on, both corners are
// overwritten. The new view is recorded here, so callers must not call SaveZoom again.
void ZoomToWindow(Vector3* c1, Vector3* c2) {
  Viewport* v = &WorkView;
  if (v->viewType == kViewNone || v->viewType == kViewCamera) return;
  // Worked out before the corners are replaced below, because the view is centred on the points as
  // they were given.
  const Vector3 mid = *c1 + (*c2 - *c1) * 0.5;
  const double aspect = v->halfHeight > 0 ? static_cast<double>(v->halfWidth) / v->halfHeight : 1.0;
  if (v->world) {
    // The un-turned construction-plane points under the two corners' whole pixels.
    WorldToScreen(v, c1);
    const double x1 = std::trunc(v->screenX), y1 = std::trunc(v->screenY);
    WorldToScreen(v, c2);
    const double x2 = std::trunc(v->screenX), y2 = std::trunc(v->screenY);
    // Both pixel positions must be known before WORLD goes off, since they belong to the turned
    // view. Each result is copied at once because the next call overwrites cursorWorld.
    v->world = 0;
    ScreenToWorldAt(v, x1, y1);
    *c1 = v->cursorWorld;
    ScreenToWorldAt(v, x2, y2);
    *c2 = v->cursorWorld;
    v->world = 1;
  }
  const double a1 = VectorDot(*c1, v->axisRow1), b1 = VectorDot(*c1, v->axisRow2);
  const double a2 = VectorDot(*c2, v->axisRow1), b2 = VectorDot(*c2, v->axisRow2);
  const double hw = std::abs(a1 - a2) / 2, hh = std::abs(b1 - b2) / 2;
  // Two equal corners give no size: keep the size and only recentre.
  if (hw > 0 || hh > 0) {
    double size;
    // The size is half the height shown, so a wide window is fitted by its width. With aspect 1.5,
    // hw = 30 and hh = 10 give size 20, whose half width is 30; hw = 10 and hh = 10 give size 10.
    // A zero hh is handled first to avoid dividing by it.
    if (hh == 0)
      size = hw / aspect;
    else if (hw / hh <= aspect)
      size = hh;
    else
      size = hw / aspect;
    SetViewSize(v, size);
  }
  if (IsFiniteVector(mid)) v->center = mid;
  SaveZoom();
}

void SetViewCenter(const Vector3* p) {
  if (IsFiniteVector(*p)) WorkView.center = *p;
}

// ---- commands --------------------------------------------------------------------------

int Com_Redraw() {
  PendingCommand = 0;
  CmdPrintf("\nRedrawing...");
  RedrawViewport();
  return 1;
}

int Com_RedrawAll() {
  PendingCommand = 0;
  CmdPrintf("\nRedrawing...");
  RedrawAll();
  return 1;
}

int Com_ZoomWindow() {
  Vector3 a, b;
  if (!PromptTwoPoints("\nZOOMIN>> Upper/Left Corner: ", "\nZOOMIN>> Lower/Right Corner: ", "RECT",
                       &a, &b))
    return 0;
  ZoomToWindow(&a, &b);
  RedrawViewport();
  return 1;
}

int Com_ZoomPrevious() {
  PendingCommand = 0;
  Com_Unzoom();
  return 1;
}

int Com_DoNothing() {
  PendingCommand = 0;
  return 1;
}

int Com_ZoomAll() {
  PendingCommand = 0;
  if (WorkView.viewType == kViewCamera) {
    CmdPrintf("\nCan't ZoomAll in 3D view!");
    return 0;
  }
  CmdPrintf("\nPlease Wait!...");
  ResetExtents(&WorkView);
  // This redraw measures instead of drawing: lines widen the extents just reset. The mode must be
  // off again before the next redraw, or that one would only measure too.
  WorkView.extentsMode = 1;
  RedrawViewport();
  WorkView.extentsMode = 0;
  if (!WorkView.extentsTouched) {
    CmdPrintf("\nUnable to ZoomAll");
    RedrawViewport();
    return 0;
  }
  // Snap is held off while the extremes are turned into world points, so that it has no say in
  // where the corners fall.
  const int snap = WorkView.snapOn;
  WorkView.snapOn = 0;
  // The extremes are taken at whole pixels, as a pick would give them.
  ScreenToWorldAt(&WorkView, std::trunc(WorkView.extents.minX), std::trunc(WorkView.extents.minY));
  Vector3 c1 = WorkView.cursorWorld;
  ScreenToWorldAt(&WorkView, std::trunc(WorkView.extents.maxX), std::trunc(WorkView.extents.maxY));
  Vector3 c2 = WorkView.cursorWorld;
  WorkView.snapOn = snap;
  ZoomToWindow(&c1, &c2);
  double area = 0;
  GetVarReal("AREA", &area);
  // Leaves a margin: 19 becomes 20, so what filled the view now takes up 95 percent of it.
  area /= 0.95;
  SetVarReal("AREA", &area);
  RedrawViewport();
  return 1;
}

int Com_Pan() {
  Vector3 base, offset;
  if (!PromptTwoPoints("\nPAN>> Set Base Point: ", "\nPAN>> Set offset Point: ", "LINE", &base,
                       &offset))
    return 0;
  // The centre moves against the drag so that the scene follows it: base x 2, offset x 5 and
  // centre x 10 give centre x 7, and the scene shifts 3 units to the right.
  const Vector3 c = WorkView.center - (offset - base);
  if (IsFiniteVector(c)) WorkView.center = c;
  SaveZoom();
  RedrawViewport();
  return 1;
}

int Com_ZoomOut() {
  PendingCommand = 0;
  SetViewSize(&WorkView, 2 * WorkView.area);
  SaveZoom();
  RedrawViewport();
  return 1;
}

int Com_DuplicateViewport() {
  // Copied before the prompt, because the answer may make another viewport the working one.
  const Viewport copy = WorkView;
  PendingCommand = 0;
  if (ViewportLayout <= 1) {
    CmdPrintf("\nCan't duplicate, only one viewport on screen.");
    return 1;
  }
  SelectingViewport = 1;
  SetKeywords(nullptr, 0, 0);
  SetInputMode(kInputEnterRepeats | kInputNoPoints);
  Vector3 unused;
  const int answered = GetPoint("\nDUPLICATE> Select a Viewport: ", &unused);
  // Cleared before the answer is tested, so that a cancelled prompt does not leave selection on.
  SelectingViewport = 0;
  if (!answered) return 0;
  // WorkView now stands for the chosen viewport. Its rectangle is saved, since the copy brings the
  // source's along; SetViewportRect then fits the copied view size to it.
  const int l = GetRectLeft(&WorkView), t = GetRectTop(&WorkView);
  const int r = GetRectRight(&WorkView), b = GetRectBottom(&WorkView);
  WorkView = copy;
  SetViewportRect(&WorkView, l, t, r, b);
  RedrawViewport();
  return 1;
}

int Com_CameraView() {
  PendingCommand = 0;
  if (!WorkView.cameraSet) {
    CmdPrintf("Camera Not Defined!");
    return 1;
  }
  CmdPrintf("\nSwitching to 3D perspective view");
  return SetViewAndRedraw(kViewCamera);
}

int Com_ToggleWorld() {
  PendingCommand = 0;
  // Heading and pitch are left alone, so switching WORLD on again shows the same turn.
  WorkView.world = !WorkView.world;
  SaveZoom();
  RedrawViewport();
  return 1;
}

int Com_ViewTop() {
  return SetViewAndRedraw(kViewTop);
}
int Com_ViewBottom() {
  return SetViewAndRedraw(kViewBottom);
}
int Com_ViewRight() {
  return SetViewAndRedraw(kViewRight);
}
int Com_ViewLeft() {
  return SetViewAndRedraw(kViewLeft);
}
int Com_ViewFront() {
  return SetViewAndRedraw(kViewFront);
}
int Com_ViewBack() {
  return SetViewAndRedraw(kViewBack);
}

void RegisterViewCommands() {
  SetCommandHandler(kCommandRedraw, Com_Redraw);
  SetCommandHandler(kCommandZoomIn, Com_ZoomWindow);
  SetCommandHandler(kCommandZoomPrev, Com_ZoomPrevious);
  SetCommandHandler(kCommandNothing, Com_DoNothing);
  SetCommandHandler(kCommandZoomAll, Com_ZoomAll);
  SetCommandHandler(kCommandPan, Com_Pan);
  SetCommandHandler(kCommandZoomOut, Com_ZoomOut);
  SetCommandHandler(kCommandRedrawAll, Com_RedrawAll);
  SetCommandHandler(kCommandView3D, Com_CameraView);
  SetCommandHandler(kCommandWorld, Com_ToggleWorld);
  SetCommandHandler(kCommandTop, Com_ViewTop);
  SetCommandHandler(kCommandBottom, Com_ViewBottom);
  SetCommandHandler(kCommandRight, Com_ViewRight);
  SetCommandHandler(kCommandLeft, Com_ViewLeft);
  SetCommandHandler(kCommandFront, Com_ViewFront);
  SetCommandHandler(kCommandBack, Com_ViewBack);
  SetCommandHandler(kCommandDuplicate, Com_DuplicateViewport);
}

void ResetViewCommandsState() {
  // Leaves the stacks empty, without even a starting view, so ZOOM PREVIOUS has nothing to go back
  // to until views are saved again. WorkView and the slots are not touched.
  FreeZoomStacks();
  SavedLayout = 1;
  LayoutSwapped = 0;
  KeepCurrentSlot = 0;
  LoadingWorkFile = 0;
}
