// The DXF reader. The file is read as pairs of a group-code line and a value line; a small
// state machine per section picks out what the scene can hold. Sections are recognised only
// as "0 SECTION" followed by "2 <name>", and layer entries only as "0 LAYER" inside the layer
// table, so the handles, owner and subclass groups of newer files never shift the reading.
#include "files/dxf_import.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "files/import.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/mesh.h"
#include "model/records.h"
#include "model/user_break.h"
#include "model/walks.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/shade.h"
#include "ui/viewport.h"

// ---- the line reader -----------------------------------------------------------------------

int DxfReader::Open(const char* path) {
  Close();
  lineNumber = 0;
  longLines = 0;
  begin_ = end_ = 0;
  ended_ = false;
  file = fopen(path, "rb");
  if (!file) return 0;
  isOpen = 1;
  return 1;
}

void DxfReader::Close() {
  if (file) fclose(file);
  file = nullptr;
  isOpen = 0;
}

bool DxfReader::Fill() {
  if (ended_ || !file) return false;
  begin_ = 0;
  end_ = fread(buffer_, 1, sizeof buffer_, file);
  if (end_ == 0) ended_ = true;
  return end_ > 0;
}

int DxfReader::ReadLine() {
  if (!isOpen) return 0;
  line.clear();
  bool any = false, cut = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) break;
    const char* start = buffer_ + begin_;
    size_t avail = end_ - begin_;
    const char* nl = static_cast<const char*>(memchr(start, '\n', avail));
    const char* eof = static_cast<const char*>(memchr(start, 0x1A, nl ? nl - start : avail));
    size_t take = eof ? eof - start : nl ? nl - start : avail;
    if (take || nl || eof) any = true;
    size_t room = kLineLimit - line.size();
    if (take > room) cut = true;
    line.append(start, take < room ? take : room);
    if (eof) {
      ended_ = true;
      begin_ = end_;
      break;
    }
    if (nl) {
      begin_ += take + 1;
      break;
    }
    begin_ = end_;
  }
  if (!any) return 0;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (cut) ++longLines;
  ++lineNumber;
  return 1;
}

// ---- what both importers share ---------------------------------------------------------------

namespace {
int ProgressCount = 0;
}

void ImportProgress() {
  if (ProgressCount > 20) {
    CmdPrintf(".");
    ProgressCount = 0;
  }
  ++ProgressCount;
}

void ReportImportSkips(const ImportSkips& s, int longLines) {
  struct Item {
    int count;
    const char* what;
  } items[] = {
      {s.badNumbers, "entries with numbers that are not finite"},
      {s.badHeaderValues, "header spacings or view sizes that are not positive"},
      {s.badFaces, "polyface faces with bad vertex indices"},
      {s.badMeshes, "meshes whose vertex count does not fit their size"},
      {s.shortLines, "lines without nine numbers"},
      {longLines, "over-long lines (cut)"},
      {s.outOfMemory, "objects for want of memory"},
  };
  for (const Item& i : items)
    if (i.count) CmdPrintf("\nSkipped %d %s", i.count, i.what);
}

// ---- DXF -------------------------------------------------------------------------------------

namespace {

std::string_view Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string_view(s).substr(b, e - b);
}

bool Same(std::string_view a, const char* b) {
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

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return u;
}

// Asks one of the section questions: 1 read it, 0 skip it, -1 the import is to end.
int AskSection(const char* prompt) {
  const int answer = AskYesNo(prompt);
  if (!answer) return -1;
  return answer == 2 ? 0 : 1;
}

// Skips pairs up to the end of the section.
void SkipSection(DxfImport& d) {
  while (d.Next())
    if (d.Is(0, "ENDSEC")) return;
}

// ---- HEADER ----

void SetIntSetting(int* target, long v, bool ok, long lo, long hi) {
  if (ok && v >= lo && v <= hi) *target = static_cast<int>(v);
}

// The header variables the drawing aids take. Every other variable, $ELEVATION and $VIEWCTR
// included, is passed over unread: many of them hold text.
bool UsedHeaderVariable(const std::string& name) {
  static const char* const used[] = {"$BLIPMODE", "$COORDS",   "$ORTHOMODE",
                                     "$SHADEDGE", "$GRIDMODE", "$SNAPMODE",
                                     "$GRIDUNIT", "$SNAPUNIT", "$VIEWSIZE"};
  for (const char* u : used)
    if (name == u) return true;
  return false;
}

void ReadDxfHeader(DxfImport& d) {
  while (d.Next()) {
    if (d.Is(0, "ENDSEC")) return;
    if (d.code != 9) continue;
    std::string name = Upper(Trimmed(d.value));
    const bool used = UsedHeaderVariable(name);
    // The values of one variable: every pair up to the next variable or the section end.
    double first = 0, second = 0;
    long firstInt = 0;
    bool ok = true;
    int values = 0;
    while (d.Next()) {
      if (d.code == 9 || d.code == 0) {
        d.Unread();
        break;
      }
      if (!used) continue;
      if (values == 0) {
        first = d.Real(&ok);
        bool intOk = true;
        firstInt = d.Int(&intOk);
        if (!intOk) firstInt = LONG_MIN;
      } else if (values == 1) {
        second = d.Real(&ok);
      }
      ++values;
    }
    if (values == 0) continue;
    if (!ok) {
      ++d.skips.badNumbers;
      continue;
    }
    // A spacing or a view size of zero or less would set the views to their extremes.
    const bool pair = name == "$GRIDUNIT" || name == "$SNAPUNIT";
    if ((pair && values >= 2 && (first <= 0 || second <= 0)) ||
        (name == "$VIEWSIZE" && first <= 0)) {
      ++d.skips.badHeaderValues;
      continue;
    }
    if (name == "$BLIPMODE")
      SetIntSetting(&BlipMode, firstInt, true, 0, 1);
    else if (name == "$COORDS")
      SetIntSetting(&CoordDisplayMode, firstInt, true, 1, 3);
    else if (name == "$ORTHOMODE")
      SetIntSetting(&OrthoMode, firstInt, true, 0, 1);
    else if (name == "$SHADEDGE")
      SetIntSetting(&ShadeType, firstInt, true, 0, 3);
    else if (name == "$GRIDMODE")
      SetIntSetting(&WorkView.showGrid, firstInt, true, 0, 1);
    else if (name == "$SNAPMODE")
      SetIntSetting(&WorkView.snapOn, firstInt, true, 0, 1);
    else if (name == "$GRIDUNIT" && values >= 2) {
      SetGridX(&WorkView, first);
      SetGridY(&WorkView, second);
    } else if (name == "$SNAPUNIT" && values >= 2) {
      SetSnapX(&WorkView, first);
      SetSnapY(&WorkView, second);
    } else if (name == "$VIEWSIZE") {
      SetViewSize(&WorkView, first);
    }
  }
}

// ---- TABLES ----

// Makes the layer for a DXF layer name current, creating it at the head of the list when the
// drawing has none of that name. Names longer than a layer name can hold are cut and, when
// another long name of this file was cut to the same text, made distinct with "~n"; a blank
// name, which no layer may carry, is named "~n" the same way. Every lookup goes through maps,
// so a file of many layers and faces reads in linear time.
bool MakeLayerCurrent(DxfImport& d, std::string_view name) {
  std::string key = Upper(name);
  auto it = d.layers.find(key);
  if (it != d.layers.end()) {
    CurrentLayer = it->second;
    return true;
  }
  const bool renamed = name.empty() || name.size() > static_cast<size_t>(kLayerNameSize - 1);
  // A cut name joins a layer of the drawing that carries the text, unless that layer stands
  // for another cut name; a blank name joins none.
  std::string candidate = DistinctLayerName(name, [&](const std::string& n) {
    auto found = d.drawing.find(Upper(n));
    return found != d.drawing.end() && (name.empty() || d.claimed.count(found->second));
  });
  auto found = d.drawing.find(Upper(candidate));
  if (found != d.drawing.end()) {
    CurrentLayer = found->second;
  } else {
    Layer* l = NewLayerAtHead();
    if (!l) return false;
    CopyText(l->name, candidate.c_str());
    d.drawing.emplace(Upper(candidate), l);
  }
  if (renamed) d.claimed.insert(CurrentLayer);
  d.layers.emplace(std::move(key), CurrentLayer);
  return true;
}

// One entry of the layer table, from the pair after its "0 LAYER" up to the next group 0.
void ReadDxfLayer(DxfImport& d) {
  bool named = false;
  while (d.Next()) {
    if (d.code == 0) {
      d.Unread();
      return;
    }
    if (d.code == 2) {
      named = MakeLayerCurrent(d, Trimmed(d.value));
    } else if (d.code == 62 && named && CurrentLayer) {
      bool ok = true;
      long c = d.Int(&ok);
      if (!ok) continue;
      // "-0" is a hidden layer of colour 0.
      bool hidden = c < 0 || Trimmed(d.value).substr(0, 1) == "-";
      long colour = c < 0 ? -c : c;
      if (colour <= 255) CurrentLayer->colour = static_cast<int>(colour);
      CurrentLayer->visible = hidden ? 0 : 1;
    }
  }
}

void ReadDxfTables(DxfImport& d) {
  bool inLayerTable = false;
  while (d.Next()) {
    if (d.Is(0, "ENDSEC")) return;
    if (d.Is(0, "TABLE")) {
      inLayerTable = d.Next() && d.Is(2, "LAYER");
    } else if (d.Is(0, "ENDTAB")) {
      inLayerTable = false;
    } else if (inLayerTable && d.Is(0, "LAYER")) {
      ReadDxfLayer(d);
    }
  }
}

// ---- ENTITIES and BLOCKS ----

void SelectEntityLayer(DxfImport& d) {
  std::string_view name = Trimmed(d.value);
  if (!d.lastName.empty() && name == d.lastName && d.lastLayer) {
    CurrentLayer = d.lastLayer;
    return;
  }
  // Only a name of this file's table or of the drawing selects a layer.
  std::string key = Upper(name);
  auto mine = d.layers.find(key);
  auto theirs = d.drawing.find(key);
  if (mine != d.layers.end())
    CurrentLayer = mine->second;
  else if (theirs != d.drawing.end())
    CurrentLayer = theirs->second;
  else
    return;
  d.lastName = name;
  d.lastLayer = CurrentLayer;
}

ObjectNode* NewFace(const Vector3* c) {
  return Hooks.newFaceObject ? Hooks.newFaceObject(c) : PlainNewFaceObject(c);
}
ObjectNode* NewTriangle(const Vector3* c) {
  return Hooks.newTriangleObject ? Hooks.newTriangleObject(c) : PlainNewTriangleObject(c);
}

// Sets coordinate 10..33 style groups: digit d (0..3) of corner, axis by the tens.
bool SetCorner(DxfImport& d, Vector3* corners, int count, bool* ok) {
  int axis = d.code / 10 - 1, corner = d.code % 10;
  if (d.code < 10 || d.code > 39 || corner >= count) return false;
  double v = d.Real(ok);
  (axis == 0 ? corners[corner].x : axis == 1 ? corners[corner].y : corners[corner].z) = v;
  return true;
}

void ReadDxf3DFace(DxfImport& d) {
  Vector3 c[4];
  bool ok = true, ended = false;
  int coordinates = 0;  // bit per corner group 10..33 read
  while (d.Next()) {
    if (d.code == 0) {
      d.Unread();
      ended = true;
      break;
    }
    if (d.code == 8)
      SelectEntityLayer(d);
    else if (SetCorner(d, c, 4, &ok))
      coordinates |= 1 << ((d.code / 10 - 1) * 4 + d.code % 10);
  }
  // A triangle may leave out its fourth corner: it repeats the third, as the export writes it.
  constexpr int kFourthCorner = 0x888;
  if (!(coordinates & kFourthCorner)) c[3] = c[2];
  if (!ended) {
    // At the end of the file a face counts only with all its coordinates.
    d.cutOff = true;
    if (coordinates != 0xFFF && coordinates != (0xFFF & ~kFourthCorner)) return;
  }
  if (!ok) {
    ++d.skips.badNumbers;
    return;
  }
  if (!NewFace(c)) {
    ++d.skips.outOfMemory;
    return;
  }
  ImportProgress();
}

// The vertices of a polyline are collected here before its object is made.
struct PolylineRead {
  PolyObject poly;
  int flags = 0;
  int rows = 0, columns = 0;  // 71 and 72 of a mesh
  std::vector<Vector3> points;
  bool badNumber = false;
};

void ReadDxfVertex(DxfImport& d, PolylineRead& p, Vector3& at) {
  int flags = 0, index[4] = {0, 0, 0, 0};
  bool has74 = false, ok = true;
  while (d.Next()) {
    if (d.code == 0) {
      d.Unread();
      break;
    }
    bool intOk = true;
    switch (d.code) {
      case 10:
        at.x = d.Real(&ok);
        break;
      case 20:
        at.y = d.Real(&ok);
        break;
      case 30:
        at.z = d.Real(&ok);
        break;
      case 70:
        flags = static_cast<int>(d.Int(&intOk));
        break;
      case 71:
      case 72:
      case 73:
      case 74: {
        long v = d.Int(&intOk);
        if (!intOk) v = 0;
        index[d.code - 71] = static_cast<int>(v < 0 ? -v : v);
        if (d.code == 74) has74 = true;
        break;
      }
      default:
        break;
    }
  }
  if (!ok) {
    p.badNumber = true;
    return;
  }
  bool polyface = p.flags & 64;
  if (!polyface) {
    // A spline-fit polyline holds its control frame (vertex flag 16) and the points its writer
    // fitted to it (flag 8). The program draws its own spline from the frame, so the fitted
    // points are left out: kept, they would pull the curve into a zig-zag between the two.
    // Every vertex of any other polyline is kept.
    if ((p.flags & 4) && (flags & 8)) return;
    p.points.push_back(at);
    return;
  }
  if (flags & 64) {
    p.points.push_back(at);
    return;
  }
  // A face record: indices count from 1; a 0 in the fourth place means a triangle.
  int n = has74 && index[3] != 0 ? 4 : 3;
  Vector3 c[4];
  for (int i = 0; i < n; ++i) {
    if (index[i] < 1 || index[i] > static_cast<int>(p.points.size())) {
      ++d.skips.badFaces;
      return;
    }
    c[i] = p.points[index[i] - 1];
  }
  if (!(n == 4 ? NewFace(c) : NewTriangle(c))) {
    ++d.skips.outOfMemory;
    return;
  }
  ImportProgress();
}

// Adds a copy of poly to the current layer.
void AddDxfPolyline(DxfImport& d, const PolyObject& poly) {
  PolyObject* copy = ClonePolyObject(poly);
  if (!copy || !NewObjectNode(copy, KIND_POLYLINE)) {
    FreeObjectRecord(copy, KIND_POLYLINE);
    ++d.skips.outOfMemory;
    return;
  }
  ImportProgress();
}

// A mesh wider than a stored mesh holds comes in as tiles that share their border lines.
void AddDxfMesh(DxfImport& d, PolylineRead& p) {
  p.poly.segsN = p.rows - 1;
  p.poly.segsM = p.columns - 1;
  p.poly.points = p.points.data();
  p.poly.nPoints = static_cast<int>(p.points.size());
  ForEachMeshTile(p.poly, [&d](const PolyObject& tile) {
    AddDxfPolyline(d, tile);
    return true;
  });
}

void ReadDxfPolyline(DxfImport& d) {
  PolylineRead p;
  p.poly.kind = POLY_POLYLINE;
  p.poly.steps = 8;
  while (d.Next()) {
    if (d.code == 0) {
      d.Unread();
      break;
    }
    bool ok = true;
    long v = 0;
    switch (d.code) {
      case 8:
        SelectEntityLayer(d);
        break;
      case 70:
        v = d.Int(&ok);
        if (!ok) break;
        p.flags = static_cast<int>(v);
        if (v & 1) p.poly.flags |= POLY_CLOSED | POLY_N_CLOSED;
        if (v & 4) p.poly.flags |= POLY_SPLINE;
        if (v & 8) p.poly.kind = POLY_POLYLINE;
        if (v & 16) p.poly.kind = POLY_MESH;
        if (v & 32) p.poly.flags |= POLY_M_CLOSED;
        break;
      case 71:
        v = d.Int(&ok);
        if (ok) p.rows = static_cast<int>(v);
        break;
      case 72:
        v = d.Int(&ok);
        if (ok) p.columns = static_cast<int>(v);
        break;
      default:
        break;
    }
  }
  Vector3 at;
  bool ended = false;
  while (d.Next()) {
    if (d.Is(0, "VERTEX")) {
      ReadDxfVertex(d, p, at);
    } else if (d.Is(0, "SEQEND")) {
      ended = true;
      break;
    } else if (d.code == 0) {
      d.Unread();  // no SEQEND: the next entity ends the polyline
      ended = true;
      break;
    }
  }
  if (!ended) d.cutOff = true;
  if (p.badNumber) ++d.skips.badNumbers;
  if (p.flags & 64 || p.points.size() < 2) return;
  if (p.poly.kind == POLY_MESH) {
    long long need = static_cast<long long>(p.rows) * p.columns;
    if (p.rows < 2 || p.columns < 2 || need != static_cast<long long>(p.points.size())) {
      ++d.skips.badMeshes;
      return;
    }
    AddDxfMesh(d, p);
    return;
  }
  p.poly.points = p.points.data();
  p.poly.nPoints = static_cast<int>(p.points.size());
  AddDxfPolyline(d, p.poly);
}

void ReadDxfEntities(DxfImport& d) {
  while (d.Next()) {
    if (d.Is(0, "ENDSEC")) return;
    if (d.Is(0, "3DFACE"))
      ReadDxf3DFace(d);
    else if (d.Is(0, "POLYLINE"))
      ReadDxfPolyline(d);
  }
}

// Files the line reader cannot read, told by their first bytes: a binary DXF file, and a file
// whose lines end in carriage returns alone (read as one long line, it would seem cut short).
// The message to print, or null for a text file with line feeds.
const char* UnreadableDxf(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return nullptr;
  char start[512];
  size_t n = fread(start, 1, sizeof start, f);
  fclose(f);
  static const char kBinary[] = "AutoCAD Binary DXF";
  if (n >= sizeof kBinary - 1 && memcmp(start, kBinary, sizeof kBinary - 1) == 0)
    return "\nBinary DXF files are not read";
  if (memchr(start, '\n', n)) return nullptr;
  const char* cr = static_cast<const char*>(memchr(start, '\r', n));
  if (cr && cr + 1 < start + n)
    return "\nDXF files whose lines end in carriage returns alone are not read";
  return nullptr;
}

}  // namespace

int ImportDxf(const char* path) {
  DxfImport d;
  if (!d.in.Open(path)) return 0;
  if (const char* unreadable = UnreadableDxf(path)) {
    CmdPrintf("%s", unreadable);
    return 1;
  }
  for (Layer* l = FirstLayer; l; l = l->next) d.drawing.emplace(Upper(l->name), l);
  CmdPrintf("\nPlease wait");
  bool broken = false;
  while (d.Next()) {
    if (!d.Is(0, "SECTION")) continue;
    if (!d.Next()) break;
    if (d.code != 2) {
      d.Unread();
      continue;
    }
    std::string_view name = Trimmed(d.value);
    const char* prompt = Same(name, "HEADER") ? "\nIMPDXF> Parse Header info? <Yes,No> (Y): "
                         : Same(name, "TABLES")
                             ? "\nIMPDXF> Parse Table info for Layers? <Yes,No> (Y): "
                         : Same(name, "BLOCKS") ? "\nIMPDXF> Parse Block info? <Yes,No> (Y): "
                                                : nullptr;
    int read = 1;
    if (prompt) {
      read = AskSection(prompt);
      if (read < 0) break;
    }
    // Each section is long work of its own; the questions between them are not.
    BeginBreakableWork();
    if (!read) {
      SkipSection(d);
    } else if (Same(name, "HEADER")) {
      ReadDxfHeader(d);
    } else if (Same(name, "TABLES")) {
      ReadDxfTables(d);
    } else if (Same(name, "BLOCKS") || Same(name, "ENTITIES")) {
      ReadDxfEntities(d);
    } else {
      SkipSection(d);
    }
    EndBreakableWork();
    if (UserBreak) {
      CmdPrintf(" Terminated...");
      broken = true;
      break;
    }
  }
  if (d.cutOff && !broken) CmdPrintf("\nThe file ends inside an entity");
  ReportImportSkips(d.skips, d.in.longLines);
  d.in.Close();
  return 1;
}

void ResetImportState() {
  ProgressCount = 0;
}
