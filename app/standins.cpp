// Temporary definitions of functions whose modules are not written yet. Each entry names the
// module that replaces it; whoever writes the real function deletes the entry here.

// ---- settings the work file carries (ui/shade.h: the shading renderer replaces these) ----
#include "ui/shade.h"

int ShadeType = 2;
int UseEdgeColor = 0;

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

// ---- the texture chooser (files/texture_dialogs.h): the texture dialogs replace this ----
#include "files/texture_dialogs.h"

// Nothing can be chosen yet, so ASSIGN Texture changes nothing.
int ChooseTextureDialog(int) {
  CmdPrintf("\nThe texture chooser is not available yet");
  return 0;
}
