// The codec of the tagged-field tables of the work file (work_file_fields.h): the general
// reader and writer, and the planned layout that reads and writes a whole record in one step.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "files/work_file.h"
#include "files/work_file_fields.h"
#include "files/work_file_stream.h"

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
      case WF_FIELD_NAME:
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
    case WF_FIELD_LINE:
    case WF_FIELD_NAME: {
      char text[256 + 1];
      int n = f.size < 256 ? f.size : 256;
      // A NAME keeps every byte read, with its NUL after them.
      const int room = f.type == WF_FIELD_NAME ? n + 1 : n;
      memcpy(text, field, static_cast<size_t>(room));
      ReadBytes(text, n);
      text[room - 1] = '\0';
      // A LINE goes into a file of lines (the ray tracer's options): no line breaks or other
      // controls.
      if (f.type == WF_FIELD_LINE)
        for (char* p = text; *p; ++p)
          if (static_cast<unsigned char>(*p) < 32) *p = ' ';
      memcpy(field, text, static_cast<size_t>(room));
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
  field[f.type == WF_FIELD_NAME ? n : n - 1] = '\0';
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
    case WF_FIELD_LINE:
    case WF_FIELD_NAME: {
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
constexpr int kPlanTypes = WF_FIELD_NAME + 1;
// The longest layout the writer writes in one step.
constexpr size_t kPlanImageBytes = 1024;

struct InOrderPlan {
  const WorkField* fields = nullptr;
  int count = 0;
  size_t bytes = 0;  // the layout up to the end tag
  uint16_t tagAt[kPlanRows];
  uint16_t valueAt[kPlanRows];
  uint8_t tag[kPlanRows];             // the sub-tag of each row, packed for the layout check
  uint8_t byType[kPlanRows];          // row numbers, grouped by type
  uint8_t typeStart[kPlanTypes + 1];  // the rows of type t: byType[typeStart[t]..typeStart[t+1])
  bool usable = false;
  bool writable = false;  // every text as long on the way out as on the way in
  // In the order of byType: each row's value offset in the layout, its field offset in the
  // record and the range of an INT (lo > hi: any value).
  uint32_t layoutAt[kPlanRows];
  uint32_t recordAt[kPlanRows];
  int32_t lo[kPlanRows], hi[kPlanRows];
  // For the writer: the layout's sub-tags with zeros between them (a text is zero-filled after
  // its end).
  unsigned char image[kPlanImageBytes];
};

size_t ValueSize(const WorkField& f) {
  switch (f.type) {
    case WF_FIELD_INT: return 4;
    case WF_FIELD_BYTE:
    case WF_FIELD_SMALL: return 1;
    case WF_FIELD_DOUBLE: return 8;
    case WF_FIELD_VECTOR: return 24;
    case WF_FIELD_TEXT:
    case WF_FIELD_LINE:
    case WF_FIELD_NAME: return static_cast<size_t>(f.size < 256 ? f.size : 256);
  }
  return 0;
}

// The plan of a table (tables are of static storage: a plan is made once per table).
const InOrderPlan& PlanOf(const WorkField* fields, int count) {
  static InOrderPlan plans[8];
  static InOrderPlan none;
  // The objects of a section mostly share one table: the plan found last is tried first.
  static const InOrderPlan* last = &none;
  if (last->fields == fields && last->count == count) return *last;
  for (InOrderPlan& p : plans)
    if (p.fields == fields && p.count == count) return *(last = &p);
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
    p->tag[i] = static_cast<uint8_t>(fields[i].subtag);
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
  p->writable = p->usable && p->bytes <= kPlanImageBytes;
  for (int i = 0; i < count; ++i)
    if (fields[i].type >= WF_FIELD_TEXT && fields[i].size > 64) p->writable = false;
  for (int j = 0; p->usable && j < count; ++j) {
    const WorkField& f = fields[p->byType[j]];
    p->layoutAt[j] = p->valueAt[p->byType[j]];
    p->recordAt[j] = static_cast<uint32_t>(f.offset);
    p->lo[j] = f.lo;
    p->hi[j] = f.hi;
  }
  if (p->writable) {
    memset(p->image, 0, sizeof p->image);
    for (int i = 0; i < count; ++i) p->image[p->tagAt[i]] = p->tag[i];
  }
  last = p;
  return *p;
}

// Decodes a record in the plan's layout at b, the end tag included; false (nothing stored)
// when the bytes are in another layout.
bool DecodeInOrder(void* record, const InOrderPlan& plan, const unsigned char* b, int endTag) {
  const WorkField* fields = plan.fields;
  unsigned differ = b[plan.bytes] ^ static_cast<unsigned>(endTag);
  for (int i = 0; i < plan.count; ++i) differ |= b[plan.tagAt[i]] ^ plan.tag[i];
  if (differ) return false;
  char* base = static_cast<char*>(record);
  const uint32_t* from = plan.layoutAt;
  const uint32_t* to = plan.recordAt;
  // The numbers are checked on their bits (an exponent of all ones is an infinity or a NaN)
  // straight from the buffer, and copied from there.
  constexpr uint64_t kExponent = 0x7ff0000000000000u;
  int k = plan.typeStart[WF_FIELD_VECTOR];
  for (; k < plan.typeStart[WF_FIELD_VECTOR + 1]; ++k) {
    uint64_t v[3];
    memcpy(v, b + from[k], 24);
    if ((v[0] & kExponent) != kExponent && (v[1] & kExponent) != kExponent &&
        (v[2] & kExponent) != kExponent)
      memcpy(base + to[k], v, 24);
    else
      ++WorkLoad.repairedValues;
  }
  for (k = plan.typeStart[WF_FIELD_DOUBLE]; k < plan.typeStart[WF_FIELD_DOUBLE + 1]; ++k) {
    uint64_t v;
    memcpy(&v, b + from[k], 8);
    if ((v & kExponent) != kExponent)
      memcpy(base + to[k], &v, 8);
    else
      ++WorkLoad.repairedValues;
  }
  for (k = plan.typeStart[WF_FIELD_INT]; k < plan.typeStart[WF_FIELD_INT + 1]; ++k) {
    int32_t v;
    memcpy(&v, b + from[k], 4);
    if (plan.lo[k] <= plan.hi[k]) v = Clamp(v, plan.lo[k], plan.hi[k]);
    memcpy(base + to[k], &v, 4);
  }
  for (k = plan.typeStart[WF_FIELD_BYTE]; k < plan.typeStart[WF_FIELD_BYTE + 1]; ++k)
    base[to[k]] = static_cast<char>(b[from[k]]);
  for (k = plan.typeStart[WF_FIELD_SMALL]; k < plan.typeStart[WF_FIELD_SMALL + 1]; ++k) {
    const int32_t v = b[from[k]];
    memcpy(base + to[k], &v, 4);
  }
  for (k = plan.typeStart[WF_FIELD_TEXT]; k < plan.typeStart[WF_FIELD_NAME + 1]; ++k) {
    const WorkField& f = fields[plan.byType[k]];
    TakeText(record, f, b + from[k], static_cast<int>(ValueSize(f)));
  }
  return true;
}

// Writes every row in the plan's layout straight into the write buffer when it has room (and
// no error or test limit is pending); false when the general road must write them. The image
// gives the sub-tags and the zeros, the values are copied over it type by type.
bool WriteInOrder(const void* record, const WorkField* fields, int count) {
  const InOrderPlan& plan = PlanOf(fields, count);
  unsigned char* b;
  if (!plan.writable || !(b = WriteRoom(plan.bytes))) return false;
  const char* base = static_cast<const char*>(record);
  memcpy(b, plan.image, plan.bytes);
  const uint32_t* to = plan.layoutAt;
  const uint32_t* from = plan.recordAt;
  int k = plan.typeStart[WF_FIELD_VECTOR];
  for (; k < plan.typeStart[WF_FIELD_VECTOR + 1]; ++k) memcpy(b + to[k], base + from[k], 24);
  for (k = plan.typeStart[WF_FIELD_DOUBLE]; k < plan.typeStart[WF_FIELD_DOUBLE + 1]; ++k)
    memcpy(b + to[k], base + from[k], 8);
  for (k = plan.typeStart[WF_FIELD_INT]; k < plan.typeStart[WF_FIELD_INT + 1]; ++k)
    memcpy(b + to[k], base + from[k], 4);
  for (k = plan.typeStart[WF_FIELD_BYTE]; k < plan.typeStart[WF_FIELD_BYTE + 1]; ++k)
    b[to[k]] = static_cast<unsigned char>(base[from[k]]);
  for (k = plan.typeStart[WF_FIELD_SMALL]; k < plan.typeStart[WF_FIELD_SMALL + 1]; ++k) {
    int32_t v;
    memcpy(&v, base + from[k], 4);
    b[to[k]] = static_cast<unsigned char>(v);
  }
  for (k = plan.typeStart[WF_FIELD_TEXT]; k < plan.typeStart[WF_FIELD_NAME + 1]; ++k) {
    const char* text = base + from[k];
    const size_t n = static_cast<size_t>(fields[plan.byType[k]].size);
    size_t len = 0;
    while (len < n && text[len]) ++len;
    memcpy(b + to[k], text, len);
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
