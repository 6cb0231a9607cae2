#include "command_script.h"

#include <cstdio>

#include "platform/x11.h"

std::vector<Question> Asked;
std::vector<std::string> Script;
size_t NextLine = 0;

void FeedNext() {
  Asked.push_back({PromptText, RubberBandShape, BasePoint});
  if (NextLine < Script.size()) {
    const std::string& line = Script[NextLine++];
    int x, y;
    if (sscanf(line.c_str(), "click %d %d", &x, &y) == 2)
      HeadlessQueueClick(x, y, kButtonLeft);
    else
      HeadlessQueueText((line + "\r").c_str());
  }
}
