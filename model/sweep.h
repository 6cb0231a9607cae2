// Surfaces swept from a profile curve: an extrusion moves the profile along a vector, a cone
// sweep joins every piece of it to an apex, a revolution turns it about an axis. Each one
// sends its faces wherever FaceOutMode points, with its own choice of screen edges so that
// every edge of the surface is drawn once. Also the walk over the pieces of a curve that the
// sweeps, pipes and walls share.
#pragma once

#include "model/records.h"

// The pieces of a curve: its straight chords (with the closing chord of a closed curve first
// or last), or the B-spline resampled into segsN pieces of equal arc length. The resampled
// ends are computed once per walk (a revolution looks them up in every ring).
struct CurvePieces {
  const PolyObject* poly = nullptr;
  bool spline = false;
  bool closingFirst = false;
  int count = 0;       // number of pieces
  int closingAt = -1;  // index of the closing chord of a straight closed curve, or -1
  long double length = 0;
  Vector3* samples = nullptr;  // spline: the segsN + 1 piece ends, null when not cached
  CurvePieces() = default;
  CurvePieces(const CurvePieces&) = delete;
  CurvePieces& operator=(const CurvePieces&) = delete;
  ~CurvePieces();
};
void StartCurvePieces(CurvePieces* w, const PolyObject* p, bool closingFirst);
// Piece k (0-based) in model coordinates.
void CurvePiece(const CurvePieces* w, int k, Vector3* a, Vector3* b);

// 1 when every coordinate and parameter of p that its generator reads is a finite number; an
// object with a non-finite one outputs nothing (no NaN reaches a file or the screen).
int PolyNumbersFinite(const PolyObject* p);

// 1 when a screen line reported a pick hit or an interruption (nothing more is output).
int OutputExtrusion(PolyObject* p);
int OutputConeSweep(PolyObject* p);
int OutputRevolution(PolyObject* p);
