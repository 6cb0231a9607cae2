// The primitive creation commands: their prompts, typed and picked answers, rubber bands,
// segment counts, and what they store and draw.
#include "commands/primitive_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "command_script.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/viewport.h"

namespace {

// Adds to the scripted command loop a way to read back the stored primitives, so each test can
// compare records with the answers it typed.
class PrimitiveCommands : public CommandScript {
 protected:
  // Returns copies, so a result stays usable after the layer is freed. New objects go to the head
  // of the layer's list, and inserting each at the front turns that round: index 0 is the oldest
  // primitive. Objects of other kinds are skipped.
  std::vector<PrimitiveRecord> Made() {
    std::vector<PrimitiveRecord> all;
    for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
      if (n->kind == KIND_PRIMITIVE)
        all.insert(all.begin(), *static_cast<PrimitiveRecord*>(n->data));
    return all;
  }
};

}  // namespace

// Point answers are turned into distances: DISC from 0,1,0 to 0,4,0 stores 3, and CONE to 0,-3,0
// stores a positive 3. A typed number keeps its sign, so CYLINDER stores -5. An empty answer takes
// the default shown in angle brackets, which is the length or radius given before it.
TEST_F(PrimitiveCommands, EachCommandStoresWhatItsAnswersSay) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<const char*> prompts;
    int kind;
    // CUBE keeps its lengths in size with scale 1, while HEIGHTFIELD keeps size 1 and puts them in
    // scale, here 2, 2, 3. PLANE spreads its single answer over all three axes of scale.
    Vector3 position, size, scale;
    // DISC stores its outer radius in r2 and leaves r1 at 0. CYLINDER is stored as a PRIM_CONE
    // with both radii equal.
    double r1, r2, length;
    // No case answers a segment question, so these are the counts each command stores by itself.
    int segments;
  } cases[] = {
      {{"SPHERE", "1,2,3", "2.5"},
       {"\nSPHERE> Center point: ", "\nSPHERE> Radius: "},
       PRIM_SPHERE,
       {1, 2, 3},
       {},
       {1, 1, 1},
       2.5,
       0,
       0,
       12},
      {{"TORUS", "0,0,0", "4", "4,1,0"},
       {"\nTORUS> Center point: ", "\nTORUS> Inner Radius: ", "\nTORUS> Set Donut Radius: "},
       PRIM_TORUS,
       {},
       {},
       {1, 1, 1},
       4,
       1,
       0,
       12},
      {{"DISC", "0,1,0", "0,4,0"},
       {"\nDISC> Center point: ", "\nDISC> Outer Radius: "},
       PRIM_DISC,
       {0, 1, 0},
       {},
       {1, 1, 1},
       0,
       3,
       0,
       12},
      {{"CUBE", "0,0,0", "2", "", ""},
       {"\nCUBE> Lower left corner: ", "\nCUBE> Y Length: ", "\nCUBE> X Length <2>: ",
        "\nCUBE> Z Length <2>: "},
       PRIM_CUBE,
       {},
       {2, 2, 2},
       {1, 1, 1},
       0,
       0,
       0,
       8},
      {{"CONE", "0,0,0", "0,-3,0", "2", ""},
       {"\nCONE> Start point: ", "\nCONE> Length of Cone: ", "\nCONE> Radius #1: ",
        "\nCONE> Radius #2 <2>: "},
       PRIM_CONE,
       {},
       {},
       {1, 1, 1},
       2,
       2,
       3,
       12},
      {{"CYLINDER", "1,0,0", "-5", "1,1.5,0"},
       {"\nCYLINDER> Start point: ", "\nCYLINDER> Length of Cylinder: ",
        "\nCYLINDER> Set Radius: "},
       PRIM_CONE,
       {1, 0, 0},
       {},
       {1, 1, 1},
       1.5,
       1.5,
       -5,
       12},
      {{"HEIGHTFIELD", "0,0,0", "2", "", "3"},
       {"\nHEIGHTFIELD> Lower left corner: ", "\nHEIGHTFIELD> Y Length: ",
        "\nHEIGHTFIELD> X Length <2>: ", "\nHEIGHTFIELD> Z Length <2>: "},
       PRIM_HEIGHTFIELD,
       {},
       {1, 1, 1},
       {2, 2, 3},
       0,
       0,
       0,
       8},
      {{"PLANE", "0,-1,0", "10"},
       {"\nPLANE> Center point: ", "\nPLANE> Scale (for visual refrence): "},
       PRIM_PLANE,
       {0, -1, 0},
       {},
       {10, 10, 10},
       0,
       0,
       0,
       1},
  };
  for (const Case& c : cases) {
    // Made must find this case's record alone, and it reads through FirstLayer, so a new layer has
    // to follow the freeing.
    FreeAllLayers();
    NewLayerAtHead();
    std::string t = Run(c.lines);
    size_t at = 0;
    for (const char* p : c.prompts) {
      // Each search starts at the previous match, which enforces the order of the prompts. After a
      // miss the position is npos, so the later prompts of that case fail too.
      at = t.find(p, at);
      EXPECT_NE(at, std::string::npos) << c.lines[0] << ": " << p << "\n" << t;
    }
    std::vector<PrimitiveRecord> made = Made();
    ASSERT_EQ(made.size(), 1u) << c.lines[0] << "\n" << t;
    const PrimitiveRecord& r = made[0];
    EXPECT_EQ(r.kind, c.kind) << c.lines[0];
    EXPECT_TRUE(Same(r.position, c.position)) << c.lines[0];
    EXPECT_TRUE(Same(r.size, c.size)) << c.lines[0];
    EXPECT_TRUE(Same(r.scale, c.scale)) << c.lines[0];
    EXPECT_DOUBLE_EQ(r.r1, c.r1) << c.lines[0];
    EXPECT_DOUBLE_EQ(r.r2, c.r2) << c.lines[0];
    EXPECT_DOUBLE_EQ(r.length, c.length) << c.lines[0];
    EXPECT_EQ(r.segments, c.segments) << c.lines[0];
    EXPECT_EQ(r.flags, 0) << c.lines[0];
    // These hold for every kind in the table: even HEIGHTFIELD starts without a file name.
    EXPECT_EQ(r.fileName[0], '\0');
    EXPECT_EQ(r.hfType, HF_GIF);
  }
}

// Size questions show their rubber band from the right base; TORUS measures the donut from
// the picked inner-radius point, or from the tube's centre line when the radius was typed.
TEST_F(PrimitiveCommands, RubberBandsAndTheirBases) {
  Run({"TORUS", "1,1,0", "4,1,0", "4,2,0"});
  // Index 0 is the question that took the command's name and 1 is the centre point, so the sizes
  // start at 2.
  ASSERT_GE(Asked().size(), 4u);
  EXPECT_EQ(Asked()[2].prompt, "\nTORUS> Inner Radius: ");
  EXPECT_EQ(Asked()[2].band, kBandCircle);
  EXPECT_TRUE(Same(Asked()[2].base, Vector3(1, 1, 0)));
  EXPECT_EQ(Asked()[3].band, kBandCircle);
  EXPECT_TRUE(Same(Asked()[3].base, Vector3(4, 1, 0)));
  EXPECT_DOUBLE_EQ(Made().at(0).r2, 1);

  // Without a fresh layer Made().at(0) would still be the first torus.
  FreeAllLayers();
  NewLayerAtHead();
  Run({"TORUS", "1,1,0", "2", "3,1.5,0"});
  EXPECT_TRUE(Same(Asked()[3].base, Vector3(3, 1, 0)));  // centre + 2 along the screen's right
  // From the base 3,1,0 to the answer 3,1.5,0 is 0.5.
  EXPECT_DOUBLE_EQ(Made().at(0).r2, 0.5);

  Run({"CONE", "0,0,0", "2"});
  EXPECT_EQ(Asked()[2].prompt, "\nCONE> Length of Cone: ");
  EXPECT_EQ(Asked()[2].band, kBandLine);
}

TEST_F(PrimitiveCommands, SegmentCountsWhenAsked) {
  // With this at 0 the commands ask for the segment count instead of choosing it.
  AutoSegments = 0;
  // The first 1 is the radius. The counts 1, 0 and -3 are each refused and asked again, then 7.9
  // is cut down to 7.
  std::string t = Run({"SPHERE", "0,0,0", "1", "1", "0", "-3", "7.9"});
  EXPECT_NE(t.find("\nSPHERE>  Set Segments <12>: "), std::string::npos);
  size_t n = 0;
  for (size_t at = t.find("\nMust be greater that 1."); at != std::string::npos;
       at = t.find("\nMust be greater that 1.", at + 1))
    ++n;
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(Made().at(0).segments, 7);
  FreeAllLayers();
  NewLayerAtHead();
  Run({"DISC", "0,0,0", "1", ""});
  EXPECT_EQ(Made().at(0).segments, 12);
}

// A cone with Radius #2 typed as 0 comes to a point; a typed negative radius is kept as typed.
TEST_F(PrimitiveCommands, ConeRadiiAsTyped) {
  // A typed 0 counts as an answer, unlike an empty line, which would repeat Radius #1.
  Run({"CONE", "0,0,0", "4", "-1", "0"});
  EXPECT_DOUBLE_EQ(Made().at(0).r1, -1);
  EXPECT_DOUBLE_EQ(Made().at(0).r2, 0);
}

// Another command chosen at a question: nothing is made and that command runs.
TEST_F(PrimitiveCommands, AnotherCommandCancels) {
  // CUBE arrives at the radius question, and the answers after it belong to the cube.
  std::string t = Run({"SPHERE", "0,0,0", "CUBE", "0,0,0", "1", "", ""});
  std::vector<PrimitiveRecord> made = Made();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].kind, PRIM_CUBE);
  EXPECT_NE(t.find("*cancel* "), std::string::npos);
}

// The new primitive is drawn into the working viewport in its layer's colour.
TEST_F(PrimitiveCommands, NewPrimitiveIsDrawn) {
  FirstLayer->colour = 10;
  auto count = [] {
    int n = 0;
    for (unsigned char c : HeadlessFrame()) n += c == 10;
    return n;
  };
  // Nothing else on the screen may use colour 10, or the counts below would not measure the
  // primitives.
  EXPECT_EQ(count(), 0);
  Run({"SPHERE", "0,0,0", "3"});
  EXPECT_GT(count(), 50);
  int drawn = count();
  RedrawAllOnAdd = 1;
  Run({"CUBE", "-1,-1,-1", "2", "", ""});
  EXPECT_GT(count(), drawn);
}

// A size picked with the mouse is the distance of the picked point from the base.
TEST_F(PrimitiveCommands, PickedRadius) {
  Vector3 origin;
  WorldToScreen(&WorkView, &origin);
  // WorldToScreen left the origin's pixel in WorkView; the pick lies 40 pixels right of it and 30
  // up, as screen y grows downwards.
  int x = static_cast<int>(WorkView.screenX) + 40, y = static_cast<int>(WorkView.screenY) - 30;
  // The conversion writes its result into the viewport it is given, so a copy keeps WorkView as it
  // was.
  Viewport probe = WorkView;
  ScreenToWorld(&probe, x, y);
  double expected = VectorLength(probe.cursorWorld - origin);
  char line[32];
  snprintf(line, sizeof line, "click %d %d", x, y);
  Run({"SPHERE", "0,0,0", line});
  ASSERT_EQ(Made().size(), 1u);
  EXPECT_NEAR(Made()[0].r1, expected, 1e-9);
  // Guards against a pick that falls on the centre, where a radius near zero would match
  // trivially.
  EXPECT_GT(expected, 0.5);
}

// A point so far away that its distance overflows is refused; the size asked again.
TEST_F(PrimitiveCommands, FarPointSizeIsRefused) {
  // The coordinates are finite, but the square of 1e308 is far beyond the largest double, about
  // 1.8e308.
  struct {
    std::vector<std::string> answers;
    double PrimitiveRecord::*field;
  } cases[] = {{{"SPHERE", "0,0,0", "1e308,1e308,0", "2"}, &PrimitiveRecord::r1},
               {{"CONE", "0,0,0", "1e308,-1e308,0", "3", "1", ""}, &PrimitiveRecord::length}};
  for (auto& c : cases) {
    FreeAllLayers();
    NewLayerAtHead();
    std::string t = Run(c.answers);
    ASSERT_EQ(Made().size(), 1u) << t;
    EXPECT_NE(t.find("\nInvalid number"), std::string::npos) << t;
    // Answer 3 is the size typed after the refusal: 2 for the sphere's radius, 3 for the cone's
    // length.
    EXPECT_EQ(Made()[0].*c.field, atof(c.answers[3].c_str())) << t;
  }
}

// EXPORTPOV asks before it writes over a scene file: N keeps the old one.
TEST_F(PrimitiveCommands, ExportAsksBeforeOverwriting) {
  // mkdtemp replaces the X's in place, so this has to be a writable array.
  char dir[] = "/tmp/qvb_export_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  CopyText(ScenesDir, dir);
  CopyText(SceneName, "scene");
  PovNoOverwritePrompt = 0;
  std::string path = std::string(dir) + "/scene.pov";
  // A file that cannot be opened reads as an empty string, so the check on first also proves that
  // the export created it.
  auto read = [&path] {
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      fclose(f);
    }
    return text;
  };
  std::string t = Run({"EXPORTPOV"});
  EXPECT_NE(t.find("\nMaking <scene.pov>"), std::string::npos) << t;
  std::string first = read();
  ASSERT_FALSE(first.empty());
  // The added sphere would change the exported text, so equal contents after N show that the file
  // was left alone.
  t = Run({"SPHERE", "0,0,0", "1", "EXPORTPOV", "N"});
  EXPECT_NE(t.find("\nEXPORTPOV> File already Exists, Overwrite it (Yes,No)? <Y>:"),
            std::string::npos);
  EXPECT_NE(t.find("\nExport aborted"), std::string::npos);
  EXPECT_EQ(read(), first);
  // The empty answer takes the default Y, and the sphere now appears in the file.
  Run({"EXPORTPOV", ""});
  EXPECT_NE(read().find("sphere { <0.0, 0.0, 0.0>, 1 }"), std::string::npos);
  std::string cmd = std::string("rm -rf ") + dir;
  ASSERT_EQ(system(cmd.c_str()), 0);
}
