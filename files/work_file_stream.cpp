// The byte stream of the work file: its buffered typed reads and writes on WorkFileHandle and
// the header check.
#include <strings.h>

#include <bit>
#include <cstring>

#include "files/work_file.h"
#include "files/work_file_stream.h"
#include "ui/console.h"

static_assert(std::endian::native == std::endian::little, "the work file is little-endian");

const char kWorkHeader[kWorkHeaderSize] = "Quorvantelbrisamer 2.10 work file!";
const char kWorkHeaderLegacy[kWorkHeaderSize] = "Quorvantelbrisamer 2.0A work file!";

FILE* WorkFileHandle = nullptr;
int WriteError = 0;
int WorkFileEnded = 0;
long WorkFileWriteLimit = -1;

// ---- typed reads ----------------------------------------------------------------------

// The reads go through a buffer of their own: the file is read in large pieces, not one
// stdio call per value.
unsigned char ReadBuffer[kWorkBufferSize];
size_t ReadAt = 0, ReadHave = 0;
// The writes gather in a buffer that goes to the file in large pieces.
unsigned char WriteBuffer[kWorkWriteBufferSize];
size_t WriteHave = 0;

void ResetWorkFileBuffers() {
  ReadAt = ReadHave = 0;
  WriteHave = 0;
}

static bool FillReadBuffer() {
  if (!WorkFileHandle) return false;
  ReadHave = fread(ReadBuffer, 1, sizeof ReadBuffer, WorkFileHandle);
  ReadAt = 0;
  return ReadHave > 0;
}

bool ReadRawSlow(void* out, size_t n) {
  unsigned char* p = static_cast<unsigned char*>(out);
  size_t done = 0;
  while (!WorkFileEnded && done < n) {
    if (ReadAt == ReadHave && !FillReadBuffer()) break;
    size_t take = ReadHave - ReadAt < n - done ? ReadHave - ReadAt : n - done;
    memcpy(p + done, ReadBuffer + ReadAt, take);
    ReadAt += take;
    done += take;
  }
  if (done < n) {
    WorkFileEnded = 1;
    memset(out, 0, n);
    return false;
  }
  return true;
}

static inline bool ReadRaw(void* out, size_t n) {
  if (ReadHave - ReadAt >= n && !WorkFileEnded) {
    memcpy(out, ReadBuffer + ReadAt, n);
    ReadAt += n;
    return true;
  }
  return ReadRawSlow(out, n);
}

long WorkFileBytesLeft() {
  if (!WorkFileHandle) return 0;
  long here = ftell(WorkFileHandle);
  if (here < 0 || fseek(WorkFileHandle, 0, SEEK_END) != 0) return 0;
  long end = ftell(WorkFileHandle);
  fseek(WorkFileHandle, here, SEEK_SET);
  return (end > here ? end - here : 0) + static_cast<long>(ReadHave - ReadAt);
}

const unsigned char* WorkFilePeek(size_t n) {
  return ReadHave - ReadAt >= n && !WorkFileEnded ? ReadBuffer + ReadAt : nullptr;
}

void WorkFileSkip(size_t n) {
  ReadAt += n;
}

int ReadChar() {
  signed char c;
  return ReadRaw(&c, 1) ? c : 0;
}

int ReadByte() {
  unsigned char c;
  return ReadRaw(&c, 1) ? c : 0;
}

int ReadInt() {
  int32_t v;
  return ReadRaw(&v, 4) ? v : 0;
}

double ReadDouble() {
  double v;
  return ReadRaw(&v, 8) ? v : 0.0;
}

Vector3 ReadVector() {
  Vector3 v;
  v.x = ReadDouble();
  v.y = ReadDouble();
  v.z = ReadDouble();
  return WorkFileEnded ? Vector3() : v;
}

void ReadBytes(void* buffer, int n) {
  unsigned char* p = static_cast<unsigned char*>(buffer);
  if (n > 0 && ReadHave - ReadAt >= static_cast<size_t>(n) && !WorkFileEnded) {
    ReadRaw(p, static_cast<size_t>(n));
    return;
  }
  for (int i = 0; i < n; ++i) {
    unsigned char c;
    if (!ReadRaw(&c, 1)) return;  // the rest of the buffer stays as it was
    p[i] = c;
  }
}

// ---- typed writes ----------------------------------------------------------------------

int FlushWorkFile() {
  if (WriteHave && !WriteError) {
    if (!WorkFileHandle || fwrite(WriteBuffer, 1, WriteHave, WorkFileHandle) != WriteHave)
      WriteError = 1;
  }
  WriteHave = 0;
  return WriteError ? 0 : 1;
}

// The buffer goes to the file only when full, so every piece but the last is of the buffer's
// size and starts at a multiple of it: the file's pages are written whole, in few writes. A
// value that does not fit is split across two pieces.
static int WriteRawSlow(const void* data, size_t n) {
  if (WriteError || !WorkFileHandle) {
    WriteError = 1;
    return 0;
  }
  if (WorkFileWriteLimit >= 0) {
    if (static_cast<long>(n) > WorkFileWriteLimit) {
      WorkFileWriteLimit = 0;
      WriteError = 1;
      return 0;
    }
    WorkFileWriteLimit -= static_cast<long>(n);
  }
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (n > 0) {
    if (WriteHave == sizeof WriteBuffer && !FlushWorkFile()) return 0;
    if (WriteHave == 0 && n >= sizeof WriteBuffer) {
      // Whole pieces straight from the caller's bytes.
      const size_t whole = n - n % sizeof WriteBuffer;
      if (fwrite(p, 1, whole, WorkFileHandle) != whole) {
        WriteError = 1;
        return 0;
      }
      p += whole;
      n -= whole;
      continue;
    }
    const size_t take = sizeof WriteBuffer - WriteHave < n ? sizeof WriteBuffer - WriteHave : n;
    memcpy(WriteBuffer + WriteHave, p, take);
    WriteHave += take;
    p += take;
    n -= take;
  }
  return 1;
}

// Most values fit in the buffer with no error and no test limit set: one copy of a known size.
static inline int WriteRaw(const void* data, size_t n) {
  if (unsigned char* to = WriteRoom(n)) {
    memcpy(to, data, n);
    WriteHave += n;
    return 1;
  }
  return WriteRawSlow(data, n);
}

int WriteChar(int c) {
  unsigned char b = static_cast<unsigned char>(c);
  return WriteRaw(&b, 1);
}
int WriteInt(int v) {
  int32_t w = v;
  return WriteRaw(&w, 4);
}
int WriteDouble(double v) {
  return WriteRaw(&v, 8);
}
int WriteVector(const Vector3& v) {
  return WriteDouble(v.x) && WriteDouble(v.y) && WriteDouble(v.z);
}
int WriteBytes(const void* buffer, int n) {
  return WriteRaw(buffer, static_cast<size_t>(n));
}

int WriteText(const char* text, int n) {
  unsigned char field[64] = {};
  if (n > static_cast<int>(sizeof field)) return 0;
  memcpy(field, text, strnlen(text, n));
  return WriteRaw(field, static_cast<size_t>(n));
}

// ---- header ----------------------------------------------------------------------------

int CheckWorkHeader() {
  char header[kWorkHeaderSize + 1] = {};
  bool whole =
      WorkFileHandle && fread(header, 1, kWorkHeaderSize, WorkFileHandle) == kWorkHeaderSize;
  header[kWorkHeaderSize - 1] = '\0';
  if (whole && strcasecmp(header, kWorkHeader) == 0) return 1;
  if (whole && strcasecmp(header, kWorkHeaderLegacy) == 0) return 2;
  if (WorkFileHandle) fclose(WorkFileHandle);
  WorkFileHandle = nullptr;
  CmdPrintf("\nNot a Quorvantelbrisamer 2.0A or greater work file!");
  return 0;
}
