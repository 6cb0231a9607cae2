#include "files/raw_export.h"

#include <cstdio>
#include <cstdlib>

#include "base/number_text.h"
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

void WriteRawTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  if (!ExportFile) return;
  // "%g %g %g %g %g %g %g %g %g\n" without printf's format parsing: exports write millions.
  char line[9 * (kNumberTextSize + 1)];
  char* o = line;
  const double v[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
  for (int i = 0; i < 9; ++i) {
    o = AppendNumberG(o, v[i]);
    *o++ = i < 8 ? ' ' : '\n';
  }
  fwrite_unlocked(line, 1, static_cast<size_t>(o - line), ExportFile);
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
