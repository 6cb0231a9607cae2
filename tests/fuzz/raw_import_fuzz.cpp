// Fuzz target of the RAW reader: every input is imported, each placement question answered
// from the input's first byte (a point, an empty answer, or Ctrl-C, which erases the group).
// Objects that were in the drawing before the import must survive it, and every triangle left
// must have finite corners.
#include <cmath>
#include <cstdint>
#include <string>

#include "base/text.h"
#include "files/import.h"
#include "files/raw_export.h"
#include "fuzz_files.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/records.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "written_drawing.h"

namespace {

std::string InputPath;
uint8_t Answers = 0;
int Asked = 0;

void Answer() {
  int pick = (Answers >> (2 * (Asked++ % 4))) & 3;
  HeadlessQueueText(pick == 1 ? "\r" : pick == 2 ? "\x03" : "1,2,3\r");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InputPath = fuzz::StartImportTarget("raw", "input.raw", Answer);
  fuzz::Seed("groups", "one\n0 0 0 1 0 0 0 1 0\n1 1 1 2 2 2 3 3 3 4\ntwo\r\n-1 -2 -3 4 5 6 7 8 9");
  fuzz::Seed("written.raw", fuzz::WrittenDrawing(Com_ExportRaw, ".raw"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteFile(InputPath, data, size)) return 0;
  FreeAllLayers();
  NewLayerAtHead();
  PrimitiveRecord s;
  s.kind = PRIM_SPHERE, s.r1 = 1, s.scale = Vector3(1, 1, 1);
  ObjectNode* before = NewPrimitiveObject(&s);
  before->selected = 1, SelectedCount = 1;
  Answers = size ? data[0] : 0;
  Asked = 0;
  ImportRaw(InputPath.c_str());
  bool found = false;
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) {
    if (n == before) found = true;
    if (n->kind != KIND_TRIANGLE) continue;
    auto* t = static_cast<TriangleRecord*>(n->data);
    FUZZ_CHECK(IsFiniteVector(t->c0) && IsFiniteVector(t->c1) && IsFiniteVector(t->c2));
  }
  FUZZ_CHECK(found);
  fuzz::EndImportInput();
  return 0;
}
