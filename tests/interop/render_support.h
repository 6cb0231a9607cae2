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
// WorkView as the default camera seen in a width x height camera view, as the render sees it.
void UseCameraView(int width, int height);
// Exports the drawing as dir/name.pov and renders it at width x height into img; false when
// the export or the render failed or the ray tracer reported a parse error. The scene file's
// text and the ray tracer's messages go to *scene and *log.
bool ExportAndRender(const std::string& dir, const std::string& name, int width, int height,
                     Image* img, std::string* scene, std::string* log);
// The pure blue background the render tests set: nothing of the scene at (x, y).
bool BlueBackground(const Image& img, int x, int y);
