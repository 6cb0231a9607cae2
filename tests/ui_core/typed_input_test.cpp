// Typed values, keywords, filters and points through the real input loop.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/prompt.h"
#include "ui/typed_input.h"
#include "ui/viewport.h"

namespace {

class TypedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartSession();
    SetViewType(&WorkView, kViewFront);
    Vector3 origin;
    SetElevation(&WorkView, &origin);
  }
};

void ExpectPoint(const Answer& a, double x, double y, double z) {
  EXPECT_EQ(a.result, kAnswerPoint) << a.text;
  EXPECT_NEAR(a.point.x, x, 1e-9);
  EXPECT_NEAR(a.point.y, y, 1e-9);
  EXPECT_NEAR(a.point.z, z, 1e-9);
}

// Absolute, relative and polar input; relative and polar need the rubber band's base point.
TEST_F(TypedInputTest, AbsoluteRelativeAndPolar) {
  Vector3 elevation(0, 0, 0.5);
  SetElevation(&WorkView, &elevation);
  // Centre: "@1,0" has no base point yet; "3,4" takes z from the ELEVATION point.
  // Radius (LINE band from the centre): "@1,0" is relative to it.
  // The refused "@1,0" stays on the input line for editing: BackSpace it away.
  std::string t = RunScript("SPHERE\r@1,0\r\b\b\b\b5<45\r@1,0\rSPHERE\r2,2,0\r@2<90\rEXIT\r");
  EXPECT_EQ(Count(t, "\nInvalid coordinates"), 1) << t;
  ASSERT_EQ(Answers.size(), 4u);
  ExpectPoint(Answers[0], 5, 45, 0.5);       // "<" without "@" is a plain separator
  ExpectPoint(Answers[1], 6, 45, 1.0);       // relative z = base z + ELEVATION z
  ExpectPoint(Answers[2], 2, 2, 0);
  // 2 up the screen in FRONT; the omitted third field is the ELEVATION z taken as the depth
  // along the view direction, which in FRONT points to -z.
  ExpectPoint(Answers[3], 2, 4, -0.5);
}

TEST_F(TypedInputTest, NumbersKeywordsAndText) {
  // A number where numbers count; the radius prompt takes "2.5" as typed.
  std::string t = RunScript("SPHERE\r1,1\r2.5\rERASE\ry\rYes\rASSIGN\rSPHERE\rEXIT\r");
  EXPECT_EQ(Count(t, "\nUnknown Command"), 1) << t;  // "y" is no keyword
  ASSERT_EQ(Answers.size(), 4u);
  EXPECT_EQ(Answers[1].result, kAnswerNumber);
  EXPECT_EQ(Answers[1].text, "2.5");
  EXPECT_EQ(Answers[2].result, 1);
  EXPECT_EQ(Answers[3].result, kAnswerText);  // a command name is text where text counts
  EXPECT_EQ(Answers[3].text, "SPHERE");
}

TEST_F(TypedInputTest, NotANumberIsRefused) {
  // In coordinates and numbers alike; nothing non-finite reaches the handler.
  const int beeps = HeadlessBeeps();
  // A refused value stays on the input line for editing: BackSpace it away.
  auto erase = [](size_t n) { return std::string(n, '\b'); };
  const std::string script = "SPHERE\r1e999,2\r" + erase(7) + "1,nan\r" + erase(5) + "1,2\r-inf\r" + erase(4) +
                             "1e400\r" + erase(5) + "+3\r7\rEXIT\r";
  std::string t = RunScript(script.c_str());
  EXPECT_EQ(Count(t, "\nInvalid coordinates"), 2) << t;
  EXPECT_EQ(Count(t, "\nInvalid number"), 2) << t;
  EXPECT_EQ(Count(t, "\nUnknown Command"), 1) << t;  // "+3" is not a value
  EXPECT_EQ(HeadlessBeeps(), beeps + 5);
  ASSERT_GE(Answers.size(), 2u);
  for (const Answer& a : Answers) {
    EXPECT_TRUE(std::isfinite(a.point.x) && std::isfinite(a.point.y) && std::isfinite(a.point.z));
  }
}

TEST_F(TypedInputTest, PointFilters) {
  // .X takes x of the first point, the second gives y and z.
  std::string t = RunScript("SPHERE\r.X\r1,2,3\r4,5,6\r\rEXIT\r");
  EXPECT_NE(t.find(std::string("\nSPHERE> Center point: (X point of) \nSPHERE> Center point: (need Y,Z) ")),
            std::string::npos)
      << t;
  ASSERT_GE(Answers.size(), 1u);
  ExpectPoint(Answers[0], 1, 5, 6);

  StartSession();
  t = RunScript("SPHERE\rXYF\r1,2,3\r7,8,9\r\rEXIT\r");
  EXPECT_NE(t.find("(X,Y point of) "), std::string::npos) << t;
  EXPECT_NE(t.find("(need Z) "), std::string::npos) << t;
  ASSERT_GE(Answers.size(), 1u);
  ExpectPoint(Answers[0], 1, 2, 9);
}

TEST_F(TypedInputTest, SnapsWithNothingUnderTheCursor) {
  // Nothing drawn: END finds nothing; the snap is used up and the next point is plain.
  std::string t = RunScript("SPHERE\rMID\r1,1\r2,2\r\rEXIT\r");
  EXPECT_NE(t.find("MIDpoint Not Found"), std::string::npos) << t;
  ASSERT_GE(Answers.size(), 1u);
  ExpectPoint(Answers[0], 2, 2, 0);
}

TEST_F(TypedInputTest, BasePointSnap) {
  std::string t = RunScript("SPHERE\r3,3,3\rBASEPOINT\r9,9\rEXIT\r");
  EXPECT_NE(t.find("(Click Screen now!) "), std::string::npos) << t;
  ASSERT_EQ(Answers.size(), 2u);
  ExpectPoint(Answers[1], 3, 3, 3);
}

TEST_F(TypedInputTest, PointsRefusedInTheCameraViewAndWhereModeSaysSo) {
  std::string t = RunScript("ERASE\r1,2\rN\rVIEW3D\rSPHERE\r1,2\rEXIT\r");
  EXPECT_EQ(Count(t, "Can't Accept a Point"), 1) << t;
  EXPECT_EQ(Count(t, " *Can't be in 3D View*"), 1) << t;
}

TEST_F(TypedInputTest, ClickInTheViewportIsAPoint) {
  static int cx, cy;
  cx = GetCenterX(&WorkView) + 7;
  cy = GetCenterY(&WorkView) - 5;
  std::string t = RunSteps({
      [] { HeadlessQueueText("SPHERE\r"); },
      [] {
        HeadlessQueueMotion(cx, cy);
        HeadlessQueueButton(kButtonLeft, 1);
        HeadlessQueueButton(kButtonLeft, 0);
      },
      [] { HeadlessQueueText("2"); },
      // A right click answers like Enter on the typed line.
      [] {
        HeadlessQueueButton(kButtonRight, 1);
        HeadlessQueueButton(kButtonRight, 0);
      },
      [] { HeadlessQueueText("EXIT\r"); },
  });
  ASSERT_EQ(Answers.size(), 2u) << t;
  ScreenToWorld(&WorkView, cx, cy);
  ExpectPoint(Answers[0], WorkView.cursorWorld.x, WorkView.cursorWorld.y, WorkView.cursorWorld.z);
  EXPECT_EQ(Answers[1].result, kAnswerNumber);
  EXPECT_EQ(Answers[1].text, "2");
}

TEST_F(TypedInputTest, SegmentsRealsAndAngles) {
  AutoSegments = 0;
  std::string t = RunScript("SPRING\r2\r200\rSPRING\r\rTORUS\r\r90\rTORUS\r-1e999\rEXIT\r");
  EXPECT_EQ(Count(t, "\nMust be in the range of (3 - 200)."), 1) << t;
  EXPECT_EQ(Count(t, "\nSPRING> Set Segments <8>: "), 3) << t;
  ASSERT_GE(Answers.size(), 4u);
  EXPECT_EQ(Answers[0].result, 200);
  EXPECT_EQ(Answers[1].result, 8);
  EXPECT_DOUBLE_EQ(Answers[2].point.x, 2.5);  // empty: the default stays
  EXPECT_NEAR(Answers[3].point.x, M_PI / 2, 1e-12);

  StartSession();
  AutoSegments = 1;
  SegmentValue = 17;
  t = RunScript("SPRING\rEXIT\r");
  EXPECT_EQ(Count(t, "Set Segments"), 0) << t;
  ASSERT_EQ(Answers.size(), 1u);
  EXPECT_EQ(Answers[0].result, 17);
  AutoSegments = 0;
}

}  // namespace
