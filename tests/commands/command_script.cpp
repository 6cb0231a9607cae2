#include "command_script.h"

#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "model/layer.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace {

std::vector<AskedQuestion> asked;
std::vector<std::string> script;
size_t nextLine = 0;

void FeedNext() {
  asked.push_back({PromptText, RubberBandShape, BasePoint});
  if (nextLine >= script.size()) return;
  const std::string& line = script[nextLine++];
  int x, y;
  if (sscanf(line.c_str(), "click %d %d", &x, &y) == 2)
    HeadlessQueueClick(x, y, kButtonLeft);
  else if (line == "^C")
    HeadlessQueueText("\x03");
  else
    HeadlessQueueText((line + "\r").c_str());
}

}  // namespace

void CommandScript::SetUp() {
  HeadlessReset();
  SetDefaults();
  CopyText(SupportDir, QVB_SOURCE_DIR "/support");
  ResetCommandTable();
  InitGraphics();
  InitScreenAndMenus();
  memset(CommandHandlers, 0, sizeof CommandHandlers);
  RegisterCommandHandlers();
  PendingCommand = RunningCommand = LastCommand = TransparentRunning = 0;
  FreeAllLayers();
  NewLayerAtHead();
  RedrawAllOnAdd = 0;
}

void CommandScript::TearDown() {
  HeadlessSetIdleHook(nullptr);
  FreeAllLayers();
}

std::string CommandScript::Run(std::vector<std::string> lines) {
  return RunCommandScript(std::move(lines));
}

std::string RunCommandScript(std::vector<std::string> lines) {
  script = std::move(lines);
  nextLine = 0;
  asked.clear();
  CmdTranscriptClear();
  HeadlessSetIdleHook(FeedNext);
  CommandLoop();
  HeadlessSetIdleHook(nullptr);
  return CmdTranscript();
}

std::vector<std::string> CommandScript::Prompts() const {
  std::vector<std::string> all;
  for (const AskedQuestion& q : asked)
    if (all.empty() || all.back() != q.prompt) all.push_back(q.prompt);
  return all;
}

const std::vector<AskedQuestion>& CommandScript::Asked() const {
  return asked;
}
