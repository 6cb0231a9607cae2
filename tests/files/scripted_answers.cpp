#include "scripted_answers.h"

#include "platform/headless/headless.h"
#include "ui/prompt.h"

namespace {
std::vector<std::string> Script;
std::vector<std::string> Asked;
size_t NextLine = 0;

void FeedNext() {
  Asked.push_back(PromptText);
  // Ctrl-C answers by itself; every other line ends with Enter.
  const std::string line = NextLine < Script.size() ? Script[NextLine++] : "\x03";
  HeadlessQueueText(line == "\x03" ? line.c_str() : (line + "\r").c_str());
}
}  // namespace

void ScriptAnswers(std::vector<std::string> lines) {
  Script = std::move(lines);
  NextLine = 0;
  Asked.clear();
  HeadlessSetIdleHook(FeedNext);
}

const std::vector<std::string>& AskedPrompts() {
  return Asked;
}

void StopAnswering() {
  HeadlessSetIdleHook(nullptr);
}
