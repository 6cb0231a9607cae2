#include "files/dxf_export.h"

#include <cstdio>
#include <cstring>

#include "base/number_text.h"
#include "files/exchange_export.h"
#include "model/face_sink.h"

namespace {

void Put(const char* text) {
  fputs_unlocked(text, ExportFile);
}

// Group code 62 of a layer: its colour, negative when the layer is hidden. Colour 0 is not a
// layer colour in DXF, and "-0" would bring a hidden layer back visible, so it goes out as 7.
int DxfLayerColour(const Layer* l) {
  int colour = l->colour == 0 ? 7 : l->colour;
  return l->visible ? colour : -colour;
}

void WriteTables() {
  Put("  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n");
  Put("  0\nSECTION\n  2\nTABLES\n");
  Put("  0\nTABLE\n  2\nVPORT\n  70\n0\n  0\nENDTAB\n");
  Put("  0\nTABLE\n  2\nLTYPE\n 70\n     1\n  0\nLTYPE\n  2\nCONTINUOUS\n 70\n    64\n"
      "  3\nSolid Line\n 72\n    65\n 73\n     0\n 40\n0.0\n  0\nENDTAB\n");
  int count = 0;
  for (const Layer* l = FirstLayer; l; l = l->next) ++count;
  fprintf(ExportFile, "  0\nTABLE\n  2\nLAYER\n  70\n      %d\n", count);
  char name[kLayerNameSize];
  for (const Layer* l = FirstLayer; l; l = l->next) {
    DxfLayerName(l->name, name, sizeof name);
    fprintf(ExportFile, "  0\nLAYER\n  2\n%s\n  70\n0\n  62\n%d\n  6\nCONTINUOUS\n", name,
            DxfLayerColour(l));
  }
  Put("  0\nENDTAB\n  0\nENDSEC\n");
}

}  // namespace

void DxfLayerName(const char* name, char* out, size_t size) {
  size_t n = 0;
  for (; name[n] && n + 1 < size; ++n) {
    unsigned char c = static_cast<unsigned char>(name[n]);
    out[n] = (c < 32 || c == 127 || strchr("<>/\\\":;?*|=,`", c)) ? '_' : static_cast<char>(c);
  }
  if (n == 0 && size > 1) out[n++] = '_';
  out[n] = '\0';
}

void DxfLayerGroup() {
  if (!ExportFile) return;
  char name[kLayerNameSize];
  DxfLayerName(ExportLayer ? ExportLayer->name : "", name, sizeof name);
  Put("  8\n");
  Put(name);
  Put("\n");
}

void DxfPoint(const char* digit, const Vector3* p) {
  if (!ExportFile) return;
  // One corner is six short lines: built in place and written at once.
  char line[3 * (6 + kNumberTextSize)];
  char* o = line;
  const double v[3] = {p->x, p->y, p->z};
  for (int axis = 0; axis < 3; ++axis) {
    *o++ = ' ';
    *o++ = ' ';
    *o++ = static_cast<char>('1' + axis);
    *o++ = digit[0];
    *o++ = '\n';
    o = AppendNumberG(o, v[axis]);
    *o++ = '\n';
  }
  fwrite_unlocked(line, 1, static_cast<size_t>(o - line), ExportFile);
}

void WriteDxfFace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  if (!ExportFile) return;
  Put("  0\n3DFACE\n");
  DxfLayerGroup();
  DxfPoint("0", &a);
  DxfPoint("1", &b);
  DxfPoint("2", &c);
  DxfPoint("3", &d);
}

int WriteDxfBody() {
  WriteTables();
  Put("  0\nSECTION\n  2\nENTITIES\n");
  FaceOutMode = FACE_DXF;
  int complete = 1;
  for (Layer* l = FirstLayer; l && complete; l = l->next) complete = ExportLayerObjects(l);
  FaceOutMode = FACE_SCREEN;
  ExportLayer = nullptr;
  Put("  0\nENDSEC\n  0\nEOF\n");
  return complete;
}

int Com_ExportDxf() {
  return RunExchangeExport(".dxf", WriteDxfBody, "DXF");
}
