// The scene the render tests start from: the program's kinds bound into the export, the
// render defaults with a blue background, a white "matte" texture, and the default camera seen
// in a 160 x 120 camera view, as the render sees it.
#pragma once

#include <string>

#include "files_fixture.h"
#include "render_support.h"
#include "ui/viewport.h"

class CameraRenderTest : public FilesTest {
 public:
  static constexpr int kWidth = 160, kHeight = 120;

 protected:
  void SetUp() override;
  void TearDown() override;
  // WorkView as the default camera's view at the render's size.
  void CameraView();
  // Exports and renders the scene as name; false (with the ray tracer's words and the scene)
  // when the render failed or reported a parse error.
  bool Render(const std::string& name, Image* img, std::string* log);

  Viewport saved;
};
