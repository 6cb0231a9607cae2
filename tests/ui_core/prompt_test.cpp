// Prompt preparation: the rubber-band words, the reset after a question, the saved state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/text.h"
#include "session.h"
#include "ui/command_loop.h"
#include "ui/crosshair.h"
#include "ui/prompt.h"
#include "ui/typed_input.h"

namespace {

class PromptTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
};

TEST_F(PromptTest, RubberBandWords) {
  struct Case {
    const char* shape;
    const char* op;
    int band, editOp;
  } const cases[] = {
      {"line", nullptr, kBandLine, 0},    {"RECT", nullptr, kBandRect, 0},  {"Circle", nullptr, kBandCircle, 0},
      {"LINES", nullptr, kBandLine, 0},   {"CIRC", nullptr, kBandDrag, 2},  {"drag", "SCALE", kBandDrag, 3},
      {"drag", "xrot", kBandDrag, 9},     {"drag", "YROT", kBandDrag, 10},  {"drag", "ZROT", kBandDrag, 11},
      {"drag", "GRAVITY", kBandDrag, 5},  {"drag", "MIRROR", kBandDrag, 16}, {"drag", "MOVE", kBandDrag, 2},
      {"drag", "FOO", kBandDrag, 2},      {"drag", nullptr, kBandDrag, 2},   {nullptr, nullptr, kBandDrag, 2},
  };
  for (const Case& c : cases) {
    ResetInput();
    Vector3 base(1, 2, 3);
    SetRubberBand(&base, c.shape, c.op);
    EXPECT_EQ(RubberBandShape, c.band) << (c.shape ? c.shape : "null") << " " << (c.op ? c.op : "null");
    EXPECT_EQ(EditOp, c.editOp) << (c.shape ? c.shape : "null") << " " << (c.op ? c.op : "null");
    EXPECT_DOUBLE_EQ(BasePoint.z, 3);
  }
}

// After a question the preparation is gone, but the base point stays.
TEST_F(PromptTest, QuestionResetsItsPreparationButKeepsTheBasePoint) {
  RunScript("SPHERE\r1,2,3\r\rEXIT\r");
  EXPECT_EQ(RubberBandShape, kBandNone);
  EXPECT_EQ(NumbersAllowed, 0);
  EXPECT_DOUBLE_EQ(BasePoint.x, 1);
  EXPECT_DOUBLE_EQ(BasePoint.z, 3);
}

TEST_F(PromptTest, SavedStateRoundTrip) {
  CopyText(PromptText, "\nX> Q: ");
  SetKeywords("A,B", 1, 1);
  SetInputMode(0x11);
  Vector3 base(4, 5, 6);
  SetRubberBand(&base, "RECT", nullptr);
  RunningCommand = 220;
  PendingSnap = 701;
  PointFilter = 712;
  FilterHaveX = 1;
  CursorMode = 3;
  StoreInputState(0);
  EXPECT_STREQ(PromptText, "");
  EXPECT_STREQ(KeywordList, "");
  EXPECT_EQ(RunningCommand, 0);
  EXPECT_EQ(PendingSnap, 0);
  EXPECT_EQ(CursorMode, 1);
  EXPECT_EQ(RubberBandShape, 0);
  StoreInputState(1);
  EXPECT_STREQ(PromptText, "\nX> Q: ");
  EXPECT_STREQ(KeywordList, "A,B");
  EXPECT_EQ(KeywordsAllowed + NumbersAllowed + TextAllowed, 3);
  EXPECT_EQ(InputFlags, 0x11);
  EXPECT_EQ(RubberBandShape, kBandRect);
  EXPECT_EQ(RunningCommand, 220);
  EXPECT_EQ(PendingSnap, 701);
  EXPECT_EQ(PointFilter, 712);
  EXPECT_EQ(FilterHaveX, 1);
  EXPECT_EQ(CursorMode, 3);
  EXPECT_DOUBLE_EQ(BasePoint.y, 5);
  RunningCommand = 0;
}

// An over-long prompt or keyword list is cut to its buffer.
TEST_F(PromptTest, LongTextsAreBounded) {
  std::string longList(400, 'k');
  SetKeywords(longList.c_str(), 0, 0);
  EXPECT_EQ(strlen(KeywordList), size_t(kKeywordListSize - 1));
  ResetInput();
}

}  // namespace
