// The texture chooser, the make-texture dialog and its part dialogs, driven by clicks on
// their elements; what they store in textures.wrk.
#include "files/texture_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text.h"
#include "dialog_steps.h"
#include "files/texture.h"
#include "platform/headless/headless.h"
#include "session.h"
#include "ui/config.h"

namespace {

// Clicks name a dialog file and an element id, and a Type answers the field clicked just before
// it. Step lists therefore follow the nesting of the dialogs: chooser, make-texture dialog, part
// dialog, each closed before the one beneath it is clicked again. Results are read back from the
// work file by name, or from CurrentTextureName for the chooser's choice.
const char* kChooser = "texture.dlg";
const char* kMake = "maketext.dlg";

class TextureDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    StartSession();
    UseTempWorkDir();
  }
  void TearDown() override { HeadlessSetIdleHook(nullptr); }

  // A missing texture is reported with its name but does not stop the test; the checks that follow
  // then run on a record that was not found.
  TextureRecord Stored(const char* name) {
    TextureRecord t;
    EXPECT_EQ(FindWorkTexture(&t, name), 1) << name;
    return t;
  }
};

// Colour components lie between 0 and 1: a sign is dropped, 3 is cut to 1, and text that is no
// number, or nan, counts as 0.
TEST(TextureFieldRules, ConversionsOfTypedNumbers) {
  EXPECT_FLOAT_EQ(ParseColorComponent("-0.7"), 0.7f);
  EXPECT_FLOAT_EQ(ParseColorComponent("3"), 1.0f);
  EXPECT_FLOAT_EQ(ParseColorComponent("red"), 0.0f);
  EXPECT_FLOAT_EQ(ParseColorComponent("nan"), 0.0f);
  EXPECT_STREQ(FormatTextureFloat(0.25f), "0.25");
}

// Make/Edit on nothing chosen makes a new texture: each part dialog sets its values by id.
TEST_F(TextureDialogs, MakeTextureStoresEveryPartItsDialogsSet) {
  const char* p = "pigment.dlg";
  const char* c = "colormap.dlg";
  const char* n = "normal.dlg";
  const char* f = "finish.dlg";
  const char* t = "trans.dlg";
  // The whole texture is built in one run, so the steps depend on their order. Buttons 4 to 7 of
  // the make-texture dialog open pigment, normal, finish and transform, and element 1 closes each
  // of them.
  const std::string out = RunDialogSteps({
      Type("TEXTURE"),
      Click(kChooser, kChooserMake),
      Click(kMake, 9),
      Type("Stone"),
      Click(kMake, 4),  // pigment
      Click(p, 8),
      Click(p, 10),
      Type("-0.7"),
      Click(p, 15),
      Type("3"),
      Click(p, 33),
      Type("2.9"),
      Click(p, 31),
      Type("40"),
      Click(p, 24),
      Click(p, 24),
      Click(p, 28),
      Click(p, 23),
      Type("a\"b.gif"),
      Click(p, 23),
      Type("map.gif"),
      Click(p, 3),  // colour map
      Click(c, 10),
      Click(c, 2),
      Click(c, 2),
      Click(c, 10),
      Click(c, 6),
      Type("0.5"),
      Click(c, 4),
      Type("1"),
      Click(c, 5),
      Type("0.3"),
      Click(c, 15),
      Click(c, 11),
      Click(c, 28),
      Click(c, 26),
      Type("3.8"),
      Click(c, 1),
      Click(p, 1),
      Click(kMake, 5),  // normal
      Click(n, 5),
      Click(n, 11),
      Type("-0.4"),
      Click(n, 29),
      Type("0"),
      Click(n, 24),
      Click(n, 20),
      Type("0"),
      Click(n, 1),
      Click(kMake, 6),  // finish
      Click(f, 5),
      Click(f, 14),
      Type("3"),
      Click(f, 19),
      Type("0"),
      Click(f, 9),
      Click(f, 1),
      Click(kMake, 7),  // transform
      Click(t, 8),
      Type("725"),
      Click(t, 6),
      Type("2"),
      Click(t, 1),
      Click(kMake, 1),
      Click(kChooser, kChooserOk),
  });
  // A refused image name ends the prompt, which is why the steps click element 23 again before
  // typing map.gif.
  EXPECT_NE(out.find("Invalid file name"), std::string::npos) << out;
  // Looked up in lower case on purpose: names match whatever their case, and the record keeps the
  // spelling typed.
  const TextureRecord s = Stored("stone");
  EXPECT_STREQ(s.name, "Stone");
  EXPECT_STREQ(CurrentTextureName, "Stone");
  const PigmentRecord& pg = s.pigment;
  EXPECT_EQ(pg.kind, PIGMENT_PATTERN) << "the colour map's check makes it a pattern";
  EXPECT_FLOAT_EQ(pg.colour1.r, 0.7f);
  EXPECT_FLOAT_EQ(pg.colour2.g, 1.0f);
  // Lambda keeps the whole part of 2.9, and the 40 typed for octaves is cut to 10.
  EXPECT_FLOAT_EQ(pg.lambda, 2.0f);
  EXPECT_EQ(pg.octaves, 10);
  EXPECT_EQ(pg.imageType, MAP_IFF);
  EXPECT_EQ(pg.interpolate, 4);
  EXPECT_STREQ(pg.imageFile, "map.gif");
  // The map dialog opens on entry 1, where the first click on element 10 must have no effect. Two
  // clicks on element 2 lead to entry 3, which the next click on 10 switches on and which takes
  // the red of 0.5. Typing 1 at element 4 goes back to entry 1 for the value 0.3. The arrays count
  // from 0, so entry 3 is index 2.
  EXPECT_TRUE(pg.mapUsed[0]) << "entries 1 and 2 cannot be switched off";
  EXPECT_TRUE(pg.mapUsed[2]);
  EXPECT_FLOAT_EQ(pg.mapColour[2].r, 0.5f);
  EXPECT_FLOAT_EQ(pg.mapValue[0], 0.3f);
  EXPECT_EQ(pg.pattern, PATTERN_GRADIENT);
  EXPECT_EQ(pg.gradientAxis, 1);
  EXPECT_EQ(pg.frequency, 3);
  const NormalRecord& nm = s.normal;
  EXPECT_EQ(nm.kind, NORMAL_BUMPS);
  EXPECT_FLOAT_EQ(nm.bumps, 0.4f);
  // Zero is not accepted here: bump size comes out as 0.5, and octaves, also typed as 0, as 1.
  EXPECT_FLOAT_EQ(nm.bumpSize, 0.5f);
  EXPECT_EQ(nm.useIndex, 1);
  EXPECT_EQ(nm.octaves, 1);
  EXPECT_TRUE(s.finish.flags & FINISH_AMBIENT);
  EXPECT_TRUE(s.finish.flags & FINISH_PHONG);
  EXPECT_FLOAT_EQ(s.finish.ambient, 1.0f);
  // A typed 0 is raised to a small positive roughness, while the ambient of 3 is cut to 1.
  EXPECT_FLOAT_EQ(s.finish.roughness, 0.0001f);
  // Two full turns are taken off: 725 - 720 = 5.
  EXPECT_DOUBLE_EQ(s.transform.rotate.x, 5);
  EXPECT_DOUBLE_EQ(s.transform.scale.y, 2);
}

TEST_F(TextureDialogs, CtrlCInAPartDialogKeepsThePartAndNewTexturesNeedAName) {
  TextureRecord old;
  CopyText(old.name, "Old");
  // Stored directly, not through the dialogs, with values unlike those clicked below, so a change
  // that slips past Ctrl-C shows.
  old.normal.kind = NORMAL_DENTS;
  old.normal.dents = 0.25f;
  ASSERT_EQ(StoreWorkTexture(&old), 1);
  const std::string t = RunDialogSteps({
      Type("TEXTURE"),
      Click(kChooser, kChooserName),
      Type("old"),
      Click(kChooser, kChooserMake),  // edits Old
      Click(kMake, 5),
      Click("normal.dlg", 3),
      Click("normal.dlg", 12),
      Type("0.9"),
      CtrlC(),
      Click(kMake, 8),
      Click(kMake, 10),
      Type("Tile_Two"),
      Click(kMake, 1),
      // A new texture starts without a name: OK stores nothing until one is typed.
      Click(kChooser, kChooserFirstRow + 1),
      Click(kChooser, kChooserMake),
      Click(kMake, 1),
      Click(kMake, 9),
      Type("Fresh_but_far_too_long_a_name"),  // refused, not cut
      Click(kMake, 1),
      Click(kMake, 9),
      Type("Fresh"),
      Click(kMake, 2),
      CtrlC(),
      CtrlC(),
  });
  const TextureRecord o = Stored("Old");
  // The normal dialog had another kind clicked and 0.9 typed before Ctrl-C; both are dropped. The
  // tile settings made afterwards in the make-texture dialog are stored, so leaving a part dialog
  // does not abandon the texture.
  EXPECT_EQ(o.normal.kind, NORMAL_DENTS);
  EXPECT_FLOAT_EQ(o.normal.dents, 0.25f);
  EXPECT_EQ(o.kind, TEXTURE_TILES);
  EXPECT_STREQ(o.tile2, "Tile_Two");
  EXPECT_NE(t.find("Texture name too long"), std::string::npos) << t;
  TextureRecord cut;
  // This is the long name cut to 19 characters; finding it would mean that the name had been
  // shortened instead of refused.
  EXPECT_EQ(FindWorkTexture(&cut, "Fresh_but_far_too_l"), 0);
  // Both dialogs are left with Ctrl-C after the click on element 2, so it is that click which has
  // to store the texture.
  const TextureRecord fresh = Stored("Fresh");
  EXPECT_EQ(fresh.kind, TEXTURE_TILES) << "a new texture carries the last one's settings";
  // Delete removes it again.
  RunDialogSteps({Type("TEXTURE"), Click(kChooser, kChooserName), Type("Fresh"),
                  Click(kChooser, kChooserMake), Click(kMake, 3), CtrlC()});
  TextureRecord gone;
  EXPECT_EQ(FindWorkTexture(&gone, "Fresh"), 0);
}

// A typed number beyond the range of its float field is refused like one that is not finite:
// the field keeps the value it had, and textures.wrk stores that value.
TEST_F(TextureDialogs, NumbersBeyondTheStoredRangeAreRefused) {
  struct Case {
    int part;  // the make-texture button of the part dialog
    const char* file;
    int field;
    const char* huge;
    // The lambdas capture nothing, so they convert to plain function pointers, and each row can
    // name the field it reads back.
    float (*stored)(const TextureRecord&);
  } cases[] = {
      {4, "pigment.dlg", 30, "1e300", [](const TextureRecord& t) { return t.pigment.turbulence; }},
      {4, "pigment.dlg", 32, "-1e39", [](const TextureRecord& t) { return t.pigment.omega; }},
      {6, "finish.dlg", 17, "1e300", [](const TextureRecord& t) { return t.finish.ior; }},
      {6, "finish.dlg", 21, "1e39", [](const TextureRecord& t) { return t.finish.phongSize; }},
  };
  for (const Case& c : cases) {
    // 2.5 is typed first so that a kept value differs from a default. The second number is finite
    // as a double but lies beyond the largest float, about 3.4e38, so a test for infinity before
    // the conversion would let it through.
    RunDialogSteps({Type("TEXTURE"), Click(kChooser, kChooserMake), Click(kMake, 9), Type("Huge"),
                    Click(kMake, c.part), Click(c.file, c.field), Type("2.5"),
                    Click(c.file, c.field), Type(c.huge), Click(c.file, 1), Click(kMake, 1),
                    Click(kChooser, kChooserOk)});
    EXPECT_FLOAT_EQ(c.stored(Stored("Huge")), 2.5f) << c.file << " " << c.field << " " << c.huge;
  }
}

// A support directory whose library holds count names (the dialogs as shipped).
std::string LibraryOf(int count) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char dir[] = "/tmp/qvb-support-XXXXXX";
  if (!mkdtemp(dir)) return "";
  // SupportDir is about to point here, so the dialog files must be found here too. Just these two
  // are linked: a test using this library cannot count on the part dialogs.
  for (const char* f : {"texture.dlg", "maketext.dlg"}) {
    const std::string from = std::string(QVB_SOURCE_DIR "/support/") + f;
    EXPECT_EQ(symlink(from.c_str(), (std::string(dir) + "/" + f).c_str()), 0);
  }
  FILE* lib = fopen((std::string(dir) + "/textures.dat").c_str(), "w");
  for (int i = 0; i < count; ++i) fprintf(lib, "Name_%02d\n", i);
  fclose(lib);
  CopyText(SupportDir, dir);
  return dir;
}

TEST_F(TextureDialogs, ChooserPagesWithinTheListAndBlankRowsChooseNothing) {
  LibraryOf(25);
  const Step down = Click(kChooser, kChooserPageDown);
  RunDialogSteps({Type("TEXTURE"), down, down, down, Click(kChooser, kChooserLineDown),
                  Click(kChooser, kChooserFirstRow), Click(kChooser, kChooserOk)});
  // The list stops with its last page full: ten rows of 25 names start at 25 - 10 = 15, however
  // often page or line down is clicked.
  EXPECT_STREQ(CurrentTextureName, "Name_15");
  RunDialogSteps({Type("TEXTURE"), down, Click(kChooser, kChooserPageUp),
                  Click(kChooser, kChooserLineUp), Click(kChooser, kChooserFirstRow + 2),
                  Click(kChooser, kChooserOk)});
  // Line up at the top of the list does nothing, so the third row is still Name_02.
  EXPECT_STREQ(CurrentTextureName, "Name_02");
  // Opened again, the chooser keeps no choice.
  RunDialogSteps({Type("TEXTURE"), Click(kChooser, kChooserOk)});
  EXPECT_STREQ(CurrentTextureName, "");

  LibraryOf(7);
  RunDialogSteps({Type("TEXTURE"), Click(kChooser, kChooserFirstRow + 6),
                  Click(kChooser, kChooserFirstRow + 8), Click(kChooser, kChooserName),
                  Type("no_such"), Click(kChooser, kChooserOk)});
  // Row index 6 holds the last of the seven names. Neither the blank row at index 8 nor an unknown
  // typed name clears that choice.
  EXPECT_STREQ(CurrentTextureName, "Name_06");
}

TEST_F(TextureDialogs, ADamagedOrUnwritableWorkFileLeavesTheChooserUsable) {
  // Half a record: the list skips what it cannot read, the library still shows.
  FILE* w = fopen((std::string(WorkDir) + "/textures.wrk").c_str(), "w");
  fputs("junk", w);
  fclose(w);
  RunDialogSteps({Type("TEXTURE"), Click(kChooser, kChooserFirstRow), Click(kChooser, kChooserOk)});
  // This expects Jade in the first row, so it depends on the order of the library's names as well
  // as on the skipped record.
  EXPECT_STREQ(CurrentTextureName, "Jade");
  // No work directory: the chooser cannot build its list and says so.
  CopyText(WorkDir, "/nonexistent/qvb");
  const std::string t = RunDialogSteps({Type("TEXTURE")});
  EXPECT_NE(t.find("textures.wrk"), std::string::npos) << t;
}

}  // namespace
