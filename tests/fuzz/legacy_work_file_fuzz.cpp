// Fuzz target of the reader of version 2.0A work files: every input follows that version's
// header and is loaded. The drawing must come out with a layer, a shown current viewport, and
// layers that are all in the list.
#include <cstdint>
#include <cstring>
#include <string>

#include "files/work_file.h"
#include "fuzz_files.h"
#include "model/layer.h"
#include "model/records.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "ui/viewport.h"

namespace {

std::string InputPath;
// The length 35 takes in the literal's terminating zero, which the header bytes would otherwise
// lack.
const std::string kHeader("Quorvantelbrisamer 2.0A work file!", 35);

// Lowest byte first whatever the host's byte order: Int(2) gives 02 00 00 00, Int(-1) four FF
// bytes.
std::string Int(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((uint32_t(v) >> (8 * i)) & 0xFF);
  return s;
}

void WriteSeeds() {
  std::string body = Int(2) + Int(2) + std::string(4 * 668 + 248, '\0');
  for (int i = 0; i < 22; ++i) body += Int(1);
  body += Int(0) + Int(0) + Int(0) + Int(2) + Int(0);
  std::string layer(72, '\0');
  memcpy(&layer[0], "Walls", 5);
  layer[61] = char(0x86), layer[64] = 3;
  body += layer + layer;
  std::string triangle = Int(1) + Int(2) + std::string(41, '\0') + std::string(72, '\1');
  std::string cone = Int(0) + Int(4) + std::string(41, '\0') + std::string(152, '\0');
  std::string poly = Int(0) + Int(1) + std::string(41, '\0') + std::string(84, '\0');
  // The offsets skip the 49 bytes before the record (4 + 4 + 41); the 4 at record offset 80 agrees
  // with the four 24-byte blocks appended next.
  poly[49 + 60] = 5, poly[49 + 72] = 1, poly[49 + 76] = 1, poly[49 + 80] = 4;
  poly += std::string(4 * 24, '\0');
  // The -1 stands where another object's first number would be, and ends the list.
  fuzz::Seed("kinds", body + triangle + cone + poly + Int(-1));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HeadlessReset();
  SetDefaults();
  fuzz::MakeDir("legacy");
  // PathOf needs the directory MakeDir has just made; the copies below must follow SetDefaults,
  // which sets the directories too.
  InputPath = fuzz::PathOf("input.qvb");
  CopyText(WorkDir, fuzz::Dir().c_str());
  CopyText(SupportDir, fuzz::Dir().c_str());
  InitGraphics();
  fuzz::SilenceStdout();
  WriteSeeds();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Seeds and corpus entries hold only what follows the header.
  std::string bytes = kHeader + std::string(reinterpret_cast<const char*>(data), size);
  if (!fuzz::WriteFile(InputPath, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
    return 0;
  // The result is ignored: a refused input must pass the checks below too.
  LoadWorkFile(InputPath.c_str());
  FUZZ_CHECK(FirstLayer && CurrentLayer);
  FUZZ_CHECK(CurrentViewport >= 1 && CurrentViewport <= 4);
  FUZZ_CHECK(LayerIndex(CurrentLayer) >= 0);
  return 0;
}
