// Fuzz target of typed input: what Enter does with a typed line at a prompt (a value, a
// keyword, free text or a command name, then object snaps and point filters), driven
// without the event loop on the headless screen with the shipped support files. Four bytes
// set up the question; the rest is the keyword list and up to four typed lines.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/install.h"
#include "base/text.h"
#include "fuzz_files.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/transform.h"
#include "platform/headless/headless.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/typed_input.h"
#include "ui/viewport.h"

namespace {

Viewport StartView;
int StartCursorMode = 0;

void ResetQuestion() {
  WorkView = StartView;
  ResetInput();
  PendingCommand = RunningCommand = LastCommand = TransparentRunning = 0;
  PendingSnap = PointFilter = 0;
  FilterHaveX = FilterHaveY = FilterHaveZ = 0;
  FilterPoint = BasePoint = InputPoint = MoveVector = PolarInput = Vector3();
  CursorMode = StartCursorMode;
  CursorScreenX = CursorScreenY = 0;
  BlipMode = 1;
  InputResult = 0;
  InputText[0] = '\0';
  InputLength = 0;
  CmdTranscriptClear();
  HeadlessClearTextLog();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStdout();
  HeadlessReset();
  SetDefaults();
  CopyText(SupportDir, QVB_SOURCE_DIR "/support");
  ResetCommandTable();
  // The program's wiring, without its command handlers: only the typed input is fuzzed here.
  InstallProgram();
  memset(CommandHandlers, 0, sizeof CommandHandlers);
  InitGraphics();
  InitScreenAndMenus();
  // A sphere at the origin gives the END and MID snaps a line to find.
  FreeAllLayers();
  NewLayerAtHead();
  PrimitiveRecord s;
  s.kind = PRIM_SPHERE, s.r1 = 2, s.scale = Vector3(1, 1, 1);
  NewPrimitiveObject(&s);
  CopyText(PromptText, "\nFUZZ> Point: ");
  StartView = WorkView;
  StartCursorMode = CursorMode;
  fuzz::Seed("point", std::string("\x03\x0b\x00\x00", 4) + "\n1,2,3\n@1<45\n-inf");
  fuzz::Seed("keyword", std::string("\x0f\x00\x00\x00", 4) + "Yes,No,\"A b\"\nno\nSPHERE");
  fuzz::Seed("filter", std::string("\x01\x05\x1c\x12", 4) + "\n.5,1e308\n2,3\n@2,2\n4,4,4");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  ResetQuestion();
  const uint8_t flags = data[0];
  RunningCommand = (flags & 0x01) ? 220 : 0;
  NumbersAllowed = (flags >> 1) & 1;
  KeywordsAllowed = (flags >> 2) & 1;
  TextAllowed = (flags >> 3) & 1;
  InputFlags = ((flags & 0x10) ? kInputNoPoints : 0) | ((flags & 0x20) ? kInputEnterRepeats : 0);
  BlipMode = (flags >> 6) & 1;
  TransparentRunning = (flags >> 7) & 1;
  static const int bands[] = {kBandNone, kBandLine, kBandRect, kBandDrag, kBandCircle};
  RubberBandShape = bands[data[1] % 5];
  SetViewType(&WorkView, kViewTop + (data[1] / 5) % kViewCamera);  // TOP .. the camera
  static const int snaps[] = {0, kSnapEnd, kSnapMid, kSnapBasePoint};
  PendingSnap = snaps[data[2] % 4];
  const int filter = (data[2] / 4) % 7;
  if (filter) SetPointFilter(kFilterX + filter - 1);
  BasePoint = Vector3((data[3] & 7) - 3, ((data[3] >> 3) & 7) - 3, (data[3] >> 6) - 1);

  const std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
  size_t at = rest.find('\n');
  CopyText(KeywordList, rest.substr(0, at).c_str());
  for (int line = 0; line < 4 && at != std::string::npos; ++line) {
    const size_t start = at + 1;
    at = rest.find('\n', start);
    std::string typed =
        rest.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (typed.size() > size_t(kInputTextMax)) typed.resize(kInputTextMax);
    CopyText(InputText, typed.c_str());
    InputLength = int(strlen(InputText));
    PendingCommand = 0;
    const int result = InputEnter();
    if (result == kInputPoint) {
      FUZZ_CHECK(IsFiniteVector(InputPoint));
      FUZZ_CHECK(IsFiniteVector(MoveVector));
    }
    if (result == kInputNumber) FUZZ_CHECK(std::isfinite(atof(InputText)));
    if (result == kInputKeyword) FUZZ_CHECK(InputResult >= 1);
    FUZZ_CHECK(PointFilter == 0 || (PointFilter >= kFilterX && PointFilter <= kFilterYZ));
    FUZZ_CHECK(PendingCommand >= 0);
  }
  return 0;
}
