// System variables: the clamps, the type conversions, the slots and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "session.h"
#include "ui/config.h"
#include "ui/sysvars.h"
#include "ui/viewport.h"

namespace {

class SysVarsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
};

TEST_F(SysVarsTest, IntClamps) {
  struct Case {
    const char* name;
    int in, out;
  } const cases[] = {
      {"SEG_VALUE", 1, 2}, {"SEG_VALUE", 40, 40}, {"COORDS_MODE", 7, 3}, {"COORDS_MODE", 0, 1},
      {"COORDS_MODE", 2, 2}, {"GRID", 5, 1},      {"grid", 0, 0},        {"ORTHO", -3, 1},
      {"VIEW", 3, 3},
  };
  for (const Case& c : cases) {
    int v = c.in;
    EXPECT_EQ(SetVarInt(c.name, &v), 1) << c.name;
    EXPECT_EQ(v, c.out) << c.name << " " << c.in;
    int back = -99;
    EXPECT_EQ(GetVarInt(c.name, &back), 1);
    EXPECT_EQ(back, c.out) << c.name;
  }
}

TEST_F(SysVarsTest, RealClampsAndTruncation) {
  struct Case {
    const char* name;
    double in, out;
  } const cases[] = {
      {"GRIDX", -2, 1e-6}, {"SNAPZ", 0, 1e-6}, {"AREA", 0, 1e-14}, {"AREA", 2.9, 2.9}, {"PITCH", 370, 10},
  };
  for (const Case& c : cases) {
    double v = c.in;
    EXPECT_EQ(SetVarReal(c.name, &v), 1) << c.name;
    EXPECT_DOUBLE_EQ(v, c.out) << c.name;
  }
  double a = 2.9;
  SetVarReal("AREA", &a);
  int i = 0;
  EXPECT_EQ(GetVarInt("AREA", &i), 1);
  EXPECT_EQ(i, 2);
  a = 1e300;
  SetVarReal("AREA", &a);
  EXPECT_EQ(GetVarInt("AREA", &i), 1);  // no undefined conversion: kept in the int range
  EXPECT_EQ(i, std::numeric_limits<int>::max());
  int seg = 7;
  double segReal = 0;
  SetVarInt("SEG_VALUE", &seg);
  EXPECT_EQ(GetVarReal("SEG_VALUE", &segReal), 1);
  EXPECT_DOUBLE_EQ(segReal, 7);
  double g = 2.75;  // an int variable set through the real setter takes the truncated value
  EXPECT_EQ(SetVarReal("SEG_VALUE", &g), 1);
  EXPECT_DOUBLE_EQ(g, 2);
}

TEST_F(SysVarsTest, NonFiniteValuesAreNeverStored) {
  double before = 0, v;
  GetVarReal("AREA", &before);
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    v = bad;
    EXPECT_EQ(SetVarReal("AREA", &v), 0);
    double now = 0;
    GetVarReal("AREA", &now);
    EXPECT_DOUBLE_EQ(now, before);
  }
  char text[64] = "1e999";
  EXPECT_EQ(SetVarString("FOV", text), 0);
  double p[3] = {1, std::nan(""), 3};
  EXPECT_EQ(SetVarPoint("CAM", p), 0);
  char point[64] = "1,inf,2";
  EXPECT_EQ(SetVarString("TAR", point), 0);
}

TEST_F(SysVarsTest, TextsPointsAndSlots) {
  char out[kVarTextSize];
  EXPECT_EQ(GetVarString("CAM", out), 1);
  EXPECT_STREQ(out, "0,4,-10");  // the default camera
  EXPECT_EQ(GetVarString("grid", out), 1);
  EXPECT_TRUE(strcmp(out, "0") == 0 || strcmp(out, "1") == 0);
  EXPECT_EQ(GetVarString("SUPPORT_DIR", out), 1);
  EXPECT_STREQ(out, SupportDir);
  char small[4];
  EXPECT_EQ(GetVarString("SUPPORT_DIR", small, sizeof small), 1);  // cut, never overrun
  EXPECT_EQ(strlen(small), 3u);
  char dir[64] = "/tmp";
  EXPECT_EQ(SetVarString("WORK_DIR", dir), 0);

  // CAM moves the camera of WorkView and of all four slots, each looking at WorkView's target.
  WorkView.target = Vector3(1, 1, 1);
  double cam[3] = {5, 6, 7};
  EXPECT_EQ(SetVarPoint("CAM", cam), 1);
  for (Viewport* v : {&WorkView, &ViewportSlots[0], &ViewportSlots[3]}) {
    EXPECT_DOUBLE_EQ(v->camera.x, 5);
    EXPECT_DOUBLE_EQ(v->target.y, 1);
  }
  // A point variable also takes the text GetVarString gives.
  char tar[64] = "2, 3, 4";
  EXPECT_EQ(SetVarString("TAR", tar), 1);
  EXPECT_STREQ(tar, "2,3,4");
  EXPECT_DOUBLE_EQ(ViewportSlots[2].target.z, 4);
  // ELEVATION changes WorkView and only the current slot.
  CurrentViewport = 2;
  ViewportSlots[0].center = ViewportSlots[1].center = Vector3();
  double e[3] = {1, 2, 3};
  EXPECT_EQ(SetVarPoint("ELEVATION", e), 1);
  EXPECT_DOUBLE_EQ(WorkView.center.z, 3);
  EXPECT_DOUBLE_EQ(ViewportSlots[1].center.z, 3);
  EXPECT_DOUBLE_EQ(ViewportSlots[0].center.z, 0);
  CurrentViewport = 1;
  // Numbers on a point variable are refused instead of applying a stale point.
  int n = 3;
  EXPECT_EQ(SetVarInt("CAM", &n), 0);
}

TEST_F(SysVarsTest, UnknownNamesAndIncompatibleTypes) {
  int i = 5;
  double d = 5, p[3] = {0, 0, 0};
  char s[16] = "x";
  EXPECT_EQ(GetVarInt("PAN", &i), 0);
  EXPECT_EQ(GetVarReal("PAN", &d), 0);
  EXPECT_EQ(GetVarString("PAN", s), 0);
  EXPECT_EQ(GetVarPoint("PAN", p), 0);
  EXPECT_EQ(SetVarInt("PAN", &i), 0);
  EXPECT_EQ(SetVarReal("PAN", &d), 0);
  EXPECT_EQ(SetVarString("PAN", s), 0);
  EXPECT_EQ(SetVarPoint("PAN", p), 0);
  EXPECT_EQ(GetVarInt("CAM", &i), 0);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(GetVarPoint("GRID", p), 0);
  EXPECT_EQ(GetVarReal("WORK_DIR", &d), 0);
}

}  // namespace
