// Definition-line splitting and environment expansion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ui/definition.h"

namespace {

// Sets an environment variable for one scope, or removes it when value is null, and puts the
// former state back on leaving. Guards for different names can be stacked in one test.
struct EnvGuard {
  std::string name;
  std::string old;
  // Tells a variable that was unset from one that was set to an empty text; old is empty in both
  // cases, but only the second is set again.
  bool had;
  EnvGuard(const char* n, const char* value) : name(n) {
    const char* o = getenv(n);
    had = o != nullptr;
    // The text is copied because the pointer from getenv may no longer be good after the setenv or
    // unsetenv that follows.
    if (had) old = o;
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~EnvGuard() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// Result and text of parts 0..3 of a line; "" with result 0 when absent.
struct Golden {
  const char* line;
  struct {
    int ok;
    const char* text;
  } part[4];
};

TEST(ParseDefinitionLine, GoldenLines) {
  // A fixed HOME makes the tilde lines predictable: each ~ becomes /h wherever it stands, so ~a~
  // gives /ha/h.
  EnvGuard home("HOME", "/h");
  // This name is removed so that its line shows an unknown variable staying in the text, percent
  // signs included.
  EnvGuard nope("QVB_TEST_NOPE", nullptr);
  // Used with the next variable in two references that touch: the values 12345 and z join to
  // 12345z with no percent sign left between them.
  EnvGuard a("QVB_TEST_AAAA", "12345");
  EnvGuard b("QVB_TEST_B", "z");
  const Golden cases[] = {
      {"// note", {{0, ""}, {0, ""}, {0, ""}, {0, ""}}},
      {"   // indented note", {{0, ""}, {0, ""}, {0, ""}, {0, ""}}},
      {"SPACE()", {{1, "SPACE"}, {1, ""}, {0, ""}, {0, ""}}},
      {"  ITEM ( Zoom All , ZOOMALL )", {{1, "ITEM"}, {1, "ZoomAll"}, {1, "ZOOMALL"}, {0, ""}}},
      {"ITEM(\"Zoom All\", ZOOMALL)", {{1, "ITEM"}, {1, "Zoom All"}, {1, "ZOOMALL"}, {0, ""}}},
      {"TEXT(\"a,b(c)\", 1, 2)", {{1, "TEXT"}, {1, "a,b(c)"}, {1, "1"}, {1, "2"}}},
      {"CMD(A,1) // x,y", {{1, "CMD"}, {1, "A"}, {1, "1"}, {0, ""}}},
      {"CMD(A,1)   trailing, text)", {{1, "CMD"}, {1, "A"}, {1, "1"}, {0, ""}}},
      {"KEY(\"abc, 1)", {{0, ""}, {0, ""}, {0, ""}, {0, ""}}},
      {"NOPARENS", {{1, "NOPARENS"}, {0, ""}, {0, ""}, {0, ""}}},
      {"P(~/x)", {{1, "P"}, {1, "/h/x"}, {0, ""}, {0, ""}}},
      {"P(~a~)", {{1, "P"}, {1, "/ha/h"}, {0, ""}, {0, ""}}},
      {"P(%QVB_TEST_NOPE%/x)", {{1, "P"}, {1, "%QVB_TEST_NOPE%/x"}, {0, ""}, {0, ""}}},
      {"P(%QVB_TEST_AAAA%%QVB_TEST_B%)", {{1, "P"}, {1, "12345z"}, {0, ""}, {0, ""}}},
      {"X(a\"b\"c)", {{1, "X"}, {1, "abc"}, {0, ""}, {0, ""}}},
      {"U(\"http://x\", 2)", {{1, "U"}, {1, "http://x"}, {1, "2"}, {0, ""}}},
      {"\tITEM(a)", {{1, "\tITEM"}, {1, "a"}, {0, ""}, {0, ""}}},
      {"OPEN(a, b", {{1, "OPEN"}, {0, ""}, {0, ""}, {0, ""}}},
      {"", {{1, ""}, {0, ""}, {0, ""}, {0, ""}}},
  };
  for (const Golden& g : cases)
    for (int n = 0; n < 4; ++n) {
      // Part 0 is the word before the parenthesis and parts 1 to 3 are the arguments. Each call
      // gets the whole line again and a new buffer, so no part depends on the one asked before.
      char out[kDefinitionLineSize];
      int ok = ParseDefinitionLine(out, g.line, n);
      EXPECT_EQ(ok, g.part[n].ok) << "line <" << g.line << "> part " << n;
      // The text is compared only when the part was both expected and found; after a result of 0
      // the buffer is not looked at.
      if (ok && g.part[n].ok) {
        EXPECT_STREQ(out, g.part[n].text) << "line <" << g.line << "> part " << n;
      }
    }
}

// Unquoted parentheses inside the list restart the walk (the comma count is kept).
TEST(ParseDefinitionLine, UnquotedParenthesisInsideTheList) {
  char out[kDefinitionLineSize];
  ASSERT_EQ(ParseDefinitionLine(out, "A(b,c(d),e)", 1), 1);
  EXPECT_STREQ(out, "b");
  // Part 2 is d and not c: one comma was counted before the inner parenthesis restarted the text.
  // The list then ends at the parenthesis after d, so e cannot be had as part 3.
  ASSERT_EQ(ParseDefinitionLine(out, "A(b,c(d),e)", 2), 1);
  EXPECT_STREQ(out, "d");
  EXPECT_EQ(ParseDefinitionLine(out, "A(b,c(d),e)", 3), 0);
  // With no closing parenthesis there is no argument to give, even though b follows the opening
  // ones.
  EXPECT_EQ(ParseDefinitionLine(out, "A((b", 1), 0);
}

// Expansion never writes past the buffer, whatever the environment holds.
TEST(ExpandEnvironment, BoundedByTheBuffer) {
  // Longer than the line buffer, so a single reference is enough to fill it.
  const std::string big(4000, 'v');
  EnvGuard v("QVB_TEST_BIG", big.c_str());
  EnvGuard home("HOME", big.c_str());
  char out[kDefinitionLineSize];
  ASSERT_EQ(ParseDefinitionLine(out, "P(%QVB_TEST_BIG%/tail)", 1), 1);
  // The value fills all but the last byte, which holds the terminator; /tail no longer fits and is
  // dropped.
  EXPECT_EQ(strlen(out), size_t(kDefinitionLineSize - 1));
  EXPECT_EQ(out[0], 'v');

  char small[8] = "~~";
  // The result 0 reports that the expansion was cut. The 8 bytes still hold a terminated text, 7
  // characters of the value.
  EXPECT_EQ(ExpandEnvironment(small, sizeof small), 0);
  EXPECT_EQ(std::string(small), std::string(7, 'v'));

  char fits[32] = "a%QVB_TEST_NONE%b";
  // A name that is not set is left as it stands and does not count as a failure, so the result is
  // 1.
  EXPECT_EQ(ExpandEnvironment(fits, sizeof fits), 1);
  EXPECT_STREQ(fits, "a%QVB_TEST_NONE%b");

  // An out buffer smaller than the line: the parts are cut, never overrun.
  char tiny[4];
  // Unlike the expansion above, a cut part still gives 1. Four bytes leave room for three
  // characters and the terminator, and the keyword, too long as well, does not disturb the
  // argument after it.
  EXPECT_EQ(ParseDefinitionLine(tiny, sizeof tiny, "KEYWORDLONG(argumentlong)", 1), 1);
  EXPECT_STREQ(tiny, "arg");
}

// With HOME unset the tilde has nothing to stand for and must survive, not vanish and leave /x.
TEST(ExpandEnvironment, TildeWithoutHomeStays) {
  EnvGuard home("HOME", nullptr);
  char text[kDefinitionLineSize] = "~/x";
  ExpandEnvironment(text);
  EXPECT_STREQ(text, "~/x");
}

// Letter case is ignored but length is not: a leading part such as SPH does not match the full
// name, and two empty texts are equal.
TEST(SameString, CaseOnlyAndWholeLength) {
  EXPECT_EQ(SameString("Sphere", "SPHERE"), 1);
  EXPECT_EQ(SameString("SPH", "SPHERE"), 0);
  EXPECT_EQ(SameString("", ""), 1);
}

}  // namespace
