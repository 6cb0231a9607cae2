// The named command numbers against the shipped command.dat, both ways: every name in code is a
// row of the file, and every row of the file reaches a handler or is taken by the loop itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "app/install.h"
#include "base/text.h"
#include "ui/command_loop.h"
#include "ui/command_numbers.h"
#include "ui/command_table.h"

namespace {

// The numbers that have no handler on purpose, because the loop acts on them itself.
const std::map<int, const char*> kLoopHandled = {
    {kCommandCancel, "the input loop turns it into a cancel"},
    {kCommandDeselectAll, "RunCommand clears the selection itself"},
    {kSnapEnd, "armed by the dispatcher inside a point prompt"},
    {kSnapMid, "armed by the dispatcher inside a point prompt"},
    {kSnapBasePoint, "armed by the dispatcher inside a point prompt"},
    {kFilterX, "a point filter armed by the dispatcher"},
    {kFilterY, "a point filter armed by the dispatcher"},
    {kFilterZ, "a point filter armed by the dispatcher"},
    {kFilterXY, "a point filter armed by the dispatcher"},
    {kFilterXZ, "a point filter armed by the dispatcher"},
    {kFilterYZ, "a point filter armed by the dispatcher"},
};

// Row names become upper case here because the map lookup by a name from code is exact, so those
// names must be upper case too. The cast keeps bytes above 127 from reaching toupper as negative
// values, which is undefined.
std::string Upper(const char* s) {
  std::string u;
  for (; *s; ++s) u += static_cast<char>(toupper(static_cast<unsigned char>(*s)));
  return u;
}

class CommandNumbersTest : public ::testing::Test {
 protected:
  // Holds a copy of the global handler array while a test empties and refills it; TearDown puts it
  // back. The copy is made before the assertions in SetUp, because TearDown runs even when one of
  // them fails.
  CommandHandler saved[kCommandNumberLimit];
  // A multimap keeps a repeated name as separate rows, so the walk over the rows still reaches
  // each of them.
  std::multimap<std::string, int> rows;  // command.dat: name -> number

  void SetUp() override {
    std::copy(std::begin(CommandHandlers), std::end(CommandHandlers), saved);
    ASSERT_EQ(LoadCommandTable(QVB_SOURCE_DIR "/support/command.dat"), 1);
    for (int i = 0; i < CommandCount; ++i)
      rows.emplace(Upper(CommandTable[i].name), CommandTable[i].number);
    // Without a floor on the row count, a nearly empty table would let the loop over the rows pass
    // with little or nothing checked.
    ASSERT_GT(rows.size(), 100u);
  }
  void TearDown() override {
    std::copy(std::begin(saved), std::end(saved), CommandHandlers);
    ResetCommandTable();
  }
};

TEST_F(CommandNumbersTest, EveryNamedNumberIsARowOfTheCommandFile) {
  std::set<int> numbers;
  for (const CommandNumberName& c : kCommandNumberNames) {
    // insert gives false in second when the number is already in the set, so two names for one
    // number fail here.
    EXPECT_TRUE(numbers.insert(c.number).second) << c.name << ": number named twice";
    auto [first, last] = rows.equal_range(c.name);
    // An absent name yields an empty range, whose first iterator must not be dereferenced; the
    // assertion leaves the test before the next line does so.
    ASSERT_NE(first, last) << c.name << " is not in command.dat";
    EXPECT_EQ(first->second, c.number) << c.name;
  }
}

TEST_F(CommandNumbersTest, EveryRowOfTheCommandFileIsNamedAndHandled) {
  // Starting from an empty array means that a handler found below was put there by
  // RegisterCommandHandlers and not by an earlier test.
  std::fill(std::begin(CommandHandlers), std::end(CommandHandlers), nullptr);
  RegisterCommandHandlers();
  for (const auto& [name, number] : rows) {
    const bool named =
        std::any_of(std::begin(kCommandNumberNames), std::end(kCommandNumberNames),
                    [n = number](const CommandNumberName& c) { return c.number == n; });
    EXPECT_TRUE(named) << name << " (" << number << ") has no name in code";
    // The number is used as an array index next, so zero, negative and too large values have to
    // end the test first.
    ASSERT_TRUE(number > 0 && number < kCommandNumberLimit) << name;
    const bool handled = CommandHandlers[number] != nullptr;
    const bool byLoop = kLoopHandled.count(number) != 0;
    EXPECT_TRUE(handled || byLoop) << name << " (" << number << ") reaches no handler";
    // A number belongs to one side only. Giving a handler to a number listed in kLoopHandled fails
    // here until its entry is taken out of that list.
    EXPECT_FALSE(handled && byLoop) << name << " (" << number << ") is handled, not loop-only";
  }
}

}  // namespace
