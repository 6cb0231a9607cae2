// Picture blocks: reading, drawing, writing and capturing .shp files.
#include "ui/picture.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/x11.h"
#include "ui/command_numbers.h"
#include "ui/screen_save.h"

namespace {

// A record that lies inside the block with a colour the palette holds.
bool RecordFits(const PixelRun& r) {
  if (r.colour < 0 || r.colour > 255) return false;
  if (r.y < 0 || r.y >= kPictureHeight) return false;
  if (r.x < 0 || r.extra < 0) return false;
  // The extra field counts the pixels after the first, so x + extra is the last column drawn: x
  // 100 with extra 13 ends at 113 and fits, extra 14 is refused. The sum is taken in 64 bits
  // because two large values from a damaged file would overflow an int.
  if (static_cast<int64_t>(r.x) + r.extra >= kPictureWidth) return false;
  return true;
}

}  // namespace

int WritePictureBlock(FILE* f, const int* pixels) {
  PixelRun runs[kPictureWidth + 1];
  for (int y = 0; y < kPictureHeight; ++y) {
    // The origin passed is column 0 and row y, so the records are relative to the block and can be
    // drawn at any place later.
    int n = EncodePixelRow(pixels + y * kPictureWidth, kPictureWidth, 0, y, runs);
    if (!WritePixelRuns(f, runs, n)) return 0;
  }
  return 1;
}

int DrawPictureFile(const char* path, int left, int top) {
  FILE* f = fopen(path, "rb");
  if (!f) return -1;
  // The caller's drawing colour is put back after the loop; the write mode is left at copy.
  int colour = X11_GetColor();
  X11_SetWriteMode(kWriteCopy);
  int drawn = 0;
  PixelRun r;
  while (ReadPixelRun(f, &r)) {
    if (!RecordFits(r)) continue;
    X11_SetColor(r.colour);
    X11_MoveTo(left + r.x, top + r.y);
    X11_LineTo(left + r.x + r.extra, top + r.y);
    ++drawn;
  }
  fclose(f);
  X11_SetColor(colour);
  return drawn;
}

int ReadPictureFile(const char* path, int* pixels, int fill, int* skipped) {
  // Filling comes before the open, so the caller has a defined block even when -1 is returned.
  for (int i = 0; i < kPictureWidth * kPictureHeight; ++i) pixels[i] = fill;
  if (skipped) *skipped = 0;
  FILE* f = fopen(path, "rb");
  if (!f) return -1;
  int taken = 0;
  PixelRun r;
  while (ReadPixelRun(f, &r)) {
    if (!RecordFits(r)) {
      if (skipped) ++*skipped;
      continue;
    }
    // The end column is included, and where records overlap the later one wins.
    for (int x = r.x; x <= r.x + r.extra; ++x) pixels[r.y * kPictureWidth + x] = r.colour;
    ++taken;
  }
  fclose(f);
  return taken;
}

int CapturePictureBlock(FILE* f, int left, int top) {
  int16_t cfg[3] = {0, 0, 0};
  X11_GetVideoConfig(cfg);
  // Static keeps 8208 ints off the stack. Each call overwrites the whole block, so nothing carries
  // over from the capture before.
  static int pixels[kPictureWidth * kPictureHeight];
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      int sx = left + x, sy = top + y;
      bool inside = sx >= 0 && sy >= 0 && sx < cfg[0] && sy < cfg[1];
      pixels[y * kPictureWidth + x] = inside ? X11_GetPixel(sx, sy) : 0;
    }
  return WritePictureBlock(f, pixels);
}

int IsPlainPictureName(const char* name) {
  if (!name || !*name) return 0;
  if (strchr(name, '/')) return 0;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
  return 1;
}

int ComplexCommandFor(int id) {
  // Slot 0 is a filler so that ids 1 to 8 index the table directly: id 3 gives kCommandExtrude.
  // The 0 for other ids makes ChooseComplexDialog run the dialog again.
  static const int kCommands[9] = {0,
                                   kCommandCoons,
                                   kCommandRulSurf,
                                   kCommandExtrude,
                                   kCommandRevolution,
                                   kCommandConeSweep,
                                   kCommandPCube,
                                   kCommandPyramid,
                                   kCommandWedge};
  return id >= 1 && id <= 8 ? kCommands[id] : 0;
}
