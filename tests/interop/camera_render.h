// Rendering the exported scene the way the program's camera view sees it, for the interop
// tests that compare a render with what the program draws.
#pragma once

#include <string>
#include <vector>

#include "render_support.h"
#include "ui/viewport.h"

// WorkView := saved with its own camera, seen as a width x height camera view.
void UseCameraView(const Viewport& saved, int width, int height);
// Exports the scene to dir/name.pov and renders it in POV-Ray 2.2 mode into img at width x
// height: false when the export or the render failed or the ray tracer reported a parse
// error; its messages and then the scene in *log.
bool ExportAndRender(const std::string& dir, const std::string& name, int width, int height,
                     Image* img, std::string* log);
// True when the pixel is the pure blue background these tests render against.
bool BlueBackground(const Image& img, int x, int y);
// Expects each probe point, where the camera view draws it, to show an object (no background
// pixel in the 5 x 5 box around it) or the background only; what is written on failure
// ends with log.
struct RenderProbe {
  Vector3 at;
  bool object;
};
void ExpectProbes(const Image& img, const std::vector<RenderProbe>& probes, const std::string& log);
