// The selection edit commands driven through the real command loop: their prompts, typed,
// picked and default answers, cancelling at every prompt, refused values, and what each
// leaves in the scene and the selection.
#include "commands/edit_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "command_script.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/vector3.h"
#include "ui/console.h"
#include "ui/drawing_aids.h"
#include "ui/prompt.h"
#include "ui/viewport.h"

namespace {

class EditCommands : public CommandScript {
 protected:
  // A unit sphere at p in the current layer, selected when asked.
  ObjectNode* Sphere(Vector3 p, bool select = true) {
    PrimitiveRecord r;
    r.kind = PRIM_SPHERE;
    r.position = p;
    r.r1 = 1;
    r.scale = Vector3(1, 1, 1);
    r.segments = 6;
    ObjectNode* n = NewPrimitiveObject(&r);
    if (select) {
      n->selected = 1;
      ++SelectedCount;
    }
    return n;
  }

  // The primitives of the current layer, oldest first.
  std::vector<PrimitiveRecord> Spheres() const {
    std::vector<PrimitiveRecord> all;
    for (ObjectNode* n = CurrentLayer->firstObject; n; n = n->next)
      if (n->kind == KIND_PRIMITIVE)
        all.insert(all.begin(), *static_cast<PrimitiveRecord*>(n->data));
    return all;
  }
  int Objects() const {
    int count = 0;
    for (Layer* l = FirstLayer; l; l = l->next)
      for (ObjectNode* n = l->firstObject; n; n = n->next) ++count;
    return count;
  }
};

bool Near(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

::testing::AssertionResult PositionsAre(const std::vector<PrimitiveRecord>& got,
                                        const std::vector<Vector3>& want) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " objects, want " << want.size();
  for (size_t i = 0; i < got.size(); ++i)
    if (!Near(got[i].position, want[i]))
      return ::testing::AssertionFailure()
             << "object " << i << " at " << got[i].position.x << "," << got[i].position.y << ","
             << got[i].position.z << ", want " << want[i].x << "," << want[i].y << "," << want[i].z;
  return ::testing::AssertionSuccess();
}

bool Contains(const std::vector<std::string>& all, const std::string& s) {
  for (const std::string& x : all)
    if (x == s) return true;
  return false;
}

}  // namespace

// Each command with its questions answered by typing: the prompts in order and where the
// selected sphere (at 1,2,0, radius 1) ends up.
TEST_F(EditCommands, TypedAnswersTransformTheSelection) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> prompts;
    std::vector<Vector3> positions;
    double scale;  // x scale of the last object
  } cases[] = {
      {{"MOVE", "0,0,0", "3,4,0"},
       {"\nMOVE> Set Base point: ", "\nMOVE> Set Offset point: "},
       {{4, 6, 0}},
       1},
      {{"MOVE", "1,1,0", "@3,4,0"}, {}, {{4, 6, 0}}, 1},
      {{"COPY", "1,2,0", "1,5,0"},
       {"\nCOPY> Set Base point: ", "\nCOPY> Set Copy point: "},
       {{1, 2, 0}, {1, 5, 0}},
       1},
      // An empty answer keeps the source and adds the mirrored copy.
      {{"MIRROR", "0,0,0", "0,1,0", ""},
       {"\nMIRROR> Set Base point: ", "\nMIRROR> Set Mirror point: ",
        "\nMIRROR> Erase Original objects <Yes,No>? <N>:"},
       {{1, 2, 0}, {-1, 2, 0}},
       1},
      {{"MIRROR", "0,0,0", "0,1,0", "Y"}, {}, {{-1, 2, 0}}, 1},
      {{"ROTATE", "0,0,0", "90"},
       {"\nROTATE> Set Base point: ", "\nROTATE> Set Angle: "},
       {{-2, 1, 0}},
       1},
      {{"ROTATE", "0,0,0", "450"}, {}, {{-2, 1, 0}}, 1},
      {{"ROTATE", "0,0,0", "-1,0,0"}, {}, {{-1, -2, 0}}, 1},
      {{"SCALE", "0,0,0", "2"},
       {"\nSCALE> Set Base point: ", "\nSCALE> Set Scale <Reset,Xstatus,Ystatus,Zstatus>: "},
       {{2, 4, 0}},
       2},
      {{"SCALE", "0,0,0", "-2"}, {}, {{2, 4, 0}}, 2},  // the distance is the factor
      {{"SCALE", "0,0,0", "0,3,0"}, {}, {{3, 6, 0}}, 3},
      {{"SCALE", "0,0,0", "X", "Y", "2"}, {}, {{1, 2, 0}}, 1},
      {{"SCALE", "0,0,0", "Y", "2"}, {}, {{2, 2, 0}}, 2},
      {{"SCALE", "0,0,0", "X", "Y", "R", "2"}, {}, {{2, 4, 0}}, 2},
      // Value 2 at power 1 pulls by 2 / distance: from sqrt(5) away that is 0.4 of the way.
      {{"GRAVITY", "", "", "G", "2", "S", "1", "0,0,0"},
       {"\nSet Gravity value <1> (+/- = Attract/Repell): ", "\nSet Power value <2>: ",
        "\nGRAVITY> Set point <Gravity/Scale>: ",
        "\nGRAVITY> Set Gravity value <1> (+/- = Attract/Repell): ",
        "\nGRAVITY> Set point <Gravity/Scale>: ", "\nGRAVITY> Set Power value <2>: ",
        "\nGRAVITY> Set point <Gravity/Scale>: "},
       {{0.6, 1.2, 0}},
       1},
      {{"GRAVITY", "2", "1", "0,0,0"}, {}, {{0.6, 1.2, 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + " " + c.lines.back());
    FreeAllLayers();
    NewLayerAtHead();
    GravityValue = 1.0;
    GravityPower = 2.0;
    Sphere({1, 2, 0});
    std::string t = Run(c.lines);
    if (!c.prompts.empty()) {
      std::vector<std::string> asked = Prompts();
      asked.resize(std::min(asked.size(), c.prompts.size() + 1));
      ASSERT_GE(asked.size(), c.prompts.size() + 1);
      EXPECT_EQ(std::vector<std::string>(asked.begin() + 1, asked.end()), c.prompts);
    }
    EXPECT_TRUE(PositionsAre(Spheres(), c.positions));
    EXPECT_NEAR(Spheres().back().scale.x, c.scale, 1e-9);
    EXPECT_NE(t.find("\nPlease wait..."), std::string::npos);
    EXPECT_EQ(SelectedCount, 0);  // deselected after the edit
  }
}

// The second points are asked with the drag band previewing the operation from the base.
TEST_F(EditCommands, SecondPointsDragTheSelection) {
  for (const char* cmd : {"MOVE", "COPY", "MIRROR", "ROTATE", "SCALE"}) {
    SCOPED_TRACE(cmd);
    Sphere({1, 2, 0});
    Run({cmd, "5,6,0"});
    ASSERT_GE(Asked().size(), 3u);
    const AskedQuestion& second = Asked().back();
    EXPECT_EQ(second.band, kBandDrag);
    EXPECT_TRUE(Near(second.base, {5, 6, 0}));
    ClearSelection();
  }
}

// SCALE's axis switches print their state.
TEST_F(EditCommands, ScaleAxisMessages) {
  Sphere({0, 0, 0});
  std::string t = Run({"SCALE", "0,0,0", "X", "Y", "X", "Z", "R", "2"});
  size_t a = t.find("\nX scaling = OFF"), b = t.find("\nY scaling = OFF"),
         c = t.find("\nX scaling = ON"), d = t.find("\nZ scaling = OFF"),
         e = t.find("\nX, Y and Z scaling = ON");
  ASSERT_NE(e, std::string::npos);
  EXPECT_TRUE(a < b && b < c && c < d && d < e) << t;
}

// A typed angle turns by that angle in every parallel view: the second point follows the
// view's own first axis, so a point on that axis ends on the second axis.
TEST_F(EditCommands, TypedAngleTurnsInEveryView) {
  for (const char* view : {"FRONT", "TOP", "RIGHT", "LEFT", "BACK", "BOTTOM"}) {
    SCOPED_TRACE(view);
    FreeAllLayers();
    NewLayerAtHead();
    Run({view});
    Vector3 right, up, depth;
    GetViewAxisRows(&right, &up, &depth);
    Vector3 base(1, 1, 1);
    Sphere(base + right * 2.0);
    Run({"ROTATE", "1,1,1", "90"});
    EXPECT_TRUE(PositionsAre(Spheres(), {base + up * 2.0}));
  }
}

// Picked answers: the clicked points are the base and second points.
TEST_F(EditCommands, PickedPoints) {
  Sphere({0, 0, 0});
  int x = static_cast<int>(WorkView.screenX) + 40, y = static_cast<int>(WorkView.screenY) - 30;
  Viewport probe = WorkView;
  ScreenToWorld(&probe, x, y);
  Vector3 clicked = probe.cursorWorld;
  char line[32];
  snprintf(line, sizeof line, "click %d %d", x, y);
  Run({"MOVE", "0,0,0", line});
  EXPECT_TRUE(PositionsAre(Spheres(), {clicked}));
  EXPECT_GT(VectorLength(clicked), 0.5);
  Sphere({0, 0, 0});
  CurrentLayer->firstObject->next->selected = 0;  // only the new one
  Run({"MOVE", line, "@0,3,0"});
  EXPECT_TRUE(PositionsAre(Spheres(), {clicked, {0, 3, 0}}));
}

// Without a selection the command asks for one first, then goes on with its questions.
TEST_F(EditCommands, AsksForASelectionFirst) {
  Sphere({1, 2, 0}, false);
  Sphere({50, 50, 0}, false);
  Run({"MOVE", "W", "-5,-5,0", "5,5,0", "E", "0,0,0", "0,1,0"});
  std::vector<std::string> p = Prompts();
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p[1], "\nSelect Objects> ");
  EXPECT_TRUE(Contains(p, "\nMOVE> Set Base point: "));
  EXPECT_TRUE(PositionsAre(Spheres(), {{1, 3, 0}, {50, 50, 0}}));
}

// Leaving any prompt, by Ctrl-C or by choosing another command, changes nothing in the scene;
// the command loop then clears the selection only when DeselectAfter says so.
TEST_F(EditCommands, CancelAtEveryPromptChangesNothing) {
  const std::vector<std::vector<std::string>> full = {
      {"MOVE", "0,0,0", "3,4,0"},
      {"COPY", "0,0,0", "3,4,0"},
      {"MIRROR", "0,0,0", "0,1,0", "Y"},
      {"ROTATE", "0,0,0", "90"},
      {"SCALE", "0,0,0", "X", "2"},
      {"ARRAY", "R", "3", "0,0,0", "2,0,0"},
      {"ARRAY", "P", "3", "0,0,0", "F"},
      {"ARRAY", "S", "3", "0,0,0", "2"},
      {"GRAVITY", "1", "2", "G", "3", "0,0,0"},
      {"ASSIGN", "N", "1"},
      {"ERASE", "Y"},
      {"EXPLODE", "Y"},
  };
  for (const auto& lines : full) {
    for (size_t k = 1; k < lines.size(); ++k) {
      for (const char* leave : {"^C", "SPHERE"}) {
        SCOPED_TRACE(lines[0] + " left at answer " + std::to_string(k) + " by " + leave);
        DeselectAfter = k & 1;
        FreeAllLayers();
        NewLayerAtHead();
        Sphere({1, 2, 0});
        std::vector<std::string> script(lines.begin(), lines.begin() + static_cast<long>(k));
        script.push_back(leave);
        Run(script);
        EXPECT_TRUE(PositionsAre(Spheres(), {{1, 2, 0}}));
        EXPECT_EQ(Objects(), 1);
        EXPECT_EQ(CurrentLayer->firstObject->flags, 0);
        EXPECT_EQ(SelectedCount, DeselectAfter ? 0 : 1);
      }
    }
  }
}

// An empty Enter at a point question acts as at the Command prompt: the command is left.
TEST_F(EditCommands, EnterAtAPointQuestionLeavesTheCommand) {
  DeselectAfter = 0;
  Sphere({1, 2, 0});
  Run({"MOVE", "0,0,0", ""});
  EXPECT_TRUE(PositionsAre(Spheres(), {{1, 2, 0}}));
  EXPECT_EQ(SelectedCount, 1);
}

TEST_F(EditCommands, EraseAsksUnlessTheSettingSaysNot) {
  Sphere({1, 2, 0});
  std::string t = Run({"ERASE", "N"});
  EXPECT_EQ(Objects(), 1);
  EXPECT_EQ(SelectedCount, 0);  // No with DeselectAfter clears the selection
  EXPECT_EQ(t.find("\nErasing..."), std::string::npos);

  CurrentLayer->firstObject->selected = 1;
  SelectedCount = 1;
  t = Run({"ERASE", ""});  // the default is Yes
  EXPECT_TRUE(Contains(Prompts(), "\nERASE> Erase Objects <Yes,No>? <Y>:"));
  EXPECT_NE(t.find("\nErasing..."), std::string::npos);
  EXPECT_EQ(Objects(), 0);
  EXPECT_EQ(SelectedCount, 0);

  EraseNoConfirm = 1;
  Sphere({1, 2, 0});
  Run({"ERASE"});
  EXPECT_FALSE(Contains(Prompts(), "\nERASE> Erase Objects <Yes,No>? <Y>:"));
  EXPECT_EQ(Objects(), 0);
}

TEST_F(EditCommands, ExplodeKeepsOrErasesTheOriginals) {
  Sphere({1, 2, 0});
  Run({"EXPLODE", "N"});
  EXPECT_TRUE(Contains(Prompts(), "\nEXPLODE> Erase orignal Objects <Yes,No>? (Y): "));
  EXPECT_EQ(Spheres().size(), 1u);
  int made = Objects() - 1;
  EXPECT_GT(made, 0);
  FreeAllLayers();
  NewLayerAtHead();
  Sphere({1, 2, 0});
  Run({"EXPLODE", ""});  // the default erases
  EXPECT_EQ(Spheres().size(), 0u);
  EXPECT_EQ(Objects(), made);
}

// The mesh EXPLODE makes of a fine primitive is one a save and reload give back as it was,
// without a warning, and one the mesh editor takes.
TEST_F(EditCommands, ExplodedFinePrimitivesSurviveSaveAndReload) {
  struct Case {
    int kind, segments;
  } cases[] = {{PRIM_SPHERE, 300}, {PRIM_SPHERE, 256}, {PRIM_CONE, 256}, {PRIM_TORUS, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.segments));
    FreeAllLayers();
    NewLayerAtHead();
    ObjectNode* n = Sphere({1, 2, 0});
    auto* r = static_cast<PrimitiveRecord*>(n->data);
    r->kind = c.kind, r->segments = c.segments, r->r2 = 0.5, r->length = 2;
    Run({"EXPLODE", "Y"});
    struct Mesh {
      int n, m;
      std::vector<Vector3> points;
    };
    auto meshes = [] {
      std::vector<Mesh> all;
      for (PolyObject* p : PolylinesMade()) all.push_back({p->segsN, p->segsM, PolyPoints(p)});
      return all;
    };
    const std::vector<Mesh> made = meshes();
    ASSERT_FALSE(made.empty());
    for (const Mesh& m : made) {
      EXPECT_LE(m.n, kMaxMeshCount);
      EXPECT_LE(m.m, kMaxMeshCount);
      EXPECT_EQ(m.points.size(), size_t(m.n + 1) * size_t(m.m + 1));
    }
    for (PolyObject* p : PolylinesMade()) EXPECT_TRUE(MeshStorable(p));
    CmdTranscriptClear();
    const SavedTwice saved = SaveLoadSave();
    ASSERT_TRUE(saved.loaded);
    EXPECT_EQ(CmdTranscript().find("invalid values"), std::string::npos) << CmdTranscript();
    const std::vector<Mesh> back = meshes();
    ASSERT_EQ(back.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(back[i].n, made[i].n);
      EXPECT_EQ(back[i].m, made[i].m);
      ASSERT_EQ(back[i].points.size(), made[i].points.size());
      size_t differ = 0;
      for (size_t k = 0; k < made[i].points.size(); ++k)
        differ += !Same(back[i].points[k], made[i].points[k], 0);
      EXPECT_EQ(differ, 0u);
    }
  }
}

// ARRAY in its three forms from a sphere at (1,0,0) about the origin.
TEST_F(EditCommands, ArrayForms) {
  struct Case {
    std::vector<std::string> lines;
    double angle;  // ArrayAngle after a polar array
    std::vector<Vector3> positions;
  } cases[] = {
      {{"ARRAY", "R", "3", "0,0,0", "2,0,0"}, 0, {{1, 0, 0}, {3, 0, 0}, {5, 0, 0}, {7, 0, 0}}},
      // 2 copies over the full circle: steps of 360 / 3.
      {{"ARRAY", "P", "2", "0,0,0", "F"},
       360,
       {{1, 0, 0},
        {std::cos(2 * kPi / 3), std::sin(2 * kPi / 3), 0},
        {std::cos(4 * kPi / 3), std::sin(4 * kPi / 3), 0}}},
      {{"ARRAY", "P", "1", "0,0,0", "H"}, 180, {{1, 0, 0}, {0, 1, 0}}},
      {{"ARRAY", "P", "1", "0,0,0", "90"},
       90,
       {{1, 0, 0}, {std::cos(kPi / 4), std::sin(kPi / 4), 0}}},
      {{"ARRAY", "S", "2", "0,0,0", "2"}, 0, {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}}},
      {{"ARRAY", "R", "0", "0,0,0", "2,0,0"}, 0, {{1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[1] + " " + c.lines.back());
    FreeAllLayers();
    NewLayerAtHead();
    Sphere({1, 0, 0});
    std::string t = Run(c.lines);
    EXPECT_TRUE(PositionsAre(Spheres(), c.positions));
    if (c.lines[1] == "P") {
      EXPECT_DOUBLE_EQ(ArrayAngle, c.angle);
    }
    EXPECT_NE(t.find("\nPlease wait..."), std::string::npos);  // also for 0 copies
  }
  std::vector<std::string> p = Prompts();
  ASSERT_GE(p.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(p.begin() + 1, p.begin() + 5),
            (std::vector<std::string>{"\nARRAY> Set Array type <Polar/Rectangular/Scale>: ",
                                      "\nARRAY> Set Number of Copies: ",
                                      "\nARRAY> Set Base point: ", "\nARRAY> Set Offset point: "}));
}

// ASSIGN sets the flag on the selection and keeps the value for objects made later; the
// texture chooser cancelled changes nothing.
TEST_F(EditCommands, AssignFlags) {
  Sphere({1, 2, 0});
  Run({"ASSIGN", "N", "1"});
  EXPECT_TRUE(Contains(
      Prompts(), "\nASSIGN> Set No_Shadow value for the selected objects (1=ON;0=OFF) <0>: "));
  EXPECT_EQ(CurrentLayer->firstObject->flags, OBJ_NO_SHADOW);
  EXPECT_EQ(DefaultNoShadow, 1);
  CurrentLayer->firstObject->selected = 1;
  SelectedCount = 1;
  Run({"ASSIGN", "S", "1"});
  EXPECT_EQ(CurrentLayer->firstObject->flags, OBJ_NO_SHADOW | OBJ_SMOOTH);
  CurrentLayer->firstObject->selected = 1;
  SelectedCount = 1;
  Run({"ASSIGN", "N", ""});  // empty: the value stays 1
  EXPECT_EQ(CurrentLayer->firstObject->flags, OBJ_NO_SHADOW | OBJ_SMOOTH);
  CurrentLayer->firstObject->selected = 1;
  SelectedCount = 1;
  Run({"ASSIGN", "N", "0"});
  EXPECT_EQ(CurrentLayer->firstObject->flags, OBJ_SMOOTH);
  CurrentLayer->firstObject->selected = 1;
  SelectedCount = 1;
  CopyText(CurrentLayer->firstObject->texture, "Old");
  Run({"ASSIGN", "T"});
  EXPECT_STREQ(CurrentLayer->firstObject->texture, "Old");
}

// CHANGE moves the selection into the current layer without asking.
TEST_F(EditCommands, ChangeMovesIntoTheCurrentLayer) {
  Layer* source = CurrentLayer;
  Sphere({1, 2, 0});
  Layer* target = NewLayerAtHead();
  CurrentLayer = target;
  Run({"CHANGE"});
  EXPECT_EQ(source->firstObject, nullptr);
  ASSERT_NE(target->firstObject, nullptr);
  EXPECT_EQ(target->firstObject->kind, KIND_PRIMITIVE);
}

// Values that would destroy or hang are refused with a message and asked again; the
// drawing stays as it was until a sound value comes.
TEST_F(EditCommands, BadValuesAreRefused) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
    size_t objects;  // after the final sound answer
  } cases[] = {
      {{"SCALE", "0,0,0", "0", "^C"}, "\nScale factor must be a number other than 0", 1},
      {{"SCALE", "0,0,0", "0,0,0", "^C"}, "\nScale point must differ from the Base point", 1},
      {{"SCALE", "0,0,0", "1e999", "^C"}, "", 1},
      {{"SCALE", "0,0,0", "1e155", "^C"}, "\nInvalid number", 1},
      {{"SCALE", "0,0,0", "1e200,0,0", "^C"}, "\nInvalid number", 1},
      {{"ROTATE", "0,0,0", "1e999", "^C"}, "", 1},
      {{"MIRROR", "0,0,0", "0,0,0", "^C"}, "\nMirror point must differ from the Base point", 1},
      {{"ARRAY", "R", "-1", "^C"}, "\nNumber of Copies must be from 0 to 100000", 1},
      {{"ARRAY", "R", "100001", "^C"}, "\nNumber of Copies must be from 0 to 100000", 1},
      {{"ARRAY", "R", "1e300", "^C"}, "\nNumber of Copies must be from 0 to 100000", 1},
      {{"ARRAY", "R", "-5", "2", "0,0,0", "1,0,0"},
       "\nNumber of Copies must be from 0 to 100000",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + " " + c.lines[c.lines.size() - 2]);
    FreeAllLayers();
    NewLayerAtHead();
    Sphere({1, 2, 0});
    std::string t = Run(c.lines);
    EXPECT_NE(t.find(c.message), std::string::npos) << t;
    EXPECT_EQ(Spheres().size(), c.objects);
    EXPECT_TRUE(Near(Spheres()[0].position, {1, 2, 0}));
    EXPECT_NEAR(Spheres()[0].scale.x, 1.0, 0);
    // The question was asked again after the refusal.
    std::vector<std::string> p = Prompts();
    EXPECT_GE(p.size(), 3u);
  }
}
