// Lights: the three commands, the symbol, the scene text, the edit operations and the light
// editor on the shipped editlght.dlg.
#include "commands/light_commands.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_script.h"
#include "files/pov_export.h"
#include "files_fixture.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/walks.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/viewport.h"

namespace {

std::vector<LightRecord> Lights() {
  std::vector<LightRecord> all;
  for (ObjectNode* n = CurrentLayer->firstObject; n; n = n->next)
    if (n->kind == KIND_LIGHT) all.insert(all.begin(), *static_cast<LightRecord*>(n->data));
  return all;
}

std::string SceneText(ObjectNode* n) {
  PovIndentString = "\n";
  return CaptureExport([n] { PovObjectWriters[KIND_LIGHT](n, CurrentLayer); });
}

int Dots(const LineRecorder& rec) {
  int n = 0;
  for (const auto& s : rec.lines) n += Same(s.from, s.to, 0);
  return n;
}

class LightCommands : public CommandScript {};

}  // namespace

// SPOTLIGHT: Enter twice gives 35 and 40; a typed radius moves the falloff's default; a
// falloff below the radius is raised to it; 400 degrees is 40; the falloff drops its
// fraction; an angle outside 0..180 is refused with a message and asked again.
TEST_F(LightCommands, SpotLightAngles) {
  struct Case {
    std::vector<std::string> answers;
    double radius, falloff;
    const char* falloffPrompt;
  } cases[] = {
      {{"", ""}, 35, 40, "\nSPOTLIGHT> Set Falloff <40>: "},
      {{"30", ""}, 30, 35, "\nSPOTLIGHT> Set Falloff <35>: "},
      {{"30", "20"}, 30, 30, nullptr},
      {{"400", ""}, 40, 45, nullptr},
      {{"", "42.7"}, 35, 42, nullptr},
      {{"200", "-30", "30", "181", ""}, 30, 35, nullptr},
      {{"178", ""}, 178, 180, "\nSPOTLIGHT> Set Falloff <180>: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0]);
    FreeAllLayers();
    NewLayerAtHead();
    std::vector<std::string> lines = {"SPOTLIGHT", "1,2,3", "1,2,-4"};
    lines.insert(lines.end(), c.answers.begin(), c.answers.end());
    std::string t = Run(lines);
    std::vector<LightRecord> made = Lights();
    ASSERT_EQ(made.size(), 1u) << t;
    EXPECT_DOUBLE_EQ(made[0].radius, c.radius);
    EXPECT_DOUBLE_EQ(made[0].falloff, c.falloff);
    EXPECT_EQ(made[0].flags, LIGHT_SPOT);
    EXPECT_TRUE(Same(made[0].position, {1, 2, 3}) && Same(made[0].pointAt, {1, 2, -4}));
    EXPECT_EQ(made[0].coneSegments, 16);
    EXPECT_EQ(t.find("\nSPOTLIGHT> Center point: ") < t.find("\nSPOTLIGHT> Look at point: "), true);
    EXPECT_NE(t.find("\nSPOTLIGHT> Set Radius <35>: "), std::string::npos);
    if (c.falloffPrompt) {
      EXPECT_NE(t.find(c.falloffPrompt), std::string::npos) << t;
    }
    const bool refused = c.answers.size() > 2;
    EXPECT_EQ(t.find("\nAngle must be between 0 and 180") != std::string::npos, refused) << t;
  }
}

// POINTLIGHT takes one point; AREALIGHT asks the look-at point with a line from the light
// and takes its sizes only as typed numbers, as typed.
TEST_F(LightCommands, PointAndAreaLights) {
  std::string t = Run({"POINTLIGHT", "1,2,3", "AREALIGHT", "0,0,0", "0,0,5", "0,1,0", "2", "-3"});
  EXPECT_NE(t.find("\nAREALIGHT> Set Heigth of Area: "), std::string::npos) << t;
  EXPECT_NE(t.find("\nAREALIGHT> Set Width of Area: "), std::string::npos) << t;
  std::vector<LightRecord> made = Lights();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].flags, 0);
  EXPECT_TRUE(Same(made[0].position, {1, 2, 3}));
  EXPECT_DOUBLE_EQ(made[0].height, 1);
  EXPECT_EQ(made[1].flags, LIGHT_AREA);
  EXPECT_DOUBLE_EQ(made[1].height, 2);
  EXPECT_DOUBLE_EQ(made[1].width, -3);
  EXPECT_EQ(made[1].samples1, 4);
  for (const Question& q : asked)
    if (q.prompt == "\nAREALIGHT> Look at point: ") {
      EXPECT_EQ(q.band, kBandLine);
    }
}

// An area size whose turned axes would overflow is refused and asked again; the largest
// sizes taken still give finite axes.
TEST_F(LightCommands, AreaSizesBeyondRangeAreRefused) {
  struct {
    const char* height;
    const char* width;
    bool refused;
  } cases[] = {
      {"1e308", "-1e308", true},
      {"4e307", "-4e307", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    FreeAllLayers();
    NewLayerAtHead();
    std::string t = Run({"AREALIGHT", "0,0,0", "3,4,5", c.height, "2", c.width, "3"});
    EXPECT_EQ(t.find("\nInvalid number") != std::string::npos, c.refused) << t;
    std::vector<LightRecord> made = Lights();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_DOUBLE_EQ(made[0].height, c.refused ? 2 : atof(c.height));
    Vector3 a1, a2;
    AreaLightAxes(&made[0], &a1, &a2);
    EXPECT_TRUE(IsFiniteVector(a1) && IsFiniteVector(a2));
  }
}

// The scene text: a spot light at the outermost level is nine lines; an area light that is
// also a spot writes its area_light line first, with at least one sample each way.
TEST_F(LightCommands, SceneText) {
  LightRecord spot;
  spot.flags = LIGHT_SPOT;
  spot.position = Vector3(1, 2, 3);
  ObjectNode* n = AddLightObject(&spot);
  EXPECT_EQ(SceneText(n),
            "\nlight_source {  <1, 2, 3>"
            "\n    color rgb<1, 1, 1>"
            "\n"
            "\n    spotlight"
            "\n    point_at <0, 0, 0>"
            "\n    radius 35"
            "\n    falloff 40"
            "\n    tightness 10"
            "\n}");
  LightRecord both;
  both.flags = LIGHT_AREA | LIGHT_SPOT | LIGHT_JITTER;
  both.pointAt = Vector3(5, 0, 0);
  both.width = 2;
  both.height = 1;
  both.samples1 = 3;
  both.samples2 = 0;
  both.colour = Vector3(0.5, 0.25, 1);
  std::string text = SceneText(AddLightObject(&both));
  EXPECT_NE(text.find("\n    color rgb<0.5, 0.25, 1>"
                      "\n"
                      "\n    area_light <0, 4, 0>, <0, 0, 2>, 3, 1  adaptive 1   jitter"
                      "\n"
                      "\n    spotlight"),
            std::string::npos)
      << text;
  LightRecord point;
  EXPECT_EQ(SceneText(AddLightObject(&point)),
            "\nlight_source {  <0, 0, 0>\n    color rgb<1, 1, 1>\n}");
}

// The symbol: the star reaches AREA/50 from the light, so it keeps its size on screen; the
// area light's rectangle is what the scene file's axes span; one sample each way is one dot at
// the centre, none draws no dot; with a spot part the look-at line is drawn once; outputs
// other than the screen and the scene draw and write nothing.
TEST_F(LightCommands, Symbols) {
  LightRecord l;
  l.position = Vector3(1, 1, 1);
  for (double area : {50.0, 100.0}) {
    WorkView.area = area;
    LineRecorder rec;
    OutputLight(&l);
    ASSERT_EQ(rec.lines.size(), 7u);
    double reach = 0;
    for (const auto& s : rec.lines) reach = std::fmax(reach, std::fabs(s.from.x - 1));
    EXPECT_DOUBLE_EQ(reach, area / 50);
  }
  WorkView.area = 10;

  LightRecord a;
  a.flags = LIGHT_AREA;
  a.position = Vector3(1, 2, 3);
  a.pointAt = Vector3(4, -2, 8);
  a.width = 1.5;
  a.height = 0.5;
  a.samples1 = a.samples2 = 1;
  {
    LineRecorder rec;
    OutputAreaLight(&a);
    ASSERT_EQ(rec.lines.size(), 6u);  // look-at line, four sides, one dot
    Vector3 axis1, axis2;
    AreaLightAxes(&a, &axis1, &axis2);
    const Vector3 c0 = rec.lines[1].from;
    EXPECT_TRUE(Same(rec.lines[2].to - c0, axis1 + axis2, 1e-12));
    EXPECT_TRUE(Same(rec.lines[3].to - c0, axis1, 1e-12));  // L3: across the width
    EXPECT_TRUE(Same(rec.lines[1].to - c0, axis2, 1e-12));  // L1: up the height
    EXPECT_NEAR(VectorLength(axis1), 3, 1e-12);
    EXPECT_NEAR(VectorLength(axis2), 1, 1e-12);
    EXPECT_NEAR(VectorDot(axis1, a.pointAt - a.position), 0, 1e-12);
    EXPECT_NEAR(VectorDot(axis2, a.pointAt - a.position), 0, 1e-12);
    ASSERT_EQ(Dots(rec), 1);
    EXPECT_TRUE(Same(rec.lines[5].from, a.position, 1e-12));
  }
  a.samples1 = 0;
  {
    LineRecorder rec;
    OutputAreaLight(&a);
    EXPECT_EQ(Dots(rec), 0);
  }
  a.samples1 = a.samples2 = 2000000000;  // drawn as a bounded grid
  {
    LineRecorder rec;
    OutputAreaLight(&a);
    EXPECT_LE(Dots(rec), 64 * 64);
  }
  a.flags = LIGHT_AREA | LIGHT_SPOT;
  a.samples1 = a.samples2 = 2;
  a.coneSegments = 16;
  {
    LineRecorder rec;
    OutputLight(&a);
    int lookAt = 0;
    for (const auto& s : rec.lines) lookAt += Same(s.from, a.position) && Same(s.to, a.pointAt);
    EXPECT_EQ(lookAt, 1);
    EXPECT_EQ(rec.lines.size(), 7u + 4 + 4 + 1 + 2 * 16 * 2);  // star, sides, dots, spot
  }
  for (int mode : {FACE_DXF, FACE_RAW, FACE_EXPLODE, FACE_SHADE}) {
    FaceOutMode = mode;
    FILE* f = tmpfile();
    ExportFile = f;
    LineRecorder rec;
    EXPECT_EQ(OutputLight(&a), 0);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_EQ(ftell(f), 0);
    ExportFile = nullptr;
    fclose(f);
  }
  FaceOutMode = FACE_SCREEN;
  EXPECT_TRUE(CurrentLayer->firstObject == nullptr);
}

// The edit handler moves the position and the look-at point; copies take no texture or
// flags; assigning a texture changes nothing.
TEST_F(LightCommands, EditOperations) {
  LightRecord l;
  l.pointAt = Vector3(0, 0, 5);
  ObjectNode* n = AddLightObject(&l);
  strcpy(n->texture, "Jade");
  n->flags = OBJ_SMOOTH;
  MoveVector = Vector3(1, 2, 3);
  EditOp = EDIT_MOVE;
  ASSERT_EQ(LightOperation(n), 1);
  EXPECT_EQ(EditOp, EDIT_MOVE);
  const LightRecord& moved = *static_cast<LightRecord*>(n->data);
  EXPECT_TRUE(Same(moved.position, {1, 2, 3}) && Same(moved.pointAt, {1, 2, 8}));
  EditOp = EDIT_COPY;
  ASSERT_EQ(LightOperation(n), 1);
  ASSERT_EQ(Lights().size(), 2u);
  EXPECT_STREQ(CurrentLayer->firstObject->texture, "");
  EXPECT_EQ(CurrentLayer->firstObject->flags & OBJ_SMOOTH, 0);
  EXPECT_TRUE(Same(Lights()[1].pointAt, {2, 4, 11}));
  EditOp = EDIT_ASSIGN_TEXTURE;
  ASSERT_EQ(LightOperation(n), 1);
  EXPECT_STREQ(n->texture, "Jade");
}

// The field rules of the light editor: absolute values, tightness within 1..100, angles
// normalised and raised; text or an angle beyond 180 is refused and changes nothing.
TEST(LightFields, Rules) {
  struct Case {
    int id;
    const char* text;
    int ok;
    double LightRecord::*real;
    int32_t LightRecord::*whole;
    double expected;
  } cases[] = {
      {19, "150", 1, nullptr, &LightRecord::tightness, 100},
      {19, "0", 1, nullptr, &LightRecord::tightness, 1},
      {19, "-7", 1, nullptr, &LightRecord::tightness, 7},
      {17, "-2", 1, nullptr, &LightRecord::samples1, 2},
      // Sample counts are held to what a stored light keeps; none is a valid count.
      {18, "-2147483648", 1, nullptr, &LightRecord::samples2, kMaxLightSamples},
      {17, "5000", 1, nullptr, &LightRecord::samples1, kMaxLightSamples},
      {17, "0", 1, nullptr, &LightRecord::samples1, 0},
      {16, "3.9", 1, nullptr, &LightRecord::adaptive, 3},
      {14, "-2.5", 1, &LightRecord::height, nullptr, 2.5},
      {15, "4", 1, &LightRecord::width, nullptr, 4},
      {20, "400", 1, &LightRecord::radius, nullptr, 40},
      {20, "50", 1, &LightRecord::falloff, nullptr, 50},  // the falloff follows the radius
      {21, "20", 1, &LightRecord::falloff, nullptr, 35},  // raised to the radius
      {21, "190", 0, &LightRecord::falloff, nullptr, 40},
      {6, "-1e3", 1, nullptr, nullptr, 0},
      {9, "abc", 0, nullptr, nullptr, 0},
      {9, "nan", 0, nullptr, nullptr, 0},
      {9, "1e999", 0, nullptr, nullptr, 0},
      {9, "2x", 0, nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
    LightRecord l;
    CmdTranscriptClear();
    EXPECT_EQ(SetLightField(&l, c.id, c.text), c.ok);
    ApplyLightLimits(&l);
    if (c.real) {
      EXPECT_DOUBLE_EQ(l.*c.real, c.expected);
    }
    if (c.whole) {
      EXPECT_EQ(l.*c.whole, static_cast<int32_t>(c.expected));
    }
    if (!c.ok) {
      EXPECT_NE(CmdTranscript(), "");
      EXPECT_DOUBLE_EQ(l.colour.y, 1);
    }
  }
  LightRecord l;
  SetLightField(&l, 6, "-1e3");
  EXPECT_DOUBLE_EQ(l.position.y, -1000);
  char text[32];
  l.height = 0.125;
  LightFieldText(&l, 14, text, sizeof text);
  EXPECT_STREQ(text, "0.125");
}

namespace {

// The box of editlght.dlg in character cells, found by loading it once.
int boxLeft, boxTop;
void FindBox() {
  Dialog d;
  ASSERT_TRUE(LoadSupportDialog(&d, "editlght.dlg"));
  int x1, y1, x2, y2;
  DialogBoxPixels(&d, &x1, &y1, &x2, &y2);
  boxLeft = x1 / ScreenInfo.charWidth;
  boxTop = y1 / LineHeight;
}
std::string Cell(int col, int row) {
  return "cell " + std::to_string(boxLeft + col) + " " + std::to_string(boxTop + row);
}

}  // namespace

// The editor on a working copy: typed fields follow their rules, a check box toggles its flag,
// OK stores everything; Ctrl-C keeps the light as it was; text in a field is refused.
TEST_F(LightCommands, LightDialog) {
  FindBox();
  const std::string ok = Cell(18, 20), tightness = Cell(44, 13), radius = Cell(16, 17),
                    colourGreen = Cell(29, 5), spot = Cell(23, 9), samples1 = Cell(16, 15);
  LightRecord l;
  std::string t;
  int r = Call(
      {tightness, "150", radius, "60", spot, colourGreen, "abc", samples1, "-5", ok},
      [](void* p) { return LightDialog(static_cast<LightRecord*>(p)); }, &l, &t);
  EXPECT_EQ(r, 1) << t;
  EXPECT_EQ(l.tightness, 100);
  EXPECT_DOUBLE_EQ(l.radius, 60);
  EXPECT_DOUBLE_EQ(l.falloff, 60);
  EXPECT_EQ(l.flags, LIGHT_SPOT);
  EXPECT_DOUBLE_EQ(l.colour.y, 1);
  EXPECT_EQ(l.samples1, 5);
  EXPECT_NE(t.find("\nInvalid number: abc"), std::string::npos) << t;

  LightRecord before = l;
  r = Call(
      {tightness, "5", "key 3"}, [](void* p) { return LightDialog(static_cast<LightRecord*>(p)); },
      &l, &t);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(l.tightness, before.tightness);

  // EDIT of a light: the dialog's result is drawn again; a missing dialog leaves it alone.
  strcpy(SupportDir, "/nonexistent");
  r = Call(
      {}, [](void* p) { return EditLight(static_cast<LightRecord*>(p)); }, &l, &t);
  EXPECT_EQ(r, 1);
  EXPECT_NE(t.find("Can't find editlght.dlg, or Out of Memory!"), std::string::npos) << t;
  EXPECT_EQ(l.tightness, 100);
}

// Sample counts typed in the editor are the ones a save and reload give back, without a
// warning: none at all, and a count beyond what a light holds, kept at the most it holds.
TEST_F(LightCommands, TypedSampleCountsSurviveSaveAndReload) {
  FindBox();
  const std::string ok = Cell(18, 20), samples1 = Cell(16, 15), samples2 = Cell(44, 15);
  LightRecord typed;
  typed.flags = LIGHT_AREA;
  std::string t;
  ASSERT_EQ(Call(
                {samples1, "0", samples2, "5000", ok},
                [](void* p) { return LightDialog(static_cast<LightRecord*>(p)); }, &typed, &t),
            1)
      << t;
  EXPECT_EQ(typed.samples1, 0);
  EXPECT_EQ(typed.samples2, kMaxLightSamples);
  NewObjectNode(new LightRecord(typed), KIND_LIGHT);
  CmdTranscriptClear();
  const SavedTwice saved = SaveLoadSave();
  ASSERT_TRUE(saved.loaded);
  EXPECT_EQ(CmdTranscript().find("invalid values"), std::string::npos) << CmdTranscript();
  EXPECT_EQ(saved.first, saved.second);
  const std::vector<LightRecord> back = Lights();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].samples1, 0);
  EXPECT_EQ(back[0].samples2, kMaxLightSamples);
}
