#include "files/raw_export.h"

#include <cstdio>

#include "files/dxf_export.h"
#include "files/exchange_export.h"
#include "model/face_sink.h"
#include "model/layer.h"
#include "model/walks.h"
#include "ui/console.h"

int WriteRawBody() {
  FaceOutMode = FACE_RAW;
  int complete = 1;
  for (Layer* l = FirstLayer; l && complete; l = l->next) {
    if (!l->visible) continue;
    ExportLayer = l;
    fprintf(ExportFile, "%s\n", l->name);
    for (ObjectNode* n = l->firstObject; n; n = n->next) {
      DrawEntity(n);
      if (UserBreak) {
        CmdPrintf(" Terminated...");
        complete = 0;
        break;
      }
    }
  }
  FaceOutMode = FACE_SCREEN;
  ExportLayer = nullptr;
  return complete;
}

int Com_ExportRaw() {
  return RunExchangeExport(".raw", WriteRawBody, "RAW");
}
