// The option files the render dialogs can write, each run through the runner and POV-Ray 3.7:
// every one must render, and the image must be where the runner says it is.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/text.h"
#include "files/render_command.h"
#include "files/render_settings.h"
#include "files_fixture.h"
#include "render_support.h"
#include "ui/config.h"

namespace {

// Runs the runner as a separate process on an option file made from the global settings. A test
// changes RenderSettings and the names first, then calls RunRunner, then inspects the files left
// in scenes.
class RunnerRender : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // The directories and names are globals, so they are set again for each test; one test below
    // replaces SceneName and ImageName.
    CopyText(LibraryDir, "/usr/share/povray-3.7/include");
    CopyText(ScenesDir, scenes.c_str());
    CopyText(PovOutDir, scenes.c_str());
    CopyText(SceneName, "qvb");
    CopyText(ImageName, "qvb");
    // A white background: every pixel the ray tracer renders is white.
    WriteFile(scenes + "/qvb.pov",
              "background { color rgb <1, 1, 1> }\n"
              "camera { location <0, 0, -3> look_at <0, 0, 0> }\n");
  }

  // Writes the option file for the current settings and runs the runner on it without a
  // display; its exit status, with its messages in *log.
  int RunRunner(std::string* log) {
    // The option text is built at this moment, so settings changed after the call starts have no
    // effect on the run.
    WriteFile(scenes + "/qvb.cml", RenderOptionText());
    // env -u removes DISPLAY for the runner alone and leaves the test's own environment as it was.
    // RunIn waits for the runner to end, so its log can be read straight afterwards.
    int status = RunIn(
        scenes, {"env", "-u", "DISPLAY", QVB_BINARY_DIR "/tools/qvb-povray", scenes + "/qvb.cml"},
        "runner.log");
    *log = ReadFile(scenes + "/runner.log");
    return status;
  }
};

// Width, height and the pixel at (x, y) (from the top) of an uncompressed 24-bit Targa file.
bool TgaPixel(const std::string& data, int x, int y, int* w, int* h, unsigned char rgb[3]) {
  // The fixed header takes 18 bytes; byte 2 is the image type and byte 16 the bits per pixel. Once
  // this check passes, *w and *h are set even if the pixel itself turns out to lie beyond the
  // data.
  if (data.size() < 18 || data[2] != 2 || data[16] != 24) return false;
  // Targa stores 16-bit numbers low byte first: bytes 32 and 1 give 32 + 256 = 288. The cast to
  // uint8_t keeps bytes above 127 from turning negative.
  auto u16 = [&](int at) { return int(uint8_t(data[at])) | int(uint8_t(data[at + 1])) << 8; };
  *w = u16(12), *h = u16(14);
  // Bit 0x20 of the descriptor says that the first stored row is the top one; otherwise rows run
  // from the bottom up and y has to be flipped.
  const bool topDown = data[17] & 0x20;
  // Byte 0 is the length of an ID field between header and pixels. In a 32 x 24 bottom-up file
  // without one, pixel (5, 5) is in stored row 18, at 18 + 3 * (18 * 32 + 5) = 1761.
  const size_t at = 18 + uint8_t(data[0]) + 3 * (size_t(topDown ? y : *h - 1 - y) * *w + x);
  if (data.size() < at + 3) return false;
  // Targa keeps the samples as blue, green, red, so they are reversed here.
  rgb[0] = data[at + 2], rgb[1] = data[at + 1], rgb[2] = data[at];
  return true;
}

TEST_F(RunnerRender, EveryOptionFileTheDialogsWriteRenders) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  struct Case {
    const char* what;
    std::function<void(RenderOptions&)> set;
  } cases[] = {
      {"defaults", [](RenderOptions&) {}},
      {"antialias threshold 0",
       [](RenderOptions& o) { o.antialiasOn = 1, o.antialiasThreshold = 0; }},
      {"antialias threshold 0.3",
       [](RenderOptions& o) { o.antialiasOn = 1, o.antialiasThreshold = 0.3, o.jitter = 0.5; }},
      {"antialias threshold 1",
       [](RenderOptions& o) { o.antialiasOn = 1, o.antialiasThreshold = 1; }},
      {"antialias threshold 2.5",
       [](RenderOptions& o) {
         o.antialiasOn = 1, o.antialiasThreshold = 2.5, o.antialiasDepth = 9;
       }},
      {"antialias threshold 3",
       [](RenderOptions& o) { o.antialiasOn = 1, o.antialiasThreshold = 3; }},
      {"no output file", [](RenderOptions& o) { o.outputType = 0; }},
      {"default format", [](RenderOptions& o) { o.outputType = 1; }},
      {"dump format", [](RenderOptions& o) { o.outputType = 3; }},
      {"Targa", [](RenderOptions& o) { o.outputType = 4; }},
      {"partial window",
       [](RenderOptions& o) {
         o.partialOn = 1, o.startRow = 2, o.startColumn = 3, o.endRow = 10, o.endColumn = 20;
       }},
      {"switches off",
       [](RenderOptions& o) {
         o.verbose = 1, o.displayOn = 0, o.switchC = 1, o.switchX = 0, o.switchP = 0;
         o.boundingOn = 0, o.quality = 5;
       }},
  };
  for (const Case& c : cases) {
    // RenderSettings is shared, so each case starts again from the defaults and cannot inherit a
    // switch from the one before.
    SetRenderDefaults();
    RenderSettings.width = 32, RenderSettings.height = 24;
    c.set(RenderSettings);
    // Both possible images are deleted first; otherwise a picture from an earlier case could pass
    // for this one's.
    for (const char* name : {"qvb.png", "qvb.tga"}) unlink((scenes + "/" + name).c_str());
    std::string log;
    EXPECT_EQ(RunRunner(&log), 0) << c.what << ":\n" << RenderOptionText() << log;
    // Every type but 4 is expected as a PNG, including type 0, the case named "no output file".
    const std::string image = scenes + (RenderSettings.outputType == 4 ? "/qvb.tga" : "/qvb.png");
    EXPECT_GT(ReadFile(image).size(), 0u) << c.what << ": no " << image << "\n" << log;
    if (RenderSettings.outputType == 1 || RenderSettings.outputType == 2 ||
        RenderSettings.outputType == 3) {
      // The runner has to name the full path in its messages, not merely write the file there.
      EXPECT_NE(log.find("the image is " + image + " (PNG)"), std::string::npos) << log;
    }
  }
}

// Rows and columns count from 1 in the settings and from 0 in TgaPixel, so the window from 1 to 1
// is pixel (0, 0). The image keeps its full 32 x 24 size.
TEST_F(RunnerRender, APartialWindowOfRowAndColumnOneIsOnePixel) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  SetRenderDefaults();
  RenderOptions& o = RenderSettings;
  o.width = 32, o.height = 24, o.outputType = 4;
  o.partialOn = 1, o.startRow = 1, o.startColumn = 1, o.endRow = 1, o.endColumn = 1;
  std::string log;
  ASSERT_EQ(RunRunner(&log), 0) << log;
  const std::string tga = ReadFile(scenes + "/qvb.tga");
  int w = 0, h = 0;
  unsigned char first[3], other[3];
  ASSERT_TRUE(TgaPixel(tga, 0, 0, &w, &h, first)) << log;
  ASSERT_TRUE(TgaPixel(tga, 5, 5, &w, &h, other));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 24);
  EXPECT_EQ(first[0], 255) << "row 1, column 1 is rendered";
  // The background is white, so a red sample of 0 at (5, 5) shows that this pixel was left
  // unrendered.
  EXPECT_EQ(other[0], 0) << "and nothing else";
}

TEST_F(RunnerRender, NamesWithQuotesAndBlanksRender) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  // A double quote, a blank, a single quote and a semicolon would each break a name that was
  // passed on without proper quoting.
  for (const char* name : {"a\"b c", "d'e;f"}) {
    SetRenderDefaults();
    RenderSettings.width = 32, RenderSettings.height = 24;
    CopyText(SceneName, name);
    CopyText(ImageName, name);
    // The scene from SetUp is copied unchanged under the new name, so the name is what this test
    // varies.
    WriteFile(scenes + "/" + name + ".pov", ReadFile(scenes + "/qvb.pov"));
    std::string log;
    EXPECT_EQ(RunRunner(&log), 0) << name << "\n" << log;
    EXPECT_GT(ReadFile(scenes + "/" + name + ".png").size(), 0u) << name << "\n" << log;
  }
}

}  // namespace
