// Runs the program's real command loop on the headless platform with a script of answers:
// each line is typed (with Enter) or clicked ("click x y") when the program next waits for a
// key, and the question it was asking then is recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "model/layer.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/screen.h"

// What the program was asking when it waited for the next key.
struct Question {
  std::string prompt;
  int band;
  Vector3 base;
};
extern std::vector<Question> Asked;
extern std::vector<std::string> Script;
extern size_t NextLine;

// Fed whenever the program has taken every queued key: records the open question and queues
// the next line of the script.
void FeedNext();

class CommandScript : public ::testing::Test {
 protected:
  void SetUp() override {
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
    AutoSegments = 1;
    SegmentValue = 12;
  }
  void TearDown() override {
    HeadlessSetIdleHook(nullptr);
    FreeAllLayers();
  }

  // Runs the lines (each answered at the next question) and returns the transcript.
  std::string Run(std::vector<std::string> lines) {
    Script = std::move(lines);
    NextLine = 0;
    Asked.clear();
    CmdTranscriptClear();
    HeadlessSetIdleHook(FeedNext);
    CommandLoop();
    HeadlessSetIdleHook(nullptr);
    return CmdTranscript();
  }
};

inline bool Same(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}
