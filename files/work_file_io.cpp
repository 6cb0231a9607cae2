// The typed reads and writes of the work file, the header check and the sections of
// settings, scene options, viewports and layers.
#include <strings.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "base/text.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "files/work_file_fields.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/drawing_aids.h"
#include "ui/shade.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

static_assert(std::endian::native == std::endian::little, "the work file is little-endian");

const char kWorkHeader[kWorkHeaderSize] = "Quorvantelbrisamer 2.10 work file!";
const char kWorkHeaderLegacy[kWorkHeaderSize] = "Quorvantelbrisamer 2.0A work file!";

FILE* WorkFileHandle = nullptr;
int WriteError = 0;
int WorkFileEnded = 0;
long WorkFileWriteLimit = -1;
WorkLoadReport WorkLoad;

// ---- typed reads ----------------------------------------------------------------------

// The reads go through a buffer of their own: the file is read in large pieces, not one
// stdio call per value.
static unsigned char ReadBuffer[65536];
static size_t ReadAt = 0, ReadHave = 0;
// The writes gather in a buffer that goes to the file in large pieces.
static unsigned char WriteBuffer[65536];
static size_t WriteHave = 0;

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

static bool ReadRawSlow(void* out, size_t n) {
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
  if (WriteHave + n > sizeof WriteBuffer && !FlushWorkFile()) return 0;
  if (n > sizeof WriteBuffer) {
    if (fwrite(data, 1, n, WorkFileHandle) != n) WriteError = 1;
    return WriteError ? 0 : 1;
  }
  memcpy(WriteBuffer + WriteHave, data, n);
  WriteHave += n;
  return 1;
}

// Most values fit in the buffer with no error and no test limit set: one copy of a known size.
static inline int WriteRaw(const void* data, size_t n) {
  if (WriteHave + n <= sizeof WriteBuffer && !WriteError && WorkFileWriteLimit < 0 &&
      WorkFileHandle) {
    memcpy(WriteBuffer + WriteHave, data, n);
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

// ---- checked values --------------------------------------------------------------------

// A number read from the file: kept when finite, else the old value stays (counted).
static void TakeDouble(double* field, double v) {
  if (std::isfinite(v))
    *field = v;
  else
    ++WorkLoad.repairedValues;
}

static void TakeVector(Vector3* field, const Vector3& v) {
  if (IsFiniteVector(v))
    *field = v;
  else
    ++WorkLoad.repairedValues;
}

static int Clamp(int v, int lo, int hi) {
  if (v < lo || v > hi) {
    ++WorkLoad.repairedValues;
    return v < lo ? lo : hi;
  }
  return v;
}

// ---- section 1: settings ---------------------------------------------------------------

namespace {

struct IntSetting {
  int subtag;
  int* value;
};

// The plain int settings, by sub-tag (19 to 21 are handled apart).
const IntSetting kIntSettings[] = {
    {1, &OrthoMode},
    {2, &BlipMode},
    {3, &CoordDisplayMode},
    {4, &ShadeType},
    {5, &UseEdgeColor},
    {6, &DefaultNoShadow},
    {7, &DefaultSmooth},
    {8, &DragPreview},
    {9, &AutoRedraw},
    {10, &RedrawAllOnAdd},
    {11, &DeselectAfter},
    {12, &EraseNoConfirm},
    {13, &AutoSegments},
    {14, &SegmentValue},
    {15, &WriteRenderBat},
    {16, &BatchReloadsWork},
    {17, &PovNoOverwritePrompt},
    {18, &ExportBeforeRender},
};

int* IntSettingOf(int subtag) {
  for (const IntSetting& s : kIntSettings)
    if (s.subtag == subtag) return s.value;
  return nullptr;
}

}  // namespace

int WriteSettings() {
  CurrentLayerNumber = 0;
  int n = 1;
  for (Layer* l = FirstLayer; l; l = l->next, ++n)
    if (l == CurrentLayer) CurrentLayerNumber = n;
  for (const IntSetting& s : kIntSettings)
    if (!WriteChar(s.subtag) || !WriteInt(*s.value)) return 0;
  if (!WriteChar(19) || !WriteInt(ViewportLayout)) return 0;
  if (!WriteChar(20) || !WriteInt(CurrentViewport)) return 0;
  if (!WriteChar(21) || !WriteInt(CurrentLayerNumber)) return 0;
  return WriteChar(WF_END);
}

int ReadSettings() {
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return 0;
    if (tag == WF_END) return 1;
    if (int* var = IntSettingOf(tag)) {
      int v = ReadInt();
      if (WorkFileEnded) return 0;
      if (tag == 3) v = Clamp(v, 1, 3);
      // Any count the SEG_VALUE setter takes comes back; the drawing bounds what it draws.
      if (tag == 14) v = Clamp(v, 2, INT_MAX);
      *var = v;
    } else if (tag == 19) {
      int v = ReadInt();
      if (WorkFileEnded) return 0;
      SetViewportLayout(Clamp(v, 1, 7));
    } else if (tag == 20) {
      ReadInt();  // the current viewport is always 1 after a load
    } else if (tag == 21) {
      CurrentLayerNumber = ReadInt();
    } else {
      ++WorkLoad.unknownSubtags;
    }
  }
}

// ---- tables of tagged fields -----------------------------------------------------------

namespace {
bool WriteInOrder(const void* record, const WorkField* fields, int count);
}  // namespace

int WriteWorkFields(const void* record, const WorkField* fields, int count) {
  if (WriteInOrder(record, fields, count)) return 1;
  const char* base = static_cast<const char*>(record);
  for (int i = 0; i < count; ++i) {
    const WorkField& f = fields[i];
    const void* field = base + f.offset;
    if (!WriteChar(f.subtag)) return 0;
    int ok = 0;
    switch (f.type) {
      case WF_FIELD_INT:
        ok = WriteInt(*static_cast<const int32_t*>(field));
        break;
      case WF_FIELD_BYTE:
        ok = WriteChar(*static_cast<const uint8_t*>(field));
        break;
      case WF_FIELD_SMALL:
        ok = WriteChar(*static_cast<const int32_t*>(field));
        break;
      case WF_FIELD_DOUBLE:
        ok = WriteDouble(*static_cast<const double*>(field));
        break;
      case WF_FIELD_VECTOR:
        ok = WriteVector(*static_cast<const Vector3*>(field));
        break;
      case WF_FIELD_TEXT:
      case WF_FIELD_LINE:
        ok = WriteText(static_cast<const char*>(field), f.size);
        break;
    }
    if (!ok) return 0;
  }
  return 1;
}

namespace {

// The bytes of a value of n bytes: in place in the read buffer when it holds them all, else
// read into scratch. Null when the file ends first (WorkFileEnded is then set).
inline const unsigned char* ValueBytes(size_t n, unsigned char* scratch) {
  if (ReadHave - ReadAt >= n && !WorkFileEnded) {
    const unsigned char* p = ReadBuffer + ReadAt;
    ReadAt += n;
    return p;
  }
  return ReadRawSlow(scratch, n) ? scratch : nullptr;
}

// Reads the value of row f into record.
void ReadFieldValue(void* record, const WorkField& f) {
  void* field = static_cast<char*>(record) + f.offset;
  unsigned char scratch[24];
  const unsigned char* b;
  switch (f.type) {
    case WF_FIELD_INT: {
      if (!(b = ValueBytes(4, scratch))) break;
      int32_t v;
      memcpy(&v, b, 4);
      *static_cast<int32_t*>(field) = f.lo <= f.hi ? Clamp(v, f.lo, f.hi) : v;
      break;
    }
    case WF_FIELD_BYTE:
      if ((b = ValueBytes(1, scratch))) *static_cast<uint8_t*>(field) = b[0];
      break;
    case WF_FIELD_SMALL:
      if ((b = ValueBytes(1, scratch))) *static_cast<int32_t*>(field) = b[0];
      break;
    case WF_FIELD_DOUBLE: {
      if (!(b = ValueBytes(8, scratch))) break;
      double v;
      memcpy(&v, b, 8);
      TakeDouble(static_cast<double*>(field), v);
      break;
    }
    case WF_FIELD_VECTOR: {
      if (!(b = ValueBytes(24, scratch))) break;
      Vector3 v;
      memcpy(&v.x, b, 8);
      memcpy(&v.y, b + 8, 8);
      memcpy(&v.z, b + 16, 8);
      TakeVector(static_cast<Vector3*>(field), v);
      break;
    }
    case WF_FIELD_TEXT:
    case WF_FIELD_LINE: {
      char text[256];
      int n = f.size < static_cast<int>(sizeof text) ? f.size : static_cast<int>(sizeof text);
      memcpy(text, field, static_cast<size_t>(n));
      ReadBytes(text, n);
      text[n - 1] = '\0';
      // A LINE goes into a file of lines (the ray tracer's options): no line breaks or other
      // controls.
      if (f.type == WF_FIELD_LINE)
        for (char* p = text; *p; ++p)
          if (static_cast<unsigned char>(*p) < 32) *p = ' ';
      memcpy(field, text, static_cast<size_t>(n));
      break;
    }
  }
}

// The row of sub-tag tag; rows are written in table order, so the row after the last one
// read is tried first.
inline const WorkField* FindRow(const WorkField* fields, int count, int tag, int hint) {
  if (hint < count && fields[hint].subtag == tag) return &fields[hint];
  for (int i = 0; i < count; ++i)
    if (fields[i].subtag == tag) return &fields[i];
  return nullptr;
}

// The longest value read in place (a text is read up to 256 bytes) and its sub-tag.
constexpr size_t kInPlaceRoom = 1 + 256;

// A text value of n bytes at b: as ReadFieldValue stores it.
void TakeText(void* record, const WorkField& f, const unsigned char* b, int n) {
  char* field = static_cast<char*>(record) + f.offset;
  memcpy(field, b, static_cast<size_t>(n));
  field[n - 1] = '\0';
  if (f.type == WF_FIELD_LINE)
    for (char* p = field; *p; ++p)
      if (static_cast<unsigned char>(*p) < 32) *p = ' ';
}

// Stores the value of row f that starts at b (the buffer holds all of it, as ReadFieldValue
// would store it); returns the byte after it.
inline const unsigned char* DecodeInPlace(void* record, const WorkField& f, const unsigned char* b) {
  char* field = static_cast<char*>(record) + f.offset;
  switch (f.type) {
    case WF_FIELD_INT: {
      int32_t v;
      memcpy(&v, b, 4);
      if (f.lo <= f.hi) v = Clamp(v, f.lo, f.hi);
      memcpy(field, &v, 4);
      return b + 4;
    }
    case WF_FIELD_BYTE:
      *reinterpret_cast<uint8_t*>(field) = b[0];
      return b + 1;
    case WF_FIELD_SMALL: {
      const int32_t v = b[0];
      memcpy(field, &v, 4);
      return b + 1;
    }
    case WF_FIELD_DOUBLE: {
      double v;
      memcpy(&v, b, 8);
      if (std::isfinite(v))
        memcpy(field, &v, 8);
      else
        ++WorkLoad.repairedValues;
      return b + 8;
    }
    case WF_FIELD_VECTOR: {
      double v[3];
      memcpy(v, b, 24);
      if (std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]))
        memcpy(field, v, 24);
      else
        ++WorkLoad.repairedValues;
      return b + 24;
    }
    case WF_FIELD_TEXT:
    case WF_FIELD_LINE: {
      const int n = f.size < 256 ? f.size : 256;
      TakeText(record, f, b, n);
      return b + n;
    }
  }
  return b;
}

// The common layout of a record: every row of its table once, in table order (as the writer
// writes it), then the end tag. A plan of a table gives where each row's sub-tag and value sit
// in that layout and the rows grouped by type, so a record in that layout is checked with one
// loop over its sub-tags and decoded with one loop per type, no branch per field.
constexpr int kPlanRows = 64;
constexpr int kPlanTypes = WF_FIELD_LINE + 1;

struct InOrderPlan {
  const WorkField* fields = nullptr;
  int count = 0;
  size_t bytes = 0;  // the layout up to the end tag
  uint16_t tagAt[kPlanRows];
  uint16_t valueAt[kPlanRows];
  uint8_t byType[kPlanRows];          // row numbers, grouped by type
  uint8_t typeStart[kPlanTypes + 1];  // the rows of type t: byType[typeStart[t]..typeStart[t+1])
  bool usable = false;
  bool writable = false;  // every text as long on the way out as on the way in
};

size_t ValueSize(const WorkField& f) {
  switch (f.type) {
    case WF_FIELD_INT: return 4;
    case WF_FIELD_BYTE:
    case WF_FIELD_SMALL: return 1;
    case WF_FIELD_DOUBLE: return 8;
    case WF_FIELD_VECTOR: return 24;
    case WF_FIELD_TEXT:
    case WF_FIELD_LINE: return static_cast<size_t>(f.size < 256 ? f.size : 256);
  }
  return 0;
}

// The plan of a table (tables are of static storage: a plan is made once per table).
const InOrderPlan& PlanOf(const WorkField* fields, int count) {
  static InOrderPlan plans[8];
  static InOrderPlan none;
  for (InOrderPlan& p : plans)
    if (p.fields == fields && p.count == count) return p;
  InOrderPlan* p = nullptr;
  for (InOrderPlan& q : plans)
    if (!q.fields) {
      p = &q;
      break;
    }
  if (!p || count > kPlanRows) return none;
  p->fields = fields;
  p->count = count;
  size_t at = 0;
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    if (fields[i].subtag < 0 || fields[i].subtag > 255 || ValueSize(fields[i]) == 0) ok = false;
    p->tagAt[i] = static_cast<uint16_t>(at);
    p->valueAt[i] = static_cast<uint16_t>(at + 1);
    at += 1 + ValueSize(fields[i]);
  }
  p->bytes = at;
  int k = 0;
  for (int t = 0; t < kPlanTypes; ++t) {
    p->typeStart[t] = static_cast<uint8_t>(k);
    for (int i = 0; i < count; ++i)
      if (fields[i].type == t) p->byType[k++] = static_cast<uint8_t>(i);
  }
  p->typeStart[kPlanTypes] = static_cast<uint8_t>(k);
  p->usable = ok && k == count && at + 1 <= sizeof ReadBuffer / 2;
  p->writable = p->usable;
  for (int i = 0; i < count; ++i)
    if ((fields[i].type == WF_FIELD_TEXT || fields[i].type == WF_FIELD_LINE) && fields[i].size > 64)
      p->writable = false;
  return *p;
}

// Decodes a record in the plan's layout at b, the end tag included; false (nothing stored)
// when the bytes are in another layout.
bool DecodeInOrder(void* record, const InOrderPlan& plan, const unsigned char* b, int endTag) {
  const WorkField* fields = plan.fields;
  for (int i = 0; i < plan.count; ++i)
    if (b[plan.tagAt[i]] != fields[i].subtag) return false;
  if (b[plan.bytes] != endTag) return false;
  char* base = static_cast<char*>(record);
  for (int k = plan.typeStart[WF_FIELD_VECTOR]; k < plan.typeStart[WF_FIELD_VECTOR + 1]; ++k) {
    const int i = plan.byType[k];
    double v[3];
    memcpy(v, b + plan.valueAt[i], 24);
    if (std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]))
      memcpy(base + fields[i].offset, v, 24);
    else
      ++WorkLoad.repairedValues;
  }
  for (int k = plan.typeStart[WF_FIELD_DOUBLE]; k < plan.typeStart[WF_FIELD_DOUBLE + 1]; ++k) {
    const int i = plan.byType[k];
    double v;
    memcpy(&v, b + plan.valueAt[i], 8);
    if (std::isfinite(v))
      memcpy(base + fields[i].offset, &v, 8);
    else
      ++WorkLoad.repairedValues;
  }
  for (int k = plan.typeStart[WF_FIELD_INT]; k < plan.typeStart[WF_FIELD_INT + 1]; ++k) {
    const WorkField& f = fields[plan.byType[k]];
    int32_t v;
    memcpy(&v, b + plan.valueAt[plan.byType[k]], 4);
    if (f.lo <= f.hi) v = Clamp(v, f.lo, f.hi);
    memcpy(base + f.offset, &v, 4);
  }
  for (int k = plan.typeStart[WF_FIELD_BYTE]; k < plan.typeStart[WF_FIELD_BYTE + 1]; ++k) {
    const int i = plan.byType[k];
    base[fields[i].offset] = static_cast<char>(b[plan.valueAt[i]]);
  }
  for (int k = plan.typeStart[WF_FIELD_SMALL]; k < plan.typeStart[WF_FIELD_SMALL + 1]; ++k) {
    const int i = plan.byType[k];
    const int32_t v = b[plan.valueAt[i]];
    memcpy(base + fields[i].offset, &v, 4);
  }
  for (int k = plan.typeStart[WF_FIELD_TEXT]; k < plan.typeStart[WF_FIELD_LINE + 1]; ++k) {
    const WorkField& f = fields[plan.byType[k]];
    TakeText(record, f, b + plan.valueAt[plan.byType[k]], static_cast<int>(ValueSize(f)));
  }
  return true;
}

// Writes every row in the plan's layout straight into the write buffer when it has room (and
// no error or test limit is pending); false when the general road must write them.
bool WriteInOrder(const void* record, const WorkField* fields, int count) {
  const InOrderPlan& plan = PlanOf(fields, count);
  if (!plan.writable || WriteHave + plan.bytes > sizeof WriteBuffer || WriteError ||
      WorkFileWriteLimit >= 0 || !WorkFileHandle)
    return false;
  unsigned char* b = WriteBuffer + WriteHave;
  const char* base = static_cast<const char*>(record);
  for (int i = 0; i < count; ++i) b[plan.tagAt[i]] = static_cast<unsigned char>(fields[i].subtag);
  for (int k = plan.typeStart[WF_FIELD_VECTOR]; k < plan.typeStart[WF_FIELD_VECTOR + 1]; ++k) {
    const int i = plan.byType[k];
    memcpy(b + plan.valueAt[i], base + fields[i].offset, 24);
  }
  for (int k = plan.typeStart[WF_FIELD_DOUBLE]; k < plan.typeStart[WF_FIELD_DOUBLE + 1]; ++k) {
    const int i = plan.byType[k];
    memcpy(b + plan.valueAt[i], base + fields[i].offset, 8);
  }
  for (int k = plan.typeStart[WF_FIELD_INT]; k < plan.typeStart[WF_FIELD_INT + 1]; ++k) {
    const int i = plan.byType[k];
    memcpy(b + plan.valueAt[i], base + fields[i].offset, 4);
  }
  for (int k = plan.typeStart[WF_FIELD_BYTE]; k < plan.typeStart[WF_FIELD_BYTE + 1]; ++k) {
    const int i = plan.byType[k];
    b[plan.valueAt[i]] = static_cast<unsigned char>(base[fields[i].offset]);
  }
  for (int k = plan.typeStart[WF_FIELD_SMALL]; k < plan.typeStart[WF_FIELD_SMALL + 1]; ++k) {
    const int i = plan.byType[k];
    int32_t v;
    memcpy(&v, base + fields[i].offset, 4);
    b[plan.valueAt[i]] = static_cast<unsigned char>(v);
  }
  for (int k = plan.typeStart[WF_FIELD_TEXT]; k < plan.typeStart[WF_FIELD_LINE + 1]; ++k) {
    const WorkField& f = fields[plan.byType[k]];
    unsigned char* to = b + plan.valueAt[plan.byType[k]];
    const size_t n = static_cast<size_t>(f.size);
    const size_t len = strnlen(base + f.offset, n);
    memcpy(to, base + f.offset, len);
    memset(to + len, 0, n - len);
  }
  WriteHave += plan.bytes;
  return true;
}

}  // namespace

int ReadWorkField(void* record, const WorkField* fields, int count, int tag) {
  const WorkField* f = FindRow(fields, count, tag, 0);
  if (!f) return 0;
  ReadFieldValue(record, *f);
  return 1;
}

bool ReadWorkFields(void* record, const WorkField* fields, int count, int endTag) {
  const InOrderPlan& plan = PlanOf(fields, count);
  if (plan.usable && ReadHave - ReadAt >= plan.bytes + 1 && !WorkFileEnded &&
      DecodeInOrder(record, plan, ReadBuffer + ReadAt, endTag)) {
    ReadAt += plan.bytes + 1;
    return true;
  }
  int hint = 0;
  for (;;) {
    if (ReadHave - ReadAt >= kInPlaceRoom && !WorkFileEnded) {
      // Whole values in the buffer: decode them there, with a cursor of our own.
      const unsigned char* b = ReadBuffer + ReadAt;
      const unsigned char* last = ReadBuffer + ReadHave - kInPlaceRoom;
      while (b <= last) {
        const int tag = *b++;
        if (tag == endTag) {
          ReadAt = static_cast<size_t>(b - ReadBuffer);
          return true;
        }
        const WorkField* f = FindRow(fields, count, tag, hint);
        if (!f) {
          ++WorkLoad.unknownSubtags;
          continue;
        }
        b = DecodeInPlace(record, *f, b);
        hint = static_cast<int>(f - fields) + 1;
      }
      ReadAt = static_cast<size_t>(b - ReadBuffer);
      continue;
    }
    int tag = ReadByte();
    if (WorkFileEnded) return false;
    if (tag == endTag) return true;
    const WorkField* f = FindRow(fields, count, tag, hint);
    if (!f) {
      ++WorkLoad.unknownSubtags;
      continue;
    }
    ReadFieldValue(record, *f);
    hint = static_cast<int>(f - fields) + 1;
  }
}

// ---- section 2: scene options ----------------------------------------------------------

namespace {

#define OPTION(tag, type, name, ...) {tag, type, offsetof(RenderOptions, name), __VA_ARGS__}
const WorkField kOptionFields[] = {
    OPTION(1, WF_FIELD_LINE, extraOptions, sizeof(RenderOptions::extraOptions)),
    OPTION(2, WF_FIELD_INT, maxTraceLevel),
    OPTION(3, WF_FIELD_INT, maxIntersections),
    OPTION(4, WF_FIELD_INT, fogOn),
    OPTION(5, WF_FIELD_DOUBLE, fogDistance),
    OPTION(6, WF_FIELD_VECTOR, fogColor),
    OPTION(7, WF_FIELD_INT, backgroundOn),
    OPTION(8, WF_FIELD_VECTOR, backgroundColor),
    OPTION(9, WF_FIELD_INT, palette, 0, 0, kPaletteCount - 1),
    OPTION(10, WF_FIELD_INT, displayType, 0, 0, kDisplayTypeCount - 1),
    OPTION(11, WF_FIELD_INT, displayOn),
    OPTION(12, WF_FIELD_INT, reserved1),
    OPTION(13, WF_FIELD_INT, verbose),
    OPTION(14, WF_FIELD_INT, width),
    OPTION(15, WF_FIELD_INT, height),
    OPTION(16, WF_FIELD_INT, partialOn),
    OPTION(17, WF_FIELD_INT, startRow),
    OPTION(18, WF_FIELD_INT, startColumn),
    OPTION(19, WF_FIELD_INT, endRow),
    OPTION(20, WF_FIELD_INT, quality),
    OPTION(21, WF_FIELD_INT, switchX),
    OPTION(22, WF_FIELD_INT, switchP),
    OPTION(23, WF_FIELD_INT, switchC),
    OPTION(24, WF_FIELD_INT, outputType, 0, 0, kOutputTypeCount - 1),
    OPTION(25, WF_FIELD_INT, bufferSize),
    OPTION(26, WF_FIELD_INT, maxSymbols),
    OPTION(27, WF_FIELD_INT, boundingOn),
    OPTION(28, WF_FIELD_INT, boundingThreshold),
    OPTION(29, WF_FIELD_INT, antialiasOn),
    OPTION(30, WF_FIELD_INT, antialiasDepth),
    OPTION(31, WF_FIELD_DOUBLE, antialiasThreshold),
    OPTION(32, WF_FIELD_INT, reserved2),
    OPTION(33, WF_FIELD_DOUBLE, jitter),
    OPTION(34, WF_FIELD_DOUBLE, reserved3),
};
#undef OPTION

}  // namespace

int WriteSceneOptions() {
  return WriteWorkFields(&RenderSettings, kOptionFields) && WriteChar(WF_END);
}

int ReadSceneOptions() {
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return 0;
    if (tag == WF_END) return 1;
    if (!ReadWorkField(&RenderSettings, kOptionFields, tag))
      ++WorkLoad.unknownSubtags;
    else if (WorkFileEnded)
      return 0;
  }
}

// ---- section 3: one viewport -----------------------------------------------------------

int WriteViewport(Viewport* v, int number) {
  return WriteInt(number) &&                          //
         WriteChar(1) && WriteVector(v->camera) &&    //
         WriteChar(2) && WriteVector(v->target) &&    //
         WriteChar(3) && WriteVector(v->up) &&        //
         WriteChar(4) && WriteDouble(v->fov) &&       //
         WriteChar(5) && WriteInt(v->showCamera) &&   //
         WriteChar(6) && WriteInt(v->showCenter) &&   //
         WriteChar(7) && WriteInt(v->showAxis) &&     //
         WriteChar(8) && WriteInt(v->showLabel) &&    //
         WriteChar(9) && WriteInt(v->snapOn) &&       //
         WriteChar(10) && WriteDouble(v->snap[0]) &&  //
         WriteChar(11) && WriteDouble(v->snap[1]) &&  //
         WriteChar(12) && WriteInt(v->showGrid) &&    //
         WriteChar(13) && WriteDouble(v->grid[0]) &&  //
         WriteChar(14) && WriteDouble(v->grid[1]) &&  //
         WriteChar(15) && WriteInt(v->world) &&       //
         WriteChar(16) && WriteDouble(v->pitch) &&    //
         WriteChar(17) && WriteDouble(v->heading) &&  //
         WriteChar(18) && WriteDouble(v->area) &&     //
         WriteChar(19) && WriteInt(v->viewType) &&    //
         WriteChar(20) && WriteVector(v->center) &&   //
         WriteChar(WF_END);
}

namespace {

// The numbers of a viewport that go through its setters, and its plain switches, by sub-tag.
using ViewportSetterFn = void (*)(Viewport*, double);
struct ViewportSetter {
  int subtag;
  ViewportSetterFn set;
};
const ViewportSetter kViewportSetters[] = {
    {4, SetCameraAngle}, {10, SetSnapX}, {11, SetSnapY},   {13, SetGridX},
    {14, SetGridY},      {16, SetPitch}, {17, SetHeading}, {18, SetViewSize},
};

struct ViewportFlag {
  int subtag;
  int Viewport::*field;
};
const ViewportFlag kViewportFlags[] = {
    {5, &Viewport::showCamera}, {6, &Viewport::showCenter}, {7, &Viewport::showAxis},
    {8, &Viewport::showLabel},  {9, &Viewport::snapOn},     {12, &Viewport::showGrid},
    {15, &Viewport::world},
};

ViewportSetterFn ViewportSetterOf(int subtag) {
  for (const ViewportSetter& s : kViewportSetters)
    if (s.subtag == subtag) return s.set;
  return nullptr;
}

int Viewport::*ViewportFlagOf(int subtag) {
  for (const ViewportFlag& f : kViewportFlags)
    if (f.subtag == subtag) return f.field;
  return nullptr;
}

}  // namespace

int ReadViewport() {
  int number = ReadInt();
  if (WorkFileEnded) return 0;
  Viewport copy;
  if (number >= 1 && number <= 4) copy = ViewportSlots[number - 1];
  Vector3 camera = copy.camera, target = copy.target;
  int result = 1;
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) {
      result = 0;
      break;
    }
    if (tag == WF_END) break;
    if (tag == 1 || tag == 2 || tag == 3 || tag == 20) {
      Vector3 v = ReadVector();
      if (WorkFileEnded) continue;
      if (!IsFiniteVector(v)) {
        ++WorkLoad.repairedValues;
        continue;
      }
      if (tag == 1) camera = v;
      if (tag == 2) target = v;
      if (tag == 3) copy.up = v;
      if (tag == 20) SetElevation(&copy, &v);
    } else if (ViewportSetterFn set = ViewportSetterOf(tag)) {
      double d = ReadDouble();
      if (WorkFileEnded) continue;
      if (!std::isfinite(d) || (tag == 4 && (d <= 0 || d >= 180))) {
        ++WorkLoad.repairedValues;
        continue;
      }
      set(&copy, d);
    } else if (int Viewport::*flag = ViewportFlagOf(tag)) {
      int v = ReadInt();
      if (WorkFileEnded) continue;
      copy.*flag = v;
    } else if (tag == 19) {
      int v = ReadInt();
      if (WorkFileEnded) continue;
      SetViewType(&copy, Clamp(v, 1, 8));
    } else {
      ++WorkLoad.unknownSubtags;
    }
  }
  // A camera on its own target is kept as stored: the scene export moves it for the ray tracer.
  SetCamera(&copy, &camera, &target);
  if (number >= 1 && number <= 4) ViewportSlots[number - 1] = copy;
  return result;
}

// ---- section 4: one layer --------------------------------------------------------------

int WriteLayer(Layer* l, int number, int instanceNumber) {
  return WriteChar(1) && WriteInt(number) &&                         //
         WriteChar(2) && WriteText(l->name, kLayerNameSize - 1) &&   //
         WriteChar(3) && WriteText(l->texture, kTextureNameSize) &&  //
         WriteChar(4) && WriteInt(l->csg) &&                         //
         WriteChar(5) && WriteInt(l->colour) &&                      //
         WriteChar(6) && WriteInt(l->visible) &&                     //
         WriteChar(7) && WriteInt(l->depth) &&                       //
         WriteChar(8) && WriteInt(instanceNumber) &&                 //
         WriteChar(9) && WriteInt(l->rotateXYZ) &&                   //
         WriteChar(10) && WriteVector(l->translate) &&               //
         WriteChar(11) && WriteVector(l->scale) &&                   //
         WriteChar(12) && WriteVector(l->rotate) &&                  //
         WriteChar(13) && WriteVector(l->textureTranslate) &&        //
         WriteChar(14) && WriteVector(l->textureScale) &&            //
         WriteChar(15) && WriteVector(l->textureRotate) &&           //
         WriteChar(WF_END);
}

int ReadLayer() {
  Layer* before = nullptr;
  int position = 1;
  for (Layer* l = FirstLayer; l; l = l->next, ++position) before = l;
  Layer* l = NewLayerAtTail();
  if (!l) {
    CmdPrintf("\nOut of Memory for Layers!");
    return 0;
  }
  int instanced = -1;
  int depth = 0;
  int result = 1;
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) {
      result = 0;
      break;
    }
    if (tag == WF_END) break;
    switch (tag) {
      case 1:
        ReadInt();
        break;  // the layer's own number: its position counts
      case 2: {
        char name[kLayerNameSize] = {};
        ReadBytes(name, kLayerNameSize - 1);
        if (!WorkFileEnded) memcpy(l->name, name, sizeof name);
        break;
      }
      case 3: {
        char texture[kTextureNameSize] = {};
        ReadBytes(texture, kTextureNameSize);
        texture[kTextureNameSize - 1] = '\0';
        if (!WorkFileEnded) memcpy(l->texture, texture, sizeof texture);
        break;
      }
      case 4: {
        int v = ReadInt();
        if (v < CSG_UNION || v > CSG_DIFFERENCE) v = CSG_UNION, ++WorkLoad.repairedValues;
        if (!WorkFileEnded) l->csg = v;
        break;
      }
      case 5:
        l->colour = Clamp(ReadInt(), 0, 255);
        break;
      case 6:
        l->visible = ReadInt();
        break;
      case 7:
        depth = ReadInt();
        break;
      case 8:
        instanced = ReadInt();
        break;
      case 9:
        l->rotateXYZ = ReadInt() ? 1 : 0;
        break;
      case 10:
        TakeVector(&l->translate, ReadVector());
        break;
      case 11:
        TakeVector(&l->scale, ReadVector());
        break;
      case 12:
        TakeVector(&l->rotate, ReadVector());
        break;
      case 13:
        TakeVector(&l->textureTranslate, ReadVector());
        break;
      case 14:
        TakeVector(&l->textureScale, ReadVector());
        break;
      case 15:
        TakeVector(&l->textureRotate, ReadVector());
        break;
      default:
        ++WorkLoad.unknownSubtags;
        break;
    }
  }
  // A layer nests at most one level below the one before it, and never deeper than the
  // instance stack of the drawing walks allows.
  int most = before ? before->depth + 1 : 0;
  if (most > kMaxLayerDepth) most = kMaxLayerDepth;
  l->depth = Clamp(depth, 0, most);
  if (instanced != -1) AddInstanceLink(position, instanced);
  return result;
}

void ResetWorkFileIoState() {
  WorkFileHandle = nullptr;
  WriteError = 0;
  WorkFileEnded = 0;
  WorkFileWriteLimit = -1;
  WorkLoad = WorkLoadReport();
  ResetWorkFileBuffers();
}
