// The handler table of the program: binds every command number to the handler of the module
// that carries it. The number table and the loop live in ui/; the handlers of the command and
// file modules are bound here, because ui may not depend on them. A command whose module is
// not built yet has no entry, so its number does nothing.
#include "commands/layers_dialog.h"
#include "commands/object_editors.h"
#include "commands/primitive_commands.h"
#include "files/file_commands.h"
#include "files/pov_export.h"
#include "files/texture_dialogs.h"
#include "ui/about_viewport.h"
#include "ui/command_loop.h"
#include "ui/drawing_aids.h"
#include "ui/picture.h"
#include "ui/selection_prompt.h"
#include "ui/view_commands.h"

void RegisterCommandHandlers() {
  // Files. EXIT ends the loop without the save question until the file commands bind theirs.
  SetCommandHandler(101, Com_ExitWithoutSave);
  SetCommandHandler(104, Com_Save);
  SetCommandHandler(108, Com_ExportPov);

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
}
