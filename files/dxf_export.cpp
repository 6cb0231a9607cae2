#include "files/dxf_export.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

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

// The DXF name of each layer in this export. DXF names ignore case, and making a name safe can
// give two layers the same one ("a/b" and "a:b"); a reader would then merge their faces and
// keep one colour. So each layer gets a name of its own: the layers whose names go out as they
// are keep them, the others are made distinct with "~n" in list order.
std::unordered_map<const Layer*, std::string> ExportNames;

void NameExportLayers() {
  ExportNames.clear();
  std::unordered_set<std::string> used;
  char safe[kLayerNameSize];
  for (int pass = 0; pass < 2; ++pass) {
    for (const Layer* l = FirstLayer; l; l = l->next) {
      DxfLayerName(l->name, safe, sizeof safe);
      if ((strcmp(safe, l->name) == 0) != (pass == 0)) continue;
      std::string name = DistinctLayerName(
          safe, [&](const std::string& n) { return used.count(LayerNameKey(n)) != 0; });
      used.insert(LayerNameKey(name));
      ExportNames[l] = name;
    }
  }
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
  NameExportLayers();
  for (const Layer* l = FirstLayer; l; l = l->next) {
    fprintf(ExportFile, "  0\nLAYER\n  2\n%s\n  70\n0\n  62\n%d\n  6\nCONTINUOUS\n",
            ExportNames[l].c_str(), DxfLayerColour(l));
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
  Put("  8\n");
  auto named = ExportLayer ? ExportNames.find(ExportLayer) : ExportNames.end();
  if (named != ExportNames.end()) {
    Put(named->second.c_str());
  } else {
    char name[kLayerNameSize];
    DxfLayerName(ExportLayer ? ExportLayer->name : "", name, sizeof name);
    Put(name);
  }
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
  ExportNames.clear();
  Put("  0\nENDSEC\n  0\nEOF\n");
  return complete;
}

int Com_ExportDxf() {
  return RunExchangeExport(".dxf", WriteDxfBody, "DXF");
}
