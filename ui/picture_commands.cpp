// SHAPE (capture a picture block) and COMPLEX (the picture chooser of constructions).
#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "model/vector3.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/dialog.h"
#include "ui/picture.h"
#include "ui/prompt.h"
#include "ui/viewport.h"

int Com_Shape() {
  SetKeywords(nullptr, 0, 1);
  SetInputMode(kInputNoPoints | kInputEnterRepeats);
  Vector3 point;
  if (!GetPoint("\nSHAPE> Enter Filename: ", &point)) return 0;
  if (InputResult != kAnswerText) return 0;
  char name[kPictureNameMax + 1];
  CopyText(name, InputText);  // the first eight characters
  if (!IsPlainPictureName(name)) {
    CmdPrintf("\nA picture name is a plain file name (no \"/\"): %s", name);
    return 0;
  }
  char path[kDirSize + kPictureNameMax + 8];
  snprintf(path, sizeof path, "%s/%s.shp", SupportDir, name);

  // The centre first: the file is written only once there is a block to write, so a
  // cancelled SHAPE leaves an existing picture of that name as it was.
  CursorMode = 3;
  PickBoxHalfSize = 36;
  SetInputMode(kInputEnterRepeats);
  int asked = GetPoint("\nSHAPE> Set Center point: ", &point);
  CursorMode = 1;
  PickBoxHalfSize = 3;
  if (!asked || InputResult != kAnswerPoint) return 0;

  char temp[sizeof path + 8];
  snprintf(temp, sizeof temp, "%s.new", path);
  FILE* f = fopen(temp, "wb");
  if (!f) return 0;
  // The crosshair's last screen position: a typed centre moves it without moving the pointer.
  int ok = CapturePictureBlock(f, PixelOf(CursorScreenX) - 56, PixelOf(CursorScreenY) - 36);
  if (fclose(f) != 0) ok = 0;
  if (!ok || rename(temp, path) != 0) {
    remove(temp);
    CmdPrintf("\nCan't write %s", path);
    return 2;
  }
  return 1;
}

int ChooseComplexDialog() {
  Dialog d;
  if (!LoadSupportDialog(&d, "complex.dlg")) return 0;
  for (;;) {
    DialogResult r;
    RunDialog(&d, &r);
    if (r.id == -1) return 0;
    if (int command = ComplexCommandFor(r.id)) {
      PendingCommand = command;
      return 1;
    }
  }
}

int Com_Complex() {
  PendingCommand = 0;
  return ChooseComplexDialog();
}
