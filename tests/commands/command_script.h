// Runs the real command loop on the headless platform with a script of answers: each line is
// typed (and Enter pressed) when the program waits for the next key; "click X Y" clicks
// there, "^C" presses Ctrl-C. The questions asked on the way are recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/vector3.h"

struct AskedQuestion {
  std::string prompt;
  int band;
  Vector3 base;
};

// The loop run on its own (the handler table must be registered): returns the transcript.
std::string RunCommandScript(std::vector<std::string> lines);

class CommandScript : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the lines and returns the console transcript.
  std::string Run(std::vector<std::string> lines);
  // The prompts asked, in order.
  std::vector<std::string> Prompts() const;
  const std::vector<AskedQuestion>& Asked() const;
};
