// Temporary definitions of functions whose modules are not written yet. Each entry names the
// module that replaces it; whoever writes the real function deletes the entry here.

// ---- the texture chooser (files/texture_dialogs.h): the texture dialogs replace this ----
#include "files/texture_dialogs.h"
#include "ui/console.h"

// Nothing can be chosen yet, so ASSIGN Texture changes nothing.
int ChooseTextureDialog(int) {
  CmdPrintf("\nThe texture chooser is not available yet");
  return 0;
}
