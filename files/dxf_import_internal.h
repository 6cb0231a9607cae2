// What the two halves of the DXF reader share inside files/: the import in progress, with its
// one pair of look-ahead, and the tests of group values as text. dxf_import.cpp reads the
// sections, the header and the layer table; dxf_entities.cpp reads the entities of ENTITIES
// and BLOCKS.
#pragma once

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "files/dxf_import.h"
#include "model/layer.h"
#include "model/user_break.h"

inline std::string_view Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string_view(s).substr(b, e - b);
}

inline bool Same(std::string_view a, const char* b) {
  size_t n = strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (toupper(static_cast<unsigned char>(a[i])) != toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The import in progress: the reader with one pair of look-ahead, the layers the file named,
// and what was skipped.
struct DxfImport {
  DxfReader in;
  int code = 0;
  std::string value;
  bool pushed = false;
  bool cutOff = false;  // the file ended inside an entity or section
  ImportSkips skips;
  // Upper-cased DXF layer name -> the layer made current for it in this import.
  std::unordered_map<std::string, Layer*> layers;
  // Upper-cased layer name -> the first layer of that name in the drawing.
  std::unordered_map<std::string, Layer*> drawing;
  std::unordered_set<Layer*> claimed;  // layers that stand for a cut long name
  std::string lastName;
  Layer* lastLayer = nullptr;

  // Next (code, value) pair; false at the end of the file, and when the import must give way
  // (it then ends as a file cut off there would). A code line that is not a number gives code
  // -1, which every reader passes over.
  bool Next() {
    if (pushed) {
      pushed = false;
      return true;
    }
    if (PollUserBreak() || !in.ReadLine()) return false;
    const char* s = in.line.c_str();
    char* end = nullptr;
    errno = 0;
    long c = strtol(s, &end, 10);
    while (*end == ' ' || *end == '\t') ++end;
    code = (end == s || *end || errno || c < INT_MIN || c > INT_MAX) ? -1 : static_cast<int>(c);
    if (!in.ReadLine()) {
      cutOff = true;
      return false;
    }
    value = in.line;
    return true;
  }
  void Unread() { pushed = true; }
  bool Is(int c, const char* name) const { return code == c && Same(Trimmed(value), name); }

  double Real(bool* ok) const {
    const char* s = value.c_str();
    char* end = nullptr;
    double v = strtod(s, &end);
    if (end == s || !std::isfinite(v)) *ok = false;
    return v;
  }
  long Int(bool* ok) const {
    const char* s = value.c_str();
    char* end = nullptr;
    errno = 0;
    long v = strtol(s, &end, 10);
    if (end == s || errno || v < INT_MIN || v > INT_MAX) *ok = false;
    return v;
  }
};

inline std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return u;
}

// Reads an ENTITIES or BLOCKS section up to its ENDSEC: 3DFACE entities and polylines.
void ReadDxfEntities(DxfImport& d);
