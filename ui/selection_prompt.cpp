#include "ui/selection_prompt.h"

#include "base/text.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/prompt.h"
#include "ui/viewport.h"

namespace {

constexpr int kPickBox = 3;  // half size in pixels of the box searched around a picked point

// The truncated screen position of a world point in the working viewport.
void ScreenPixel(const Vector3* p, int* x, int* y) {
  WorldToScreen(&WorkView, p);
  *x = PixelOf(WorkView.screenX);
  *y = PixelOf(WorkView.screenY);
}

// Searches the box around a point's screen position; returns the hits.
int SearchAtPoint(SearchRec* r, const Vector3* p) {
  int x, y;
  ScreenPixel(p, &x, &y);
  r->x1 = x - kPickBox;
  r->y1 = y - kPickBox;
  r->x2 = x + kPickBox;
  r->y2 = y + kPickBox;
  return SearchObjects(r);
}

// The second corner of a window whose first corner is in PickCornerX/Y and whose rubber
// band runs from `corner`; searches the rectangle. 0 when another command was chosen, -1
// when the window was given up ("C" or no point), else 1 (with the hits in r).
int SecondCorner(SearchRec* r, const Vector3* corner) {
  SetRubberBand(corner, "RECT", nullptr);
  SetKeywords("C", 0, 0);
  Vector3 p;
  if (!GetPoint("\nWindow> Lower/Right corner <Cancle>: ", &p)) return 0;
  if (InputResult != kAnswerPoint) return -1;
  int x, y;
  ScreenPixel(&p, &x, &y);
  r->x1 = PickCornerX;
  r->y1 = PickCornerY;
  r->x2 = x;
  r->y2 = y;
  SearchObjects(r);
  return 1;
}

// The first corner of a window: remembers its pixel position.
void FirstCorner(const Vector3* p) { ScreenPixel(p, &PickCornerX, &PickCornerY); }

void PrintStatus(const SearchRec* r) { CmdPrintf("\nStatus <Found: %d, Total: %d> ", r->hits, r->total); }

}  // namespace

int SelectObjects() {
  const int remembered = PendingCommand;
  ClearSelection();
  SearchRec r{};
  r.stopAtFirst = 1;
  const char* prompt = "\nSelect Objects> ";
  SetSelectMode(1);

  bool done = false;
  while (!done) {
    CursorMode = 3;
    SetKeywords("W,A,R,E,B", 0, 0);
    SetInputMode(kInputEnterRepeats);
    Vector3 p;
    if (!GetPoint(prompt, &p)) break;
    switch (InputResult) {
      case 1: {  // W: a window
        SetKeywords("C", 0, 0);
        CursorMode = 1;
        Vector3 corner;
        if (!GetPoint("\nWindow> Upper/Left corner <Cancel>: ", &corner)) {
          done = true;
          break;
        }
        // "C", and an empty answer (no corner was given), give the window up.
        if (InputResult != kAnswerPoint) {
          CmdPrintf("*Cancle*");
          break;
        }
        FirstCorner(&corner);
        r.stopAtFirst = SingleSelectMode ? 1 : 0;
        const int second = SecondCorner(&r, &corner);
        r.stopAtFirst = 1;
        if (second == 0) {
          done = true;
          break;
        }
        CursorMode = 3;
        if (second < 0) {
          CmdPrintf("*Cancle*");
          break;
        }
        if (SingleSelectMode && r.total == 1) {
          done = true;
          break;
        }
        PrintStatus(&r);
        break;
      }
      case 2:  // A: add
        r.deselect = 0;
        prompt = "\nSelect Objects> ";
        break;
      case 3:  // R: remove
        if (r.total < 1) {
          CmdPrintf("Nothing to Remove!");
        } else {
          r.deselect = 1;
          prompt = "\nRemove Objects> ";
        }
        break;
      case 4:  // E: exit
        if (r.total < 1) {
          CmdPrintf("Must Select an Object First!");
        } else {
          CmdPrintf("Done!");
          done = true;
        }
        break;
      case 5:  // B: by layer
        if (SingleSelectMode) {
          CmdPrintf("Can only select ONE object!");
        } else {
          r.byLayer = !r.byLayer;
          CmdPrintf(r.byLayer ? "Select by LAYER = ON" : "Select by LAYER = OFF");
        }
        break;
      case kAnswerPoint:
        SearchAtPoint(&r, &p);
        if (SingleSelectMode && r.total == 1) {
          done = true;
          break;
        }
        PrintStatus(&r);
        break;
      default:
        break;
    }
  }

  CursorMode = 1;
  RubberBandShape = kBandNone;
  SingleSelectMode = 0;
  SetSelectMode(0);
  if (PendingCommand >= 1 && PendingCommand != remembered) {
    ClearSelection();
    return 0;
  }
  return r.total;
}

int Com_PickSelect(int byLayer, int deselect) {
  PendingCommand = 0;
  SetSelectMode(1);
  SearchRec r{};
  r.byLayer = byLayer;
  r.deselect = deselect;
  r.stopAtFirst = 1;
  for (;;) {
    CursorMode = 3;
    SetInputMode(kInputEnterRepeats);
    Vector3 p;
    if (!GetPoint("\nSelect an Object> ", &p) || InputResult != kAnswerPoint) break;
    if (SearchAtPoint(&r, &p)) break;
    CmdPrintf("\nNo Objects found");
  }
  CursorMode = 1;
  SetSelectMode(0);
  CmdPrintf("Status <Found: %d, Total: %d> ", r.hits, SelectedCount);
  return 1;
}

int Com_WindowSelect(int byLayer, int deselect) {
  PendingCommand = 0;
  SetSelectMode(1);
  SearchRec r{};
  r.byLayer = byLayer;
  r.deselect = deselect;
  r.stopAtFirst = 0;
  SetKeywords("C", 0, 0);
  SetInputMode(kInputEnterRepeats);
  Vector3 corner;
  if (GetPoint("\nSELECT> Upper/Left corner of Window <Cancel>: ", &corner) &&
      InputResult == kAnswerPoint) {
    FirstCorner(&corner);
    SecondCorner(&r, &corner);
  }
  SetSelectMode(0);
  if (r.hits == 0)
    CmdPrintf("\nNo Objects found");
  else
    PrintStatus(&r);
  return 1;
}

void RegisterSelectionCommands() {
  SetCommandHandler(kCommandSelLayer, [] { return Com_PickSelect(1, 0); });
  SetCommandHandler(kCommandDeselLayer, [] { return Com_PickSelect(1, 1); });
  SetCommandHandler(kCommandSelect, [] { return Com_PickSelect(0, 0); });
  SetCommandHandler(kCommandDeselect, [] { return Com_PickSelect(0, 1); });
  SetCommandHandler(kCommandSelWindow, [] { return Com_WindowSelect(0, 0); });
  SetCommandHandler(kCommandDeselWindow, [] { return Com_WindowSelect(0, 1); });
}
