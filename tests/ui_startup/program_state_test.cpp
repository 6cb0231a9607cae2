// The reset of the program's state against the program's own start: the values every global
// has before the first test runs are kept, a session's worth of changes is made, and the reset
// must bring back exactly the values of the start.
#include "app/program_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "commands/constructions.h"
#include "files/exchange_export.h"
#include "files/file_browser.h"
#include "files/pov_export.h"
#include "files/render_command.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "files/work_file.h"
#include "model/face_sink.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/drawing_aids.h"
#include "ui/input.h"
#include "ui/menu_bar.h"
#include "ui/mouse_navigation.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/screen_save.h"
#include "ui/shade.h"
#include "ui/side_menu.h"
#include "ui/startup.h"
#include "ui/sysvars.h"
#include "ui/typed_input.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"
#include "ui/viewport_draw.h"

namespace {

// One global: its name, how it reads as text, and a change away from any start value.
struct Global {
  // Printed beside a failed comparison, so the message says which global was not restored. A
  // member is written with its owner, as in "BasePoint.x".
  const char* name;
  // Holds the address of the global and looks it up anew on each call, so one entry can give the
  // value before a change and the value after the reset.
  std::function<std::string()> read;
  // Writes straight to the global, past any setter, and takes the current value as its base where
  // it adds.
  std::function<void()> change;
};

// The step is added, not assigned, so the result differs from the value just before it: 0 becomes
// 777 and 15 becomes 792. The global must be at most INT_MAX - 777, or the addition overflows. The
// pointer is captured by value and must outlive the entry, which globals do.
Global Int(const char* name, int* at) {
  return {name, [at] { return std::to_string(*at); }, [at] { *at += 777; }};
}
// std::to_string writes a double with six decimals, so 0 reads "0.000000" and after the change
// "7.500000". A difference too small for the sixth decimal goes unnoticed, and a value so large
// that adding 7.5 is rounded away would not change at all.
Global Real(const char* name, double* at) {
  return {name, [at] { return std::to_string(*at); }, [at] { *at += 7.5; }};
}
// Takes the first character of a char array. The change writes seven letters and the terminator,
// so the array must have room for at least 8 bytes. Reading stops at the first terminator: a reset
// that only puts '\0' in front passes for an empty start value, whatever bytes follow.
Global Text(const char* name, char* at) {
  return {name, [at] { return std::string(at); }, [at] { snprintf(at, 8, "changed"); }};
}
// The read returns a copy, so a value kept from the start does not follow later changes of the
// global.
Global String(const char* name, std::string* at) {
  return {name, [at] { return *at; }, [at] { *at = "changed"; }};
}
// T is deduced from the global, so one helper serves pointers to layers, objects, files and flags
// alike.
template <typename T>
Global Pointer(const char* name, T** at) {
  // Static, so its address stays valid after the helper returns; each T has its own byte.
  static char somewhere;
  // The address itself is compared, not what it points to. The changed pointer leads to a single
  // char that is no real T, so the reset has to overwrite it without following or freeing it.
  return {name, [at] { return std::to_string(reinterpret_cast<uintptr_t>(*at)); },
          [at] { *at = reinterpret_cast<T*>(&somewhere); }};
}

// Builds the same entries in the same order on each call, which lets the test match them with
// AtStart by index. A new global needs one line here and is then recorded, changed and compared;
// one that is not listed is not compared. Of a struct only the listed members are covered, for
// example BasePoint.x but not BasePoint.y.
std::vector<Global> Globals() {
  return {
      // model
      Int("FaceOutMode", &FaceOutMode),
      Int("PointsPreTransformed", &PointsPreTransformed),
      Int("ExplodeCreatedCount", &ExplodeCreatedCount),
      Int("SelectedCount", &SelectedCount),
      Int("DefaultNoShadow", &DefaultNoShadow),
      Int("DefaultSmooth", &DefaultSmooth),
      Int("TessRowCount", &TessRowCount),
      Int("ExplodeAsFaces", &ExplodeAsFaces),
      Int("ModelHighlightColor", &ModelHighlightColor),
      Int("ModelCrosshairColor", &ModelCrosshairColor),
      Int("SelectMode", &SelectMode),
      Int("SingleSelectMode", &SingleSelectMode),
      Int("DeselectAfter", &DeselectAfter),
      Int("ExplodeEraseOriginals", &ExplodeEraseOriginals),
      Int("RedrawAllOnAdd", &RedrawAllOnAdd),
      Int("PickCornerY", &PickCornerY),
      Int("EditOp", &EditOp),
      Int("ScaleAxisOff", &ScaleAxisOff),
      Real("GravityValue", &GravityValue),
      Real("GravityPower", &GravityPower),
      Int("ArrayCount", &ArrayCount),
      Int("ArrayType", &ArrayType),
      Real("ArrayAngle", &ArrayAngle),
      Real("RotateAngle", &RotateAngle),
      Real("BasePoint.x", &BasePoint.x),
      Real("MoveVector.z", &MoveVector.z),
      Int("MirrorEraseOriginals", &MirrorEraseOriginals),
      Int("InstanceNesting", &InstanceNesting),
      Int("InstanceDepth", &InstanceDepth),
      Int("UserBreak", &UserBreak),
      Int("LayerDrawColor", &LayerDrawColor),
      Int("CrossMarkerShown", &CrossMarkerShown),
      Pointer("ArrayPath", &ArrayPath),
      Pointer("EditedObject", &EditedObject),
      Pointer("PointSelFlags", &PointSelFlags),
      Pointer("SelectedLayer", &SelectedLayer),
      Pointer("ExportFile", &ExportFile),
      // ui
      Int("PendingCommand", &PendingCommand),
      Int("LastCommand", &LastCommand),
      Int("TransparentRunning", &TransparentRunning),
      Int("AutoRedraw", &AutoRedraw),
      Int("LayerColorChanged", &LayerColorChanged),
      Int("CommandCount", &CommandCount),
      Int("CommandTableUnloaded", &CommandTableUnloaded),
      Text("MainDir", MainDir),
      Text("SupportDir", SupportDir),
      Text("WorkFileName", WorkFileName),
      Text("ImageName", ImageName),
      Int("VideoMode", &VideoMode),
      Int("OptimizePovOut", &OptimizePovOut),
      Int("BeepSounds", &BeepSounds),
      Int("BezierOutput", &BezierOutput),
      Int("CrosshairColor", &CrosshairColor),
      Int("CrosshairSize", &CrosshairSize),
      Int("MouseSpeedY", &MouseSpeedY),
      Int("OrthoMode", &OrthoMode),
      Int("BlipMode", &BlipMode),
      Int("AutoSegments", &AutoSegments),
      Int("SegmentValue", &SegmentValue),
      Int("CoordDisplayMode", &CoordDisplayMode),
      Int("ColourScheme.view_grid", &ColourScheme.view_grid),
      Int("ColourScheme.side_selectfg", &ColourScheme.side_selectfg),
      Int("WorkDirEntered", &WorkDirEntered),
      Int("CmdCursorX", &CmdCursorX),
      Int("CursorMode", &CursorMode),
      Int("PickBoxHalfSize", &PickBoxHalfSize),
      Int("DragPreview", &DragPreview),
      Text("StatusText", StatusText),
      Int("ShownCoordMode", &ShownCoordMode),
      Int("ShownLayerColor", &ShownLayerColor),
      Pointer("ShownLayer", &ShownLayer),
      Int("EraseNoConfirm", &EraseNoConfirm),
      Int("MouseX", &MouseX),
      Int("CursorNotShown", &CursorNotShown),
      Int("SelectingViewport", &SelectingViewport),
      Int("MenuDropDownShown", &MenuDropDownShown),
      Int("NavAlt", &NavAlt),
      Int("DragMode", &DragMode),
      Real("DragDistance", &DragDistance),
      Text("PromptText", PromptText),
      Int("InputFlags", &InputFlags),
      Text("KeywordList", KeywordList),
      Int("NumbersAllowed", &NumbersAllowed),
      Int("RubberBandShape", &RubberBandShape),
      Int("InputResult", &InputResult),
      Text("InputText", InputText),
      Int("InputLength", &InputLength),
      Int("ScreenInfo.maxY", &ScreenInfo.maxY),
      Int("ScreenInfo.sidePanelX", &ScreenInfo.sidePanelX),
      Int("LineHeight", &LineHeight),
      Int("TextBaseline", &TextBaseline),
      Int("InputLineY", &InputLineY),
      Int("ScreenSaveDepth", &ScreenSaveDepth),
      Int("ScreenSaveImageLimit", &ScreenSaveImageLimit),
      Int("ShadeType", &ShadeType),
      Int("Edge_Color", &Edge_Color),
      Int("ShadeProgressCount", &ShadeProgressCount),
      Int("SideMenuPage", &SideMenuPage),
      Int("SideMenuRowCount", &SideMenuRowCount),
      Text("PathBuffer", PathBuffer),
      Int("RestartRequested", &RestartRequested),
      Int("ExitRequested", &ExitRequested),
      Text("FatalMessage", FatalMessage),
      Int("VarType", &VarType),
      Int("VarValue.integer", &VarValue.integer),
      Int("FilterHaveX", &FilterHaveX),
      Int("PointFilter", &PointFilter),
      Int("PendingSnap", &PendingSnap),
      Real("FilterPoint.y", &FilterPoint.y),
      Int("SavedLayout", &SavedLayout),
      Int("LayoutSwapped", &LayoutSwapped),
      Int("LoadingWorkFile", &LoadingWorkFile),
      Real("WorkView.area", &WorkView.area),
      Int("WorkView.showGrid", &WorkView.showGrid),
      Real("ViewportSlots[2].grid[1]", &ViewportSlots[2].grid[1]),
      Real("DefaultView.camPitch", &DefaultView.camPitch),
      Int("CurrentViewport", &CurrentViewport),
      Int("ViewportLayout", &ViewportLayout),
      Real("CameraFrame.offsetUp", &CameraFrame.offsetUp),
      Real("AspectRatio", &AspectRatio),
      Int("PreviewLineTotal", &PreviewLineTotal),
      Int("PollTick", &PollTick),
      Real("GridOffsetY", &GridOffsetY),
      // files
      Pointer("ExportLayer", &ExportLayer),
      Text("BrowserDirectory", BrowserDirectory),
      Int("BrowserFirstUse", &BrowserFirstUse),
      Int("SaveAsMode", &SaveAsMode),
      String("BrowserPath", &BrowserPath),
      String("PovIndentString", &PovIndentString),
      Int("LooseFacesPending", &LooseFacesPending),
      String("RenderOptionPath", &RenderOptionPath),
      Int("RenderSettings.maxTraceLevel", &RenderSettings.maxTraceLevel),
      Int("PovNoOverwritePrompt", &PovNoOverwritePrompt),
      Int("ExportBeforeRender", &ExportBeforeRender),
      Int("WriteRenderBat", &WriteRenderBat),
      Int("BatchReloadsWork", &BatchReloadsWork),
      Text("CurrentTextureName", CurrentTextureName),
      Int("TextureListOpen", &TextureListOpen),
      Pointer("WorkFileHandle", &WorkFileHandle),
      Int("WriteError", &WriteError),
      Int("MergeLayerBase", &MergeLayerBase),
      Int("CurrentLayerNumber", &CurrentLayerNumber),
      Text("WorkFilePath", WorkFilePath),
      Int("WorkFileEnded", &WorkFileEnded),
      Int("WorkLoad.droppedObjects", &WorkLoad.droppedObjects),
      // commands
      Pointer("PickedPoly", &PickedPoly),
  };
}

// The values before the first test of the program ran.
std::vector<std::string> AtStart;

// googletest runs the SetUp of a registered environment before the first test, whatever the order
// of the tests. Reading the values inside the test would be too late, as tests run before it may
// have changed them.
class StartValues : public ::testing::Environment {
 public:
  void SetUp() override {
    // Only the texts are kept; the entries themselves are dropped and built again in the test.
    for (const Global& g : Globals()) AtStart.push_back(g.read());
  }
};
::testing::Environment* const kStartValues = ::testing::AddGlobalTestEnvironment(new StartValues);

// Runs the reset twice: first to get a known state whatever earlier tests left, then as the call
// under test, after layers were added and the listed globals changed.
TEST(ProgramState, ResetBringsBackEveryValueOfTheStart) {
  std::vector<Global> globals = Globals();
  // An assertion that ends the test, because the loop below indexes AtStart with the positions of
  // globals.
  ASSERT_EQ(AtStart.size(), globals.size());
  HeadlessReset();
  ResetProgramState();
  // Layers and zoom stacks the reset must free, then every value changed.
  ASSERT_TRUE(NewLayerAtHead());
  // A second layer makes the list longer than one, so a reset that dealt with a single layer would
  // not be enough.
  ASSERT_TRUE(NewLayerAtHead());
  SetDefaults();
  // Comes after the layers and defaults are made, as those calls need a usable state and could
  // overwrite the changes. From here to the reset the state is not fit for use: CurrentViewport is
  // 777 too high and several pointers lead to a stray byte, so call nothing else in between.
  for (const Global& g : globals) g.change();
  ResetProgramState();
  // EXPECT goes on after a mismatch, so one run names each global that was not restored.
  for (size_t i = 0; i < globals.size(); ++i)
    EXPECT_EQ(globals[i].read(), AtStart[i]) << globals[i].name;
  // The two layer pointers are checked here and kept out of Globals(): changing FirstLayer there
  // would cut the reset off from the layers it has to free.
  EXPECT_EQ(FirstLayer, nullptr);
  EXPECT_EQ(CurrentLayer, nullptr);
  EXPECT_EQ(CmdTranscript(), "");
}

}  // namespace
