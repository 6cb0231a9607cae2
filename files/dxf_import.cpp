// The DXF reader. The file is read as pairs of a group-code line and a value line; a small
// state machine per section picks out what the scene can hold. Sections are recognised only
// as "0 SECTION" followed by "2 <name>", and layer entries only as "0 LAYER" inside the layer
// table, so the handles, owner and subclass groups of newer files never shift the reading.
// The entities themselves are read in dxf_entities.cpp.
#include "files/dxf_import.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "files/dxf_import_internal.h"
#include "files/import.h"
#include "model/layer.h"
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
