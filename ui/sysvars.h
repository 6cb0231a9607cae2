// System variables: named settings read and written by name as int, real, text or point.
// The table owns no storage; each name maps onto a field of WorkView (and for some the four
// viewport slots) or a program-wide setting. Names are compared ignoring case.
#pragma once

#include <cstddef>

#include "model/vector3.h"

// VarType values: the type of the variable last looked up.
enum : int { kVarReal = 1, kVarInt = 2, kVarText = 4, kVarPoint = 8 };

constexpr int kVarTextSize = 256;

// The exchange slots every access passes through.
struct VarValueSlots {
  Vector3 point;
  double real;
  int integer;
  char text[kVarTextSize];
};

extern int VarType;
extern VarValueSlots VarValue;
void ResetSysVarsState();

// get 1 copies the variable into the slot of its type; get 0 stores that slot into it with
// the table's rules. 0 for an unknown name and for a set of a text variable.
int AccessVariable(const char* name, int get);

int GetVarInt(const char* name, int* out);     // a real is truncated toward zero
int GetVarReal(const char* name, double* out); // an int is widened
// Text copied, a real "%g", an int "%d", a point "%g,%g,%g"; cut to size bytes.
int GetVarString(const char* name, char* out, size_t size);
template <size_t N>
inline int GetVarString(const char* name, char (&out)[N]) {
  return GetVarString(name, out, N);
}
int GetVarPoint(const char* name, double xyz[3]);

// Each setter fills both numeric slots, stores, then reads the stored value back into *value.
int SetVarInt(const char* name, int* value);
int SetVarReal(const char* name, double* value);
// value holds size bytes for the read-back text.
int SetVarString(const char* name, char* value, size_t size);
template <size_t N>
inline int SetVarString(const char* name, char (&value)[N]) {
  return SetVarString(name, value, N);
}
int SetVarPoint(const char* name, double xyz[3]);
