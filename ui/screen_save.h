// Screen-area save and restore: what lies under a dialog box or a drop-down menu is kept in
// four off-screen images (horizontal strips) and put back when the box closes. When an image
// cannot be had, the rest of the area goes to a run-length coded file "scrn%d.tmp" in the
// current directory, numbered by the save depth so that nested saves never share a file.
//
// The same run-length record is the record of the picture files (.shp, ui/picture.h):
//
//     PixelRun: i32 x, i32 y, i32 colour, i32 extra  (16 bytes, little-endian)
//
// one horizontal line from (x, y) to (x + extra, y). A row is coded left to right with a
// record at its first column, at every change of colour and at its last column, which always
// gets a record of its own with extra 0 (a row of one colour is two records).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct X11ImageHolder;

struct PixelRun {
  int32_t x = 0;
  int32_t y = 0;
  int32_t colour = 0;
  int32_t extra = 0;  // further pixels of the run: run length - 1
};

constexpr int kPixelRunBytes = 16;
constexpr int kScreenSaveStrips = 4;

// What one save kept. Strips are rectangles of the window (clipped to it), so a box that
// reaches past an edge comes back exactly where it was.
struct ScreenSave {
  X11ImageHolder* images[kScreenSaveStrips] = {};
  int putX[kScreenSaveStrips] = {};  // where each image goes back
  int putY[kScreenSaveStrips] = {};
  int emptyStrip[kScreenSaveStrips] = {};  // strip wholly outside the window: nothing kept
  int fileNumber = 0;                      // "scrn%d.tmp" of this save, 0 none
  int saved = 0;                           // a save is outstanding
};

// Saves that went to a file and are not restored yet; it names the files.
extern int ScreenSaveDepth;

// For tests: the number of off-screen images a save may still take; -1 (the default) means
// no limit. 0 makes every save use the file from its first strip on.
extern int ScreenSaveImageLimit;
// The depth and the image limit back to their start values.
void ResetScreenSaveState();

// 1 saved (in images or in the file); 0 when the fallback file could not be created (then
// nothing is kept and the depth is as before).
int SaveScreenArea(ScreenSave* s, int x1, int y1, int x2, int y2);
// Puts back what the save of the same rectangle kept, releases the images and deletes the
// file. Harmless on a record that holds nothing.
void RestoreScreenArea(ScreenSave* s, int x1, int y1, int x2, int y2);

// The strip height of a rectangle: (y2 - y1 + 9) / 4.
inline int ScreenSaveStripHeight(int y1, int y2) {
  return (y2 - y1 + 9) / 4;
}

// ---- the run-length code (header-only: the picture tool uses it too) -------------------

// Codes one row of width colours (colours[0] at column x0) into out, which holds at least
// width + 1 records. Returns the number of records.
inline int EncodePixelRow(const int* colours, int width, int x0, int y, PixelRun* out) {
  if (width <= 0) return 0;
  int n = 0;
  int last = width - 1;
  if (last == 0) {
    out[n++] = PixelRun{x0, y, colours[0], 0};
    return n;
  }
  int start = 0;
  for (int c = 1; c < last; ++c) {
    if (colours[c] != colours[start]) {
      out[n++] = PixelRun{x0 + start, y, colours[start], c - 1 - start};
      start = c;
    }
  }
  out[n++] = PixelRun{x0 + start, y, colours[start], last - 1 - start};
  out[n++] = PixelRun{x0 + last, y, colours[last], 0};
  return n;
}

inline void PackPixelRun(const PixelRun& r, unsigned char out[kPixelRunBytes]) {
  const int32_t v[4] = {r.x, r.y, r.colour, r.extra};
  for (int i = 0; i < 4; ++i) {
    uint32_t u = static_cast<uint32_t>(v[i]);
    for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<unsigned char>(u >> (8 * b));
  }
}

inline PixelRun UnpackPixelRun(const unsigned char in[kPixelRunBytes]) {
  int32_t v[4];
  for (int i = 0; i < 4; ++i) {
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(in[i * 4 + b]) << (8 * b);
    v[i] = static_cast<int32_t>(u);
  }
  return PixelRun{v[0], v[1], v[2], v[3]};
}

// Writes count records; 1 when every byte was written.
inline int WritePixelRuns(FILE* f, const PixelRun* runs, int count) {
  unsigned char b[kPixelRunBytes];
  for (int i = 0; i < count; ++i) {
    PackPixelRun(runs[i], b);
    if (fwrite(b, 1, kPixelRunBytes, f) != static_cast<size_t>(kPixelRunBytes)) return 0;
  }
  return 1;
}

// Reads one record; 0 at the end of the file (a short trailing record counts as the end).
inline int ReadPixelRun(FILE* f, PixelRun* r) {
  unsigned char b[kPixelRunBytes];
  if (fread(b, 1, kPixelRunBytes, f) != static_cast<size_t>(kPixelRunBytes)) return 0;
  *r = UnpackPixelRun(b);
  return 1;
}
