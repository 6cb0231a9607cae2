// The RAW reader: one triangle of nine numbers per line, in groups that start at a name line.
// Each group is selected as it is read and then placed by the user with a MOVE drag.
#include <cmath>
#include <cstdlib>
#include <string>

#include "files/dxf_import.h"
#include "files/import.h"
#include "files/raw_export.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/user_break.h"
#include "model/walks.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"

namespace {

enum LineKind { kBlankLine, kNumberLine, kNameLine };

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

LineKind KindOf(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && Blank(line[i])) ++i;
  if (i == line.size()) return kBlankLine;
  return RawLineReadsAsNumbers(line.c_str() + i) ? kNumberLine : kNameLine;
}

// The first nine numbers of a number line, separated by blanks or tabs. 1 read, 0 fewer than
// nine numbers before the end or a word, -1 one of them is not a finite number.
int ReadCorners(const std::string& line, Vector3* c) {
  double v[9];
  const char* s = line.c_str();
  for (int i = 0; i < 9; ++i) {
    while (Blank(*s)) ++s;
    if (!*s) return 0;
    char* end = nullptr;
    v[i] = strtod(s, &end);
    if (end == s || (*end && !Blank(*end))) return 0;  // "x" or "1.5x" is text
    if (!std::isfinite(v[i])) return -1;
    s = end;
  }
  for (int i = 0; i < 3; ++i) c[i] = Vector3(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
  return 1;
}

struct RawImport {
  std::string group;  // name of the group being read
  Vector3 insertion;  // where the last group was placed
  int pending = 0;    // triangles read since the last placement
};

// Asks where the group goes, then moves it there; a failed question erases it instead.
// Returns 1 when placed, 0 when the question failed.
int PlaceGroup(RawImport& r, const char* announce) {
  r.pending = 0;
  CmdPrintf(announce, r.group.empty() ? "<noname>" : r.group.c_str());
  ShowSideMenu(kPointsPage);
  Vector3 origin;
  SetRubberBand(&origin, "OBJECT", "MOVE");
  SetKeywords("", 0, 0);
  SetInputMode(0);
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, "\nIMPORTRAW> Set Insertion point <%g, %g, %g>: ", r.insertion.x,
           r.insertion.y, r.insertion.z);
  Vector3 at = r.insertion;
  if (!GetPoint(prompt, &at)) {
    TransformSelected(&origin, &origin, EDIT_ERASE);
    return 0;
  }
  if (InputResult == kAnswerPoint) r.insertion = at;
  TransformSelected(&origin, &r.insertion, EDIT_MOVE);
  // The edit walk leaves the group selected when DeselectAfter is off; the next group must
  // not carry it along.
  if (SelectedCount) ClearSelection();
  return 1;
}

}  // namespace

int ImportRaw(const char* path) {
  DxfReader in;
  if (!in.Open(path)) return 0;
  CmdPrintf("\nPlease wait");
  // Only the imported triangles are to be moved or erased by the placements.
  if (SelectedCount) ClearSelection();
  RawImport r;
  ImportSkips skips;
  std::string name;
  // The reading is long work; the placement questions between the groups are not.
  BeginBreakableWork();
  while (!PollUserBreak() && in.ReadLine()) {
    switch (KindOf(in.line)) {
      case kBlankLine:
        break;
      case kNameLine: {
        size_t b = 0;
        while (b < in.line.size() && Blank(in.line[b])) ++b;
        name = in.line.substr(b);
        if (r.pending) {
          EndBreakableWork();
          const int placed = PlaceGroup(r, "\nCurrent BLOCK: %s");
          BeginBreakableWork();
          if (!placed) break;  // name not taken
        }
        r.group = name;
        break;
      }
      case kNumberLine: {
        Vector3 c[3];
        int got = ReadCorners(in.line, c);
        if (got <= 0) {
          ++(got == 0 ? skips.shortLines : skips.badNumbers);
          break;
        }
        ObjectNode* n =
            Hooks.newTriangleObject ? Hooks.newTriangleObject(c) : PlainNewTriangleObject(c);
        if (!n) {
          CmdPrintf("Out Of Memory");
          ++skips.outOfMemory;
          goto done;
        }
        SelectObject(n, 1, CurrentLayer);
        ++r.pending;
        ImportProgress();
        break;
      }
    }
  }
done:
  EndBreakableWork();
  // What was read before a break is kept, and placed as the last group.
  if (UserBreak) CmdPrintf(" Terminated...");
  if (r.pending) PlaceGroup(r, "\nLast BLOCK: %s");
  ReportImportSkips(skips, in.longLines);
  in.Close();
  return 1;
}
