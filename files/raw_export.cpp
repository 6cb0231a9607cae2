#include "files/raw_export.h"

#include <cstdio>
#include <cstdlib>

#include "files/exchange_export.h"
#include "model/face_sink.h"
#include "model/layer.h"

bool RawLineReadsAsNumbers(const char* line) {
  while (*line == ' ' || *line == '\t') ++line;
  char c = *line;
  if (!c || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+') return true;
  char* end = nullptr;
  strtod(line, &end);
  return end != line && (!*end || *end == ' ' || *end == '\t');
}

int WriteRawBody() {
  FaceOutMode = FACE_RAW;
  int complete = 1;
  for (Layer* l = FirstLayer; l && complete; l = l->next) {
    if (!l->visible) continue;
    // A group name must not read as numbers, or its triangles would join the group before.
    fprintf(ExportFile, RawLineReadsAsNumbers(l->name) ? "_%s\n" : "%s\n", l->name);
    complete = ExportLayerObjects(l);
  }
  FaceOutMode = FACE_SCREEN;
  ExportLayer = nullptr;
  return complete;
}

int Com_ExportRaw() {
  return RunExchangeExport(".raw", WriteRawBody, "RAW");
}
