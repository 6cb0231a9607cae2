#include "files/raw_export.h"

#include <cstdio>

#include "files/exchange_export.h"
#include "model/face_sink.h"
#include "model/layer.h"

int WriteRawBody() {
  FaceOutMode = FACE_RAW;
  int complete = 1;
  for (Layer* l = FirstLayer; l && complete; l = l->next) {
    if (!l->visible) continue;
    fprintf(ExportFile, "%s\n", l->name);
    complete = ExportLayerObjects(l);
  }
  FaceOutMode = FACE_SCREEN;
  ExportLayer = nullptr;
  return complete;
}

int Com_ExportRaw() {
  return RunExchangeExport(".raw", WriteRawBody, "RAW");
}
