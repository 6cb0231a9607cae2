// The program's install step: after it, every object kind and every hook is wired, so nothing
// depends on which module happened to run first.
#include "app/install.h"

#include <gtest/gtest.h>

#include <cstring>

#include "commands/constructions.h"
#include "files/pov_export.h"
#include "files/pov_polyline.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/transform.h"
#include "model/vector3.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/startup.h"

namespace {

// Everything the install step fills, emptied first: what is set afterwards was set by it.
void ClearWiring() {
  for (ObjectKindOps& k : KindOps) k = ObjectKindOps();
  for (auto& w : PovObjectWriters) w = nullptr;
  Hooks = ModelHooks();
  PovWritePipe = PovWriteWall = PovWriteBicubicMesh = nullptr;
  ViewAxisRowsHook = nullptr;
  RenderDefaultsHook = nullptr;
  LoadWorkFileHook = nullptr;
  memset(CommandHandlers, 0, sizeof CommandHandlers);
}

TEST(InstallProgram, EveryKindHasItsDrawingEditOpEditorAndSceneWriter) {
  ClearWiring();
  InstallProgram();
  for (int k = 1; k <= kObjectKindCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NE(KindOps[k].output, nullptr);
    EXPECT_NE(KindOps[k].editOp, nullptr);
    EXPECT_NE(KindOps[k].edit, nullptr);
    // Primitives are the one kind the scene export writes itself.
    if (k == KIND_PRIMITIVE)
      EXPECT_EQ(PovObjectWriters[k], nullptr);
    else
      EXPECT_NE(PovObjectWriters[k], nullptr);
  }
}

TEST(InstallProgram, EveryHookOfTheModelAndTheStartUpIsFilled) {
  ClearWiring();
  InstallProgram();
  const void* hooks[] = {
      reinterpret_cast<const void*>(Hooks.moveTo3D),
      reinterpret_cast<const void*>(Hooks.lineTo3D),
      reinterpret_cast<const void*>(Hooks.getDrawMode),
      reinterpret_cast<const void*>(Hooks.setDrawMode),
      reinterpret_cast<const void*>(Hooks.setPickBox),
      reinterpret_cast<const void*>(Hooks.worldToScreen),
      reinterpret_cast<const void*>(Hooks.setSnapSuspended),
      reinterpret_cast<const void*>(Hooks.redrawAll),
      reinterpret_cast<const void*>(Hooks.getColor),
      reinterpret_cast<const void*>(Hooks.setColor),
      reinterpret_cast<const void*>(Hooks.setWriteMode),
      reinterpret_cast<const void*>(Hooks.moveTo2D),
      reinterpret_cast<const void*>(Hooks.lineTo2D),
      reinterpret_cast<const void*>(Hooks.print),
      reinterpret_cast<const void*>(Hooks.spoolPovTriangle),
      reinterpret_cast<const void*>(Hooks.dxfFace),
      reinterpret_cast<const void*>(Hooks.rawTriangle),
      reinterpret_cast<const void*>(Hooks.currentTextureName),
      reinterpret_cast<const void*>(Hooks.shadeTriangle),
      reinterpret_cast<const void*>(Hooks.shadeQuad),
      reinterpret_cast<const void*>(Hooks.newTriangleObject),
      reinterpret_cast<const void*>(Hooks.newFaceObject),
      reinterpret_cast<const void*>(Hooks.polylineLength),
      reinterpret_cast<const void*>(Hooks.polylinePointAtLength),
      reinterpret_cast<const void*>(Hooks.exitPending),
      reinterpret_cast<const void*>(Hooks.takeBreakKey),
      reinterpret_cast<const void*>(ChildReapedHook),
      reinterpret_cast<const void*>(ExitNoticeHook),
      reinterpret_cast<const void*>(PovWritePipe),
      reinterpret_cast<const void*>(PovWriteWall),
      reinterpret_cast<const void*>(PovWriteBicubicMesh),
      reinterpret_cast<const void*>(ViewAxisRowsHook),
      reinterpret_cast<const void*>(RenderDefaultsHook),
      reinterpret_cast<const void*>(LoadWorkFileHook),
  };
  for (size_t i = 0; i < sizeof hooks / sizeof hooks[0]; ++i) EXPECT_NE(hooks[i], nullptr) << i;
  // The handler table comes with it: the exports and EXIT, for one.
  EXPECT_NE(CommandHandlers[101], nullptr);
  EXPECT_NE(CommandHandlers[121], nullptr);
  EXPECT_NE(CommandHandlers[122], nullptr);
}

// The pointers that modules keep to an object are forgotten when its record is freed: the
// object-freed hooks are part of the wiring.
TEST(InstallProgram, FreeingARecordForgetsTheEditedObjectThePickedPolylineAndThePath) {
  InstallProgram();
  FreeAllLayers();
  NewLayerAtHead();
  PolyObject* p = new PolyObject;
  ObjectNode* n = NewObjectNode(p, KIND_POLYLINE);
  ASSERT_NE(n, nullptr);
  EditedObject = n;
  PickedPoly = p;
  ArrayPath = p;
  FreeNodeRecord(n);
  EXPECT_EQ(EditedObject, nullptr);
  EXPECT_EQ(PickedPoly, nullptr);
  EXPECT_EQ(ArrayPath, nullptr);
  FreeAllLayers();
}

}  // namespace
