// Fuzz target of the DXF reader: every input is imported into a drawing of one layer, with the
// section questions answered from the input's first byte (yes, no, or another command chosen).
// The drawing must stay a well-formed list: every object of a known kind with its record, and
// every mesh consistent with its rows and columns.
#include <cstdint>
#include <string>

#include "base/text.h"
#include "files/dxf_export.h"
#include "files/import.h"
#include "fuzz_files.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/records.h"
#include "platform/headless/headless.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "written_drawing.h"

namespace {

std::string InputPath;
uint8_t Answers = 0;
int Asked = 0;

// Y, N or Ctrl-C, two bits of the first byte per question.
void Answer() {
  int pick = (Answers >> (2 * (Asked++ % 4))) & 3;
  HeadlessQueueText(pick == 1 ? "N\r" : pick == 2 ? "\x03" : "Y\r");
}

void CheckDrawing() {
  for (Layer* l = FirstLayer; l; l = l->next)
    for (ObjectNode* n = l->firstObject; n; n = n->next) {
      FUZZ_CHECK(n->data && n->kind >= KIND_POLYLINE && n->kind <= KIND_LIGHT);
      if (n->kind != KIND_POLYLINE) continue;
      auto* p = static_cast<PolyObject*>(n->data);
      FUZZ_CHECK(p->nPoints >= 2 && p->points);
      if (p->kind == POLY_MESH) FUZZ_CHECK(MeshGridValid(p));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InputPath = fuzz::StartImportTarget("dxf", "input.dxf", Answer);
  fuzz::Seed("r12",
             "0\nSECTION\n2\nHEADER\n9\n$GRIDUNIT\n10\n2\n20\n3\n0\nENDSEC\n"
             "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nA\n62\n-3\n"
             "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\nA\n10\n1\n"
             "21\n2\n32\n3\n0\nPOLYLINE\n70\n16\n71\n2\n72\n2\n0\nVERTEX\n10\n1\n"
             "0\nVERTEX\n0\nVERTEX\n0\nVERTEX\n0\nSEQEND\n0\nPOLYLINE\n70\n64\n"
             "0\nVERTEX\n70\n192\n0\nVERTEX\n70\n192\n0\nVERTEX\n70\n192\n"
             "0\nVERTEX\n70\n128\n71\n1\n72\n2\n73\n3\n74\n0\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n");
  fuzz::Seed("written.dxf", fuzz::WrittenDrawing(Com_ExportDxf, ".dxf"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteFile(InputPath, data, size)) return 0;
  FreeAllLayers();
  NewLayerAtHead();
  Answers = size ? data[0] : 0;
  Asked = 0;
  ImportDxf(InputPath.c_str());
  CheckDrawing();
  fuzz::EndImportInput();
  return 0;
}
