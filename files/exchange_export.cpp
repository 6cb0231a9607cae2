/*
 * Runs an export body with the globals set for it: RunExchangeExport opens ExportFile around the
 * body, and ExportLayerObjects sets ExportLayer before drawing a layer's objects into the current
 * face output.
 */
#include "files/exchange_export.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/replace_file.h"
#include "model/face_sink.h"
#include "model/layer.h"
#include "model/user_break.h"
#include "model/walks.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"

Layer* ExportLayer = nullptr;

namespace {

// The exports write millions of short records: one large buffer keeps the writes few.
char ExchangeBuffer[1 << 20];

}  // namespace

int ExportLayerObjects(Layer* l) {
  ExportLayer = l;
  for (ObjectNode* n = l->firstObject; n; n = n->next) {
    DrawEntity(n);
    // Tested after each draw, so a break during the last object still returns 0.
    if (UserBreak) {
      CmdPrintf(" Terminated...");
      return 0;
    }
  }
  return 1;
}

int RunExchangeExport(const char* extension, int (*body)(), const char* kind) {
  PendingCommand = 0;
  std::string name = std::string(WorkFileName) + extension;
  std::string path = std::string(WorkDir) + "/" + name;
  Replacement replacement;
  FILE* f = OpenReplacement(path.c_str(), "w", &replacement);
  if (!f) {
    CmdPrintf("\nError: Creating <%s>!", path.c_str());
    return 2;
  }
  // Must come before the first write; the buffer is static because it has to outlive the stream.
  setvbuf(f, ExchangeBuffer, _IOFBF, sizeof ExchangeBuffer);
  ExportFile = f;
  BeginBreakableWork();
  int complete = body();
  EndBreakableWork();
  // Restored on a break too, or later drawing would still go to the export.
  FaceOutMode = FACE_SCREEN;
  ExportFile = nullptr;
  bool ok = FinishReplacement(f, replacement, complete);
  if (!ok || !complete) {
    // A break gets no error message here, only the result 2.
    if (complete) CmdPrintf("\nError: Writing <%s>!", path.c_str());
    return 2;
  }
  CmdPrintf("\n%s file created <%s>!", kind, name.c_str());
  return 1;
}

void ResetExchangeExportState() {
  ExportLayer = nullptr;
}
