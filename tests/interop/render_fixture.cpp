/*
 * Sets up and restores the global state a render test draws with. Setup binds the object kinds,
 * resets the render settings, switches WorkView to a camera view and stores a texture. WorkView is
 * saved before CameraView() changes it, because teardown restores that copy.
 */
#include "render_fixture.h"

#include "camera_render.h"

#include <cstring>

#include "app/install.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "ui/command_loop.h"
#include "ui/config.h"

void CameraRenderTest::SetUp() {
  FilesTest::SetUp();
  InstallProgram();  // binds the object kinds into the walks and the export
  saved = WorkView;
  SetRenderDefaults();
  OptimizePovOut = 0;
  RenderSettings.backgroundOn = 1;
  RenderSettings.backgroundColor = Vector3(0, 0, 1);
  CameraView();
  TextureRecord matte;
  strcpy(matte.name, "matte");
  matte.pigment.colour1 = {1, 1, 1, 0};
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no scene is rendered without
  // its texture.
  ASSERT_EQ(StoreWorkTexture(&matte), 1);
}

void CameraRenderTest::TearDown() {
  WorkView = saved;
  FilesTest::TearDown();
}

void CameraRenderTest::CameraView() { UseCameraView(saved, kWidth, kHeight); }

bool CameraRenderTest::Render(const std::string& name, Image* img, std::string* log) {
  return ExportAndRender(scenes, name, kWidth, kHeight, img, log);
}
