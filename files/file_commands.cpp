// The file commands.
#include "files/file_commands.h"

#include <cstdio>
#include <string>

#include "base/text.h"
#include "files/file_browser.h"
#include "files/import.h"
#include "files/work_file.h"
#include "model/layer.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/view_commands.h"

namespace {

constexpr int kSaved = 1;
constexpr int kChosenInstead = -100;  // a command was chosen instead of an answer

bool Untitled() {
  return SameString(WorkFileName, "UNTITLED") || !WorkFilePath[0];
}

bool DrawingHoldsObjects() {
  for (Layer* l = FirstLayer; l; l = l->next)
    if (l->firstObject) return true;
  return false;
}

// Asks a question answered by one of the keywords of list (prompt formatted with the
// drawing's name): kChosenInstead, or InputResult (kAnswerEmpty for Enter, k for the k-th
// keyword).
int Ask(const char* format, const char* list) {
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, format, WorkFileName);
  if (!AskKeyword(prompt, list)) return kChosenInstead;
  return InputResult;
}

// "Save changes?" answered: 1 go on (saved, or not wanted), 0 stay (a command was chosen, or
// the save was cancelled or failed).
int SaveIfAsked(int answer, int yes) {
  if (answer == kChosenInstead) return 0;
  if (answer != yes) return 1;
  return Com_Save() == kSaved ? 1 : 0;
}

// Runs the browser in mode; the chosen path is copied at once, since the commands after it
// (a save, a load) build paths of their own.
bool Choose(int mode, std::string* path) {
  if (!BrowseFile(mode)) return false;
  *path = BrowserPath;
  return true;
}

}  // namespace

int Com_New() {
  // The answer keywords are Y,N: Y is 1.
  if (!SaveIfAsked(Ask("NEW> Save changes to <%s>? <Yes,No> <N>: ", "Y,N"), 1)) return 0;
  // The command loop ends and start-up loads the default drawing as a new, untitled one.
  WorkFilePath[0] = '\0';
  ShowSideMenu(kMainPage);
  return 1;
}

int Com_Open() {
  PendingCommand = 0;
  std::string path;
  if (!Choose(kBrowseWork, &path)) return 1;
  // An untitled drawing is asked about too once it holds something: it exists nowhere else.
  if (!SameString(WorkFileName, "UNTITLED") || DrawingHoldsObjects()) {
    if (!SaveIfAsked(Ask("\nOPEN> Save changes to <%s>? <Yes,No> <N>: ", "Y,N"), 1)) return 0;
  }
  if (!LoadWorkFile(path.c_str())) {
    CmdPrintf("...Can't Open or Import File!");
  } else {
    ResetZoomStacks();
  }
  return 1;
}

int Com_Save() {
  PendingCommand = 0;
  if (Untitled()) return Com_SaveAs();
  char scene[sizeof SceneName], image[sizeof ImageName];
  CopyText(scene, SceneName);
  CopyText(image, ImageName);
  CmdPrintf("\nSaving <%s>...", WorkFileName);
  const std::string path = WorkFilePath;
  int saved = SaveWorkFile(path.c_str());
  if (!saved) CmdPrintf("\nUnable to Save File!");
  CopyText(SceneName, scene);
  CopyText(ImageName, image);
  return saved ? kSaved : 2;
}

int Com_SaveAs() {
  PendingCommand = 0;
  SaveAsMode = 1;
  std::string path;
  bool chosen = Choose(kBrowseSaveAs, &path);
  SaveAsMode = 0;
  if (!chosen) return 0;
  if (!SaveWorkFile(path.c_str())) {
    CmdPrintf("\nUnable to Save File!");
    return 2;
  }
  return kSaved;
}

int Com_Merge() {
  PendingCommand = 0;
  std::string path;
  if (!Choose(kBrowseWork, &path)) return 1;
  if (!MergeWorkFile(path.c_str())) CmdPrintf("...Can't Open or Merge File!");
  return 1;
}

namespace {

int Import(int mode, int (*reader)(const char*)) {
  PendingCommand = 0;
  std::string path;
  if (!Choose(mode, &path)) return 1;
  if (!reader(path.c_str()))
    CmdPrintf("...Can't Open or Import File!");
  else if (RedrawAllOnAdd)
    RedrawAll();
  return 1;
}

}  // namespace

int Com_ImportDxf() {
  return Import(kBrowseDxf, ImportDxf);
}
int Com_ImportRaw() {
  return Import(kBrowseRaw, ImportRaw);
}

int Com_Clear() {
  PendingCommand = 0;
  int answer = Ask("\nCLEAR> Are you Sure you want to start from scratch? <Y/N> <N>: ", "Y,N");
  if (answer == kChosenInstead) return 0;
  if (answer == 1) {
    FreeAllLayers();
    NewLayerAtHead();
    RedrawAll();
  }
  return 1;
}

int Com_NotAvailable() {
  fputs("Sorry, this kind of information is not availablein the UNIX version\n", stderr);
  return 1;
}

int Com_Exit() {
  PendingCommand = 0;
  ShowSideMenu(kExitPage);
  // The keywords are N,Y: only N (1) leaves without saving; Enter saves.
  int answer = Ask("\nEXIT> Save changes to <%s>? <Yes,No> <Yes>: ", "N,Y");
  if (answer == kChosenInstead) return 0;
  if (answer == 1) return 1;
  return Com_Save() == kSaved ? 1 : 0;
}
