// The layers dialog through the command loop (clicks on its elements, rows of its list, the
// option and error boxes), the tree rules of block layers and instances, and the layer
// transform dialogs.
#include "commands/layers_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "dialog_steps.h"
#include "files/texture_dialogs.h"
#include "files/work_file.h"
#include "model/layer.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace {

const char* kFile = "layers.dlg";

// Replaces the scene by layers named and nested as given (in list order); the first becomes
// current.
void MakeLayers(std::vector<std::pair<const char*, int>> layers) {
  FreeAllLayers();
  for (auto& [name, depth] : layers) {
    Layer* l = NewLayerAtTail();
    CopyText(l->name, name);
    l->depth = depth;
  }
  CurrentLayer = FirstLayer;
}

Layer* L(const char* name) {
  for (Layer* l = FirstLayer; l; l = l->next)
    if (SameString(l->name, name)) return l;
  return nullptr;
}

// The list as "name:depth" in order, links as "name>target".
std::string Tree() {
  std::string s;
  for (Layer* l = FirstLayer; l; l = l->next) {
    if (!s.empty()) s += ' ';
    s += std::string(l->name) + ":" + std::to_string(l->depth);
    if (l->instanceOf) s += std::string(">") + l->instanceOf->name;
  }
  return s;
}

// Compares whole texts, so a part of a longer logged line does not count.
bool Shown(const std::string& text) {
  for (const HeadlessText& e : HeadlessTextLog())
    if (e.text == text) return true;
  return false;
}

// Option box buttons and the OK of an error box (all in cells of their boxes).
Step Option(int choice) {
  const int row = choice == kLayerOptionInstance      ? 3
                  : choice == kLayerOptionDelInstance ? 5
                  : choice == kLayerOptionNest        ? 7
                  : choice == kLayerOptionSlide       ? 10
                                                      : 12;
  return ClickBox(64, 14, 5, row);
}
Step ErrorOk(int height) {
  // The box for an instance loop has eight rows and is 39 cells wide, the others opened here have
  // seven rows and 38; OK lies on the last row.
  return ClickBox(height == 8 ? 39 : 38, height, 15, height - 1);
}

// Starts each test with three top-level layers and A current, so list row 1 is A, row 2 is B and
// row 3 is C; row 0 is the header.
class LayersDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    StartSession();
    UseTempWorkDir();
    MakeLayers({{"A", 0}, {"B", 0}, {"C", 0}});
  }
  void TearDown() override { HeadlessSetIdleHook(nullptr); }
};

// The edits land on the new layer, not on A, since New makes it current at once. The texture is
// chosen in a second dialog, whose OK returns to this one.
TEST_F(LayersDialog, FieldsOfTheCurrentLayerTakeWhatIsTyped) {
  const std::string t = RunDialogSteps({
      Type("LAYERS"),
      Click(kFile, kLayersNew),  // "Untitled" becomes first and current
      Click(kFile, kLayersName),
      Type("ABCDEFGHIJKLMNOPQRST"),
      Click(kFile, kLayersColour),
      Type("300"),
      Click(kFile, kLayersVisible),
      Click(kFile, kLayersCsg),
      Click(kFile, kLayersCsg),
      Click(kFile, kLayersCsg),
      Click(kFile, kLayersTexture),
      Click("texture.dlg", kChooserName),
      Type("red_marble"),
      Click("texture.dlg", kChooserOk),
      Click(kFile, kLayersClose),
  });
  EXPECT_EQ(t.find("Can't find"), std::string::npos) << t;
  ASSERT_EQ(LayerCount(), 4);
  Layer* n = FirstLayer;
  EXPECT_EQ(CurrentLayer, n);
  EXPECT_STREQ(n->name, "ABCDEFGHIJKL");
  EXPECT_EQ(n->colour, ScreenInfo.colours - 1) << "an index inside the palette";
  EXPECT_EQ(n->visible, 0);
  EXPECT_EQ(n->csg, CSG_DIFFERENCE);
  EXPECT_STREQ(n->texture, "Red_Marble") << "written as the list writes it";
  EXPECT_TRUE(Shown("DIFFERENCE"));
  EXPECT_TRUE(Shown("*")) << "a hidden layer is marked in the list";
}

TEST_F(LayersDialog, RefusedValuesLeaveTheFieldsAsTheyWere) {
  // A non-zero start, so that the 0 expected at the end shows that -5 was taken and brought up to
  // the lowest index.
  L("A")->colour = 9;
  const std::string t = RunDialogSteps({
      Type("LAYERS"),
      Click(kFile, kLayersColour),
      Type("nan"),
      Click(kFile, kLayersName),
      Type("b"),  // another layer's name, in other case
      Click(kFile, kLayersName),
      Type(""),
      Click(kFile, kLayersTexture),  // the chooser, broken off: the texture stays
      Click("texture.dlg", kChooserName),
      Type("Unknown"),
      CtrlC(),
      Click(kFile, kLayersColour),
      Type("-5"),
      Click(kFile, kLayersClose),
  });
  Layer* a = L("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->colour, 0);
  EXPECT_STREQ(a->texture, "");
  EXPECT_NE(t.find("Layer <b> already exists"), std::string::npos) << t;
  EXPECT_EQ(Tree(), "A:0 B:0 C:0");
}

TEST_F(LayersDialog, CancelPutsTheLayersBackAsTheDialogFoundThem) {
  Layer* a = L("A");
  Layer* c = L("C");
  L("B")->colour = 9;
  // A link to the layer that the steps delete: the deletion drops it, so Cancel has to restore the
  // link as well as B itself.
  c->instanceOf = L("B");
  // New puts a layer on row 1, so A (now Renamed) moves to row 2 and B to row 3. Once B is deleted
  // C takes row 3, and the right click on row 2 nests it under Renamed.
  RunDialogSteps({
      Type("LAYERS"), Click(kFile, kLayersName), Type("Renamed"), Click(kFile, kLayersVisible),
      Click(kFile, kLayersCsg), Click(kFile, kLayersNew),
      ClickRow(kFile, kLayersList, 3, kButtonLeft),  // B
      Click(kFile, kLayersDelete),                   // C becomes current
      Click(kFile, kLayersTransform), Click("trans.dlg", 2), Type("4"), Click("trans.dlg", 1),
      ClickRow(kFile, kLayersList, 2, kButtonRight),  // C nested under Renamed
      Option(kLayerOptionNest), Click(kFile, -1),     // Cancel
  });
  EXPECT_EQ(Tree(), "A:0 B:0 C:0>B");
  // A and C must be the same objects as before, not copies. B was deleted in between and is looked
  // up by name instead.
  EXPECT_EQ(L("A"), a);
  EXPECT_EQ(L("C"), c);
  EXPECT_EQ(CurrentLayer, a);
  EXPECT_EQ(a->visible, 1);
  EXPECT_EQ(a->csg, CSG_UNION);
  EXPECT_EQ(L("B")->colour, 9) << "the deleted layer comes back whole";
  EXPECT_DOUBLE_EQ(c->translate.x, 0);
  for (Layer* l = FirstLayer; l && l->next; l = l->next) EXPECT_EQ(l->next->prev, l);
  EXPECT_EQ(LayerColorChanged, 0) << "the viewports show the layers as they are";

  // Ctrl-C cancels as well, but closing the window keeps the changes for the exit's save.
  RunDialogSteps({Type("LAYERS"), Click(kFile, kLayersName), Type("Renamed"), CtrlC(),
                  Type("LAYERS"), Click(kFile, kLayersName), Type("Closed"),
                  [] { HeadlessQueueCloseRequest(); }, Type("N")});
  EXPECT_EQ(Tree(), "Closed:0 B:0 C:0>B");
}

TEST_F(LayersDialog, ClicksOnTheListChooseTheLayerAndScroll) {
  RunDialogSteps({
      Type("LAYERS"),
      ClickRow(kFile, kLayersList, 0, kButtonLeft),  // the header row
      ClickRow(kFile, kLayersList, 9, kButtonLeft),  // past the last layer
      ClickRow(kFile, kLayersList, 3, kButtonLeft),
      Click(kFile, kLayersScrollUp),  // stops at 0
      Click(kFile, kLayersScrollDown),
      ClickRow(kFile, kLayersList, 1, kButtonLeft),  // B, after scrolling one row
      Click(kFile, kLayersClose),
  });
  // Unscrolled, row 3 chose C. Scrolling up stays at 0, and one step down puts B on row 1, where
  // the last click finds it. Had the scroll gone to -1, the step down would have put A there.
  EXPECT_EQ(CurrentLayer, L("B"));

  MakeLayers({{"A", 0}, {"B", 0}});
  const Step down = Click(kFile, kLayersScrollDown);
  // With two layers, two scrolls pass the end. The log is cleared just before the second, so rows
  // drawn earlier cannot upset the check below.
  RunDialogSteps({Type("LAYERS"), down,
                  [down] {
                    HeadlessClearTextLog();
                    down();
                  },
                  Click(kFile, kLayersClose)});
  // Scrolled past both layers, the list shows no layer.
  for (const HeadlessText& e : HeadlessTextLog()) {
    EXPECT_NE(e.text, "[ ]");
    EXPECT_NE(e.text, ">");
  }
}

TEST_F(LayersDialog, ListRowsShowCurrentMarkKindNameAndInstance) {
  L("B")->instanceOf = L("A");
  L("B")->depth = 1;
  Dialog d;
  ASSERT_TRUE(LoadSupportDialog(&d, kFile));
  HeadlessClearTextLog();
  DrawLayerList(0, 0, &d);
  const int gx = d.graphs[0].x1, gy = d.graphs[0].y1, cw = ScreenInfo.charWidth;
  // Compares x to the pixel but y only by line, as the integer division drops an offset within the
  // cell. Text, place and colour must match in one and the same log entry.
  auto at = [&](const char* text, int col, int row, int colour) {
    for (const HeadlessText& e : HeadlessTextLog())
      if (e.text == text && e.x == (gx + col) * cw && e.y / LineHeight == gy + row &&
          e.colour == colour)
        return true;
    return false;
  };
  const int cur = ColourScheme.general_color, other = ColourScheme.view_text;
  EXPECT_TRUE(at(">", 0, 1, cur));
  EXPECT_TRUE(at("[ ]", 2, 1, cur));
  EXPECT_TRUE(at("U", 3, 1, L("A")->colour));
  EXPECT_TRUE(at(" - ", 5, 1, cur));
  EXPECT_TRUE(at("A", 8, 1, L("A")->colour));
  // B, nested one level and an instance of A: the bracket four columns on, then "+ {A}".
  EXPECT_TRUE(at("[ ]", 6, 2, other));
  // Columns of the first row plus four: the bracket at 2 + 4 = 6, the name at 8 + 4 = 12. The name
  // has one letter, so the plus part starts at 13 and the brace, three cells on, at 16.
  EXPECT_TRUE(at("B", 12, 2, L("B")->colour));
  EXPECT_TRUE(at(" + ", 13, 2, other));
  EXPECT_TRUE(at("{", 16, 2, other));
  EXPECT_TRUE(at("A", 17, 2, L("A")->colour));
  EXPECT_TRUE(at("}", 18, 2, other));
  CloseDialog(&d);
}

TEST_F(LayersDialog, OptionBoxMakesInstancesAndRefusesTheLoopBack) {
  const int beeps = HeadlessBeeps();
  RunDialogSteps({
      Type("LAYERS"),
      ClickRow(kFile, kLayersList, -1, kButtonRight),  // A is current: nothing
      ClickRow(kFile, kLayersList, 2, kButtonRight),
      Option(kLayerOptionInstance),                  // B > A
      ClickRow(kFile, kLayersList, 2, kButtonLeft),  // B current
      ClickRow(kFile, kLayersList, 1, kButtonRight),
      Option(kLayerOptionInstance),  // A > B?
      ErrorOk(8),
      Click(kFile, kLayersClose),
  });
  // B links to A from the first option. Making A an instance of B would close the ring A > B > A,
  // so the second one is refused and A gets no link.
  EXPECT_EQ(Tree(), "A:0 B:0>A C:0");
  EXPECT_TRUE(Shown("Error Message!"));
  EXPECT_TRUE(Shown("lead to an endless recusive loop."));
  EXPECT_TRUE(Shown("    OK    "));
  EXPECT_EQ(HeadlessBeeps(), beeps + 1);

  // Del Instance, and Cancel, which changes nothing.
  RunDialogSteps({
      Type("LAYERS"),
      ClickRow(kFile, kLayersList, 1, kButtonLeft),
      ClickRow(kFile, kLayersList, 3, kButtonRight),
      Option(kLayerOptionCancel),
      ClickRow(kFile, kLayersList, 2, kButtonRight),
      Option(kLayerOptionDelInstance),
      Click(kFile, kLayersClose),
  });
  EXPECT_EQ(Tree(), "A:0 B:0 C:0");
}

TEST_F(LayersDialog, DeletingAnInstancedLayerTakesItsLinksAlong) {
  L("B")->instanceOf = L("A");
  RunDialogSteps({Type("LAYERS"), Click(kFile, kLayersDelete), Click(kFile, kLayersClose)});
  // Deleting the block A does not delete B, which only loses its link and stays as a plain layer.
  EXPECT_EQ(Tree(), "B:0 C:0");
  // A layer with objects, or the last one, is kept (a beep says so).
  MakeLayers({{"Only", 0}});
  const int beeps = HeadlessBeeps();
  RunDialogSteps({Type("LAYERS"), Click(kFile, kLayersDelete), Click(kFile, kLayersClose)});
  EXPECT_EQ(Tree(), "Only:0");
  EXPECT_EQ(HeadlessBeeps(), beeps + 1);
}

// The tree rules, one operation each on a small list (current layer first in each case).
TEST(LayerOptionRules, BlocksInstancesNestingAndSliding) {
  // One operation on a prepared list. The instance option links the clicked layer to the current
  // one: A current and B clicked gives B:0>A. The other two moves act on the current layer: nest
  // puts it after the clicked layer and one level deeper, slide puts it before the clicked layer
  // at the same depth.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> layers;
    // Pairs of instance and block, set before the operation. A loop may run through sub-layers:
    // with B > D and E > A, where E is nested in D, putting B under A would lead from A through B,
    // D and E back to A.
    std::vector<std::pair<const char*, const char*>> links;
    const char* current;
    const char* clicked;
    int choice;
    // Checked apart, as neither follows from the other: the self-instance rule comes with 1 and
    // the link left out or dropped, the other broken rules with 0, and choosing the current layer
    // itself gives 0 with kLayerRuleOk.
    int changed, rule;
    // The expected list as Tree writes it. Nesting takes a layer without its sub-layers: when A
    // leaves A:0 A1:1 A2:2 B:0, A1 and A2 come up to 0 and 1, and A follows B at depth 1.
    const char* tree;
  } cases[] = {
      {"instance of a top-level layer",
       {{"A", 0}, {"B", 0}},
       {},
       "A",
       "B",
       kLayerOptionInstance,
       1,
       kLayerRuleOk,
       "A:0 B:0>A"},
      {"a block must not be nested",
       {{"A", 0}, {"S", 1}, {"B", 0}},
       {},
       "S",
       "B",
       kLayerOptionInstance,
       0,
       kLayerRuleNested,
       "A:0 S:1 B:0"},
      {"two blocks calling each other",
       {{"A", 0}, {"B", 0}},
       {{"B", "A"}},
       "B",
       "A",
       kLayerOptionInstance,
       0,
       kLayerRuleCycle,
       "A:0 B:0>A"},
      {"a chain of three back to its start",
       {{"A", 0}, {"B", 0}, {"C", 0}},
       {{"B", "A"}, {"C", "B"}},
       "C",
       "A",
       kLayerOptionInstance,
       0,
       kLayerRuleCycle,
       "A:0 B:0>A C:0>B"},
      {"a chain through a nested layer",
       {{"A", 0}, {"B", 0}, {"B1", 1}, {"C", 0}},
       {{"B1", "A"}, {"C", "B"}},
       "C",
       "A",
       kLayerOptionInstance,
       0,
       kLayerRuleCycle,
       "A:0 B:0 B1:1>A C:0>B"},
      {"a chain that does not come back",
       {{"A", 0}, {"B", 0}, {"C", 0}},
       {{"B", "C"}},
       "B",
       "A",
       kLayerOptionInstance,
       1,
       kLayerRuleOk,
       "A:0>B B:0>C C:0"},
      {"a sub-layer instancing its own tree",
       {{"A", 0}, {"A1", 1}},
       {},
       "A",
       "A1",
       kLayerOptionInstance,
       1,
       kLayerRuleSelfInstance,
       "A:0 A1:1"},
      {"nesting moves the layer alone",
       {{"A", 0}, {"A1", 1}, {"A2", 2}, {"B", 0}},
       {},
       "A",
       "B",
       kLayerOptionNest,
       1,
       kLayerRuleOk,
       "A1:0 A2:1 B:0 A:1"},
      {"sliding above the first layer",
       {{"A", 0}, {"B", 0}, {"B1", 1}},
       {},
       "B1",
       "A",
       kLayerOptionSlide,
       1,
       kLayerRuleOk,
       "B1:0 A:0 B:0"},
      {"a block nested under a top-level layer",
       {{"A", 0}, {"B", 0}},
       {{"B", "A"}},
       "A",
       "B",
       kLayerOptionNest,
       0,
       kLayerRuleNested,
       "A:0 B:0>A"},
      {"a block slid next to a nested layer",
       {{"A", 0}, {"B", 0}, {"B1", 1}},
       {{"B", "A"}},
       "A",
       "B1",
       kLayerOptionSlide,
       0,
       kLayerRuleNested,
       "A:0 B:0>A B1:1"},
      {"a block slid among the top-level layers",
       {{"A", 0}, {"B", 0}},
       {{"B", "A"}},
       "A",
       "B",
       kLayerOptionSlide,
       1,
       kLayerRuleOk,
       "A:0 B:0>A"},
      {"nesting an instance under its own block",
       {{"A", 0}, {"B", 0}},
       {{"B", "A"}},
       "B",
       "A",
       kLayerOptionNest,
       1,
       kLayerRuleSelfInstance,
       "A:0 B:1"},
      {"nesting that closes a loop through another block",
       {{"A", 0}, {"B", 0}, {"D", 0}, {"E", 1}},
       {{"B", "D"}, {"E", "A"}},
       "B",
       "A",
       kLayerOptionNest,
       0,
       kLayerRuleCycle,
       "A:0 B:0>D D:0 E:1>A"},
      {"del instance",
       {{"A", 0}, {"B", 0}},
       {{"B", "A"}},
       "A",
       "B",
       kLayerOptionDelInstance,
       1,
       kLayerRuleOk,
       "A:0 B:0"},
      {"the current layer itself",
       {{"A", 0}, {"B", 0}},
       {},
       "A",
       "A",
       kLayerOptionNest,
       0,
       kLayerRuleOk,
       "A:0 B:0"},
  };
  for (const Case& c : cases) {
    MakeLayers(c.layers);
    // Links wait until the whole list exists, because a target may stand later in it, as in B > C.
    for (auto& [from, to] : c.links) L(from)->instanceOf = L(to);
    CurrentLayer = L(c.current);
    int rule = -1;
    EXPECT_EQ(ApplyLayerOption(L(c.clicked), c.choice, &rule), c.changed) << c.what;
    EXPECT_EQ(rule, c.rule) << c.what;
    EXPECT_EQ(Tree(), c.tree) << c.what;
    // This holds after refused operations too: a link that would close a loop must not be left
    // behind.
    EXPECT_EQ(LayerLinksCycle(), 0) << c.what;
    // The list stays a sound double chain.
    for (Layer* l = FirstLayer; l && l->next; l = l->next) EXPECT_EQ(l->next->prev, l) << c.what;
    ASSERT_NE(FirstLayer, nullptr);
    EXPECT_EQ(FirstLayer->prev, nullptr) << c.what;
  }
  FreeAllLayers();
}

// Generated lists for the depth rules: X and Y at the top, then either a nesting N0:0 ...
// Nd:d or a chain of top-level layers B0 > B1 > ... > Bm.
void Nesting(int deepest) {
  static std::vector<std::string> names;
  names.clear();
  // The names are all made before the first c_str() is taken, as a growing vector may move its
  // strings and leave the pointers dangling.
  for (int i = 0; i <= deepest; ++i) names.push_back("N" + std::to_string(i));
  std::vector<std::pair<const char*, int>> layers{{"X", 0}, {"Y", 0}};
  // The depth equals the number in the name. Nesting(49) builds N0 to N49, which with X and Y
  // makes 52 layers.
  for (int i = 0; i <= deepest; ++i) layers.push_back({names[i].c_str(), i});
  MakeLayers(layers);
}
void Chain(int links) {
  static std::vector<std::string> names;
  names.clear();
  for (int i = 0; i <= links; ++i) names.push_back("B" + std::to_string(i));
  std::vector<std::pair<const char*, int>> layers{{"X", 0}, {"Y", 0}};
  for (const std::string& n : names) layers.push_back({n.c_str(), 0});
  MakeLayers(layers);
  // The last layer has no link: Chain(3) gives B0 > B1 > B2 > B3, four layers and three links.
  for (int i = 0; i < links; ++i) L(names[i].c_str())->instanceOf = L(names[i + 1].c_str());
}
// Appends to a list already built. At depth 1 the layer belongs to the top-level one added just
// before it; linkedTo must be in the list already, or no link is made.
void AddLayer(const char* name, int depth, const char* linkedTo) {
  Layer* l = NewLayerAtTail();
  CopyText(l->name, name);
  l->depth = depth;
  if (linkedTo) l->instanceOf = L(linkedTo);
}

// Nesting and instance chains go as deep as the work file keeps them, and no deeper: what
// the dialog allows comes back unchanged from a saved file.
TEST_F(LayersDialog, NestingAndInstanceChainsStopWhereTheWorkFileDoes) {
  // Here d is the deepest level kept and m one less than the links a chain may have. X > B0 > ...
  // > Bm has m + 1 = kInstanceLevelLimit links and is still allowed.
  const int d = kMaxLayerDepth, m = kInstanceLevelLimit - 1;
  struct Case {
    const char* what;
    std::function<void()> build;
    const char* current;
    // N48 and N49 are written out for a kMaxLayerDepth of 49: under N48, X lands at depth 49 and
    // passes; under N49 it would land at 50. Another limit needs other names here.
    const char* clicked;
    int choice;
    int rule;
  } cases[] = {
      {"nested as deep as kept", [d] { Nesting(d - 1); }, "X", "N48", kLayerOptionNest,
       kLayerRuleOk},
      {"nested one level deeper", [d] { Nesting(d); }, "X", "N49", kLayerOptionNest,
       kLayerRuleTooDeep},
      {"the longest chain", [m] { Chain(m); }, "B0", "X", kLayerOptionInstance, kLayerRuleOk},
      {"one link more",
       [m] {
         Chain(m);
         // X > B0 already brings the chain to the limit, so Y > X would be one link too many.
         L("X")->instanceOf = L("B0");
       },
       "X", "Y", kLayerOptionInstance, kLayerRuleLongChain},
      {"one link more through a sub-layer",
       [m] {
         Chain(m);
         AddLayer("T", 0, nullptr);
         // A link in a sub-layer counts for the layer above it: X > T, T1 > B0 and the m links of
         // the chain make m + 2, one over the limit.
         AddLayer("T1", 1, "B0");
       },
       "T", "X", kLayerOptionInstance, kLayerRuleLongChain},
      {"a nest that lengthens a chain",
       [m] {
         Chain(m);
         AddLayer("C", 0, "B0");
         AddLayer("T", 0, nullptr);
         // X > T and C > B0 > ... > Bm are separate and within the limit. Nesting C under T joins
         // them into m + 2 links, so a move that makes no link itself is refused as well.
         L("X")->instanceOf = L("T");
       },
       "C", "T", kLayerOptionNest, kLayerRuleLongChain},
  };
  const std::string file = UseTempWorkDir() + "/deep.qvb";
  for (const Case& c : cases) {
    c.build();
    CurrentLayer = L(c.current);
    const std::string before = Tree();
    int rule = -1;
    const int changed = ApplyLayerOption(L(c.clicked), c.choice, &rule);
    EXPECT_EQ(rule, c.rule) << c.what;
    EXPECT_EQ(changed, rule == kLayerRuleOk) << c.what;
    if (rule != kLayerRuleOk) {
      // A refusal must leave the list untouched, so there is nothing new to send through the file.
      EXPECT_EQ(Tree(), before) << c.what;
      continue;
    }
    const std::string after = Tree();
    ASSERT_EQ(SaveWorkFile(file.c_str()), 1) << c.what;
    ASSERT_EQ(LoadWorkFile(file.c_str()), 1) << c.what;
    // A level cut or a link dropped in saving or loading would show here as a different tree.
    EXPECT_EQ(Tree(), after) << c.what;
  }
}

TEST_F(LayersDialog, NestingTooDeepIsRefusedWithAnErrorBox) {
  Nesting(kMaxLayerDepth);
  const int beeps = HeadlessBeeps();
  std::vector<Step> steps{Type("LAYERS")};
  // N49 is the last of 52 rows: scrolled so that it is the second row shown.
  for (int i = 0; i < 50; ++i) steps.push_back(Click(kFile, kLayersScrollDown));
  // After 50 scrolls row 1 shows N48 and row 2 N49. X is still current, and nesting it there would
  // need depth 50. The scroll count and the number in the error text both depend on the limit.
  steps.insert(steps.end(), {ClickRow(kFile, kLayersList, 2, kButtonRight),
                             Option(kLayerOptionNest), ErrorOk(7), Click(kFile, kLayersClose)});
  const std::string before = Tree();
  RunDialogSteps(steps);
  EXPECT_EQ(Tree(), before);
  EXPECT_TRUE(Shown("Error Message!"));
  EXPECT_TRUE(Shown("A Layer may NOT be Nested"));
  EXPECT_TRUE(Shown("more than 49 levels deep."));
  EXPECT_EQ(HeadlessBeeps(), beeps + 1);
}

TEST_F(LayersDialog, ErrorBoxesShowTheirLines) {
  MakeLayers({{"A", 0}, {"A1", 1}, {"B", 0}});
  CurrentLayer = L("A1");
  // Two refusals in one session. A1 is nested, so B may not become an instance of it. Then A is
  // current, and its sub-layer A1 may not link to A, which would then contain itself.
  RunDialogSteps({
      Type("LAYERS"),
      ClickRow(kFile, kLayersList, 3, kButtonRight),
      Option(kLayerOptionInstance),
      ErrorOk(7),
      ClickRow(kFile, kLayersList, 1, kButtonLeft),  // A current
      ClickRow(kFile, kLayersList, 2, kButtonRight),
      Option(kLayerOptionInstance),
      ErrorOk(7),
      Click(kFile, kLayersClose),
  });
  EXPECT_TRUE(Shown("The BLOCK Layer must NOT"));
  EXPECT_TRUE(Shown("be Nested from another Layer."));
  EXPECT_TRUE(Shown("The Current_Layer may NOT"));
  EXPECT_TRUE(Shown("contain an instance of it-self."));
  EXPECT_EQ(Tree(), "A:0 A1:1 B:0");
}

TEST_F(LayersDialog, TransformDialogsStoreOnlyOnOk) {
  // In this dialog ids 2 to 4 are x, y and z of the translation, 5 to 7 of the scale, 8 to 10 of
  // the rotation, and 1 is OK. The texture transform uses the same file and ids for its own
  // fields.
  const char* t = "trans.dlg";
  RunDialogSteps({
      Type("LAYERS"), Click(kFile, kLayersTransform),
      Click(t, 2),    Type("4"),
      Click(t, 8),    Type("370"),
      Click(t, 6),    Type("inf"),
      Click(t, 10),   Type("-90"),
      Click(t, 1),    Click(kFile, kLayersTextureTransform),
      Click(t, 5),    Type("3"),
      Click(t, 4),    Type("7"),
      CtrlC(),        Click(kFile, kLayersTextureTransform),
      Click(t, 7),    Type("0.5"),
      Click(t, 1),    Click(kFile, kLayersClose),
  });
  Layer* a = L("A");
  EXPECT_DOUBLE_EQ(a->translate.x, 4);
  // Rotations are brought into one turn: 370 - 360 = 10 here, and -90 + 360 = 270 for z.
  EXPECT_DOUBLE_EQ(a->rotate.x, 10);
  EXPECT_DOUBLE_EQ(a->rotate.z, 270);
  EXPECT_DOUBLE_EQ(a->scale.y, 1) << "inf is refused";
  EXPECT_DOUBLE_EQ(a->textureScale.x, 1) << "Ctrl-C kept nothing";
  EXPECT_DOUBLE_EQ(a->textureTranslate.z, 0);
  // This comes from the second opening of the texture transform, which ended with OK; the first
  // ended with Ctrl-C.
  EXPECT_DOUBLE_EQ(a->textureScale.z, 0.5);
}

TEST(LayerTransformFields, ShowSinglePrecisionAndNormaliseRotations) {
  // Values are shown as floats with six significant digits: 1.0000001 becomes 1, and 16777217,
  // which a float cannot hold exactly, becomes 1.67772e+07.
  EXPECT_STREQ(FormatLayerFloat(0.1), "0.1");
  EXPECT_STREQ(FormatLayerFloat(1.0000001), "1");
  EXPECT_STREQ(FormatLayerFloat(16777217.0), "1.67772e+07");
  double v = 0;
  // Field 9 is a rotation, so -450 + 2 * 360 = 270; field 3 is a translation and keeps -450 as
  // typed.
  EXPECT_EQ(TransformFieldValue(9, "-450", &v), 1);
  EXPECT_DOUBLE_EQ(v, 270);
  EXPECT_EQ(TransformFieldValue(3, "-450", &v), 1);
  EXPECT_DOUBLE_EQ(v, -450);
  EXPECT_EQ(TransformFieldValue(5, "nan", &v), 0);
  Vector3 t, s, r;
  // The slots run through translation, scale and rotation, three each from id 2, so 7 is the last
  // of the scale and 11 lies past the end.
  EXPECT_EQ(TransformFieldSlot(7, &t, &s, &r), &s.z);
  EXPECT_EQ(TransformFieldSlot(11, &t, &s, &r), nullptr);
}

}  // namespace
