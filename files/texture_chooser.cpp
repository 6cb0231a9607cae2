// The chooser of a texture name: the names of the list file texture.tmp, ten rows at a time,
// with the make-texture dialog a button away.
#include <cstring>

#include "base/text.h"
#include "files/texture_dialogs.h"
#include "ui/command_loop.h"
#include "ui/console.h"
#include "ui/dialog.h"

namespace {

void ShowChosen(Dialog* d) {
  SetInputText(d, kChooserName, CurrentTextureName);
}

}  // namespace

// Shows the names from slot offset on and returns how many the whole list has, which the dialog
// uses to limit scrolling. A row past the end is set to a blank, so no name from the page shown
// before stays on it.
int FillTextureList(Dialog* d, int offset) {
  const int count = TextureListCount();
  for (int r = 0; r < kChooserRows; ++r) {
    char name[kLibraryNameSize];
    if (offset + r < count && TextureListName(offset + r, name))
      SetInputText(d, kChooserFirstRow + r, name);
    else
      SetInputText(d, kChooserFirstRow + r, " ");
  }
  return count;
}

// Returns 1 on OK and 0 on Ctrl-C or failure. The choice itself travels in CurrentTextureName,
// emptied on opening, so OK without a choice yields an empty name.
int ChooseTextureDialog(int) {
  Dialog d;
  if (!LoadSupportDialog(&d, "texture.dlg")) return 0;
  if (!BuildTextureList()) {
    CloseDialog(&d);
    return 0;
  }
  int offset = 0;
  int count = FillTextureList(&d, offset);
  CurrentTextureName[0] = '\0';
  ShowChosen(&d);
  int result = -2;
  while (result == -2) {
    DialogResult r;
    RunDialog(&d, &r);
    // The largest offset that still fills every row, worked out anew each turn because making a
    // texture can change count. With ten rows and 23 names it is 13; with 8 names it is 0.
    const int last = count > kChooserRows ? count - kChooserRows : 0;
    switch (r.id) {
      case kChooserOk:
        result = 1;
        break;
      case -1:
        result = 0;
        break;
      case kChooserMake: {
        TextureRecord t;
        // Only a name with a record in textures.wrk can be edited; with a library name, or none,
        // the dialog starts a new texture.
        if (CurrentTextureName[0] && FindWorkTexture(&t, CurrentTextureName))
          EditTextureDialog(&t, 0);
        else
          EditTextureDialog(nullptr, 1);
        // The dialog may have stored or deleted records, so the list file is written again before
        // it is read.
        if (!BuildTextureList()) {
          CmdPrintf("\nFatal Error...aborting");
          result = 0;
          break;
        }
        count = FillTextureList(&d, offset);
        ShowChosen(&d);
        break;
      }
      case kChooserPageUp:
        if (offset > 0) offset = offset > kChooserRows ? offset - kChooserRows : 0;
        FillTextureList(&d, offset);
        break;
      case kChooserLineUp:
        if (offset > 0) --offset;
        FillTextureList(&d, offset);
        break;
      case kChooserPageDown:
        // A full page is taken only if it stays below last: with last 13, offset 2 goes to 12 and
        // offset 5 to 13.
        if (offset < last) offset = offset + kChooserRows < last ? offset + kChooserRows : last;
        FillTextureList(&d, offset);
        break;
      case kChooserLineDown:
        if (offset < last) ++offset;
        FillTextureList(&d, offset);
        break;
      case kChooserName:
        if (EditInput(&d, kChooserName)) {
          char name[kLibraryNameSize];
          // Typed text is accepted only if the list has it, and the list's spelling is taken.
          // Otherwise ShowChosen puts the previous choice back in the field.
          for (int i = 0; i < count; ++i)
            if (TextureListName(i, name) && SameString(name, d.editText)) {
              CopyText(CurrentTextureName, name);
              break;
            }
        }
        ShowChosen(&d);
        break;
      default:
        if (r.id >= kChooserFirstRow && r.id < kChooserFirstRow + kChooserRows) {
          // Rows past the last name choose nothing.
          char name[kLibraryNameSize];
          if (TextureListName(offset + r.id - kChooserFirstRow, name))
            CopyText(CurrentTextureName, name);
          ShowChosen(&d);
        }
    }
  }
  CloseTextureList();
  CloseDialog(&d);
  return result;
}

int Com_Texture() {
  PendingCommand = 0;
  return ChooseTextureDialog(0);
}

// name changes only when the chooser ends with OK; the field is set again either way.
void ChooseTextureInto(Dialog* d, int id, char* name, size_t size) {
  if (ChooseTextureDialog(1)) CopyText(name, size, CurrentTextureName);
  SetInputText(d, id, name);
}
