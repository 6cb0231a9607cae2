// The handler table of the program: binds every command number to the handler of the module
// that carries it. The number table and the loop live in ui/; the handlers of the command and
// file modules are bound here, because ui may not depend on them. A command whose module is
// not built yet has no entry, so its number does nothing.
#include "commands/primitive_commands.h"
#include "files/file_commands.h"
#include "files/pov_export.h"
#include "files/render_command.h"
#include "files/render_dialogs.h"
#include "ui/about_viewport.h"
#include "ui/command_loop.h"
#include "ui/picture.h"
#include "ui/selection_prompt.h"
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

  // Selection commands 952..957 (pick and window, by object or by layer).
  RegisterSelectionCommands();
}
