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
#include "ui/drawing_aids.h"
#include "ui/picture.h"
#include "ui/selection_prompt.h"
#include "ui/shade.h"
#include "ui/view_commands.h"

void RegisterCommandHandlers() {
  // Files: the file commands with their browser, the scene export, RENDER with its option
  // file, and the render option dialogs.
  SetCommandHandler(101, Com_Exit);
  SetCommandHandler(102, Com_New);
  SetCommandHandler(103, Com_Open);
  SetCommandHandler(104, Com_Save);
  SetCommandHandler(105, Com_SaveAs);
  SetCommandHandler(106, Com_Merge);
  SetCommandHandler(107, Com_ImportDxf);
  SetCommandHandler(108, Com_ExportPov);
  SetCommandHandler(120, Com_ImportRaw);
  SetCommandHandler(150, Com_Clear);
  SetCommandHandler(511, Com_NotAvailable);
  SetCommandHandler(801, Com_Render);
  SetCommandHandler(802, Com_RenderOptions);
  SetCommandHandler(803, Com_DirOptions);
  SetCommandHandler(804, Com_FogOptions);
  SetCommandHandler(820, WriteRenderOptions);

  // Creation: polylines, arcs, circles, meshes and the box family.
  SetCommandHandler(201, Com_Polyline);
  SetCommandHandler(202, Com_PCube);
  SetCommandHandler(203, Com_Pyramid);
  SetCommandHandler(204, Com_Wedge);
  SetCommandHandler(207, Com_Mesh);
  SetCommandHandler(212, Com_Arc);
  SetCommandHandler(213, Com_Circle);

  // Constructions from picked polylines (EXTRUDE, REVOLUTION, CONE-SWEEP, THICKEN, WALL,
  // COONS, RULSURF, JOIN, PARRAY) and the helical creators STAIRCASE, SCREWTHREAD, SPRING.
  RegisterConstructionCommands();
  RegisterHelixCommands();
  // Creation: the Bezier mesh shapes (their editors are reached through EDIT).
  SetCommandHandler(208, Com_Bezier);

  // Creation: the COMPLEX chooser and the solid primitives.
  SetCommandHandler(219, Com_Complex);
  SetCommandHandler(220, Com_Sphere);
  SetCommandHandler(221, Com_Torus);
  SetCommandHandler(222, Com_Disc);
  SetCommandHandler(223, Com_Cube);
  SetCommandHandler(224, Com_Cone);
  SetCommandHandler(225, Com_Cylinder);
  SetCommandHandler(226, Com_HeightField);
  SetCommandHandler(227, Com_Plane);

  // Faces, triangles and lights.
  SetCommandHandler(205, Com_Triangle);
  SetCommandHandler(206, Com_Face);
  SetCommandHandler(228, Com_SpotLight);
  SetCommandHandler(229, Com_PointLight);
  SetCommandHandler(230, Com_AreaLight);

  // Viewport layout and the picture blocks.
  SetCommandHandler(420, Com_Viewport);
  SetCommandHandler(512, Com_Shape);

  // View commands that run inside any prompt: redraw, zooms, pan, the parallel and camera
  // views, duplicate viewport; and ABOUT.
  RegisterViewCommands();
  SetCommandHandler(901, [] {
    PendingCommand = 0;
    return Com_About();
  });

  // Drawing aids and the camera: AREA, ELEVATION, VPOINT (run inside any prompt), the
  // variables and camera dialogs, CAMERA by two points.
  SetCommandHandler(602, Com_Area);
  SetCommandHandler(603, Com_Elevation);
  SetCommandHandler(604, Com_VPoint);
  SetCommandHandler(502, Com_Variables);
  SetCommandHandler(510, Com_CameraDialog);
  SetCommandHandler(231, Com_Camera);

  // Layers: the layers dialog with its transform dialogs and block layers.
  SetCommandHandler(501, Com_Layers);

  // Object editing: EDIT (302) with the primitives' editors, the transform (313) and general
  // (314) dialogs.
  RegisterObjectEditors();

  // Textures: the chooser with the make-texture dialog and its parts.
  SetCommandHandler(503, Com_Texture);

  // Selection commands 952..957 (pick and window, by object or by layer).
  RegisterSelectionCommands();

  // Editing the selection (301, 303-311, 317) and the exchange exports RAW and DXF.
  RegisterEditCommands();
  SetCommandHandler(121, Com_ExportRaw);
  SetCommandHandler(122, Com_ExportDxf);
  // Shading: SHADE.
  SetCommandHandler(810, Com_Shade);
}
