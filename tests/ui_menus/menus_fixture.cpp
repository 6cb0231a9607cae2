/*
 * Brings the headless screen and the program state to a known start and gives the tests scratch
 * files, clicks and pixel comparisons. StartScreen has to run first, since drawing and frame reads
 * work on the screen it resets. TempDir owns its directory for as long as the object lives. The
 * step and cell helpers hand over to the script feed, so scripted input and queued clicks agree on
 * where a cell lies.
 */
#include "menus_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/program_state.h"
#include "base/text.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "tests/support/script_feed.h"
#include "ui/config.h"
#include "ui/screen.h"

void StartScreen() {
  HeadlessReset();
  ResetProgramState();
  SetDefaults();
  CopyText(SupportDir, QVB_SOURCE_DIR "/support");
  InitGraphics();
}

TempDir::TempDir() {
  char pattern[] = "/tmp/qvb_menus_XXXXXX";
  char* p = mkdtemp(pattern);
  path_ = p ? p : "/tmp";
}

// The working directory is left before the removal; oldCwd_ stays empty unless Cd ran, and then
// there is nothing to go back to.
TempDir::~TempDir() {
  if (!oldCwd_.empty()) {
    if (chdir(oldCwd_.c_str()) != 0) perror("chdir");
  }
  std::string cmd = "rm -rf '" + path_ + "'";
  if (system(cmd.c_str()) != 0) perror("rm");
}

void TempDir::Cd() {
  char buf[4096];
  if (getcwd(buf, sizeof buf)) oldCwd_ = buf;
  if (chdir(path_.c_str()) != 0) perror("chdir");
}

void TempDir::Write(const std::string& name, const std::string& text) const {
  std::ofstream(file(name), std::ios::binary) << text;
}

void TempDir::CopySupport(const std::string& name) const {
  Write(name, ReadFile(std::string(QVB_SOURCE_DIR) + "/support/" + name));
}

std::vector<unsigned char> Snapshot() {
  return HeadlessFrame();
}

// Both snapshots must hold full frames of the current size, as pixel (x, y) is read at y * w + x.
// The rectangle is clipped to the screen, so columns -20..50 compare as 0..50.
int DiffIn(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x0, int y0,
           int x1, int y1) {
  int w = HeadlessWidth(), h = HeadlessHeight(), n = 0;
  for (int y = y0 < 0 ? 0 : y0; y <= y1 && y < h; ++y)
    for (int x = x0 < 0 ? 0 : x0; x <= x1 && x < w; ++x)
      if (a[y * w + x] != b[y * w + x]) ++n;
  return n;
}

void FillPattern() {
  X11_SetWriteMode(kWriteCopy);
  for (int y = 0; y < HeadlessHeight(); ++y) {
    X11_SetColor((y * 7 + 3) % 256);
    X11_MoveTo(0, y);
    X11_LineTo(HeadlessWidth() - 1, y);
    for (int x = 5; x < HeadlessWidth(); x += 13) {
      X11_SetColor((x + y * 3) % 251);
      X11_SetPixel(x, y);
    }
  }
}

void RunInSteps(std::vector<void (*)()> steps) {
  feed::Start(std::vector<feed::Step>(steps.begin(), steps.end()));
}

void StopSteps() {
  feed::Stop();
}

int CellX(int col) {
  return feed::CellX(col);
}
int CellY(int row) {
  return feed::CellY(row);
}

// A button number other than 1 or 2 clicks the right button.
void QueueClickCell(int col, int row, int button) {
  HeadlessQueueClick(CellX(col), CellY(row),
                     button == 1   ? kButtonLeft
                     : button == 2 ? kButtonMiddle
                                   : kButtonRight);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
