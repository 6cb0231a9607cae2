/*
 * Turns script lines into feed steps, lets the command loop or a single call consume them, and
 * hands back the console transcript. Set-up rebuilds the program state before each test, and
 * tear-down stops the feed and frees the layers. The feed, the hooks and the layer list are
 * global, so runs and recorders must not overlap. The remaining helpers save and reload the
 * drawing, search transcripts and read polylines back.
 */
#include "command_script.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/program_state.h"
#include "app/install.h"
#include "base/text.h"
#include "files/work_file.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace {

std::vector<feed::Step> StepsOfLines(const std::vector<std::string>& lines) {
  std::vector<feed::Step> steps;
  for (const std::string& line : lines) steps.push_back(feed::FromLine(line));
  return steps;
}

// The hook lambdas capture nothing, so they reach the live recorder through this pointer.
LineRecorder* recorder = nullptr;
ModelHooks savedHooks;
Vector3 penAt;

}  // namespace

CommandScript::CommandScript() : asked(feed::Feed.asked) {}

void CommandScript::SetUp() {
  HeadlessReset();
  ResetProgramState();
  SetDefaults();
  CopyText(SupportDir, QVB_SOURCE_DIR "/support");
  // Drops handlers left by an earlier test, such as the 101 handler RunCommandScript puts in,
  // before InstallProgram runs.
  memset(CommandHandlers, 0, sizeof CommandHandlers);
  InstallProgram();
  InitGraphics();
  InitScreenAndMenus();
  PendingCommand = RunningCommand = LastCommand = TransparentRunning = 0;
  FreeAllLayers();
  NewLayerAtHead();
}

void CommandScript::TearDown() {
  feed::Stop();
  FreeAllLayers();
}

std::string CommandScript::Run(std::vector<std::string> lines) {
  return RunCommandScript(std::move(lines));
}

std::string RunCommandScript(std::vector<std::string> lines) {
  // The scripts end with EXIT; its save question belongs to the file-command tests.
  SetCommandHandler(101, [] {
    PendingCommand = 0;
    return 1;
  });
  feed::Start(StepsOfLines(lines));
  CmdTranscriptClear();
  CommandLoop();
  feed::Stop();
  return CmdTranscript();
}

std::vector<std::string> CommandScript::Prompts() const {
  std::vector<std::string> all;
  // Consecutive repeats of a prompt collapse into one: A, A, B, A gives A, B, A.
  for (const AskedQuestion& q : feed::Feed.asked)
    if (all.empty() || all.back() != q.prompt) all.push_back(q.prompt);
  return all;
}

const std::vector<AskedQuestion>& CommandScript::Asked() const {
  return feed::Feed.asked;
}

int CommandScript::Call(std::vector<std::string> lines, int (*fn)(void*), void* arg,
                        std::string* text, int running) {
  feed::Start(StepsOfLines(lines));
  CmdTranscriptClear();
  PendingCommand = 0;
  // No command loop runs here, so the command state is set by hand; afterwards only RunningCommand
  // is cleared, and LastCommand keeps the value.
  RunningCommand = LastCommand = running;
  int r = fn(arg);
  feed::Stop();
  RunningCommand = 0;
  *text = CmdTranscript();
  return r;
}

Vector3 InViewPlane(double a, double b) {
  Vector3 r1, r2, r3;
  GetViewAxisRows(&r1, &r2, &r3);
  return r1 * a + r2 * b;
}

std::string TypedPoint(const Vector3& v) {
  char s[96];
  // Seventeen significant digits bring any finite double back unchanged. Each number takes at most
  // 24 characters, so the three with their commas fit.
  snprintf(s, sizeof s, "%.17g,%.17g,%.17g", v.x, v.y, v.z);
  return s;
}

SavedTwice SaveLoadSave() {
  SavedTwice r;
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char dir[] = "/tmp/qvb_roundtripXXXXXX";
  if (!mkdtemp(dir)) return r;
  const std::string path = std::string(dir) + "/drawing.qvb";
  auto save = [&path] {
    if (SaveWorkFile(path.c_str()) != 1) return std::string();
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  r.first = save();
  FreeAllLayers();
  NewLayerAtHead();
  r.loaded = LoadWorkFile(path.c_str()) == 1;
  if (r.loaded) r.second = save();
  // rmdir removes only an empty directory, so the file goes first.
  unlink(path.c_str());
  rmdir(dir);
  return r;
}

// A NaN coordinate makes the comparison false, so such points are never the same.
bool Same(const Vector3& a, const Vector3& b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

LineRecorder::LineRecorder() {
  savedHooks = Hooks;
  recorder = this;
  Hooks.moveTo3D = [](const Vector3* p) { penAt = *p; };
  Hooks.lineTo3D = [](const Vector3* p) {
    recorder->lines.push_back({penAt, *p});
    penAt = *p;
    // Size minus one is the index of the line just stored: with hitAfter 2, the third line returns
    // 1.
    return static_cast<int>(recorder->lines.size()) - 1 == recorder->hitAfter ? 1 : 0;
  };
}

LineRecorder::~LineRecorder() {
  Hooks = savedHooks;
  recorder = nullptr;
}

int CountText(const std::string& text, const std::string& part) {
  int n = 0;
  // Resuming one character on counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

void ExpectInOrder(const std::string& text, const std::vector<const char*>& parts) {
  size_t at = 0;
  for (const char* p : parts) {
    at = text.find(p, at);
    ASSERT_NE(at, std::string::npos) << "missing " << p << " in\n" << text;
  }
}

void SaveLoadSave(std::string* first, std::string* second) {
  char dir[] = "/tmp/roundtripXXXXXX";
  // A failed assertion returns here, leaving both outputs untouched.
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/drawing.qvb";
  auto bytes = [&](std::string* out) {
    EXPECT_EQ(SaveWorkFile(path.c_str()), 1);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    *out = s.str();
  };
  bytes(first);
  FreeAllLayers();
  NewLayerAtHead();
  EXPECT_EQ(LoadWorkFile(path.c_str()), 1);
  bytes(second);
  unlink(path.c_str());
  rmdir(dir);
}

std::vector<PolyObject*> PolylinesMade() {
  std::vector<PolyObject*> all;
  // Inserting at the front reverses the list order. The layer still owns the objects, so the
  // pointers die with FreeAllLayers.
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
    if (n->kind == KIND_POLYLINE) all.insert(all.begin(), static_cast<PolyObject*>(n->data));
  return all;
}

std::vector<Vector3> PolyPoints(const PolyObject* p) {
  return std::vector<Vector3>(p->points, p->points + p->nPoints);
}
