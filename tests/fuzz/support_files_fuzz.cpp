// Fuzz target of the support-file readers: the first byte of an input picks the reader (a
// dialog file, the pull-down menu file, the side-menu file, a picture file or the colour
// list), the rest is the file. Each is read, drawn on the headless screen and poked at.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/text.h"
#include "files/colour_chooser.h"
#include "fuzz_files.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/menu_bar.h"
#include "ui/picture.h"
#include "ui/screen.h"
#include "ui/side_menu.h"

namespace {

std::string Dir;

// Runs for every input but does its work once: a non-empty Dir marks the setup as done, so the
// graphics and the support directory are shared by all later inputs.
void Start() {
  if (!Dir.empty()) return;
  Dir = fuzz::MakeDir("support");  // removed at exit
  HeadlessReset();
  SetDefaults();
  CopyText(SupportDir, Dir.c_str());
  FILE* f = fopen((Dir + "/command.dat").c_str(), "w");
  if (f) {
    fputs("CMD(REDRAW, 401)\nCMD(EXIT, 101)\n", f);
    fclose(f);
  }
  InitGraphics();
}

// Mode "wb" truncates, so a short input does not keep the tail of a longer one before it.
void Write(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = fopen((Dir + "/" + name).c_str(), "wb");
  if (!f) return;
  fwrite(data, 1, size, f);
  fclose(f);
}

// One shipped file of each kind behind its kind byte, for an empty corpus directory.
void WriteSeeds() {
  // The order must match the cases of the switch on the kind byte, since the index becomes that
  // byte.
  const char* const files[5] = {"support/about.dlg", "support/main.mnu", "support/side.mnu",
                                "support/pcube.shp", "support/colors.dat"};
  for (int kind = 0; kind < 5; ++kind) {
    const std::string bytes = fuzz::SourceFile(files[kind]);
    if (bytes.empty()) continue;
    // The file part is cut to 4096 bytes, so a seed has at most 4097.
    fuzz::Seed(std::to_string(kind).c_str(), std::string(1, char(kind)) + bytes.substr(0, 4096));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WriteSeeds();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Start();
  // Without this check data[0] would be read from an empty input and size - 1 would wrap around.
  if (size < 1) return 0;
  // Any byte selects a reader: 0 to 4 stand for themselves, and 7, for example, gives 2, the side
  // menu.
  int kind = data[0] % 5;
  Write("input", data + 1, size - 1);
  std::string path = Dir + "/input";
  CmdTranscriptClear();
  HeadlessClearTextLog();
  switch (kind) {
    case 0: {
      Dialog d;
      if (LoadDialog(&d, path.c_str()) == kDialogLoaded) {
        // How many fields the dialog has depends on the input, so these ids, starting at -1, can
        // miss them on either side.
        for (int id = -1; id < 4; ++id) {
          SetInputText(&d, id, "a value longer than most fields are wide, to be cut");
          char out[kDialogFieldSize];
          GetInputText(&d, id, out);
          SetCheck(&d, id, 1);
          GraphText(&d, id, -2, id, 15, "text");
          GraphText(&d, id, 0, 0, -1, nullptr);
        }
      }
      break;
    }
    case 1: {
      MenuBarRecord bar;
      if (MenuBarLoad(&bar, path.c_str())) {
        // The step is odd, so x % 2 alternates the last argument: 0 at x = 0, 1 at 37, 0 at 74, up
        // to x = 629.
        for (int x = 0; x < 640; x += 37) MenuBarTrack(&bar, x, 5, x % 2);
        MenuBarTrack(&bar, 20, 40, 0);
        MenuBarTrack(&bar, 20, 40, 1);
      }
      MenuBarFree(&bar);
      break;
    }
    case 2:
      if (LoadSideMenu("input")) {
        for (int y = 0; y < 480; y += 15) SideMenuHit(600, y, y % 2);
        ShowSideMenu(2000);
      }
      // Done after a failed load too, so neither an open menu nor its error carries over to the
      // next input.
      CloseSideMenu();
      ClearSideMenuError();
      break;
    case 3: {
      DrawPictureFile(path.c_str(), -50, 400);
      // Static keeps a whole picture of ints off the stack.
      static int px[kPictureWidth * kPictureHeight];
      int skipped = 0;
      ReadPictureFile(path.c_str(), px, 0, &skipped);
      break;
    }
    default: {
      std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
      size_t at = 0;
      // With <=, "a\n" gives the lines "a" and "", and an empty text gives one empty line; the
      // last line sets at to size + 1, which ends the loop.
      while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        char name[256];
        ColorRGBF c;
        int hasFilter = 0;
        // Passed as a C string, so a zero byte inside the line ends it early for the parser.
        ParseColourLine(line.c_str(), name, sizeof name, &c, &hasFilter);
        at = end + 1;
      }
      break;
    }
  }
  return 0;
}
