// What the import targets share: their start on the headless screen and a seed written by
// one of the program's own exporters.
#pragma once

#include <cstdio>
#include <string>

#include "base/text.h"
#include "fuzz_files.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/records.h"
#include "platform/headless/headless.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/screen.h"

namespace fuzz {

// The headless program with the support files, a private directory tag as the work
// directory and answer() at every question; returns the path the input is written to. The
// console keeps no transcript, as on the real display.
inline std::string StartImportTarget(const char* tag, const char* input, void (*answer)()) {
  HeadlessReset();
  HeadlessKeepTranscript(0);
  SetDefaults();
  MakeDir(tag);
  std::string path = PathOf(input);
  CopyText(WorkDir, Dir().c_str());
  CopyText(SupportDir, QVB_SOURCE_DIR "/support");
  InitGraphics();
  SilenceStdout();
  HeadlessSetIdleHook(answer);
  RunningCommand = 106;
  return path;
}

// The end of every input: nothing it showed is kept for the next (a run of millions of inputs
// would otherwise hold every console line and every text drawn, and run out of memory).
inline void EndImportInput() {
  FUZZ_CHECK(CmdTranscript().empty());
  HeadlessClearTextLog();
}

// A drawing written by the program's own exporter: two layers of primitives, so the seed
// holds what that writer really produces.
inline std::string WrittenDrawing(int (*exporter)(), const char* extension) {
  FreeAllLayers();
  const int kinds[] = {PRIM_SPHERE, PRIM_CONE, PRIM_CUBE};
  for (int l = 0; l < 2; ++l) {
    NewLayerAtTail();
    CopyText(CurrentLayer->name, l ? "SECOND" : "FIRST");
    for (int k : kinds) {
      PrimitiveRecord r;
      r.kind = k;
      r.r1 = 1 + l, r.r2 = 0.5, r.length = 2, r.segments = 4;
      r.size = Vector3(1, 2, 3), r.scale = Vector3(1, 1, 1);
      r.position = Vector3(k * 3.0, l * 2.5, -1.25);
      NewPrimitiveObject(&r);
    }
  }
  CopyText(WorkFileName, "SEED");
  exporter();
  FreeAllLayers();
  std::string path = fuzz::Dir() + "/SEED" + extension, bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    fclose(f);
  }
  remove(path.c_str());
  return bytes;
}

}  // namespace fuzz
