// The program: installs the wiring of every layer and the handler table, then runs the
// start-up. The run ends through the orderly exit and never comes back here.
#include "app/install.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  InstallProgram();
  RunProgram(argc, argv);
}
