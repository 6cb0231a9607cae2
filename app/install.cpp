// The install step. Read per object kind: its drawing (which, by FaceOutMode, is also its
// pick test, its shading and its DXF, RAW and explode output), its edit op, its editor and
// its scene writer. Then the hooks that are not per kind: the working viewport and the screen,
// the console, the texture, the face constructors, the shader, the file writers of each
// format, the scene file's native shapes, the object-freed hooks and the start-up's loaders.
#include "app/install.h"

#include "commands/constructions.h"
#include "commands/edit_commands.h"
#include "commands/edit_loops.h"
#include "commands/face_commands.h"
#include "commands/light_commands.h"
#include "commands/object_editors.h"
#include "files/dxf_export.h"
#include "files/pov_bicubic.h"
#include "files/pov_export.h"
#include "files/pov_pipe_wall.h"
#include "files/pov_polyline.h"
#include "files/raw_export.h"
#include "files/render_command.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "model/primitive.h"
#include "model/transform.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/shade.h"
#include "ui/startup.h"
#include "ui/viewport.h"

static_assert(int{MODEL_WRITE_COPY} == int{kWriteCopy} && int{MODEL_WRITE_XOR} == int{kWriteXor},
              "the model's write modes are the platform's");

namespace {

// The editors of EDIT by node.
int EditTriangleObject(ObjectNode* n) {
  return Com_EditTriangle(static_cast<TriangleRecord*>(n->data));
}
int EditFaceObject(ObjectNode* n) {
  return EditFace(static_cast<FaceRecord*>(n->data));
}
int EditLightObject(ObjectNode* n) {
  return EditLight(static_cast<LightRecord*>(n->data));
}

struct KindWiring {
  ObjectKind kind;
  ObjectKindOps ops;                         // drawing, edit op, editor
  void (*sceneWriter)(ObjectNode*, Layer*);  // null: the scene export writes the kind itself
};

const KindWiring kKinds[] = {
    {KIND_POLYLINE, {OutputPolyNode, EditPolyNode, EditPolyObject}, WritePolyObjectIndented},
    {KIND_TRIANGLE,
     {OutputTriangleNode, EditTriangleNode, EditTriangleObject},
     WriteLooseTrianglesOnce},
    {KIND_FACE, {OutputFaceNode, EditFaceNode, EditFaceObject}, WriteLooseFacesOnce},
    // Primitives go into the scene file as the ray tracer's own shapes (PovWritePrimitive).
    {KIND_PRIMITIVE, {OutputPrimitiveNode, EditPrimitiveNode, EditPrimitiveObject}, nullptr},
    {KIND_LIGHT, {OutputLightNode, EditLightNode, EditLightObject}, WriteLightSource},
};

}  // namespace

void InstallProgram() {
  for (const KindWiring& k : kKinds) {
    KindOps[k.kind] = k.ops;
    PovObjectWriters[k.kind] = k.sceneWriter;
  }

  // The working viewport: every scene line, the draw mode and pick box, the projection, SNAP
  // suspended while an edit walk runs, the full redraw and the view rows.
  Hooks.moveTo3D = HookMoveTo;
  Hooks.lineTo3D = HookLineTo;
  Hooks.penPath3D = HookPenPath;
  Hooks.hullOutOfSight = HookHullOutOfSight;
  Hooks.getDrawMode = HookGetDrawMode;
  Hooks.setDrawMode = HookSetDrawMode;
  Hooks.setPickBox = HookSetPickBox;
  Hooks.worldToScreen = HookWorldToScreen;
  Hooks.setSnapSuspended = HookSnapSuspended;
  Hooks.redrawAll = HookRedrawAll;
  ViewAxisRowsHook = HookViewRows;
  // The screen the walks' markers and colours are drawn on.
  Hooks.getColor = X11_GetColor;
  Hooks.setColor = X11_SetColor;
  Hooks.setWriteMode = X11_SetWriteMode;
  Hooks.moveTo2D = X11_MoveTo;
  Hooks.lineTo2D = X11_LineTo;
  // What long work looks at to give way: the break key, and an exit or close request.
  Hooks.takeBreakKey = X11_TakeBreakKey;
  Hooks.exitPending = ExitOrClosePending;
  // The console the edit walk and the kind handlers report on, and the texture ASSIGN gives.
  Hooks.print = PrintModelText;
  Hooks.currentTextureName = CurrentTexture;
  // EXPLODE makes its triangles and faces with the commands' constructors.
  Hooks.newTriangleObject = NewTriangleObject;
  Hooks.newFaceObject = NewFaceObject;
  // SHADE (its polygons draw only while a shading runs).
  Hooks.shadeTriangle = ShadeTriangle;
  Hooks.shadeQuad = ShadeQuad;
  // The text of each format a face goes to: the scene file's spool, a DXF 3DFACE, a RAW line.
  Hooks.spoolPovTriangle = SpoolPovTriangle;
  Hooks.dxfFace = WriteDxfFace;
  Hooks.rawTriangle = WriteRawTriangle;
  // Polyline kinds the scene file writes as native shapes.
  PovWritePipe = WritePovPipe;
  PovWriteWall = WritePovWall;
  PovWriteBicubicMesh = PovWriteMeshPatches;

  // Pointers to objects that must be forgotten when their record is freed.
  AddObjectFreedHook(ForgetEditedObject);
  AddObjectFreedHook(ForgetArrayPath);
  AddObjectFreedHook(ForgetPickedPoly);

  // Ray tracers started by RENDER: a failed one is said when it is reaped, one still running
  // when the program ends is named.
  ChildReapedHook = RayTracerReaped;
  ExitNoticeHook = SayRayTracersStillRunning;

  // The start-up's render defaults and work-file loader.
  RenderDefaultsHook = SetRenderDefaults;
  LoadWorkFileHook = LoadWorkFile;

  RegisterCommandHandlers();
}
