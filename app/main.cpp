// The program: binds the handlers and the loaders of the upper layers into the start-up,
// then runs it. The run ends through the orderly exit and never comes back here.
#include "files/render_settings.h"
#include "files/work_file.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  RenderDefaultsHook = SetRenderDefaults;
  LoadWorkFileHook = LoadWorkFile;
  RegisterCommandHandlers();
  RunProgram(argc, argv);
}
