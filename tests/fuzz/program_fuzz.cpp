// Fuzz target of the whole program on the headless platform: the input bytes become key
// words, pointer moves, button changes, clicks and command names fed to the real command
// loop, with the shipped support files loaded and a small scene present, so that every
// command, prompt, menu and dialog can be reached by chance. When the input is used up the
// window manager's close request leads the program down its EXIT road, which ends the loop.
//
// The program writes files wherever it is told to: every input starts in a private
// directory nested deep in memory, and typed text carries no path separators, so a name it
// is given cannot reach out of that tree.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/install.h"
#include "base/text.h"
#include "files/file_commands.h"
#include "files/render_settings.h"
#include "fuzz_files.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/records.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/typed_input.h"

namespace {

std::string Home;  // the deepest directory: work, support and the start directory
std::string Start;  // the directory libFuzzer was started in (its corpus paths may be relative)

// Keys beyond the characters: Enter, Escape, Backspace, Tab, Delete, Insert, F1..F10, the
// cursor block, and a few Alt letters (scan code only).
const int kSpecialKeys[] = {kKeyEnter,  kKeyEnter, kKeyEsc, kKeyBackSpace, kKeyTab,  kKeyDelete,
                            kKeyInsert, KeyF(1),   KeyF(2), KeyF(3),       KeyF(4),  KeyF(5),
                            KeyF(6),    KeyF(7),   KeyF(8), KeyF(9),       KeyF(10), 0x4800,
                            0x5000,     0x4B00,    0x4D00,  0x4700,        0x4F00,   0x4900,
                            0x5100,     0x1E00,    0x2100,  0x1200,        0x2F00};

// A character key: printable ASCII without the path separators, or a control letter.
int CharacterKey(uint8_t b) {
  if (b >= 0xF0) return 1 + (b & 15);  // Ctrl-A .. Ctrl-P
  int c = 32 + b % 95;
  if (c == '/' || c == '\\' || c == '~') c = '_';
  return c;
}

void SmallScene() {
  FreeAllLayers();
  NewLayerAtHead();
  PrimitiveRecord s;
  s.kind = PRIM_SPHERE, s.r1 = 2, s.scale = Vector3(1, 1, 1);
  NewPrimitiveObject(&s);
  PrimitiveRecord b = s;
  b.kind = PRIM_CUBE, b.size = Vector3(1, 2, 3), b.position = Vector3(3, 0, 0);
  NewPrimitiveObject(&b);
  TriangleRecord t{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
  NewObjectNode(CloneObjectRecord(&t, KIND_TRIANGLE), KIND_TRIANGLE);
  Layer* second = NewLayerAtTail();
  CopyText(second->name, "Second");
  NewObjectNode(CloneObjectRecord(&t, KIND_TRIANGLE), KIND_TRIANGLE);
  CurrentLayer = FirstLayer;
}

// Turns the bytes into queued input, two or three bytes an event.
void QueueInput(const uint8_t* data, size_t size) {
  const int w = ScreenInfo.maxX + 1, h = ScreenInfo.maxY + 1;
  size_t i = 0;
  auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
  while (i < size) {
    const uint8_t op = next();
    switch (op % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        HeadlessQueueKey(CharacterKey(next()));
        break;
      case 4:
        HeadlessQueueKey(kSpecialKeys[next() % (sizeof kSpecialKeys / sizeof kSpecialKeys[0])]);
        break;
      case 5: {
        const int x = next() * w / 256, y = next() * h / 256;
        HeadlessQueueMotion(x, y);
        break;
      }
      case 6: {
        static const int bits[] = {kButtonLeft, kButtonRight, kButtonMiddle};
        const uint8_t b = next();
        HeadlessQueueButton(bits[b % 3], (b >> 2) & 1);
        break;
      }
      case 7: {
        const int x = next() * w / 256, y = next() * h / 256;
        HeadlessQueueClick(x, y, (op >> 4) & 1 ? kButtonRight : kButtonLeft);
        break;
      }
      case 8:
        // A command by name at the prompt, so that every command is a few bytes away.
        if (CommandCount > 0) {
          HeadlessQueueText(CommandTable[next() % CommandCount].name);
          HeadlessQueueKey(kKeyEnter);
        }
        break;
      default:
        HeadlessQueueModifier((op >> 4) & 1 ? kKeysymShiftL : kKeysymControlL, (op >> 5) & 1);
        break;
    }
  }
  // A user lets go of everything in the end; a button held for good would keep the
  // program waiting for its release.
  for (int bit : {kButtonLeft, kButtonRight, kButtonMiddle}) HeadlessQueueButton(bit, 0);
  HeadlessQueueModifier(kKeysymShiftL, 0);
  HeadlessQueueModifier(kKeysymControlL, 0);
}

// Inputs for an empty corpus directory: commands by name, a click on the menu bar and on the
// side menu, and a typed name.
void WriteSeeds() {
  std::string commands;
  for (int i = 0; i < CommandCount && i < 64; i += 4) commands += std::string("\x08") + char(i);
  fuzz::Seed("commands", commands);
  fuzz::Seed("menus", std::string("\x07\x10\x01\x07\x10\x01\x07\xf8\x40\x04\x00"));
  std::string typed;
  for (char c : std::string("SPHERE")) typed += std::string("\x00") + char(c - 32);
  fuzz::Seed("typed", typed + "\x04\x00\x05\x80\x80\x07\x80\x80\x04\x00");
}

// When the input is used up, whatever question is open is answered with Ctrl-C until the
// program is back at the Command prompt, and EXIT then leaves without its save question, so
// every input ends. While input remains, EXIT is the real one and its question takes input.
int InputUsedUp = 0;
int CancelsLeft = 0;

void AnswerWhenUsedUp() {
  InputUsedUp = 1;
  if (CancelsLeft-- > 0) {
    HeadlessQueueKey(3);
  } else {
    HeadlessQueueCloseRequest();
  }
}

int ExitForTheFuzzer() {
  if (!InputUsedUp) return Com_Exit();
  PendingCommand = 0;
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStdout();
  char here[4096];
  if (!getcwd(here, sizeof here)) abort();
  Start = here;
  Home = fuzz::MakeDir("program");
  for (const char* part : {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}) {
    Home += part;
    mkdir(Home.c_str(), 0700);
  }
  for (const char* sub : {"/work", "/scenes"}) mkdir((Home + sub).c_str(), 0700);
  HeadlessReset();
  SetDefaults();
  SetRenderDefaults();
  CopyText(SupportDir, QVB_SOURCE_DIR "/support");
  ResetCommandTable();
  InstallProgram();
  InitGraphics();
  InitScreenAndMenus();
  SetCommandHandler(101, ExitForTheFuzzer);
  HeadlessSetIdleHook(AnswerWhenUsedUp);
  WriteSeeds();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (chdir(Home.c_str()) != 0) return 0;
  CopyText(WorkDir, (Home + "/work").c_str());
  SmallScene();
  ClearSelection();
  PendingCommand = RunningCommand = LastCommand = TransparentRunning = 0;
  PendingSnap = PointFilter = 0;
  InputLength = 0;
  InputText[0] = '\0';
  QueueInput(data, size);
  InputUsedUp = 0;
  CancelsLeft = 64;
  // EXIT typed in the middle ends the loop early; the rest of the input runs on.
  do CommandLoop();
  while (HeadlessQueueLength() > 0);
  FreeAllLayers();
  CmdTranscriptClear();
  HeadlessClearTextLog();
  if (chdir(Start.c_str()) != 0) abort();
  return 0;
}
