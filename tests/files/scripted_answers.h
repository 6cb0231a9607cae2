// Answers for the questions a reader or command asks on the headless platform: each line of
// the script is typed (with Enter; a line "\x03" is Ctrl-C alone) at the next question, and every
// question asked is kept. Once the script is used up, further questions get Ctrl-C.
#pragma once

#include <string>
#include <vector>

void ScriptAnswers(std::vector<std::string> lines);
// The prompts asked since the last ScriptAnswers.
const std::vector<std::string>& AskedPrompts();
// Stops answering (the idle hook is removed).
void StopAnswering();
