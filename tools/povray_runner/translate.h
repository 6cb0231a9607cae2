// The option file of a 2.x ray tracer turned into an INI file that POV-Ray 3.7 reads: what
// 3.7 refuses is dropped or mapped, paths are quoted, and the scene language is set to 2.2.
#pragma once

#include <string>
#include <vector>

struct RunnerPlan {
  std::string ini;                 // the INI text for povray
  std::vector<std::string> notes;  // one line for each change the user should know of
  std::string image;               // the image file asked for ("" none, or not known)
  std::string error;               // why the options cannot be passed at all ("" they can)
};

// text: the option file. haveDisplay: an X display is there for the preview window.
RunnerPlan TranslateOptions(const std::string& text, bool haveDisplay);
