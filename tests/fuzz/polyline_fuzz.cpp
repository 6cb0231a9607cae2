// Fuzz target of the polyline generators: each input is read as one polyline record with
// counts and flags that need not agree with its points (as a work file or an import may give
// them), output in every face mode, measured and sampled along its curve. Nothing may read
// outside the point array, hang, or give a point that is not finite from finite points.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/curve.h"
#include "model/face_sink.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"

namespace {

struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int Next() { return at < size ? data[at++] : 0; }
  int Signed() { return static_cast<int8_t>(Next()); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HeadlessReset();
  X11_SetVideoMode(18);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};
  PolyObject p;
  p.kind = in.Next() % 12;
  p.flags = static_cast<uint8_t>(in.Next());
  p.steps = in.Signed();
  p.segsN = in.Signed();
  p.segsM = in.Signed();
  const int n = in.Next() % 64;
  std::vector<Vector3> pts(static_cast<size_t>(n));
  for (Vector3& v : pts) v = Vector3(in.Signed() / 4.0, in.Signed() / 4.0, in.Signed() / 4.0);
  // The array is exactly as long as its points, so a read past it is caught.
  p.nPoints = n;
  p.points = n ? static_cast<Vector3*>(malloc(sizeof(Vector3) * n)) : nullptr;
  if (n) memcpy(static_cast<void*>(p.points), pts.data(), sizeof(Vector3) * n);

  FreeAllLayers();
  NewLayerAtHead();
  for (int mode : {FACE_SCREEN, FACE_POV, FACE_DXF, FACE_RAW, FACE_EXPLODE, FACE_SHADE}) {
    FaceOutMode = mode;
    OutputPolyObject(&p);
  }
  FaceOutMode = FACE_SCREEN;
  const long double length = PolylineLength(&p);
  if (!std::isfinite(static_cast<double>(length))) abort();
  for (long double s : {-1.0L, 0.0L, length / 3, length, length + 1}) {
    Vector3 v;
    PolylinePointAtLength(&p, &v, s);
    if (!IsFiniteVector(v)) abort();
  }
  FreeAllLayers();
  free(p.points);
  return 0;
}
