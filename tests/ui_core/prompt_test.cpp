// Prompt preparation: the rubber-band words, the reset after a question, the saved state;
// the shared questions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/text.h"
#include "session.h"
#include "ui/command_loop.h"
#include "ui/crosshair.h"
#include "ui/prompt.h"
#include "ui/typed_input.h"

namespace {

// The prompt state lives in globals shared by the whole program, so each test starts a session of
// its own before touching it.
class PromptTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
};

// Shape words match in any case. A longer word such as LINES still counts as a line, but the
// shortened CIRC is not a circle and falls back to dragging. Under drag the second word picks the
// edit operation; an unknown or null one gives 2, the same as MOVE.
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
    // Clears what the case before left behind; otherwise an operation of 2 from one row could make
    // the next row pass without being set.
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
  // The centre is typed as 1,2,3, the radius gets an empty answer, and EXIT ends the loop. The
  // checks below therefore see the state after both questions are over.
  RunScript("SPHERE\r1,2,3\r\rEXIT\r");
  EXPECT_EQ(RubberBandShape, kBandNone);
  EXPECT_EQ(NumbersAllowed, 0);
  EXPECT_DOUBLE_EQ(BasePoint.x, 1);
  EXPECT_DOUBLE_EQ(BasePoint.z, 3);
}

// StoreInputState(0) puts the state aside and clears the live globals, and StoreInputState(1)
// brings it back. The values set first differ from the cleared ones, so a field missed in either
// direction shows up.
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
  // The cursor mode is cleared to 1, unlike the numbers around it, which go to 0.
  EXPECT_EQ(CursorMode, 1);
  EXPECT_EQ(RubberBandShape, 0);
  StoreInputState(1);
  EXPECT_STREQ(PromptText, "\nX> Q: ");
  EXPECT_STREQ(KeywordList, "A,B");
  // SetKeywords with a list and both switches on leaves three flags at 1, hence the sum of 3.
  EXPECT_EQ(KeywordsAllowed + NumbersAllowed + TextAllowed, 3);
  EXPECT_EQ(InputFlags, 0x11);
  EXPECT_EQ(RubberBandShape, kBandRect);
  EXPECT_EQ(RunningCommand, 220);
  EXPECT_EQ(PendingSnap, 701);
  EXPECT_EQ(PointFilter, 712);
  EXPECT_EQ(FilterHaveX, 1);
  EXPECT_EQ(CursorMode, 3);
  EXPECT_DOUBLE_EQ(BasePoint.y, 5);
  // The restore brought back 220 as the running command though none is running; it is zeroed so
  // that nothing later in this process takes it for real.
  RunningCommand = 0;
}

// An over-long prompt or keyword list is cut to its buffer.
TEST_F(PromptTest, LongTextsAreBounded) {
  std::string longList(400, 'k');
  // 400 characters exceed the buffer, so the list is cut to one less than its size, leaving the
  // last byte for the terminator.
  SetKeywords(longList.c_str(), 0, 0);
  EXPECT_EQ(strlen(KeywordList), size_t(kKeywordListSize - 1));
  ResetInput();
}

// The shared questions as their callers ask them: what each answer gives, and how a refused
// answer is told before the question is asked again.
double Asked;
// A command handler takes no arguments, so the question of the current case and the value it
// yields pass through this pointer and Asked.
int (*Question)(double* out) = nullptr;

// Stands in as the handler of SPHERE, so that each question is asked from inside a running command
// and reads its answers from the scripted keys. The question's own result becomes the handler's.
int AskedCommand() {
  return Question(&Asked);
}

// Each case runs a full script: SPHERE starts the question, the answers are typed into it, and
// EXIT closes the loop. Where the expected transcript ends in Command, it also proves that the
// last answer was accepted and the question not asked once more.
TEST_F(PromptTest, SharedQuestions) {
  struct Case {
    const char* what;
    int (*ask)(double* out);
    const char* answers;
    double value;
    // Null in this field or the next means that the transcript is not searched for that case.
    const char* said;  // in the transcript, or null
    const char* notSaid;
  } const cases[] = {
      {"count refused on both sides, then taken",
       [](double* v) {
         // Starts at a value outside the bounds, so a question that stores nothing shows up as -1
         // and cannot pass for the default.
         int n = -1;
         // The bounds are 2 to 50. 1 is refused with the caller's message, 51 with the built-in
         // one that names the limit, and 5 is taken.
         const int r = AskCount("\nN <7>: ", 7, 2, 50, "\nToo small.", &n);
         *v = n;
         return r;
       },
       "1\r51\r5\r", 5, "\nToo small.\nN <7>: \nMust not be greater than 50.\nN <7>: \nCommand",
       nullptr},
      {"count default on an empty answer",
       [](double* v) {
         int n = -1;
         // The empty answer yields the default 7 at once, without either refusal.
         const int r = AskCount("\nN <7>: ", 7, 2, 50, "\nToo small.", &n);
         *v = n;
         return r;
       },
       "\r", 7, nullptr, "Too small"},
      {"count with its own message above the bound",
       [](double* v) {
         int n = -1;
         // Here the caller supplies both messages: 2 is below 3 and gives Low, 201 is above 200
         // and gives Range, and the empty answer then takes the default 8. The built-in wording
         // with "greater" must not appear.
         const int r = AskBoundedCount("\nS <8>: ", 5, 8, 3, 200, "\nLow.", "\nRange.", &n, false);
         *v = n;
         return r;
       },
       "2\r201\r\r", 8, "\nLow.\nS <8>: \nRange.\nS <8>: \nCommand", "greater"},
      {"shown number kept on an empty answer",
       [](double* v) {
         *v = 1.5;
         // The value is read as well as written: 1.5 is printed into the prompt through %g, and an
         // empty answer leaves it as it was.
         return AskShownNumber("\nV <%g>: ", kInputNoPoints, v);
       },
       "\r", 1.5, "\nV <1.5>: ", nullptr},
      {"shown number replaced by a typed one",
       [](double* v) {
         *v = 1.5;
         return AskShownNumber("\nV <%g>: ", kInputNoPoints, v);
       },
       "-4.25\r", -4.25, nullptr, nullptr},
      {"number with a default", [](double* v) { return AskNumber("\nW <4>: ", 7, 4.0, v); }, "\r",
       4, nullptr, nullptr},
      {"typed number asked until one is typed",
       [](double* v) { return AskTypedNumber("\nT: ", kInputNoPoints, v); }, "\r\r3\r", 3,
       "\nT: \nT: \nT: \nCommand", nullptr},
      {"whole number read as atoi reads it",
       [](double* v) {
         int n = 9;
         // 12.7 gives 12 and not 13, since reading stops at the point, with no rounding.
         const int r = AskWholeNumber("\nI: ", kInputNoPoints, &n);
         *v = n;
         return r;
       },
       "12.7\r", 12, nullptr, nullptr},
      {"yes", [](double* v) { return *v = AskYesNo("\nQ? <Y>: "), 1; }, "y\r", 1, nullptr, nullptr},
      {"no", [](double* v) { return *v = AskYesNo("\nQ? <Y>: "), 1; }, "N\r", 2, nullptr, nullptr},
      {"the caller's default", [](double* v) { return *v = AskYesNo("\nQ? <Y>: "), 1; }, "\r", 3,
       nullptr, nullptr},
      {"keyword with numbers allowed",
       [](double* v) {
         // With numbers allowed the answer may be either kind. For 90 the result is kAnswerNumber
         // and the value has to be read from InputText; for a keyword the result itself is the
         // choice.
         const int r = AskKeyword("\nK <F/H>: ", "F,H", kInputNoPoints, 1);
         *v = InputResult == kAnswerNumber ? atof(InputText) : InputResult;
         return r;
       },
       "90\r", 90, nullptr, nullptr},
      {"keyword chosen",
       [](double* v) {
         // Keywords count from 1 in list order and match in any case, so h picks the second of F,H
         // and gives 2.
         const int r = AskKeyword("\nK <F/H>: ", "F,H", kInputNoPoints, 1);
         *v = InputResult;
         return r;
       },
       "h\r", 2, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SetCommandHandler(220, AskedCommand);
    Question = c.ask;
    // No case expects -99, so a question that was never reached cannot pass on the value left by
    // the case before.
    Asked = -99;
    std::string script = std::string("SPHERE\r") + c.answers + "EXIT\r";
    const std::string t = RunScript(script.c_str());
    EXPECT_DOUBLE_EQ(Asked, c.value) << c.what << "\n" << t;
    // The null test must come first, because searching a string for a null pointer is undefined.
    if (c.said) {
      EXPECT_NE(t.find(c.said), std::string::npos) << c.what << "\n" << t;
    }
    if (c.notSaid) {
      EXPECT_EQ(t.find(c.notSaid), std::string::npos) << c.what << "\n" << t;
    }
  }
}

}  // namespace
