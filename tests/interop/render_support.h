// What the interop tests share: starting a program without a shell, reading the PPM pictures
// the ray tracer writes, and finding where the program's camera view draws a world point.
#pragma once

#include <string>
#include <vector>

#include "model/vector3.h"

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

// Runs args (no shell) in dir with standard output and error in dir/logName; the exit status,
// or -1.
int RunIn(const std::string& dir, std::vector<std::string> args,
          const std::string& logName = "render.log");
// True when program is an executable file in a PATH directory.
bool OnPath(const char* program);
// Renders dir/name.pov into dir/name.ppm at width x height (+MV2.2) and reads it; false when
// the ray tracer failed or reported a parse error. *log: its messages.
bool RenderPpm(const std::string& dir, const std::string& name, int width, int height, Image* img,
               std::string* log);
// Reads a binary P6 file of 8-bit samples (comment lines in the header allowed).
bool ReadPpm(const std::string& path, Image* img);
// Where the camera view of WorkView draws p: a one-point line through MoveTo3D / LineTo3D,
// read back from the headless frame buffer. False when nothing was drawn.
bool DrawnPixel(const Vector3& p, int* x, int* y);
