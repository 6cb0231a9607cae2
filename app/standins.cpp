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

// ---- settings the work file carries (ui/drawing_aids.h: the drawing-aid settings replace
// this) ----
#include "ui/drawing_aids.h"

int EraseNoConfirm = 0;

// ---- SAVE (files/file_commands.h): the file commands with the browser replace this ----
#include "base/text.h"
#include "files/file_commands.h"
#include "files/work_file.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"

// Saves to the file the drawing was loaded from or last saved to; an untitled drawing would
// need SAVE AS and its browser, which do not exist yet.
int Com_Save() {
  PendingCommand = 0;
  if (SameString(WorkFileName, "UNTITLED") || !WorkFilePath[0]) {
    CmdPrintf("\nSAVE AS is not available yet");
    return 0;
  }
  char scene[sizeof SceneName], image[sizeof ImageName];
  CopyText(scene, SceneName);
  CopyText(image, ImageName);
  CmdPrintf("\nSaving <%s>...", WorkFileName);
  int saved = SaveWorkFile(WorkFilePath);
  if (!saved) CmdPrintf("\nUnable to Save File!");
  CopyText(SceneName, scene);
  CopyText(ImageName, image);
  return saved ? 1 : 2;
}
