// What the pieces of the work file share inside files/: the buffers of the byte stream, which
// the field codec decodes and encodes in place, and the checks of the values a load reads.
#pragma once

#include <cmath>
#include <cstddef>

#include "files/work_file.h"
#include "model/vector3.h"

// The reads take the file in pieces of this size.
constexpr size_t kWorkBufferSize = 1 << 19;
// The writes go to the file in pieces of this size (the last one shorter).
constexpr size_t kWorkWriteBufferSize = 1 << 20;

// The read buffer: ReadBuffer[ReadAt..ReadHave) is read from the file and not yet taken.
extern unsigned char ReadBuffer[kWorkBufferSize];
extern size_t ReadAt, ReadHave;
// The write buffer: WriteBuffer[0..WriteHave) is gathered and not yet handed to the file.
extern unsigned char WriteBuffer[kWorkWriteBufferSize];
extern size_t WriteHave;

// n bytes of room at the end of the write buffer, for a writer that fills them in place and
// then counts them with WriteHave += n; null when the buffer lacks the room or a write error
// or test limit is pending (WriteBytes and the like then take the bytes).
inline unsigned char* WriteRoom(size_t n) {
  if (WriteHave + n > kWorkWriteBufferSize || WriteError || WorkFileWriteLimit >= 0 ||
      !WorkFileHandle)
    return nullptr;
  return WriteBuffer + WriteHave;
}

// Reads n bytes through the buffer, refilling it as needed; false (out zeroed, WorkFileEnded
// set) when the file ends first.
bool ReadRawSlow(void* out, size_t n);

// ---- checked values --------------------------------------------------------------------

// A number read from the file: kept when finite, else the old value stays (counted).
static inline void TakeDouble(double* field, double v) {
  if (std::isfinite(v))
    *field = v;
  else
    ++WorkLoad.repairedValues;
}

static inline void TakeVector(Vector3* field, const Vector3& v) {
  if (IsFiniteVector(v))
    *field = v;
  else
    ++WorkLoad.repairedValues;
}

static inline int Clamp(int v, int lo, int hi) {
  if (v < lo || v > hi) {
    ++WorkLoad.repairedValues;
    return v < lo ? lo : hi;
  }
  return v;
}
