// The scene export: the fixed parts, the layer tree, blocks and instances, primitives,
// identifiers and the safety of the file.
#include "files/pov_export.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "files/render_settings.h"
#include "files/texture.h"
#include "files_fixture.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/viewport.h"

namespace {

// The result check is an EXPECT, so a failed export is recorded and the test still goes on to read
// the file. Callers therefore get whatever text is there, and their own checks add to the report.
std::string Export(const std::string& dir) {
  std::string path = dir + "/scene.pov";
  EXPECT_EQ(WritePovScene(path.c_str()), 1);
  return ReadFile(path);
}

// The scene body: everything after the ACTION banner.
std::string Body(const std::string& scene) {
  // The banner ends in its newline, so the returned text starts with the first character the layer
  // walk writes. A scene without the banner gives an empty string.
  const char* banner = "/******************* ACTION ************************/\n";
  size_t at = scene.find(banner);
  return at == std::string::npos ? "" : scene.substr(at + strlen(banner));
}

// Returns the text between the two banners. The three newlines before the ACTION banner are part
// of the search string, so they are cut off. In a scene without blocks both positions meet, b - a
// is 0 and the result is empty.
std::string Blocks(const std::string& scene) {
  const char* banner = "/******************* BLOCK LAYERS *****************/\n";
  size_t a = scene.find(banner);
  size_t b = scene.find("\n\n\n/******************* ACTION");
  if (a == std::string::npos || b == std::string::npos) return "";
  a += strlen(banner);
  return scene.substr(a, b - a);
}

// Writes one primitive by itself, without a layer's union around it. The whole layer tree is
// replaced on each call, so nothing from an earlier case remains, and layer or node pointers taken
// before the call must not be used after it.
std::string PrimitiveText(const PrimitiveRecord& r, uint8_t flags = 0, const char* texture = "") {
  FreeAllLayers();
  NewLayerAtHead();
  ObjectNode* n = AddPrimitiveNode(r);
  n->flags = flags;
  strcpy(n->texture, texture);
  // A static variable can be named in the lambda below without being captured, which keeps that
  // lambda free of captures. The local n could not be used there in the same way.
  static ObjectNode* node;
  node = n;
  // With a bare newline as the indent, the lines of a statement start at column zero plus the four
  // spaces that the writer adds for transforms and textures.
  PovIndentString = "\n";
  return CaptureExport([] { PovWritePrimitive(node); });
}

}  // namespace

TEST_F(FilesTest, EmptySceneFile) {
  // The percent sign shows that the text of the include file is copied as it stands. Used as a
  // print format, "% u" would be taken for a conversion.
  WriteFile(support + "/include.dat", "#declare Pct = 5 // 100% unchanged\n");
  std::string s = Export(scenes);
  std::istringstream lines(s);
  std::string line;
  for (int i = 0; i < 8; ++i) {
    std::getline(lines, line);
    // getline drops the newline, so 81 characters here are 82 in the file. The closing marker is
    // the last two characters, at 79 and 80.
    EXPECT_EQ(line.size(), 81u) << "header line " << i + 1 << ": " << line;
    EXPECT_EQ(line.substr(0, 2), "/*");
    EXPECT_EQ(line.substr(79), "*/");
  }
  EXPECT_EQ(s.substr(0, 82),
            "/* This is a Persistence of Vision Ray Tracer (POV-Ray) Version 2.2 Scene file */\n");
  // Eight header lines of 82 characters put the include lines at offset 656.
  size_t after = 8 * 82;
  const std::string includes = "#include \"colors.inc\"\n#include \"textures.inc\"\n\n#declare";
  EXPECT_EQ(s.substr(after, includes.size()), includes);
  EXPECT_NE(
      s.find("#declare Pct = 5 // 100% unchanged\n\n\n#max_trace_level 5\n#max_intersections 100\n"
             "\n\n/******************* CAMERA"),
      std::string::npos);
  EXPECT_NE(s.find("\n   direction <0, 0, 1.20711>"), std::string::npos);
  EXPECT_NE(s.find("\n    location <0, 4, -10>"), std::string::npos);
  size_t tex = s.find("\n}\n\n\n/******************* TEXTURES *********************/\n");
  ASSERT_NE(tex, std::string::npos);
  // Adding 2 steps over the newline and brace that close the preceding statement. No length is
  // given to substr, so the comparison runs to the end of the file: the last layer's brace must be
  // the last character, with no newline after it.
  EXPECT_EQ(s.substr(tex + 2),
            "\n\n\n/******************* TEXTURES *********************/\n"
            "\n\n\n/******************* BLOCK LAYERS *****************/\n"
            "\n\n\n/******************* ACTION ************************/\n"
            // Each layer of the body starts with the walk's indent and its own.
            "\n\nunion {  // Layer name: Untitled"
            "\n}");
  EXPECT_EQ(s.find("fog"), std::string::npos);
  EXPECT_EQ(s.find("background"), std::string::npos);
  // The finished scene must be the sole entry in the directory, so no working file may remain
  // beside it.
  EXPECT_EQ(ListDir(scenes), "scene.pov ");
}

TEST_F(FilesTest, FogAndBackgroundStandBeforeTheCamera) {
  RenderSettings.fogOn = 1;
  RenderSettings.fogColor = Vector3(0.5, 0.25, 1);
  RenderSettings.fogDistance = 40;
  RenderSettings.backgroundOn = 1;
  // The NaN channel must come out as 0 while the rest of the colour is kept, since "nan" is not a
  // number the ray tracer can read.
  RenderSettings.backgroundColor = Vector3(0, 0, NAN);
  std::string s = Export(scenes);
  // One search string spans from the global settings to the camera banner, so it checks the order
  // of the two statements and also that nothing else stands between them.
  EXPECT_NE(
      s.find("#max_intersections 100\n\nfog {\n    color rgb<0.5, 0.25, 1>\n    distance 40\n}\n"
             "\nbackground { color rgb<0, 0, 0> }\n\n\n/******************* CAMERA"),
      std::string::npos)
      << s;
}

TEST_F(FilesTest, PrimitiveStatements) {
  PrimitiveRecord unit = Sphere(1);
  EXPECT_EQ(PrimitiveText(unit), "sphere { <0.0, 0.0, 0.0>, 1 }");

  PrimitiveRecord cone;
  cone.kind = PRIM_CONE, cone.r1 = 2, cone.r2 = 0.5, cone.length = 3, cone.scale = Vector3(1, 1, 1);
  // The two spaces before the brace are the empty place of the word "open", which the next case
  // fills.
  EXPECT_EQ(PrimitiveText(cone), "cone { <0.0, 0.0, 0.0>, 2, <0.0, 3, 0.0>, 0.5  }");
  cone.flags = PRIM_OPEN;
  EXPECT_EQ(PrimitiveText(cone), "cone { <0.0, 0.0, 0.0>, 2, <0.0, 3, 0.0>, 0.5 open }");
  cone.length = 0;  // the ray tracer refuses a cone without height
  EXPECT_EQ(PrimitiveText(cone), "");

  PrimitiveRecord torus;
  torus.kind = PRIM_TORUS, torus.r1 = 3, torus.r2 = 1, torus.scale = Vector3(1, 1, 1);
  // The same torus is written with the option off and on, and the word "sturm" is the whole
  // difference. The option is a global, so it is set back to 0 before the cases that follow.
  OptimizePovOut = 0;
  EXPECT_EQ(PrimitiveText(torus), "torus { 3, 1 }");
  OptimizePovOut = 1;
  EXPECT_EQ(PrimitiveText(torus), "torus { 3, 1 sturm }");
  OptimizePovOut = 0;

  PrimitiveRecord disc;
  disc.kind = PRIM_DISC, disc.r1 = 0.5, disc.r2 = 2, disc.scale = Vector3(1, 1, 1);
  // The outer radius comes first and the hole second, so r1 = 0.5 and r2 = 2 are written as "2,
  // 0.5".
  EXPECT_EQ(PrimitiveText(disc), "disc { <0.0, 0.0, 0.0>, <0.0, 1.0, 0.0>, 2, 0.5 }");

  PrimitiveRecord plane;
  plane.kind = PRIM_PLANE, plane.scale = Vector3(4, 4, 4);
  EXPECT_EQ(PrimitiveText(plane), "plane { y, 0.0 \n    scale <4, 4, 4>\n}");

  PrimitiveRecord box;
  box.kind = PRIM_CUBE, box.size = Vector3(1, 2, 3), box.scale = Vector3(1, 1, 1);
  box.rotate = Vector3(10, 20, 30), box.position = Vector3(1, 0, INFINITY);
  // The turns are written one axis at a time in the order x, z, y. A single rotate vector turns
  // about x, then y, then z, so <10, 20, 30> would place the box differently. The infinite z of
  // the position becomes 0, while x keeps its 1.
  EXPECT_EQ(PrimitiveText(box, OBJ_NO_SHADOW),
            "box { <0.0, 0.0, 0.0>, <1, 2, 3> "
            "\n    rotate <10, .0, .0>\n    rotate <.0, .0, 30>\n    rotate <.0, 20, .0>"
            "\n    translate <1, 0, 0>\n    no_shadow\n}");
  // With this flag the order is x, y, z, which one vector can express.
  box.flags = PRIM_ROTATE_XYZ;
  EXPECT_NE(PrimitiveText(box).find("\n    rotate <10, 20, 30>\n"), std::string::npos);

  PrimitiveRecord field;
  field.kind = PRIM_HEIGHTFIELD, field.scale = Vector3(2, 2, 2), field.size = Vector3(1, 1, 1);
  strcpy(field.fileName, "hill.tga");
  // The file has to exist, because a height field whose file is not found is left out and the text
  // would be empty.
  WriteFile(scenes + "/hill.tga", "tga");
  field.hfType = HF_TGA, field.r1 = 0.25;
  EXPECT_EQ(PrimitiveText(field, OBJ_SMOOTH, "Jade"),
            "height_field { tga \"hill.tga\"  water_level 0.25 smooth "
            "\n    texture { Jade }\n    scale <2, 2, 2>\n}");
}

TEST_F(FilesTest, LayerTreeTransformsAndTextures) {
  Layer* a = FirstLayer;
  strcpy(a->name, "Outer");
  a->csg = CSG_DIFFERENCE;
  a->rotate = Vector3(10, 20, 30);
  strcpy(a->texture, "Jade");
  a->textureScale = Vector3(2, 2, 2);
  AddPrimitiveNode(Sphere(1));
  AddPrimitiveNode(Sphere(2));  // newest first
  Layer* b = NewLayerAtTail();
  strcpy(b->name, "Inner");
  // Nesting comes from the position in the list together with the depth. Inner follows Outer and
  // is one deeper, so its union is written inside Outer's braces.
  b->depth = 1;
  b->csg = 9;  // out of range: written as union
  b->rotateXYZ = 1;
  b->rotate = Vector3(1, 2, 3);
  b->translate = Vector3(0, 1, 0);
  std::string body = Body(Export(scenes));
  // The order of the parts matters to the ray tracer. Outer's texture and turns follow the nested
  // union, so they apply to the combined shape, and the turns come after the texture so that they
  // carry it along. The texture's scale stands inside its own braces and leaves the shape's size
  // alone.
  EXPECT_EQ(body,
            "\n\ndifference {  // Layer name: Outer"
            "\n    sphere { <0.0, 0.0, 0.0>, 2 }"
            "\n    sphere { <0.0, 0.0, 0.0>, 1 }"
            "\n    \n    union {  // Layer name: Inner"
            "\n        rotate <1, 2, 3>"
            "\n        translate <0, 1, 0>"
            "\n    }"
            "\n    "
            "\n    texture { Jade "
            "\n        scale <2, 2, 2>}"
            "\n    rotate <10, .0, .0>"
            "\n    rotate <.0, .0, 30>"
            "\n    rotate <.0, 20, .0>"
            "\n}");
  EXPECT_NE(CmdTranscript().find("CSG kind 9, written as union"), std::string::npos);
}

// A hidden layer writes nothing itself; its nested layers stand in its place.
TEST_F(FilesTest, HiddenLayerLeavesItsNestedLayers) {
  FirstLayer->visible = 0;
  Layer* nested = NewLayerAtTail();
  strcpy(nested->name, "Kid");
  nested->depth = 1;
  std::string body = Body(Export(scenes));
  // Kid has depth 1 but is written without indent, because its hidden parent opens no braces
  // around it.
  EXPECT_EQ(body, "\n\n\nunion {  // Layer name: Kid\n}");
}

TEST_F(FilesTest, BlocksAreDeclaredBeforeUseAndNeverDangle) {
  // Layers: Scene (instances Part 2), Part 2 (block, nested Kid), Deep (depth 1, a block),
  // Hidden (a hidden block), User (instances Deep and... Hidden), Self (instances itself).
  Layer* scene = FirstLayer;
  strcpy(scene->name, "Scene");
  Layer* part = NewLayerAtTail();
  strcpy(part->name, "Part 2");
  AddPrimitiveNode(Sphere(1));
  Layer* kid = NewLayerAtTail();
  strcpy(kid->name, "Kid");
  kid->depth = 1;
  Layer* deep = NewLayerAtTail();
  strcpy(deep->name, "Deep");
  // Depth 2 places Deep inside Kid, which is itself inside Part 2. A layer nested this far must
  // still get a declaration of its own once something instances it.
  deep->depth = 2;
  Layer* hidden = NewLayerAtTail();
  strcpy(hidden->name, "Hidden");
  hidden->visible = 0;
  Layer* user = NewLayerAtTail();
  strcpy(user->name, "User");
  Layer* self = NewLayerAtTail();
  strcpy(self->name, "Self");
  scene->instanceOf = part;
  kid->instanceOf = deep;
  user->instanceOf = hidden;
  self->instanceOf = self;
  Layer* other = NewLayerAtTail();
  strcpy(other->name, "Self");  // same name: another identifier
  other->instanceOf = other;

  CmdTranscriptClear();
  std::string s = Export(scenes);
  std::string blocks = Blocks(s);
  std::string body = Body(s);
  // Deep (nested two levels) is declared, before Part 2 which shows it.
  size_t deepAt = blocks.find("#declare BLOCK_Layer_Deep =");
  size_t partAt = blocks.find("#declare BLOCK_Layer_Part_2 =");
  ASSERT_NE(deepAt, std::string::npos) << blocks;
  ASSERT_NE(partAt, std::string::npos);
  // The ray tracer must meet a declaration before its first use. Part 2 contains Kid, and Kid
  // shows Deep, so Deep has to come first even though it is later in the layer list.
  EXPECT_LT(deepAt, partAt);
  EXPECT_EQ(blocks.find("Hidden"), std::string::npos);
  // Self's declaration does not name itself.
  size_t selfAt = blocks.find("#declare BLOCK_Layer_Self =");
  ASSERT_NE(selfAt, std::string::npos);
  EXPECT_EQ(blocks.find("object { BLOCK_Layer_Self }"), std::string::npos);
  EXPECT_NE(CmdTranscript().find("instances <Self> inside itself"), std::string::npos);
  // Every reference names a declaration.
  for (size_t at = s.find("object { "); at != std::string::npos; at = s.find("object { ", at + 1)) {
    std::string name = s.substr(at + 9, s.find(' ', at + 9) - at - 9);
    EXPECT_NE(s.find("#declare " + name + " ="), std::string::npos) << name;
  }
  EXPECT_NE(body.find("union {  // Layer name: Scene\n    object { BLOCK_Layer_Part_2 }\n}"),
            std::string::npos)
      << body;
  EXPECT_EQ(body.find("Kid"), std::string::npos);  // written inside Part 2 only
  EXPECT_NE(body.find("union {  // Layer name: User\n}"), std::string::npos);  // no hidden block
  // The newline with no indent after it means that the reference stands at the top level: a layer
  // that is itself a block appears in the body by its declared name. The " }" after the name keeps
  // this from matching Self_2.
  EXPECT_NE(body.find("\nobject { BLOCK_Layer_Self }"), std::string::npos);
  EXPECT_NE(body.find("\nobject { BLOCK_Layer_Self_2 }"), std::string::npos);
}

// A height field the ray tracer could not read would stop the whole scene: it is left out
// with a word, and the rest is written.
TEST_F(FilesTest, HeightFieldWithoutItsFileIsLeftOut) {
  // The file is put in the library directory and not beside the scene, so the "lib.gif" case
  // passes by way of LibraryDir. "/no/lib.gif" ends in the same name and must still fail, so a
  // full path may not be cut down to its last part and looked up there.
  WriteFile(root + "/lib.gif", "gif");
  CopyText(LibraryDir, root.c_str());
  struct {
    const char* file;
    bool written;
  } cases[] = {{"", false}, {"nowhere.gif", false}, {"lib.gif", true}, {"/no/lib.gif", false}};
  for (auto& c : cases) {
    FreeAllLayers();
    NewLayerAtHead();
    PrimitiveRecord field;
    field.kind = PRIM_HEIGHTFIELD, field.scale = Vector3(1, 1, 1), field.size = Vector3(1, 1, 1);
    CopyText(field.fileName, c.file);
    AddPrimitiveNode(field);
    AddPrimitiveNode(Sphere(1));
    CmdTranscriptClear();
    std::string body = Body(Export(scenes));
    EXPECT_EQ(body.find("height_field") != std::string::npos, c.written) << c.file << body;
    EXPECT_NE(body.find("sphere {"), std::string::npos) << c.file;
    // Both sides are true when the field was written and the console is silent about it, and both
    // are false when it was left out with a message.
    EXPECT_EQ(CmdTranscript().find("height field") == std::string::npos, c.written) << c.file;
  }
}

// Kinds that have no writer yet are counted on the console, by kind; a kind whose writer
// is registered is not mentioned.
TEST_F(FilesTest, ObjectsWithoutAWriterAreCountedByKind) {
  TriangleRecord tri{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
  NewObjectNode(CloneObjectRecord(&tri, KIND_TRIANGLE), KIND_TRIANGLE);
  NewObjectNode(CloneObjectRecord(&tri, KIND_TRIANGLE), KIND_TRIANGLE);
  LightRecord light;
  NewObjectNode(CloneObjectRecord(&light, KIND_LIGHT), KIND_LIGHT);
  AddPrimitiveNode(Sphere(1));
  // The writer table is global, so the triangle entry is kept and put back on the last line. The
  // checks in between are EXPECTs, which do not leave the test early.
  auto saved = PovObjectWriters[KIND_TRIANGLE];
  PovObjectWriters[KIND_TRIANGLE] = nullptr;
  PovObjectWriters[KIND_LIGHT] = nullptr;
  CmdTranscriptClear();
  Export(scenes);
  EXPECT_NE(CmdTranscript().find("2 triangle objects left out"), std::string::npos)
      << CmdTranscript();
  EXPECT_NE(CmdTranscript().find("1 light object left out"), std::string::npos) << CmdTranscript();
  EXPECT_EQ(CmdTranscript().find("primitive"), std::string::npos) << CmdTranscript();

  // The substitute writer prints into the scene and not on the console, so the word "triangle" in
  // the transcript could come only from the count of objects left out.
  PovObjectWriters[KIND_TRIANGLE] = [](ObjectNode*, Layer*) { PovPrintf("triangle {}"); };
  CmdTranscriptClear();
  std::string body = Body(Export(scenes));
  EXPECT_EQ(CmdTranscript().find("triangle"), std::string::npos) << CmdTranscript();
  EXPECT_NE(CmdTranscript().find("1 light object left out"), std::string::npos);
  EXPECT_NE(body.find("triangle {}"), std::string::npos);
  PovObjectWriters[KIND_TRIANGLE] = saved;
}

// Names from a file may hold anything; no control character reaches the scene file, so a
// name cannot put its own lines into it.
TEST_F(FilesTest, ControlCharactersNeverReachTheScene) {
  strcpy(CurrentLayer->name, "Top\nsphere { <0,0,0>, 1 }\r\x1b");
  PrimitiveRecord field;
  field.kind = PRIM_HEIGHTFIELD, field.scale = Vector3(1, 1, 1), field.size = Vector3(1, 1, 1);
  strcpy(field.fileName, "a\"b\tc.gif");
  // The file is created under its raw name, quote and tab included, because the lookup uses that
  // name. The cleaning applies to the text put into the scene, where a quote would end the file
  // name string too soon.
  WriteFile(scenes + "/" + field.fileName, "gif");
  ObjectNode* n = AddPrimitiveNode(field);
  strcpy(n->texture, "Bad\nName");
  std::string s = Export(scenes);
  // The cast keeps bytes above 127 from counting as negative, and so as control characters, where
  // char is signed.
  for (char c : s) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32) << int(c);
  EXPECT_NE(s.find("// Layer name: Top_sphere { <0,0,0>, 1 }__\n"), std::string::npos) << s;
  EXPECT_NE(s.find("gif \"a_b_c.gif\""), std::string::npos) << s;
  // DEL is 127 and would pass the loop above, so it is checked here. With false as the second
  // argument the quote is kept.
  EXPECT_EQ(PovPlainText("a\x7f\"b", false), "a_\"b");
}

TEST_F(FilesTest, IdentifiersOfNames) {
  struct {
    const char* name;
    const char* id;
  } cases[] = {{"Jade", "Jade"},
               {"my wood", "my_wood"},
               {"2nd", "T_2nd"},
               {"wood", "wood_"},
               {"", "T_"},
               {"a-b.c", "a_b_c"},
               {"Red_Marble", "Red_Marble"},
               {"x", "x_"},
               // Neighbours in the sorted list of reserved words.
               {"substr", "substr_"},
               {"subsurface", "subsurface_"}};
  // A name that cannot start an identifier gets "T_" in front, which also covers the empty name,
  // and a reserved word gets an underscore behind. The reserved check is on the whole name: "wood"
  // changes to "wood_", but "my wood" becomes just "my_wood".
  for (auto& c : cases) EXPECT_EQ(PovIdentifier(c.name), c.id) << c.name;
}

// The old scene stays when the new one cannot be written; nothing is left behind.
TEST_F(FilesTest, FailedExportKeepsTheOldFile) {
  std::string dir = scenes + "/target.pov";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);  // a directory cannot be replaced by the file
  CmdTranscriptClear();
  EXPECT_EQ(WritePovScene(dir.c_str()), 0);
  // The two failures are told apart by their messages. With a directory in the target's place the
  // report is about writing, while a missing parent directory already fails at creating the file.
  EXPECT_NE(CmdTranscript().find("\nError: Writing file <"), std::string::npos);
  EXPECT_EQ(ListDir(scenes), "target.pov ");
  EXPECT_EQ(WritePovScene((root + "/missing/x.pov").c_str()), 0);
  EXPECT_NE(CmdTranscript().find("\nError: Creating file <"), std::string::npos);

  // This directory was not created, so the command fails as well. It reports that with 2, where
  // WritePovScene returns 0.
  CopyText(ScenesDir, (root + "/missing").c_str());
  EXPECT_EQ(Com_ExportPov(), 2);
}
