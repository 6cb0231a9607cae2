// The scene of the redraw benchmarks: 100000 small faces in ten layers spread over one
// FRONT viewport, the face kind's screen output through the shared sink, and the same
// segments as pixels (projected once) for the batched baselines. The display is whatever
// platform the benchmark links: it must be open before SetUpRedrawScene.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/install.h"
#include "bench/bench_timing.h"
#include "model/face_sink.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/walks.h"
#include "ui/config.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace redraw {

constexpr int kFaces = 100000;

struct Segment {
  int x1, y1, x2, y2;
};
inline std::vector<Segment> Segments;

// The face kind's screen output: the four edges through the shared sink.
inline int OutputFace(ObjectNode* n) {
  const FaceRecord* f = static_cast<const FaceRecord*>(n->data);
  Vector3 q[4] = {f->c0, f->c1, f->c2, f->c3};
  return OutputQuad(q, 0xF);
}

// One FRONT viewport filling the drawing area, looking at the origin from (0, 4, -10).
inline void SetUpBenchView() {
  InstallProgram();
  WorkView.up = Vector3(0, 1, 0);
  Vector3 location(0, 4, -10), lookAt(0, 0, 0);
  SetCamera(&WorkView, &location, &lookAt);
  SetCameraAngle(&WorkView, 45);
  SetViewType(&WorkView, kViewFront);
  LoadingWorkFile = 1;  // no redraw yet
  SetViewportLayout(1);
  LoadingWorkFile = 0;
}

inline void SetUpRedrawScene() {
  SetUpBenchView();
  KindOps[KIND_FACE].output = OutputFace;
  FreeAllLayers();
  // Ten layers of small faces spread over the view, with a little depth.
  for (int l = 0; l < 10; ++l) {
    NewLayerAtTail();
    Layer* layer = FirstLayer;
    while (layer->next) layer = layer->next;
    CurrentLayer = layer;
    layer->colour = 1 + l;
    for (int i = 0; i < kFaces / 10; ++i) {
      const int k = l * (kFaces / 10) + i;
      const double x = (k % 400) * 0.05 - 10, y = (k / 400) * 0.03 - 7.5, z = (k % 7) * 0.1;
      FaceRecord f{{x, y, z}, {x + 0.04, y, z}, {x + 0.04, y + 0.02, z + 0.01}, {x, y + 0.02, z}};
      NewObjectNode(CloneObjectRecord(&f, KIND_FACE), KIND_FACE);
    }
  }
  Segments.clear();
  Segments.reserve(4 * kFaces);
  for (Layer* l = FirstLayer; l; l = l->next)
    for (ObjectNode* n = l->firstObject; n; n = n->next) {
      const FaceRecord* f = static_cast<const FaceRecord*>(n->data);
      const Vector3 c[4] = {f->c0, f->c1, f->c2, f->c3};
      int px[4], py[4];
      for (int i = 0; i < 4; ++i) {
        WorldToScreen(&WorkView, &c[i]);
        px[i] = PixelOf(WorkView.screenX);
        py[i] = PixelOf(WorkView.screenY);
      }
      for (int i = 0; i < 4; ++i)
        Segments.push_back({px[i], py[i], px[(i + 1) % 4], py[(i + 1) % 4]});
    }
}

}  // namespace redraw
