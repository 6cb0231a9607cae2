/*
 * Turns lines of text into steps of the script feed and reads back the questions it recorded; the
 * returned list is one static vector, refilled by each AskedPrompts call.
 */
#include "scripted_answers.h"

#include "tests/support/script_feed.h"

void ScriptAnswers(std::vector<std::string> lines) {
  std::vector<feed::Step> steps;
  // Ctrl-C answers by itself; every other line ends with Enter.
  for (const std::string& line : lines)
    steps.push_back(line == "\x03" ? feed::CtrlC() : feed::Line(line));
  feed::Start(std::move(steps), feed::CtrlC());
}

const std::vector<std::string>& AskedPrompts() {
  static std::vector<std::string> prompts;
  prompts.clear();
  for (const AskedQuestion& q : feed::Feed.asked) prompts.push_back(q.prompt);
  return prompts;
}

void StopAnswering() {
  feed::Stop();
}
