// Fuzz target of the definition-line splitter and the environment expansion. The first byte
// chooses the capacity of the out buffer (every buffer is exactly that big, so a write past
// it is seen); the rest is the line, or a text to expand.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "ui/definition.h"

namespace {

// The capacities the callers use, and the small ones where cutting happens.
const size_t kCapacities[] = {1, 2, 3, 8, 13, 40, kDefinitionLineSize, 1024};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("HOME", "/home/fuzz", 1);
  setenv("A", "value of A", 1);
  setenv("LONG", std::string(300, 'L').c_str(), 1);
  setenv("EMPTY", "", 1);
  fuzz::Seed("cmd", std::string("\x06") + "CMD(SPHERE, 220, 18)   // comment");
  fuzz::Seed("quoted", std::string("\x06") + "ITEM(\"a, (b)\", %A%, ~/x, \"unclosed)");
  fuzz::Seed("expand", std::string("\x05") + "%LONG%~%A%%%EMPTY%%NOPE%~");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t capacity = kCapacities[data[0] % (sizeof kCapacities / sizeof kCapacities[0])];
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<char> out(capacity);
  for (int n = -1; n <= 6; ++n) {
    out.assign(capacity, 'z');
    ParseDefinitionLine(out.data(), capacity, line.c_str(), n);
    FUZZ_CHECK(strnlen(out.data(), capacity) < capacity);
  }
  if (capacity == size_t(kDefinitionLineSize)) {
    ParseDefinitionLine(out.data(), line.c_str(), 1);
    FUZZ_CHECK(strnlen(out.data(), capacity) < capacity);
  }

  // The text to expand fills the buffer exactly, without a terminator when it is full.
  std::vector<char> text(capacity, '\0');
  memcpy(text.data(), line.data(), line.size() < capacity ? line.size() : capacity);
  const int fitted = ExpandEnvironment(text.data(), capacity);
  FUZZ_CHECK(strnlen(text.data(), capacity) < capacity);
  // HOME holds no tilde: a result that fitted has every tilde replaced (unless a %NAME%
  // brought one in from the environment).
  if (fitted && !memchr(line.data(), '%', line.size()))
    FUZZ_CHECK(!memchr(text.data(), '~', strlen(text.data())));
  return 0;
}
