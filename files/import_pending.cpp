// Until the DXF and RAW readers are built, the imports say so and read nothing.
#include "files/import.h"
#include "ui/console.h"

int ImportDxf(const char*) {
  CmdPrintf("\nDXF import is not available yet");
  return 1;
}

int ImportRaw(const char*) {
  CmdPrintf("\nRAW import is not available yet");
  return 1;
}
