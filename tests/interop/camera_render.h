// Rendering the exported scene the way the program's camera view sees it, for the interop
// tests that compare a render with what the program draws.
#pragma once

#include <string>
#include <vector>

#include "render_support.h"
#include "ui/viewport.h"

// WorkView := saved with its own camera, seen as a width x height camera view.
void UseCameraView(const Viewport& saved, int width, int height);
// As ExportAndRender of render_support.h, with the ray tracer's messages and then the scene
// in *log.
bool ExportAndRender(const std::string& dir, const std::string& name, int width, int height,
                     Image* img, std::string* log);
// Expects each probe point, where the camera view draws it, to show an object (no background
// pixel in the 5 x 5 box around it) or the background only; what is written on failure
// ends with log.
struct RenderProbe {
  Vector3 at;
  bool object;
};
void ExpectProbes(const Image& img, const std::vector<RenderProbe>& probes, const std::string& log);
