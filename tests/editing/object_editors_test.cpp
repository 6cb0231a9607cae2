// EDIT on one object, the primitives' keyword editors, and the general and transform dialogs
// on one object, through the command loop with typed answers and clicks on dialog elements.
#include "commands/object_editors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "dialog_steps.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "session.h"

namespace {

// Runs typed commands and dialog clicks against a fresh session, temporary work directory and one
// layer for each test, then reads the results straight from the object nodes and their records. A
// test builds an object with AddPrimitive, selects it in FirstLayer and passes a list of steps to
// RunDialogSteps, whose returned text holds the prompts and messages to search. Select needs the
// layer from SetUp, so objects cannot be selected before it exists. TearDown removes the idle hook
// and frees the layers, so neither reaches the next test.
class ObjectEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    StartSession();
    UseTempWorkDir();
    NewLayerAtHead();
    // GeneralDialogStoresOnOkOnly looks for this exact name among the texts drawn by the dialog.
    CopyText(FirstLayer->name, "Parts");
  }
  void TearDown() override {
    HeadlessSetIdleHook(nullptr);
    FreeAllLayers();
  }
};

ObjectNode* AddPrimitive(int kind) {
  PrimitiveRecord r;
  r.kind = kind;
  r.scale = Vector3(1, 1, 1);
  r.size = Vector3(1, 1, 1);
  // Three different values, so that a refused answer shows as the old number and an answer stored
  // in the wrong field is noticed.
  r.r1 = 1, r.r2 = 2, r.length = 3;
  CopyText(r.fileName, "hill.tga");
  return NewPrimitiveObject(&r);
}

PrimitiveRecord* Rec(ObjectNode* n) {
  return static_cast<PrimitiveRecord*>(n->data);
}

void Select(ObjectNode* n) {
  SelectObject(n, 1, FirstLayer);
}

// EDIT on one selected primitive of the kind, with the answers typed in turn.
std::string Edit(ObjectNode* n, std::vector<const char*> answers) {
  // With exactly one object selected, EDIT takes it without asking for a pick, so the first answer
  // goes to the object's own editor.
  Select(n);
  std::vector<Step> steps{Type("EDIT")};
  for (const char* a : answers) steps.push_back(Type(a));
  return RunDialogSteps(steps);
}

// The rows pin down how typed numbers are stored: a sign is dropped (-3 gives 3), while nan or an
// empty answer keeps the old value. A cone's length is cut to a whole number (2.9 gives 2), but
// its radius keeps 2.9. A disc's inner radius stops at the outer one, so 5 becomes 2, whereas its
// outer radius may go below the inner, as 0.5 against 1 does.
TEST_F(ObjectEditors, KeywordEditorsStoreTheirValueRules) {
  struct Case {
    int kind;
    std::vector<const char*> answers;
    // A pointer to member lets one loop check r1, r2 or length, whichever the row names.
    double PrimitiveRecord::*field;
    double want;
  } cases[] = {
      {PRIM_SPHERE, {"R", "-3", "E"}, &PrimitiveRecord::r1, 3},
      {PRIM_SPHERE, {"R", "nan", "E"}, &PrimitiveRecord::r1, 1},
      {PRIM_SPHERE, {"R", "", "E"}, &PrimitiveRecord::r1, 1},
      {PRIM_CONE, {"L", "2.9", "E"}, &PrimitiveRecord::length, 2},
      {PRIM_CONE, {"R1", "2.9", "E"}, &PrimitiveRecord::r1, 2.9},
      {PRIM_CONE, {"R2", "-0.5", "E"}, &PrimitiveRecord::r2, 0.5},
      {PRIM_DISC, {"I", "5", "E"}, &PrimitiveRecord::r1, 2},
      {PRIM_DISC, {"O", "0.5", "E"}, &PrimitiveRecord::r2, 0.5},
      {PRIM_TORUS, {"O", "4", "E"}, &PrimitiveRecord::r2, 4},
      {PRIM_HEIGHTFIELD, {"W", "3.5", "E"}, &PrimitiveRecord::r1, 1.0},
  };
  for (const Case& c : cases) {
    // A new primitive for each row keeps one row's answers out of the next row's starting values.
    ObjectNode* n = AddPrimitive(c.kind);
    const std::string t = Edit(n, c.answers);
    // The failure text prints the first two answers, so a row needs at least two.
    EXPECT_DOUBLE_EQ(Rec(n)->*c.field, c.want) << c.answers[0] << " " << c.answers[1] << t;
  }
}

TEST_F(ObjectEditors, LengthsFlagsTypesAndFileNames) {
  ObjectNode* cube = AddPrimitive(PRIM_CUBE);
  Edit(cube, {"X", "4", "Z", "-2", "OR", "1", "E"});
  EXPECT_DOUBLE_EQ(Rec(cube)->size.x, 4);
  EXPECT_DOUBLE_EQ(Rec(cube)->size.z, 2);
  EXPECT_TRUE(Rec(cube)->flags & PRIM_ROTATE_XYZ);
  // The default shows the order set; 0.5 has integer part 0 and selects x, z, y.
  const std::string t = Edit(cube, {"OR", "0.5", "E"});
  EXPECT_NE(t.find("\nCUBE> Order of Rotation? (0=X-Z-Y, 1=X-Y-Z) <1>: "), std::string::npos);
  EXPECT_FALSE(Rec(cube)->flags & PRIM_ROTATE_XYZ);

  ObjectNode* cone = AddPrimitive(PRIM_CONE);
  // The second C gets an empty answer: its prompt must show the state set by the first, and the
  // flag must survive.
  const std::string c = Edit(cone, {"C", "1", "C", "", "E"});
  EXPECT_TRUE(Rec(cone)->flags & PRIM_OPEN);
  EXPECT_NE(c.find("(0=Closed, 1=Opened) <Opened>: "), std::string::npos);

  ObjectNode* hf = AddPrimitive(PRIM_HEIGHTFIELD);
  Edit(hf, {"FT", "7", "E"});
  // 7 is no valid file type and leaves 0. The -1 typed next loses its sign and gives 1.
  EXPECT_EQ(Rec(hf)->hfType, 0);
  Edit(hf, {"FT", "-1", "Y", "6", "E"});
  EXPECT_EQ(Rec(hf)->hfType, 1);
  EXPECT_DOUBLE_EQ(Rec(hf)->scale.y, 6) << "a height field keeps its lengths in scale";
  EXPECT_STREQ(Rec(hf)->fileName, "hill.tga") << "the file type leaves the name alone";
  // Names too long for the field, with a path or a quote, are refused and asked again.
  const std::string f =
      Edit(hf, {"F", "abcdefghijklmnopqrst", "../x.tga", "a\"b.tga", "mount.tga", "E"});
  EXPECT_STREQ(Rec(hf)->fileName, "mount.tga");
  EXPECT_NE(f.find("File name too long"), std::string::npos) << f;
  EXPECT_NE(f.find("Invalid file name"), std::string::npos) << f;
}

TEST_F(ObjectEditors, CancelPutsTheEditedPrimitiveBack) {
  ObjectNode* n = AddPrimitive(PRIM_TORUS);
  Select(n);
  // Both answers have already been taken when Ctrl-C comes, so the editor has to undo a radius of
  // 7 as well as a flag.
  RunDialogSteps({Type("EDIT"), Type("I"), Type("7"), Type("OR"), Type("1"), CtrlC()});
  EXPECT_DOUBLE_EQ(Rec(n)->r1, 1);
  EXPECT_FALSE(Rec(n)->flags & PRIM_ROTATE_XYZ);
  // What its general dialog set goes back with the record.
  const char* g = "general.dlg";
  CopyText(n->texture, "Jade");
  Select(n);
  // The general dialog is closed with OK here, and Ctrl-C then ends the editor around it. Flags
  // and texture lie in the node, not in the primitive's record, so putting back the record alone
  // would fail this test.
  RunDialogSteps({Type("EDIT"), Type("G"), Click(g, 2), Click(g, 6), Click(g, 3), Type("9"),
                  Click(g, 4), Click("texture.dlg", 20), Type("red_marble"),
                  Click("texture.dlg", 1), Click(g, 1), CtrlC()});
  EXPECT_EQ(n->flags, 0);
  EXPECT_STREQ(n->texture, "Jade");
  // AddPrimitive does not set segments, so 8 is the record's own default, not the 9 typed.
  EXPECT_EQ(Rec(n)->segments, 8);
  // A plane has no editor: EDIT is done at once.
  ObjectNode* plane = AddPrimitive(PRIM_PLANE);
  const std::string t = Edit(plane, {});
  EXPECT_EQ(t.find("Edit <"), std::string::npos) << t;
}

// Kept at namespace scope because CountFaceEdit is a plain function that receives nothing but the
// node.
int FaceEdits = 0;
ObjectNode* FaceEdited = nullptr;
int CountFaceEdit(ObjectNode* n) {
  ++FaceEdits;
  FaceEdited = n;
  return 1;
}

TEST_F(ObjectEditors, EditRoutesEachKindToItsEditorAndAsksWhenNotOneIsSelected) {
  // KindOps is shared by the whole program, so the entry is copied and put back at the end. The
  // checks between are EXPECTs, which carry on after a failure; an ASSERT there would return early
  // and leave the counting editor in place.
  const ObjectKindOps saved = KindOps[KIND_FACE];
  KindOps[KIND_FACE].edit = CountFaceEdit;
  FaceRecord* f = new FaceRecord();
  ObjectNode* face = NewObjectNode(f, KIND_FACE);
  ObjectNode* sphere = AddPrimitive(PRIM_SPHERE);
  FaceEdits = 0;
  Select(face);
  const std::string one = RunDialogSteps({Type("EDIT")});
  EXPECT_EQ(FaceEdits, 1);
  EXPECT_EQ(FaceEdited, face);
  EXPECT_EQ(one.find("Select Objects"), std::string::npos) << one;
  EXPECT_EQ(SelectedCount, 0) << "the selection is cleared after the pick";

  // Two selected objects are ambiguous: EDIT must ask for a pick, and the count must stay at 1
  // after Ctrl-C.
  Select(face);
  Select(sphere);
  const std::string two = RunDialogSteps({Type("EDIT"), CtrlC()});
  EXPECT_NE(two.find("Select Objects"), std::string::npos) << two;
  EXPECT_EQ(FaceEdits, 1);
  KindOps[KIND_FACE] = saved;
}

TEST_F(ObjectEditors, GeneralDialogStoresOnOkOnly) {
  const char* g = "general.dlg";
  ObjectNode* n = AddPrimitive(PRIM_SPHERE);
  Select(n);
  RunDialogSteps({Type("GENERAL"), Click(g, 2), Click(g, 6), Click(g, 3), Type("-7.8"), Click(g, 4),
                  Click("texture.dlg", 20), Type("jade"), Click("texture.dlg", 1), Click(g, 1)});
  EXPECT_EQ(n->flags, OBJ_NO_SHADOW | OBJ_SMOOTH);
  // The typed -7.8 loses its sign and then its fraction.
  EXPECT_EQ(Rec(n)->segments, 7);
  EXPECT_STREQ(n->texture, "Jade");

  Select(n);
  // The texture chooser is closed with OK but the general dialog with Ctrl-C, so the chooser's
  // result must not reach the node by itself.
  RunDialogSteps({Type("GENERAL"), Click(g, 2), Click(g, 3), Type("1"), Click(g, 4),
                  Click("texture.dlg", 11), Click("texture.dlg", 1), CtrlC()});
  EXPECT_EQ(n->flags, OBJ_NO_SHADOW | OBJ_SMOOTH);
  EXPECT_EQ(Rec(n)->segments, 7);
  EXPECT_STREQ(n->texture, "Jade");

  Select(n);
  // Emptied first, so that a "Parts" found below was drawn by this run of the dialog.
  HeadlessClearTextLog();
  RunDialogSteps({Type("GENERAL"), Click(g, 3), Type("0"), Click(g, 1)});
  // Two is the least number of segments, so a typed 0 is raised to it.
  EXPECT_EQ(Rec(n)->segments, 2);
  bool layerShown = false;
  for (const HeadlessText& e : HeadlessTextLog()) layerShown |= e.text == "Parts";
  EXPECT_TRUE(layerShown);
}

TEST_F(ObjectEditors, TransformDialogStoresAsTypedAndCtrlCRestores) {
  const char* t = "trans.dlg";
  ObjectNode* n = AddPrimitive(PRIM_CUBE);
  Select(n);
  RunDialogSteps({Type("PTRANSFORM"), Click(t, 2), Type("5"), Click(t, 8), Type("370"),
                  Click(t, 10), Type("-90"), Click(t, 6), Type("inf"), Click(t, 1)});
  EXPECT_DOUBLE_EQ(Rec(n)->position.x, 5);
  // Angles are brought into one turn: 370 - 360 = 10, and -90 + 360 = 270 below. The inf typed for
  // a scale is refused, which leaves 1.
  EXPECT_DOUBLE_EQ(Rec(n)->rotate.x, 10);
  EXPECT_DOUBLE_EQ(Rec(n)->rotate.z, 270);
  EXPECT_DOUBLE_EQ(Rec(n)->scale.y, 1);

  Select(n);
  RunDialogSteps({Type("PTRANSFORM"), Click(t, 3), Type("8"), Click(t, 5), Type("2"), CtrlC()});
  EXPECT_DOUBLE_EQ(Rec(n)->position.y, 0);
  EXPECT_DOUBLE_EQ(Rec(n)->scale.x, 1);
  // Ctrl-C goes back to the state at the start of this run, so the 5 stored by the earlier OK
  // stays.
  EXPECT_DOUBLE_EQ(Rec(n)->position.x, 5);
}

TEST_F(ObjectEditors, PrimitiveCommandsSayWhatTheyCannotEdit) {
  FaceRecord* f = new FaceRecord();
  ObjectNode* face = NewObjectNode(f, KIND_FACE);
  Select(face);
  // The face is refused and a pick asked again, which Ctrl-C ends.
  const std::string t = RunDialogSteps({Type("PTRANSFORM"), CtrlC()});
  EXPECT_NE(t.find("Object NOT a primitive!"), std::string::npos) << t;
  LightRecord* l = new LightRecord();
  ObjectNode* light = NewObjectNode(l, KIND_LIGHT);
  Select(light);
  // No Ctrl-C follows, unlike above: GENERAL reports the light and ends without another pick.
  const std::string g = RunDialogSteps({Type("GENERAL")});
  EXPECT_NE(g.find("\nNot available for Lights"), std::string::npos) << g;
}

}  // namespace
