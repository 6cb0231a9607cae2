// SHADE on the headless frame buffer: shade levels, depth order, the clips, and the command's
// questions with the colours they choose.
#include "ui/shade.h"

#include <gtest/gtest.h>

#include "model/face_sink.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "scripted_answers.h"
#include "ui/command_loop.h"
#include "ui/console.h"
#include "ui/screen.h"
#include "ui/viewport.h"
#include "view_fixture.h"

namespace {

void ClearFrame() {
  X11_SetColor(0);
  X11_Rectangle(3, 0, 0, 639, 479);
}

class ShadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenScreen();
    SetViewportRect(&WorkView, 0, 0, 400, 300);
    SetViewType(&WorkView, kViewFront);
    SetViewSize(&WorkView, 5);
    ShadeType = 3;
    NewLayerAtHead();
  }
  void TearDown() override {
    StopAnswering();
    FreeShade();
    FaceOutMode = FACE_SCREEN;
    FreeAllLayers();
  }
  // The pixel where the view shows p.
  int PixelAt(const Vector3& p) {
    WorldToScreen(&WorkView, &p);
    return HeadlessPixel(static_cast<int>(WorkView.screenX), static_cast<int>(WorkView.screenY));
  }
  // A square facing the FRONT view at depth z, in colour.
  void Square(double cx, double cy, double z, double half, int colour) {
    LayerDrawColor = colour;
    ShadeQuad(Vector3(cx - half, cy - half, z), Vector3(cx + half, cy - half, z),
              Vector3(cx + half, cy + half, z), Vector3(cx - half, cy + half, z));
  }
};

}  // namespace

TEST_F(ShadeTest, ShadeLevelFollowsTheLightFromUp) {
  struct Case {
    int colour;
    Vector3 up, normal;
    int level;
  } cases[] = {
      {7, {0, 1, 0}, {0, 1, 0}, 127},    // facing the light: the brightest shade
      {7, {0, 1, 0}, {1, 0, 0}, 119},    // across it: truncate(7.75)
      {7, {0, 1, 0}, {0, -1, 0}, 112},   // away from it
      {0, {0, 1, 0}, {0, 0, 1}, 247},    // colour 0 shades on ramp 15
      {200, {0, 1, 0}, {0, 1, 0}, 207},  // a ramp entry stands for its ramp (200 >> 4 = 12)
      {7, {0, 2, 0}, {0, 1, 0}, 127},    // an up vector longer than 1 stays inside the ramp
      {300, {0, 1, 0}, {0, 1, 0}, 255},  // colours beyond the palette use the last ramp
      {-4, {0, 1, 0}, {0, -1, 0}, 16},   // and below it the first
      {9, {0, 1, 0}, {0, 0, 0}, 151},    // a degenerate face counts as s = 0
  };
  for (const Case& c : cases) {
    WorkView.up = c.up;
    LayerDrawColor = c.colour;
    EXPECT_EQ(ShadeLevel(&c.normal), c.level) << c.colour;
  }
}

// The nearer face wins on every pixel whichever is drawn first, edges included.
TEST_F(ShadeTest, NearerFaceWinsInEitherOrder) {
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order);
    ClearFrame();
    ASSERT_EQ(InitShade(), 1);
    Edge_Color = 7;
    // In the FRONT view the viewer is at -z: the square at z = -1 is the nearer.
    if (order == 0) {
      Square(0, 0, 1, 1.5, 9);
      Square(1, 1, -1, 1.5, 12);
    } else {
      Square(1, 1, -1, 1.5, 12);
      Square(0, 0, 1, 1.5, 9);
    }
    FreeShade();
    EXPECT_EQ(PixelAt(Vector3(0.4, 0.4, 0)), 12);  // inside both
    EXPECT_EQ(PixelAt(Vector3(-0.5, 0.5, 0)), 7);  // the near square's left edge
    EXPECT_EQ(PixelAt(Vector3(-1, -1, 0)), 9);     // only the far one
    EXPECT_EQ(PixelAt(Vector3(2, 2, 0)), 12);      // only the near one
  }
}

// In the camera view a face through the camera plane is cut there and its front part drawn;
// a face wholly behind the camera draws nothing. Twisted quads that reach far outside the
// viewport are clipped without overrunning anything.
TEST_F(ShadeTest, ClipsAtTheCameraPlaneAndTheViewport) {
  DefaultCamera(&WorkView);
  SetViewType(&WorkView, kViewCamera);
  ASSERT_EQ(InitShade(), 1);
  LayerDrawColor = 10;
  // A floor from behind the camera (z = -20) to in front of it (z = 10).
  ShadeQuad(Vector3(-5, 0, -20), Vector3(5, 0, -20), Vector3(5, 0, 10), Vector3(-5, 0, 10));
  LayerDrawColor = 11;
  ShadeTriangle(Vector3(0, 0, -30), Vector3(1, 0, -30), Vector3(0, 1, -30));  // behind
  for (int i = 0; i < 50; ++i) {  // bow ties far across every edge
    double s = 1e3 * (i + 1);
    ShadeQuad(Vector3(-s, -s, 5), Vector3(s, s, 5 + i), Vector3(s, -s, -12), Vector3(-s, s, 3));
  }
  ShadeTriangle(Vector3(1e300, 0, 0), Vector3(0, -1e300, 0), Vector3(0, 0, 1e308));
  FreeShade();
  EXPECT_EQ(ShadeActive, 0);

  ClearFrame();
  ASSERT_EQ(InitShade(), 1);
  LayerDrawColor = 10;
  ShadeQuad(Vector3(-5, 0, -20), Vector3(5, 0, -20), Vector3(5, 0, 10), Vector3(-5, 0, 10));
  LayerDrawColor = 11;
  ShadeTriangle(Vector3(0, 0, -30), Vector3(1, 0, -30), Vector3(0, 1, -30));
  FreeShade();
  int floor = 0, behind = 0;
  for (int y = 0; y <= 300; ++y)
    for (int x = 0; x <= 400; ++x) {
      floor += HeadlessPixel(x, y) == 10;
      behind += HeadlessPixel(x, y) == 11;
    }
  EXPECT_GT(floor, 5000);
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(PixelAt(Vector3(0, 0, 0)), 10);  // the floor under the target
}

// The questions: the default keeps the settings; type 2 fills faces in Face_Color with edges in
// the layer colour; colours typed outside the palette are kept inside it; types 0 and 1 are
// refused in 16 colours; the buffers go and the output mode is back on the screen after.
TEST_F(ShadeTest, CommandAsksAndShadesTheViewport) {
  Layer* l = FirstLayer;
  l->colour = 12;
  PrimitiveRecord box;
  box.kind = PRIM_CUBE, box.position = Vector3(-1, -1, -1), box.size = Vector3(2, 2, 2);
  box.scale = Vector3(1, 1, 1);
  NewPrimitiveObject(&box);
  RunningCommand = 810;

  ScriptAnswers({"N", "2", "4"});
  EXPECT_EQ(Com_Shade(), 1);
  const std::vector<std::string> asked = {
      "\nSHADE> Use Default Shade options <Yes,No>? <Y>:",
      "\nSHADE> Select a Shade Type <0,1,2,3>? <3>: ", "\nSHADE> Set Face_Color <0>: "};
  EXPECT_EQ(AskedPrompts(), asked);
  EXPECT_EQ(ShadeType, 2);
  EXPECT_EQ(Face_Color, 4);
  EXPECT_EQ(PixelAt(Vector3(0.2, 0.3, 0)), 4);
  EXPECT_EQ(PixelAt(Vector3(-1, 0.3, 0)), 12);  // the box's left edge
  EXPECT_EQ(FaceOutMode, FACE_SCREEN);
  EXPECT_EQ(ShadeActive, 0);
  EXPECT_NE(CmdTranscript().find("\nInitializing Shade-> Success\nProccessing Triangles"),
            std::string::npos);

  ScriptAnswers({"N", "3", "999"});
  EXPECT_EQ(Com_Shade(), 1);
  EXPECT_EQ(Edge_Color, 255);

  ScriptAnswers({"N", "0", "E", "5"});
  EXPECT_EQ(Com_Shade(), 1);
  EXPECT_EQ(UseEdgeColor, 1);
  EXPECT_EQ(Edge_Color, 5);
  EXPECT_EQ(PixelAt(Vector3(-1, 0.3, 0)), 5);
  int shade = PixelAt(Vector3(0.2, 0.3, 0));  // the front face, across the light
  EXPECT_EQ(shade, 16 * 12 + 7);

  ScreenInfo.colours = 16;
  CmdTranscriptClear();
  ScriptAnswers({"Y"});
  EXPECT_EQ(Com_Shade(), 1);
  EXPECT_NE(CmdTranscript().find("NOT supported for 16 color modes!"), std::string::npos);
  EXPECT_EQ(CmdTranscript().find("Initializing"), std::string::npos);
  ScreenInfo.colours = 256;

  ScriptAnswers({});  // Ctrl-C at the first question
  EXPECT_EQ(Com_Shade(), 0);
  RunningCommand = 0;
}
