// Screen-area save and restore.
#include "ui/screen_save.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/x11.h"

// Keeps a rectangle of the window as four image strips, and from the first strip that gets no
// image on, as pixel runs in a numbered file. RestoreScreenArea walks the strips in the same order
// and turns to the file where the images stop. The depth counter names the files, so saves that
// went to a file have to be restored last in, first out.
int ScreenSaveDepth = 0;
int ScreenSaveImageLimit = -1;

namespace {

// The window's size in pixels.
void WindowSize(int* width, int* height) {
  int16_t cfg[3] = {0, 0, 0};
  X11_GetVideoConfig(cfg);
  *width = cfg[0];
  *height = cfg[1];
}

void FileName(char* out, size_t size, int number) {
  snprintf(out, size, "scrn%d.tmp", number);
}

X11ImageHolder* TakeImage() {
  // A limit of 2 allows two images and sends the rest to the file; -1 is never counted down.
  // Freeing an image does not raise the limit again.
  if (ScreenSaveImageLimit == 0) return nullptr;
  X11ImageHolder* h = X11_AllocImage();
  if (h && ScreenSaveImageLimit > 0) --ScreenSaveImageLimit;
  return h;
}

void ReleaseImages(ScreenSave* s) {
  for (int i = 0; i < kScreenSaveStrips; ++i) {
    if (s->images[i]) X11_FreeImage(s->images[i]);
    s->images[i] = nullptr;
    s->emptyStrip[i] = 0;
  }
}

// Writes the rows y0..y1 of columns x1..x2 (clipped to the window) as runs with screen
// coordinates. 1 when every write succeeded.
int WriteArea(FILE* f, int x1, int x2, int y0, int y1) {
  int width, height;
  WindowSize(&width, &height);
  if (x1 < 0) x1 = 0;
  if (x2 > width - 1) x2 = width - 1;
  if (y0 < 0) y0 = 0;
  if (y1 > height - 1) y1 = height - 1;
  // Has to precede the vectors, whose size would otherwise be zero or negative.
  if (x2 < x1) return 1;
  int n = x2 - x1 + 1;
  std::vector<int> row(n);
  std::vector<PixelRun> runs(n + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int i = 0; i < n; ++i) row[i] = X11_GetPixel(x1 + i, y);
    int count = EncodePixelRow(row.data(), n, x1, y, runs.data());
    if (!WritePixelRuns(f, runs.data(), count)) return 0;
  }
  return 1;
}

}  // namespace

int SaveScreenArea(ScreenSave* s, int x1, int y1, int x2, int y2) {
  int width, height;
  WindowSize(&width, &height);
  // Neighbouring strips share a row and the last ends 6 to 9 rows below y2. For y1 = 100, y2 = 199
  // the height is 27, giving 100..127, 127..154, 154..181 and 181..208.
  int q = ScreenSaveStripHeight(y1, y2);
  // Overwrites the image pointers without freeing them, so an outstanding save must be restored
  // before its record is used again.
  for (int i = 0; i < kScreenSaveStrips; ++i) {
    s->images[i] = nullptr;
    s->emptyStrip[i] = 0;
  }
  int strip = 0;
  for (; strip < kScreenSaveStrips; ++strip) {
    int sy1 = y1 + q * strip;
    int sy2 = y1 + q * (strip + 1);
    int cx1 = x1 < 0 ? 0 : x1, cy1 = sy1 < 0 ? 0 : sy1;
    int cx2 = x2 > width - 1 ? width - 1 : x2, cy2 = sy2 > height - 1 ? height - 1 : sy2;
    if (cx2 < cx1 || cy2 < cy1) {  // nothing of this strip is on the window
      s->emptyStrip[strip] = 1;
      continue;
    }
    X11ImageHolder* h = TakeImage();
    if (h && !X11_GetImage(cx1, cy1, cx2, cy2, h)) {
      X11_FreeImage(h);
      h = nullptr;
    }
    if (!h) {
      fputs("X11_AllocImage failed!Please report this to one of the UNIX-support-addresses.\n",
            stderr);
      break;
    }
    s->images[strip] = h;
    s->putX[strip] = cx1;
    s->putY[strip] = cy1;
  }
  s->fileNumber = 0;
  if (strip == kScreenSaveStrips) {
    s->saved = 1;
    return 1;
  }
  // The file fallback, from the failed strip on.
  ++ScreenSaveDepth;
  char name[32];
  FileName(name, sizeof name, ScreenSaveDepth);
  FILE* f = fopen(name, "wb");
  if (!f) {
    --ScreenSaveDepth;
    ReleaseImages(s);
    s->saved = 0;
    return 0;
  }
  int ok = WriteArea(f, x1, x2, y1 + q * strip, y1 + 4 * q);
  // Buffered data may only reach the disk here, so a failed close counts as a failed write.
  if (fclose(f) != 0) ok = 0;
  if (!ok) {
    remove(name);
    --ScreenSaveDepth;
    ReleaseImages(s);
    s->saved = 0;
    return 0;
  }
  s->fileNumber = ScreenSaveDepth;
  s->saved = 1;
  return 1;
}

void RestoreScreenArea(ScreenSave* s, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {
  if (!s->saved) return;
  int strip = 0;
  for (; strip < kScreenSaveStrips; ++strip) {
    // Tested before the image pointer: an empty strip has a null image too and would be taken for
    // the start of the file part.
    if (s->emptyStrip[strip]) {
      s->emptyStrip[strip] = 0;
      continue;
    }
    if (!s->images[strip]) break;
    X11_PutImage(s->putX[strip], s->putY[strip], s->images[strip], 0);
    X11_FreeImage(s->images[strip]);
    s->images[strip] = nullptr;
  }
  if (strip < kScreenSaveStrips) {
    char name[32];
    FileName(name, sizeof name, s->fileNumber ? s->fileNumber : ScreenSaveDepth);
    if (ScreenSaveDepth > 0) --ScreenSaveDepth;
    FILE* f = fopen(name, "rb");
    if (f) {
      X11_SetWriteMode(kWriteCopy);
      // The runs change the drawing colour, so the caller's colour is kept and set again
      // afterwards.
      int colour = X11_GetColor();
      PixelRun r;
      while (ReadPixelRun(f, &r)) {
        // Skips a record with an unusable colour or length and goes on with the next.
        if (r.colour < 0 || r.colour > 255 || r.extra < 0) continue;
        X11_SetColor(r.colour);
        X11_MoveTo(r.x, r.y);
        X11_LineTo(r.x + r.extra, r.y);
      }
      fclose(f);
      remove(name);
      X11_SetColor(colour);
    }
    // clear the remaining strips of the list
    for (int i = strip; i < kScreenSaveStrips; ++i) s->emptyStrip[i] = 0;
  }
  s->fileNumber = 0;
  s->saved = 0;
}

void ResetScreenSaveState() {
  ScreenSaveDepth = 0;
  ScreenSaveImageLimit = -1;
}
