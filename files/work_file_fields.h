// Tables of the tagged fields of a record in the work file: each row names a field's
// sub-tag, how it is stored and where it sits in the record. One writer and one reader serve
// every table (the scene options, the layers and the kind data of polylines, primitives
// and lights).
#pragma once

#include <cstddef>

// How a field is stored in the file.
enum WorkFieldType : int {
  WF_FIELD_INT,     // int32_t, four bytes
  WF_FIELD_BYTE,    // uint8_t, one byte
  WF_FIELD_SMALL,   // an int32_t kept in one byte: 0..255 when read back
  WF_FIELD_DOUBLE,  // eight bytes; a value that is not finite leaves the field as it was
  WF_FIELD_VECTOR,  // three doubles; likewise
  WF_FIELD_TEXT,    // a char array of size bytes; the last byte read is always NUL
  WF_FIELD_LINE,    // as TEXT, with line breaks and other controls read as spaces
  // size bytes of text, every one of them kept: a char array of size + 1 bytes, the last NUL.
  // The texts come last: the codec takes TEXT to NAME as one group.
  WF_FIELD_NAME,
};

struct WorkField {
  int subtag;
  WorkFieldType type;
  size_t offset;  // offsetof the field in its record
  int size = 0;   // bytes of a TEXT, LINE or NAME field in the file
  int lo = 1, hi = -1;  // range of an INT field, held there when read; lo > hi: any value
};

// Writes every field of the table in its order: the sub-tag, then the value. 0 on a write
// error.
int WriteWorkFields(const void* record, const WorkField* fields, int count);
// Reads the value of sub-tag tag into record. 0 (nothing read) when the table has no row for
// it. A value cut short by the end of the file is not stored, except a text: what was read of
// it stays.
int ReadWorkField(void* record, const WorkField* fields, int count, int tag);
// Reads sub-tags and their values into record until endTag (true) or the end of the file
// (false); sub-tags the table does not know are counted and passed over.
// A table is of static storage: the layout the writer gives it (every row once, in order) is
// worked out once per table, and records in that layout are read and written in one step.
bool ReadWorkFields(void* record, const WorkField* fields, int count, int endTag);

template <size_t N>
int WriteWorkFields(const void* record, const WorkField (&fields)[N]) {
  return WriteWorkFields(record, fields, static_cast<int>(N));
}
template <size_t N>
int ReadWorkField(void* record, const WorkField (&fields)[N], int tag) {
  return ReadWorkField(record, fields, static_cast<int>(N), tag);
}
template <size_t N>
bool ReadWorkFields(void* record, const WorkField (&fields)[N], int endTag) {
  return ReadWorkFields(record, fields, static_cast<int>(N), endTag);
}
