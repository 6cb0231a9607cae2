// The headless session and the test-only command handlers.
#include "session.h"

#include <cstring>

#include "app/program_state.h"
#include "app/install.h"
#include "base/text.h"
#include "model/layer.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "tests/support/script_feed.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/typed_input.h"
#include "ui/viewport.h"

std::vector<Answer> Answers;

namespace {

int Ask(int command, const char* prompt) {
  Vector3 p;
  int ok = GetPoint(prompt, &p);
  Answers.push_back({command, ok, InputResult, p, InputText});
  return ok;
}

// SPHERE (220): a centre point (Enter acts as at the Command prompt), then a radius
// (a number or a point; a LINE band from the centre).
int TestSphere() {
  SetInputMode(kInputEnterRepeats);
  if (!Ask(220, "\nSPHERE> Center point: ")) return 0;
  Vector3 centre = Answers.back().point;
  SetRubberBand(&centre, "LINE", nullptr);
  SetKeywords(nullptr, 1, 0);
  SetInputMode(0);
  if (!Ask(220, "\nSPHERE> Radius: ")) return 0;
  return 1;
}

// POLYLINE (201): points until an empty answer.
int TestPolyline() {
  Vector3 last;
  for (int i = 0; i < 20; ++i) {
    SetInputMode(0);
    if (i > 0) SetRubberBand(&last, "LINE", nullptr);
    if (!Ask(201, i == 0 ? "\nPOLYLINE> From point: " : "\nPOLYLINE> To point: ")) return 0;
    if (Answers.back().result == kAnswerEmpty) return 1;
    last = Answers.back().point;
  }
  return 1;
}

// ERASE (301): a keyword question.
int TestErase() {
  SetKeywords("Yes,No", 0, 0);
  SetInputMode(kInputNoPoints);
  if (!Ask(301, "\nERASE> Erase Objects <Yes,No>? <Y>:")) return 0;
  return 1;
}

// ASSIGN (308): free text.
int TestAssign() {
  SetKeywords(nullptr, 0, 1);
  SetInputMode(kInputNoPoints);
  if (!Ask(308, "\nASSIGN> Texture name: ")) return 0;
  return 1;
}

// SPRING (211): segments.
int TestSpring() {
  int segments = -1;
  if (!GetSegments("\nSPRING> ", &segments)) return 0;
  Answers.push_back({211, 1, segments, Vector3(), ""});
  return 1;
}

// TORUS (221): a real with default 2.5 and an angle.
int TestTorus() {
  double r = 2.5;
  if (!GetReal("\nTORUS> Radius <2.5>: ", &r)) return 0;
  Answers.push_back({221, 1, 0, Vector3(r, 0, 0), ""});
  double a = -1;
  if (!GetAngle("\nTORUS> Angle: ", &a)) return 0;
  Answers.push_back({221, 1, 0, Vector3(a, 0, 0), ""});
  return 1;
}

// CLEAR (150): returns without a prompt and forgets to clear PendingCommand.
int TestForgetful() { return 1; }

}  // namespace

void StartSession() {
  HeadlessReset();
  ResetProgramState();
  SetDefaults();
  CopyText(SupportDir, QVB_SOURCE_DIR "/support");
  memset(CommandHandlers, 0, sizeof CommandHandlers);
  InstallProgram();
  InitGraphics();
  InitScreenAndMenus();
  SetCommandHandler(220, TestSphere);
  SetCommandHandler(201, TestPolyline);
  SetCommandHandler(301, TestErase);
  SetCommandHandler(308, TestAssign);
  SetCommandHandler(211, TestSpring);
  SetCommandHandler(221, TestTorus);
  SetCommandHandler(150, TestForgetful);
  // The scripts end with EXIT; its save question belongs to the file-command tests.
  SetCommandHandler(101, [] {
    PendingCommand = 0;
    return 1;
  });
  Answers.clear();
  CmdTranscriptClear();
}

std::string RunQueued() {
  CmdTranscriptClear();
  CommandLoop();
  return CmdTranscript();
}

std::string RunScript(const char* text) {
  HeadlessQueueText(text);
  return RunQueued();
}

std::string RunFeed(std::vector<feed::Step> steps) {
  feed::Start(std::move(steps));
  feed::Next();
  std::string t = RunQueued();
  feed::Stop();
  return t;
}

std::string RunSteps(std::vector<void (*)()> steps) {
  return RunFeed(std::vector<feed::Step>(steps.begin(), steps.end()));
}

int Count(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size())) ++n;
  return n;
}
