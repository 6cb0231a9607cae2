/*
 * Returns the process to its starting state by calling one reset per module, in a fixed order:
 * model, user interface, files, commands. No result is passed from one call to the next; they are
 * linked only through the globals they clear, so the order matters where one module holds pointers
 * into another's data.
 */
#include "app/program_state.h"

#include "commands/constructions.h"
#include "files/dxf_import.h"
#include "files/exchange_export.h"
#include "files/file_browser.h"
#include "files/legacy_work_file.h"
#include "files/pov_export.h"
#include "files/pov_polyline.h"
#include "files/render_command.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "files/texture_dialogs.h"
#include "files/work_file.h"
#include "model/bezier_mesh.h"
#include "model/face_sink.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/walks.h"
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

// The list is kept by hand: a module that gains program-wide state needs its reset added here, or
// its old values carry over into the next session.
void ResetProgramState() {
  // The model: the walks and the selection forget their objects before the layers free them.
  ResetWalkState();
  ResetSelectionState();
  ResetTransformState();
  // The object-freed hooks stay installed during a reset, so freeing records here can still call
  // into the command modules, whose own state is reset last.
  ResetLayerState();
  ResetPrimitiveState();
  ResetBezierMeshState();
  ResetFaceSinkState();

  // The user interface.
  ResetConfigState();
  ResetScreenState();
  ResetScreenSaveState();
  ResetConsoleState();
  ResetCommandTable();
  ResetCommandLoopState();
  ResetPromptState();
  ResetTypedInputState();
  ResetInputState();
  ResetCrosshairState();
  ResetMouseNavigationState();
  ResetMenuBarState();
  ResetSideMenuState();
  ResetSysVarsState();
  ResetDrawingAidsState();
  ResetViewportState();
  ResetViewportDrawState();
  ResetViewCommandsState();
  ResetShadeState();
  ResetStartupState();

  // The files: work file, exchange and scene export, textures, rendering, the browser.
  ResetWorkFileState();
  ResetWorkFileIoState();
  ResetLegacyWorkFileState();
  ResetImportState();
  ResetExchangeExportState();
  ResetPovExportState();
  // Triangles spooled for a scene export are held outside the layers, so freeing the layers does
  // not remove them.
  ClearTriangleSpool();
  ResetPovTextureNames();
  ResetTextureState();
  ResetTextureDialogsState();
  ResetRenderSettingsState();
  ResetRenderCommandState();
  ResetFileBrowserState();

  // The commands.
  ResetConstructionsState();
}
