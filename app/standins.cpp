// Temporary definitions of functions whose modules are not written yet. Each entry names the
// module that replaces it; whoever writes the real function deletes the entry here.

// ---- mouse navigation (ui/navigation.h): the viewports helper replaces these ----
#include "ui/input.h"
#include "ui/navigation.h"
#include "ui/typed_input.h"
#include "ui/viewport.h"

// Makes the shown slot under the pointer current (no frame drawing yet).
void SelectViewportAt(int x, int y) {
  ViewportSlots[CurrentViewport - 1] = WorkView;
  for (int slot = 4; slot >= 1; --slot) {
    Viewport& v = ViewportSlots[slot - 1];
    if (!v.active) continue;
    if (x >= GetRectLeft(&v) && x <= GetRectRight(&v) && y >= GetRectTop(&v) && y <= GetRectBottom(&v)) {
      WorkView = v;
      CurrentViewport = slot;
      PointerInView = 1;
      return;
    }
  }
}

// A plain click only: the point under the crosshair is accepted (no navigation drags yet).
int ViewportClick() { return AcceptPoint(); }

// ---- settings the work file carries (ui/shade.h: the shading renderer replaces these;
// ui/drawing_aids.h: the drawing-aid settings replace this) ----
#include "ui/drawing_aids.h"
#include "ui/shade.h"

int ShadeType = 2;
int UseEdgeColor = 0;
int EraseNoConfirm = 0;
