// Render settings defaults and the codes of the name tables.
#include "files/render_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderSettings, Defaults) {
  // Two values are moved off their defaults first, so the checks for 320 and 1 below pass only if
  // SetRenderDefaults really writes them.
  RenderSettings.width = 1;
  ExportBeforeRender = 0;
  SetRenderDefaults();
  // A reference, not a copy, so the checks read the live settings.
  const RenderOptions& r = RenderSettings;
  EXPECT_STREQ(r.extraOptions, "");
  EXPECT_EQ(r.maxTraceLevel, 5);
  EXPECT_EQ(r.maxIntersections, 100);
  EXPECT_EQ(r.fogOn, 0);
  EXPECT_EQ(r.backgroundOn, 0);
  EXPECT_EQ(r.fogColor.x, 0.5);
  EXPECT_EQ(r.fogColor.z, 0.5);
  EXPECT_EQ(r.backgroundColor.y, 0.0);
  EXPECT_EQ(r.fogDistance, 100.0);
  EXPECT_EQ(r.palette, 4);
  // Index 16 is the entry "VESA" with the code 'G' in the test below.
  EXPECT_EQ(r.displayType, 16);
  EXPECT_EQ(r.quality, 9);
  EXPECT_EQ(r.antialiasDepth, 1);
  EXPECT_EQ(r.switchX, 1);
  EXPECT_EQ(r.switchP, 1);
  EXPECT_EQ(r.switchC, 0);
  EXPECT_EQ(r.outputType, 2);
  EXPECT_EQ(r.displayOn, 1);
  EXPECT_EQ(r.width, 320);
  EXPECT_EQ(r.height, 200);
  EXPECT_EQ(r.partialOn, 0);
  // Only the sum is checked: four ones give 4, but so would 0, 2, 1 and 1.
  EXPECT_EQ(r.startRow + r.startColumn + r.endRow + r.endColumn, 4);
  EXPECT_EQ(r.bufferSize, 20);
  EXPECT_EQ(r.maxSymbols, 1000);
  EXPECT_EQ(r.verbose, 0);
  EXPECT_EQ(r.boundingThreshold, 1);
  EXPECT_EQ(r.boundingOn, 1);
  EXPECT_EQ(r.antialiasOn, 0);
  EXPECT_EQ(r.reserved2, 1);
  // Compared exactly, which needs a double set from 0.3; a float would hold about 0.30000001 and
  // fail.
  EXPECT_EQ(r.antialiasThreshold, 0.3);
  EXPECT_EQ(r.jitter, 1.0);
  EXPECT_EQ(PovNoOverwritePrompt, 0);
  EXPECT_EQ(ExportBeforeRender, 1);
  EXPECT_EQ(WriteRenderBat, 0);
  EXPECT_EQ(BatchReloadsWork, 0);
}

TEST(RenderSettings, TableCodes) {
  // Codes run through the digits and then the letters, so 16 gives 'A' + 6 = 'G'. Indexes outside
  // 0 to 18, such as -1 and 19, also give 'G'.
  const struct {
    int index;
    char code;
  } display[] = {{0, '0'},  {9, '9'},  {10, 'A'}, {12, 'C'},  {16, 'G'},
                 {18, 'I'}, {-1, 'G'}, {19, 'G'}, {1000, 'G'}};
  for (const auto& d : display) EXPECT_EQ(DisplayTypeCode(d.index), d.code) << d.index;
  // Must have at least kPaletteCount characters, as the loop reads one for each index.
  const char palette[] = {'3', 'h', '0', 'G', 'T'};
  for (int i = 0; i < kPaletteCount; ++i) EXPECT_EQ(PaletteCode(i), palette[i]);
  EXPECT_EQ(PaletteCode(5), 'T');
  EXPECT_EQ(PaletteCode(-3), 'T');
  EXPECT_STREQ(PaletteNames[0].name, "Defualt");
  EXPECT_STREQ(DisplayTypeNames[13], "ATI SGVA");
  EXPECT_STREQ(DisplayTypeNames[16], "VESA");
  EXPECT_STREQ(OutputTypeEntry(2).extension, ".raw");
  EXPECT_STREQ(OutputTypeEntry(2).formatSwitch, " +FR");
  EXPECT_STREQ(OutputTypeEntry(4).name, "TARGE24");
  EXPECT_STREQ(OutputTypeEntry(4).formatSwitch, " +FT");
  EXPECT_STREQ(OutputTypeEntry(0).extension, "");
  EXPECT_STREQ(OutputTypeEntry(7).name, "RAW");
}

}  // namespace
