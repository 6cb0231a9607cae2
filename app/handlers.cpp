// The handler table of the program: binds every command number to the handler of the module
// that carries it. The number table and the loop live in ui/; the handlers of the command and
// file modules are bound here, because ui may not depend on them. A command whose module is
// not built yet has no entry, so its number does nothing.
#include "app/install.h"
#include "commands/polyline_creators.h"
#include "commands/constructions.h"
#include "commands/stair_screw_spring.h"
#include "commands/bezier_creators.h"
#include "commands/edit_commands.h"
#include "commands/edit_loops.h"
#include "commands/face_commands.h"
#include "commands/light_commands.h"
#include "commands/layers_dialog.h"
#include "commands/object_editors.h"
#include "commands/primitive_commands.h"
#include "files/dxf_export.h"
#include "files/file_commands.h"
#include "files/pov_export.h"
#include "files/raw_export.h"
#include "files/render_command.h"
#include "files/render_dialogs.h"
#include "files/texture_dialogs.h"
#include "ui/about_viewport.h"
#include "ui/command_loop.h"
#include "ui/command_numbers.h"
#include "ui/drawing_aids.h"
#include "ui/picture.h"
#include "ui/selection_prompt.h"
#include "ui/shade.h"
#include "ui/view_commands.h"

void RegisterCommandHandlers() {
  // Files: the file commands with their browser, the scene export, RENDER with its option
  // file, and the render option dialogs.
  SetCommandHandler(kCommandExit, Com_Exit);
  SetCommandHandler(kCommandNew, Com_New);
  SetCommandHandler(kCommandOpen, Com_Open);
  SetCommandHandler(kCommandSave, Com_Save);
  SetCommandHandler(kCommandSaveAs, Com_SaveAs);
  SetCommandHandler(kCommandMerge, Com_Merge);
  SetCommandHandler(kCommandImpDxf, Com_ImportDxf);
  SetCommandHandler(kCommandExportPov, Com_ExportPov);
  SetCommandHandler(kCommandImportRaw, Com_ImportRaw);
  SetCommandHandler(kCommandClear, Com_Clear);
  SetCommandHandler(kCommandNotAvail, Com_NotAvailable);
  SetCommandHandler(kCommandRender, Com_Render);
  SetCommandHandler(kCommandOptions, Com_RenderOptions);
  SetCommandHandler(kCommandDirs, Com_DirOptions);
  SetCommandHandler(kCommandFog, Com_FogOptions);
  SetCommandHandler(kCommandWriteOptions, WriteRenderOptions);

  // Creation: polylines, arcs, circles, meshes and the box family.
  SetCommandHandler(kCommandPolyline, Com_Polyline);
  SetCommandHandler(kCommandPCube, Com_PCube);
  SetCommandHandler(kCommandPyramid, Com_Pyramid);
  SetCommandHandler(kCommandWedge, Com_Wedge);
  SetCommandHandler(kCommandMesh, Com_Mesh);
  SetCommandHandler(kCommandArc, Com_Arc);
  SetCommandHandler(kCommandCircle, Com_Circle);

  // Constructions from picked polylines (EXTRUDE, REVOLUTION, CONE-SWEEP, THICKEN, WALL,
  // COONS, RULSURF, JOIN, PARRAY) and the helical creators STAIRCASE, SCREWTHREAD, SPRING.
  RegisterConstructionCommands();
  RegisterHelixCommands();
  // Creation: the Bezier mesh shapes (their editors are reached through EDIT).
  SetCommandHandler(kCommandBezier, Com_Bezier);

  // Creation: the COMPLEX chooser and the solid primitives.
  SetCommandHandler(kCommandComplex, Com_Complex);
  SetCommandHandler(kCommandSphere, Com_Sphere);
  SetCommandHandler(kCommandTorus, Com_Torus);
  SetCommandHandler(kCommandDisc, Com_Disc);
  SetCommandHandler(kCommandCube, Com_Cube);
  SetCommandHandler(kCommandCone, Com_Cone);
  SetCommandHandler(kCommandCylinder, Com_Cylinder);
  SetCommandHandler(kCommandHeightField, Com_HeightField);
  SetCommandHandler(kCommandPlane, Com_Plane);

  // Faces, triangles and lights.
  SetCommandHandler(kCommandTriangle, Com_Triangle);
  SetCommandHandler(kCommandFace, Com_Face);
  SetCommandHandler(kCommandSpotLight, Com_SpotLight);
  SetCommandHandler(kCommandPointLight, Com_PointLight);
  SetCommandHandler(kCommandAreaLight, Com_AreaLight);

  // Viewport layout and the picture blocks.
  SetCommandHandler(kCommandViewport, Com_Viewport);
  SetCommandHandler(kCommandShape, Com_Shape);

  // View commands that run inside any prompt: redraw, zooms, pan, the parallel and camera
  // views, duplicate viewport; and ABOUT.
  RegisterViewCommands();
  SetCommandHandler(kCommandAbout, [] {
    PendingCommand = 0;
    return Com_About();
  });

  // Drawing aids and the camera: AREA, ELEVATION, VPOINT (run inside any prompt), the
  // variables and camera dialogs, CAMERA by two points.
  SetCommandHandler(kCommandArea, Com_Area);
  SetCommandHandler(kCommandElevation, Com_Elevation);
  SetCommandHandler(kCommandVPoint, Com_VPoint);
  SetCommandHandler(kCommandVariables, Com_Variables);
  SetCommandHandler(kCommandCamSet, Com_CameraDialog);
  SetCommandHandler(kCommandCamera, Com_Camera);

  // Layers: the layers dialog with its transform dialogs and block layers.
  SetCommandHandler(kCommandLayers, Com_Layers);

  // Object editing: EDIT with the primitives' editors, the PTRANSFORM and GENERAL dialogs.
  RegisterObjectEditors();

  // Textures: the chooser with the make-texture dialog and its parts.
  SetCommandHandler(kCommandTexture, Com_Texture);

  // Selection commands SELLAYER..DESELWINDOW (pick and window, by object or by layer).
  RegisterSelectionCommands();

  // Editing the selection (ERASE, MOVE..EXPLODE, MIRROR) and the exchange exports RAW and DXF.
  RegisterEditCommands();
  SetCommandHandler(kCommandExportRaw, Com_ExportRaw);
  SetCommandHandler(kCommandExportDxf, Com_ExportDxf);
  // Shading: SHADE.
  SetCommandHandler(kCommandShade, Com_Shade);
}
