// The colour chooser.
#include "files/colour_chooser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/definition.h"
#include "ui/dialog.h"

namespace {

// The lines of the colour file, newline dropped; a line over 253 characters is cut there.
std::vector<std::string> ReadColourLines(const char* path, bool* opened) {
  std::vector<std::string> lines;
  FILE* f = fopen(path, "r");
  *opened = f != nullptr;
  if (!f) return lines;
  char buffer[kDefinitionLineSize];
  while (fgets(buffer, 255, f)) {
    std::string line(buffer);
    bool whole = !line.empty() && line.back() == '\n';
    if (whole) line.pop_back();
    // Text with CRLF endings can leave a carriage return before the newline, and it would
    // otherwise stay at the end of the entry.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!whole && !feof(f)) {  // the rest of an over-long line is not an entry of its own
      int c;
      while ((c = fgetc(f)) != EOF && c != '\n') {
      }
    }
    // Blank lines are stored too, so an index here is also the entry's position in the scrolled
    // list.
    lines.push_back(line);
  }
  fclose(f);
  return lines;
}

std::string ColourPath() {
  return std::string(SupportDir) + "/colors.dat";
}

std::string NameOf(const std::string& line) {
  char name[kDefinitionLineSize];
  // A line that does not parse gets an empty name but still takes up its row.
  if (!ParseDefinitionLine(name, line.c_str(), 0)) return std::string();
  return name;
}

}  // namespace

int ParseColourLine(const char* line, char* name, int nameSize, ColorRGBF* colour, int* hasFilter) {
  char part[kDefinitionLineSize];
  if (!ParseDefinitionLine(part, line, 0) || !part[0]) return 0;
  CopyText(name, nameSize, part);
  // The filter starts from the caller's value, so NavyBlue(0, 0, 0.5) gives 0, 0, 0.5 and keeps
  // the old filter, while Glass(1, 1, 1, 0.9) replaces it and sets *hasFilter.
  float v[4] = {0, 0, 0, colour->filter};
  *hasFilter = 0;
  for (int i = 0; i < 4; ++i) {
    if (!ParseDefinitionLine(part, line, i + 1)) continue;
    double x = atof(part);
    // *colour is written only after all four fields have passed, so a refusal here leaves it as it
    // was, though name is already filled.
    if (!std::isfinite(x)) return 0;
    v[i] = static_cast<float>(x);
    if (i == 3) *hasFilter = 1;
  }
  colour->r = v[0];
  colour->g = v[1];
  colour->b = v[2];
  colour->filter = v[3];
  return 1;
}

int FillColorList(Dialog* d, int offset) {
  bool opened = false;
  // The file is read again on each call, so the count returned can differ from the lines the
  // chooser loaded at its start.
  std::vector<std::string> lines = ReadColourLines(ColourPath().c_str(), &opened);
  int count = static_cast<int>(lines.size());
  for (int r = 0; r < kColourRows; ++r) {
    int at = offset + r;
    // Rows past the end get a single space, which overwrites the name shown there before
    // scrolling.
    std::string name = at >= 0 && at < count ? NameOf(lines[at]) : std::string(" ");
    SetInputText(d, kColourFirstRow + r, name.c_str());
  }
  return count;
}

ColorRGBF ChooseColorDialog(ColorRGBF* colour) {
  ColorRGBF original = *colour;
  Dialog d;
  if (!LoadSupportDialog(&d, "ccolor.dlg")) return original;
  bool opened = false;
  std::vector<std::string> lines = ReadColourLines(ColourPath().c_str(), &opened);
  if (!opened) {
    CmdPrintf("Can't open colors.dat");
    return original;
  }
  int offset = 0;
  int selected = -1;
  int count = FillColorList(&d, offset);
  auto show = [&] { count = FillColorList(&d, offset); };
  for (;;) {
    DialogResult r;
    RunDialog(&d, &r);
    if (r.id == -1) break;
    if (r.id == kColourOk) {
      if (selected < 0) continue;
      // Parsing into a copy keeps *colour intact when the line is refused, and hands over the
      // current filter for lines without one.
      ColorRGBF chosen = *colour;
      char name[kDefinitionLineSize];
      int hasFilter = 0;
      if (!ParseColourLine(lines[selected].c_str(), name, sizeof name, &chosen, &hasFilter)) {
        CmdPrintf("\nInvalid colour in colors.dat: %s", lines[selected].c_str());
        continue;
      }
      *colour = chosen;
      break;
    }
    if (r.id == kColourPageUp && offset > 0) {
      offset = offset - kColourRows < 0 ? 0 : offset - kColourRows;
      show();
    } else if (r.id == kColourLineUp && offset > 0) {
      --offset;
      show();
    } else if (r.id == kColourPageDown && offset < count - kColourRows) {
      // The last page stays full: with 20 lines, paging down from 8 stops at 12 and shows 12 to
      // 19. With fewer than eight lines the limit is negative and the list does not scroll.
      offset =
          offset + kColourRows > count - kColourRows ? count - kColourRows : offset + kColourRows;
      show();
    } else if (r.id == kColourLineDown && offset < count - kColourRows) {
      ++offset;
      show();
    } else if (r.id >= kColourFirstRow && r.id < kColourFirstRow + kColourRows) {
      int at = offset + (r.id - kColourFirstRow);
      // Empty rows can be clicked too; they leave the selection alone.
      if (at < static_cast<int>(lines.size())) {
        selected = at;
        SetInputText(&d, kColourName, NameOf(lines[at]).c_str());
      }
    } else if (r.id == kColourName) {
      if (EditInput(&d, kColourName)) {
        // The first of several equal names wins. Without a match the earlier selection stands, and
        // its name is put back into the field below.
        for (int i = 0; i < static_cast<int>(lines.size()); ++i)
          if (SameString(NameOf(lines[i]).c_str(), d.editText)) {
            selected = i;
            break;
          }
      }
      SetInputText(&d, kColourName, selected >= 0 ? NameOf(lines[selected]).c_str() : "");
    }
  }
  return *colour;
}
