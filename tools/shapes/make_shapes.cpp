// qvb_make_shapes <directory>: writes every icon as <name>.shp into the directory, coded as
// the program's picture files are (ui/screen_save.h).
#include <cstdio>
#include <string>
#include <vector>

#include "icons.h"
#include "ui/screen_save.h"

// Each icon is drawn into one shared buffer, coded row by row into a ".new" file, and renamed to
// its final name only after the rows and the close have succeeded, so a failed write never
// replaces an existing picture. One failure does not stop the others but makes the exit code 1.
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  std::vector<int> pixels(kIconWidth * kIconHeight);
  PixelRun runs[kIconWidth + 1];
  int failures = 0;
  for (const Icon& icon : AllIcons()) {
    icon.draw(pixels.data());
    std::string path = std::string(argv[1]) + "/" + icon.name + ".shp";
    std::string temp = path + ".new";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) {
      fprintf(stderr, "cannot create %s\n", temp.c_str());
      ++failures;
      continue;
    }
    int ok = 1;
    for (int y = 0; y < kIconHeight && ok; ++y) {
      int n = EncodePixelRow(pixels.data() + y * kIconWidth, kIconWidth, 0, y, runs);
      ok = WritePixelRuns(f, runs, n);
    }
    // Buffered rows may reach the disk only on closing, so a failure here counts as a failed
    // write.
    if (fclose(f) != 0) ok = 0;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
      fprintf(stderr, "cannot write %s\n", path.c_str());
      remove(temp.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
